#!/usr/bin/env python3
"""Draws the desktop icon (a snowflake on a dusk-blue tile with a warm glow) as hicolor PNGs
and one scalable SVG, and the flake alone as the symbolic icon, from one geometry,
deterministically, with the standard library only.

Usage: make_icons.py OUT_DIR NAME
writes OUT_DIR/<size>x<size>/apps/NAME.png for each size, OUT_DIR/scalable/apps/NAME.svg and
OUT_DIR/symbolic/apps/NAME-symbolic.svg."""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

TOP = (24, 32, 84)        # deep dusk violet-blue
BOTTOM = (40, 84, 150)    # lighter blue near the snow
GLOW = (246, 130, 52)     # a warm light low on the tile
RIM = (214, 232, 255)     # frosty rim
FLAKE = (255, 255, 255)
CORNER = 0.19             # corner radius of the tile, in tile widths
INSET = 0.03              # margin around the tile


def flake_segments():
    """Six arms from the centre, each with two pairs of side branches; unit square coordinates."""
    cx, cy = 0.5, 0.5
    segments = []  # (x0, y0, x1, y1, half-width)
    for arm in range(6):
        a = math.pi / 2 + arm * math.pi / 3
        dx, dy = math.cos(a), -math.sin(a)
        length = 0.34
        segments.append((cx, cy, cx + dx * length, cy + dy * length, 0.034))
        for along, branch in ((0.16, 0.11), (0.26, 0.07)):
            bx, by = cx + dx * along, cy + dy * along
            for side in (-1, 1):
                b = a + side * math.pi / 3
                ex, ey = bx + math.cos(b) * branch, by - math.sin(b) * branch
                segments.append((bx, by, ex, ey, 0.026))
    return segments


SEGMENTS = flake_segments()


def segment_distance(px, py, s):
    x0, y0, x1, y1, _ = s
    vx, vy = x1 - x0, y1 - y0
    t = ((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy)
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    qx, qy = x0 + t * vx - px, y0 + t * vy - py
    return math.sqrt(qx * qx + qy * qy)


def tile_distance(px, py):
    """Signed distance to the rounded tile's edge (negative inside)."""
    lo, hi = INSET + CORNER, 1.0 - INSET - CORNER
    qx = max(lo - px, 0.0, px - hi)
    qy = max(lo - py, 0.0, py - hi)
    outside = math.sqrt(qx * qx + qy * qy)
    if outside > 0.0:
        return outside - CORNER
    return -min(px - INSET, 1.0 - INSET - px, py - INSET, 1.0 - INSET - py)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def pixel(px, py, pixel_size):
    """RGBA of one pixel centre, with coverage from the distance over one pixel."""
    d = tile_distance(px, py)
    tile_cover = min(max(0.5 - d / pixel_size, 0.0), 1.0)
    if tile_cover <= 0.0:
        return (0, 0, 0, 0)
    colour = mix(TOP, BOTTOM, py)
    glow = math.exp(-(((px - 0.5) / 0.42) ** 2 + ((py - 0.92) / 0.22) ** 2))
    colour = mix(colour, GLOW, 0.55 * glow)
    rim_width = max(0.025, 1.2 * pixel_size)
    rim = min(max(0.5 - abs(d + rim_width / 2) / pixel_size + rim_width / (2 * pixel_size), 0.0), 1.0)
    colour = mix(colour, RIM, 0.8 * rim)
    best = 1.0
    # The flake lies within 0.42 of the centre; most pixels need no segment test.
    if (px - 0.5) ** 2 + (py - 0.5) ** 2 > 0.42 ** 2:
        return tuple(int(round(c)) for c in colour) + (int(round(255 * tile_cover)),)
    for s in SEGMENTS:
        # A flake thinner than a pixel would vanish at 16 px: keep it at least a pixel wide.
        half = max(s[4], 0.55 * pixel_size)
        best = min(best, segment_distance(px, py, s) - half)
    flake_cover = min(max(0.5 - best / pixel_size, 0.0), 1.0)
    colour = mix(colour, FLAKE, flake_cover)
    return tuple(int(round(c)) for c in colour) + (int(round(255 * tile_cover)),)


def render(size):
    rows = []
    step = 1.0 / size
    for y in range(size):
        row = bytearray(b"\x00")  # filter type none
        py = (y + 0.5) * step
        for x in range(size):
            row.extend(pixel((x + 0.5) * step, py, step))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    def hexc(c):
        return "#%02x%02x%02x" % c

    side = 512
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 1 1">',
        '<defs>',
        f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{hexc(TOP)}"/>'
        f'<stop offset="1" stop-color="{hexc(BOTTOM)}"/></linearGradient>',
        f'<radialGradient id="glow" cx="0.5" cy="0.92" r="0.42" gradientTransform="translate(0.5 0.92) '
        f'scale(1 0.524) translate(-0.5 -0.92)"><stop offset="0" stop-color="{hexc(GLOW)}" stop-opacity="0.55"/>'
        f'<stop offset="1" stop-color="{hexc(GLOW)}" stop-opacity="0"/></radialGradient>',
        '</defs>',
    ]
    w = 1 - 2 * INSET
    rect = f'x="{INSET}" y="{INSET}" width="{w:.3f}" height="{w:.3f}" rx="{CORNER}"'
    lines.append(f'<rect {rect} fill="url(#sky)"/>')
    lines.append(f'<rect {rect} fill="url(#glow)"/>')
    lines.append(f'<rect x="{INSET + 0.0125}" y="{INSET + 0.0125}" width="{w - 0.025:.4f}" '
                 f'height="{w - 0.025:.4f}" rx="{CORNER - 0.0125:.4f}" fill="none" '
                 f'stroke="{hexc(RIM)}" stroke-opacity="0.8" stroke-width="0.025"/>')
    for x0, y0, x1, y1, half in SEGMENTS:
        lines.append(f'<line x1="{x0:.4f}" y1="{y0:.4f}" x2="{x1:.4f}" y2="{y1:.4f}" '
                     f'stroke="#ffffff" stroke-width="{2 * half:.4f}" stroke-linecap="round"/>')
    lines.append('</svg>')
    return "\n".join(lines) + "\n"


def symbolic_svg():
    """The flake in one flat colour on a 16 px grid, each stroke a filled capsule: desktops
    recolour a symbolic icon's fills to match their theme. Strokes are drawn thicker than on
    the tile so that the flake still reads at 16 px."""
    side = 16
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 {side} {side}">',
    ]
    for x0, y0, x1, y1, half in SEGMENTS:
        h = half * 1.3 * side
        x0, y0, x1, y1 = (v * side for v in (x0, y0, x1, y1))
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length * h, (x1 - x0) / length * h
        lines.append(f'<path fill="#2e3436" d="M{x0 + nx:.3f} {y0 + ny:.3f}L{x1 + nx:.3f} {y1 + ny:.3f}'
                     f'A{h:.3f} {h:.3f} 0 0 0 {x1 - nx:.3f} {y1 - ny:.3f}L{x0 - nx:.3f} {y0 - ny:.3f}'
                     f'A{h:.3f} {h:.3f} 0 0 0 {x0 + nx:.3f} {y0 + ny:.3f}Z"/>')
    lines.append('</svg>')
    return "\n".join(lines) + "\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, name = sys.argv[1], sys.argv[2]
    for size in SIZES:
        write(os.path.join(out, f"{size}x{size}", "apps", name + ".png"), png(size, render(size)))
    write(os.path.join(out, "scalable", "apps", name + ".svg"), svg().encode())
    write(os.path.join(out, "symbolic", "apps", name + "-symbolic.svg"), symbolic_svg().encode())


if __name__ == "__main__":
    main()
