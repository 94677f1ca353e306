"""Pictures the tests look at: X captures (PPM from ImageMagick), the game's own PNG screenshots and
PNG headers, with small helpers to probe pixels and compare regions."""
import struct
import subprocess


class Image:
    """RGB pixels, row-major, top row first."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            i = 3 * (y * self.width + left)
            rows.append(self.rgb[i:i + 3 * width])
        return Image(width, height, b"".join(rows))

    def region(self, left, top, right, bottom):
        """Bytes of the rectangle left <= x < right, top <= y < bottom."""
        out = bytearray()
        for y in range(top, bottom):
            i = 3 * (y * self.width + left)
            out += self.rgb[i:i + 3 * (right - left)]
        return bytes(out)

    def count(self, rect, colour, tolerance=6):
        """Pixels of rect (left, top, right, bottom) within tolerance of colour on every channel."""
        left, top, right, bottom = rect
        r0, g0, b0 = colour
        data = self.region(left, top, right, bottom)
        n = 0
        for i in range(0, len(data), 3):
            if (abs(data[i] - r0) <= tolerance and abs(data[i + 1] - g0) <= tolerance
                    and abs(data[i + 2] - b0) <= tolerance):
                n += 1
        return n

    def share(self, rect, colour, tolerance=6):
        left, top, right, bottom = rect
        area = max(1, (right - left) * (bottom - top))
        return self.count(rect, colour, tolerance) / area

    def differing(self, other, rect=None, tolerance=0):
        """Number of pixels of rect that differ between two images of one size."""
        if rect is None:
            rect = (0, 0, self.width, self.height)
        a, b = self.region(*rect), other.region(*rect)
        if a == b:
            return 0
        n = 0
        for i in range(0, len(a), 3):
            if (abs(a[i] - b[i]) > tolerance or abs(a[i + 1] - b[i + 1]) > tolerance
                    or abs(a[i + 2] - b[i + 2]) > tolerance):
                n += 1
        return n

    def mean(self, rect):
        left, top, right, bottom = rect
        data = self.region(left, top, right, bottom)
        n = max(1, len(data) // 3)
        return tuple(sum(data[c::3]) / n for c in range(3))

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.rgb)


def parse_ppm(data):
    """Binary P6 with maxval 255, as `import ... ppm:-` writes it."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    pos += 1
    rgb = data[pos:pos + 3 * width * height]
    if len(rgb) != 3 * width * height:
        raise ValueError("short PPM")
    return Image(width, height, rgb)


def parse_png(data):
    """The game's screenshots, decoded by ImageMagick; a file it cannot read fails here."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    result = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=data,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    if result.returncode != 0:
        raise ValueError("unreadable PNG: %s" % result.stderr.decode(errors="replace")[:200])
    return parse_ppm(result.stdout)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])
