// The in-game icons, the long bar under them, the tile grid, the selection mark, the snowflake
// and the shadow veil: alpha images.
#include <algorithm>
#include <cmath>

#include "common/rng.h"
#include "ui/parts.h"
#include "ui/paint.h"

namespace assetgen::ui {

namespace {

// Builds the white symbol in the icon's own pixels, y downwards, centred on (64, 47), a little
// below the middle of the 84-pixel-high image because the snow cap takes the top. A Shape is
// called with a point and is negative inside, which the callers rely on when they shift or
// intersect shapes.
Shape IconGlyph(int glyph) {
  constexpr float cx = 64, cy = 47;
  switch (glyph) {
    case 0: {  // home
      const Shape roof = Subtract(Polygon({{cx, cy - 25}, {cx - 27, cy - 1}, {cx + 27, cy - 1}}),
                                  Polygon({{cx, cy - 15}, {cx - 15, cy - 2}, {cx + 15, cy - 2}}));
      // The door is cut one pixel past the bottom of the house (cy + 22 against cy + 21), so the
      // opening runs right through without leaving a sliver.
      const Shape house = Subtract(RoundRect(cx - 17, cy - 6, cx + 17, cy + 21, 2), RoundRect(cx - 5, cy + 5, cx + 5, cy + 22, 1.5f));
      const Shape walls = Subtract(house, RoundRect(cx - 12, cy - 2, cx + 12, cy + 3, 0));
      return Union({RoundRect(cx - 27, cy - 5, cx + 27, cy - 1, 1.5f), roof, walls,
                    RoundRect(cx + 10, cy - 24, cx + 17, cy - 10, 1)});
    }
    case 1:  // pause
      return Union({RoundRect(cx - 16, cy - 21, cx - 4, cy + 21, 3), RoundRect(cx + 4, cy - 21, cx + 16, cy + 21, 3)});
    case 2: {  // grid
      std::vector<Shape> lines;
      for (int i = 0; i < 4; ++i) {
        // The bars are centred at -21, -7, 7 and 21; their ends at 23.2 = 21 + 2.2 are flush with
        // the outer edges of the crossing bars.
        const float t = -21 + 14.0f * i;
        lines.push_back(RoundRect(cx + t - 2.2f, cy - 23.2f, cx + t + 2.2f, cy + 23.2f, 1));
        lines.push_back(RoundRect(cx - 23.2f, cy + t - 2.2f, cx + 23.2f, cy + t + 2.2f, 1));
      }
      return Union(std::move(lines));
    }
    // Any other number lands here too. The circles overlap in a lens 12 pixels high each side of
    // the centre (38 - 26); its rim is 4.5 thick, leaving 7.5, so the 9.5 pupil touches the rim
    // above and below.
    default: {  // preview: an eye
      const Shape lens = Intersect(Circle(cx, cy + 26, 38), Circle(cx, cy - 26, 38));
      return Union({Subtract(lens, Grow(lens, -4.5f)), Circle(cx, cy, 9.5f)});
    }
  }
}

}  // namespace

// Paints from back to front, each fill covering part of the one before, so the order matters:
// glow, dark outline, rim, face, snow, symbol. The snow's seed depends on the glyph alone, so the
// cap keeps its shape when the icon turns active.
Image MakeIcon(int glyph, bool active) {
  Canvas canvas(128, 84, Colour(0, 0, 0, 0));
  const Shape tile = RoundRect(3, 9, 125, 82, 18);
  const Shape cap = SnowStrip(SnowSurface(24, 104, 10, 22, 44, 2, 6, 40 + glyph), 18, 1.0f, 16, 112, 14, 40 + glyph);
  const Shape outer = Union({tile, cap});
  if (active) canvas.Fill(Grow(outer, 2.0f), Colour(140, 220, 255, 150));
  canvas.Fill(outer, Colour(14, 28, 60));
  canvas.Fill(Grow(tile, -2.5f), active ? Colour(255, 255, 255) : Colour(170, 208, 240));
  canvas.Fill(Grow(tile, -5.5f), [&](float, float y) {
    const float t = std::clamp((y - 12) / 68.0f, 0.0f, 1.0f);
    return active ? Mix(Colour(40, 190, 236), Colour(0, 132, 190), t) : Mix(Colour(38, 78, 142), Colour(18, 40, 88), t);
  });
  canvas.Fill(Grow(cap, -2.5f), Colour(206, 228, 248));
  const Shape capTop = Grow(cap, -2.5f);
  // The larger of the two values is negative only where both this point and the one 2 pixels below
  // are inside, so the white stops short of the cap's lower edge and a bluish lip stays visible.
  canvas.Fill([&](float x, float y) { return std::max(capTop(x, y), capTop(x, y + 2.0f)); }, Colour(255, 255, 255));
  const Shape glyphShape = IconGlyph(glyph);
  // Sampling at (x - 1.5, y - 2) moves the symbol right and down, giving a drop shadow that must
  // be painted before the white symbol.
  canvas.Fill([&](float x, float y) { return glyphShape(x - 1.5f, y - 2.0f); }, Colour(6, 20, 48, 110));
  canvas.Fill(glyphShape, Colour(255, 255, 255));
  return canvas.ToImage();
}

Image MakeLongBar() {
  constexpr float W = 1285, H = 75;
  Canvas canvas(static_cast<int>(W), static_cast<int>(H), Colour(0, 0, 0, 0));
  // The bar reaches 40 pixels below the image, so its lower corners and outline are cut off and it
  // seems to rise from the bottom edge.
  const Shape bar = RoundRect(2, 16, W - 2, H + 40, 30);
  const Shape cap = SnowStrip(SnowSurface(40, W - 40, 14, 50, 120, 3, 9, 77), 25, 1.5f, 22, W - 22, 30, 77);
  const Shape outer = Union({bar, cap});
  canvas.Fill(outer, Colour(12, 24, 52, 235));
  canvas.Fill(Grow(bar, -3), Colour(150, 196, 236, 235));
  canvas.Fill(Grow(bar, -6), [](float, float y) {
    return Mix(Colour(30, 64, 122, 225), Colour(10, 24, 56, 225), std::clamp((y - 20) / 55.0f, 0.0f, 1.0f));
  });
  const Shape capInside = Grow(cap, -2.5f);
  canvas.Fill(capInside, Colour(200, 224, 246));
  canvas.Fill([&](float x, float y) { return std::max(capInside(x, y), capInside(x, y + 2.5f)); }, Colour(255, 255, 255));
  // A few faint flakes along the bar, clear of the middle where the buttons stand.
  Rng rng(78);
  // Flakes alternate left and right, with centres at least 300 pixels from the middle. The fixed
  // seed makes the picture repeatable; an added or reordered draw changes the flakes after it.
  for (int i = 0; i < 14; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float x = W / 2 + side * static_cast<float>(rng.Range(300, 610));
    const float y = static_cast<float>(rng.Range(38, 60));
    const float r = static_cast<float>(rng.Range(6, 12));
    canvas.Fill(Snowflake(x, y, r, 1.1f, static_cast<float>(rng.Range(0, 1))), Colour(200, 228, 255, 120),
                Box{static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 3), static_cast<int>(y + r + 3)});
  }
  return canvas.ToImage();
}

Image MakeGrid() {
  constexpr float S = 240;
  Canvas canvas(static_cast<int>(S), static_cast<int>(S), Colour(0, 0, 0, 0));
  canvas.Fill(Subtract(RoundRect(0, 0, S, S, 0), RoundRect(2, 2, S - 2, S - 2, 0)), Colour(255, 255, 255, 120));
  // Brighter corner ticks make the lattice readable over bright snow.
  for (float cx : {0.0f, S}) {
    for (float cy : {0.0f, S}) {
      // dx and dy point inwards from each corner: at cx = 240, dx is -1 and the tick runs from
      // 238.5 to 218.
      const float dx = cx == 0 ? 1 : -1, dy = cy == 0 ? 1 : -1;
      canvas.Fill(Segment({cx + dx * 1.5f, cy + dy * 1.5f}, {cx + dx * 22, cy + dy * 1.5f}, 1.5f), Colour(255, 255, 255, 220));
      canvas.Fill(Segment({cx + dx * 1.5f, cy + dy * 1.5f}, {cx + dx * 1.5f, cy + dy * 22}, 1.5f), Colour(255, 255, 255, 220));
    }
  }
  return canvas.ToImage();
}

Image MakeSelected() {
  constexpr float S = 240;
  Canvas canvas(static_cast<int>(S), static_cast<int>(S), Colour(0, 0, 0, 0));
  const Shape square = RoundRect(0, 0, S, S, 0);
  canvas.Fill(Grow(square, -4), Colour(255, 255, 255, 46));
  // With the two rings below this gives, from the edge inwards: dark 0 to 2, orange 2 to 5, cream
  // 5 to 8, orange 8 to 12, dark 12 to 14.
  canvas.Fill(Subtract(square, RoundRect(14, 14, S - 14, S - 14, 6)), Colour(10, 30, 70, 230));
  // A warm ring: the pictures are mostly blue, so orange stands out on every one of them.
  canvas.Fill(Subtract(RoundRect(2, 2, S - 2, S - 2, 4), RoundRect(12, 12, S - 12, S - 12, 5)), Colour(246, 130, 52));
  canvas.Fill(Subtract(RoundRect(5, 5, S - 5, S - 5, 3), RoundRect(8, 8, S - 8, S - 8, 3)), Colour(255, 236, 210));
  // White corner brackets inside.
  for (float cx : {0.0f, S}) {
    for (float cy : {0.0f, S}) {
      const float dx = cx == 0 ? 1 : -1, dy = cy == 0 ? 1 : -1;
      const Vec corner{cx + dx * 20, cy + dy * 20};
      // Both dark arms come before either white one; otherwise the second dark arm would cover the
      // white where they meet.
      canvas.Fill(Segment(corner, {corner.x + dx * 40, corner.y}, 5.5f), Colour(10, 30, 70, 200));
      canvas.Fill(Segment(corner, {corner.x, corner.y + dy * 40}, 5.5f), Colour(10, 30, 70, 200));
      canvas.Fill(Segment(corner, {corner.x + dx * 40, corner.y}, 3.5f), Colour(255, 255, 255));
      canvas.Fill(Segment(corner, {corner.x, corner.y + dy * 40}, 3.5f), Colour(255, 255, 255));
    }
  }
  return canvas.ToImage();
}

Image MakeSnowflake() {
  constexpr float S = 128;
  Canvas canvas(static_cast<int>(S), static_cast<int>(S), Colour(0, 0, 0, 0));
  const Shape flake = Snowflake(S / 2, S / 2, 54, 4.2f, 0.5236f);
  // A soft glow in a few faint steps, then the crystal.
  for (int i = 4; i >= 1; --i) canvas.Fill(Grow(flake, 2.5f * i), Colour(220, 236, 255, 22));
  canvas.Fill(flake, Colour(255, 255, 255));
  canvas.Fill(Circle(S / 2, S / 2, 6), Colour(214, 234, 255));
  return canvas.ToImage();
}

Image MakeShadow() {
  constexpr int W = 384, H = 216;
  Canvas canvas(W, H, Colour(0, 0, 0, 0));
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // Each axis is scaled to -1 to 1 by its own size, so the darkening follows ellipses that fit
      // the image.
      const float dx = (x + 0.5f) / W * 2 - 1, dy = (y + 0.5f) / H * 2 - 1;
      const float r2 = std::min(1.0f, (dx * dx + dy * dy) * 0.5f);
      // Only the opacity varies: about 150 in the middle, 185 halfway along an edge and 220 in the
      // corners.
      canvas.At(x, y) = Colour(6, 12, 30, static_cast<int>(std::lround(150 + 70 * r2)));
    }
  }
  return canvas.ToImage();
}

}  // namespace assetgen::ui
