// Buttons and menu panels: keyed shapes in the fixed text colours with frosty rims and snow.
#include <algorithm>
#include <cmath>

#include "common/rng.h"
#include "ui/parts.h"
#include "ui/paint.h"

namespace assetgen::ui {

namespace {

const Paint Outline = Colour(18, 32, 66);
const Paint Ice = Colour(178, 214, 242);
const Paint IceLight = Colour(226, 241, 252);
const Paint Snow = Colour(255, 255, 255);
const Paint SnowShade = Colour(196, 222, 244);
const Paint Ornament = Colour(236, 132, 122);  // frost on the body: a pale red that shows, without the white of text

Paint ToPaint(Rgba c) { return Colour(c.r, c.g, c.b, c.a); }

// Drips of snow hanging from the title band at y = base, of varied length and width.
Shape Drips(float left, float right, float base, float maxLength, std::uint64_t seed) {
  Rng rng(seed);
  std::vector<Shape> drips;
  float x = left + static_cast<float>(rng.Range(10, 40));
  while (x < right) {
    const float length = static_cast<float>(rng.Range(0.3, 1.0)) * maxLength;
    drips.push_back(Drip(x, base, length, static_cast<float>(rng.Range(6.0, 11.0))));
    x += static_cast<float>(rng.Range(34, 90));
  }
  return Union(std::move(drips));
}

struct PanelLayout {
  int width, height;
  std::vector<Vec> flakes;  // body ornaments: centre x, y
  std::vector<float> flakeRadii;
  std::uint64_t seed;
};

PanelLayout LayoutOf(PanelKind kind) {
  switch (kind) {
    case PanelKind::MainMenu: {
      PanelLayout l{640, 1060, {}, {}, 11};
      for (int k : {160, 340, 520, 700, 880}) {
        l.flakes.push_back({37, k + 70.0f});
        l.flakes.push_back({603, k + 70.0f});
        l.flakeRadii.insert(l.flakeRadii.end(), {13, 13});
      }
      return l;
    }
    case PanelKind::Settings:
      return {1280, 860, {{640, 750}, {240, 650}, {440, 650}, {640, 650}, {840, 650}, {1040, 650}}, {52, 13, 18, 24, 18, 13}, 12};
    case PanelKind::Page:
      return {1280, 1200,
              {{190, 1092}, {1090, 1092}, {90, 1140}, {1190, 1140}, {300, 1150}, {980, 1150}},
              {46, 46, 20, 20, 16, 16},
              13};
    case PanelKind::Quit: {
      PanelLayout l{640, 520, {}, {}, 14};
      for (int k : {160, 340}) {
        l.flakes.push_back({37, k + 70.0f});
        l.flakes.push_back({603, k + 70.0f});
        l.flakeRadii.insert(l.flakeRadii.end(), {13, 13});
      }
      return l;
    }
    case PanelKind::Popup: {
      PanelLayout l{640, 700, {}, {}, 15};
      for (int k : {160, 340, 520}) {
        l.flakes.push_back({37, k + 70.0f});
        l.flakes.push_back({603, k + 70.0f});
        l.flakeRadii.insert(l.flakeRadii.end(), {13, 13});
      }
      return l;
    }
  }
  return {640, 520, {}, {}, 0};
}

}  // namespace

Image MakeButton(bool active) {
  constexpr float W = 520, H = 140;
  Canvas canvas(static_cast<int>(W), static_cast<int>(H), Colour(0, 0, 0));
  const Shape body = RoundRect(1, 8, W - 1, H - 1, 44);
  const std::uint64_t seed = active ? 22 : 21;
  const Shape cap = SnowStrip(SnowSurface(40, W - 40, 10, 40, 90, 3, 8, seed), 21, 1.5f, 24, W - 24, 26, seed);
  const Shape outer = Union({body, cap});
  canvas.Fill(outer, Outline);
  canvas.Fill(Grow(outer, -3), active ? IceLight : Ice);
  // A lighter inner edge, then the face in its exact colour.
  canvas.Fill(RoundRect(8, 14, W - 8, H - 7, 38), active ? Snow : IceLight);
  canvas.Fill(RoundRect(11, 17, W - 11, H - 10, 35), ToPaint(active ? ActiveFace : ButtonFace));
  // The snow cap over the top rim, shaded underneath.
  const Shape capInside = Grow(cap, -2.5f);
  canvas.Fill(capInside, SnowShade);
  canvas.Fill([&](float x, float y) { return std::max(capInside(x, y), capInside(x, y + 2.5f)); }, Snow);
  return canvas.ToKeyed([&](float x, float y) { return outer(x, y) + 0.5f; });
}

Image MakePanel(PanelKind kind) {
  const PanelLayout layout = LayoutOf(kind);
  const float W = static_cast<float>(layout.width), H = static_cast<float>(layout.height);
  Canvas canvas(layout.width, layout.height, Colour(0, 0, 0));

  const Shape body = RoundRect(1, 16, W - 1, H - 1, 40);
  const auto capTop = SnowSurface(14, W - 14, 17, 60, 150, 4, 14, layout.seed);
  const Shape cap = Intersect(Below(capTop), RoundRect(3, -40, W - 3, 90, 34));
  const Shape outer = Union({body, cap});
  canvas.Fill(outer, Outline);
  canvas.Fill(Grow(outer, -4), Ice);
  canvas.Fill(Grow(body, -9), IceLight);
  canvas.Fill(Grow(body, -12), ToPaint(PanelBody));

  // The title band: the snow cap over the panel's top, dripping a little onto the body.
  const Shape inner = Grow(outer, -4);
  const Shape band = Intersect(inner, Union({SnowStrip([](float) { return -100.0f; }, 119, 2.0f, -10, W + 10, 1, layout.seed),
                                             Drips(30, W - 30, 120, 28, layout.seed * 7 + 1)}));
  const Box top{0, 0, layout.width, 160};
  canvas.Fill(band, SnowShade, top);
  canvas.Fill([&](float x, float y) { return std::max(band(x, y), band(x, y + 3.5f)); }, Snow, top);

  if (kind == PanelKind::Settings) {
    // A frosty garland between the rows and the buttons, below the last row (560 to 620).
    canvas.Fill(Segment({150, 650}, {1130, 650}, 1.6f), Ornament, Box{140, 640, 1140, 660});
  }
  for (std::size_t i = 0; i < layout.flakes.size(); ++i) {
    const Vec p = layout.flakes[i];
    const float r = layout.flakeRadii[i];
    canvas.Fill(Snowflake(p.x, p.y, r, std::max(1.2f, r * 0.09f), 0.26f * static_cast<float>(i)), Ornament,
                Box{static_cast<int>(p.x - r - 2), static_cast<int>(p.y - r - 2), static_cast<int>(p.x + r + 3),
                    static_cast<int>(p.y + r + 3)});
  }
  return canvas.ToKeyed([&](float x, float y) { return outer(x, y) + 0.5f; });
}

}  // namespace assetgen::ui
