// The mouse pointer: the image the full-screen mode draws and the Windows cursor file of the
// same design for windowed modes.
#include <cmath>

#include "ui/parts.h"
#include "ui/paint.h"

namespace assetgen::ui {

Image MakePointer(int size) {
  const float s = size / 48.0f;
  Canvas canvas(size, size, Colour(0, 0, 0, 0));
  std::vector<Vec> arrow;
  for (Vec p : std::vector<Vec>{{3, 3}, {3, 37}, {11.5f, 29.5f}, {17.5f, 43}, {24, 40}, {18, 27}, {29.5f, 27}}) {
    arrow.push_back({p.x * s, p.y * s});
  }
  const Shape body = Polygon(arrow);
  canvas.Fill(Grow(body, 1.8f * s), Colour(14, 30, 68));
  canvas.Fill(body, [&](float x, float y) {
    // Ice-white, cooling towards the tail.
    const float t = std::min(1.0f, (x + y) / (46.0f * s));
    return Mix(Colour(255, 255, 255), Colour(176, 214, 246), t * t);
  });
  // A glint along the leading edge.
  canvas.Fill(Segment({5.2f * s, 8 * s}, {5.2f * s, 27 * s}, 0.9f * s), Colour(255, 255, 255, 200));
  return canvas.ToImage();
}

namespace {
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> EncodeCursor(const Image& pointer, int hotspotX, int hotspotY) {
  const int w = pointer.width, h = pointer.height;
  const std::uint32_t maskRow = static_cast<std::uint32_t>((w + 31) / 32 * 4);
  const std::uint32_t imageBytes = 40 + static_cast<std::uint32_t>(w * h * 4) + maskRow * static_cast<std::uint32_t>(h);
  std::vector<std::uint8_t> out;
  // Directory: reserved, type 2 (cursor), one image.
  Put16(out, 0);
  Put16(out, 2);
  Put16(out, 1);
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));  // 256 is written as 0
  out.push_back(static_cast<std::uint8_t>(h & 0xFF));
  out.push_back(0);
  out.push_back(0);
  Put16(out, static_cast<unsigned>(hotspotX));
  Put16(out, static_cast<unsigned>(hotspotY));
  Put32(out, imageBytes);
  Put32(out, 22);
  // The image: a bitmap header of double height (colour rows, then the mask rows).
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h * 2));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, imageBytes - 40);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgba p = pointer.at(x, y);
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
  }
  // AND mask: set bits are transparent where alpha is zero, for readers that ignore alpha.
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    for (int x = 0; x < w; ++x) {
      if (pointer.at(x, y).a == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace assetgen::ui
