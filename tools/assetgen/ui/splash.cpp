// The studio's card shown at start-up: a dusk over snowy ridges with the studio's lettering,
// composed for each screen proportion. Mostly flat colour and row-constant gradients, which PNG
// keeps small.
#include <algorithm>
#include <cmath>

#include "common/rng.h"
#include "ui/parts.h"
#include "ui/paint.h"

namespace assetgen::ui {

namespace {

struct Stop {
  float at;
  Paint colour;
};

Paint Gradient(const std::vector<Stop>& stops, float t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float u = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return Mix(stops[i - 1].colour, stops[i].colour, u * u * (3 - 2 * u));
    }
  }
  return stops.back().colour;
}

// Blends paint over the pixel with the given coverage (the canvas pixel is opaque).
void Over(Paint& dst, Paint src, float coverage) {
  const float a = std::clamp(coverage * src.a / 255.0f, 0.0f, 1.0f);
  dst.r += (src.r - dst.r) * a;
  dst.g += (src.g - dst.g) * a;
  dst.b += (src.b - dst.b) * a;
}

// Draws text with extra spacing between letters, centred on cx with its baseline at baseline.
void Lettering(Canvas& canvas, TextFont& font, const std::string& text, float pixels, float tracking, float cx,
               float baseline, Paint paint) {
  font.SetPixelSize(pixels);
  std::vector<TextMask> glyphs;
  std::vector<int> advances;
  float width = 0;
  for (char c : text) {
    const std::string one(1, c);
    glyphs.push_back(font.Render(one));
    advances.push_back(c == ' ' ? static_cast<int>(pixels * 0.3f) : font.Measure(one));
    width += static_cast<float>(advances.back()) + (c == ' ' ? 0 : tracking);
  }
  width -= tracking;
  float x = cx - width / 2;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    canvas.Blit(glyphs[i], static_cast<int>(std::lround(x)), static_cast<int>(std::lround(baseline)) - glyphs[i].baseline,
                paint);
    x += static_cast<float>(advances[i]) + (text[i] == ' ' ? 0 : tracking);
  }
}

}  // namespace

Image MakeSplash(TextFont& font, int width, int height) {
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  Canvas canvas(width, height, Colour(0, 0, 0));
  const float horizon = 0.62f * H;
  const std::vector<Stop> sky = {{0.0f, Colour(16, 14, 46)},    {0.30f, Colour(44, 30, 92)},
                                 {0.52f, Colour(112, 62, 128)}, {0.66f, Colour(206, 112, 118)},
                                 {0.78f, Colour(246, 166, 110)}, {0.82f, Colour(252, 196, 132)}};

  // Sky rows, each one colour: a dither that varies by row only hides the banding and keeps
  // every row flat for the compressor.
  for (int y = 0; y < height; ++y) {
    const Paint c = Gradient(sky, (y + 0.5f) / horizon * 0.82f);
    for (int x = 0; x < width; ++x) canvas.At(x, y) = c;
  }

  // Stars in the upper sky, more of them higher up.
  Rng rng(0xD05C);
  for (int i = 0; i < 260; ++i) {
    const float x = static_cast<float>(rng.Range(0, W));
    const float t = static_cast<float>(rng.Uniform());
    const float y = static_cast<float>(t * t) * 0.42f * H;
    const float r = static_cast<float>(rng.Range(1.2, 3.4));
    const float bright = static_cast<float>(rng.Range(0.35, 1.0)) * (1.0f - y / (0.5f * H));
    const Paint c = rng.Uniform() < 0.15 ? Colour(255, 214, 180) : Colour(236, 240, 255);
    canvas.Fill(Circle(x, y, r), Paint{c.r, c.g, c.b, 255 * bright},
                Box{static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 3),
                    static_cast<int>(y + r + 3)});
  }

  // The low sun with two faint halos, half sunk behind the far ridge.
  const float sunR = 0.11f * std::min(W / 1.5f, H);
  const float sunX = W * 0.5f, sunY = horizon - 0.1f * H - sunR * 0.1f;
  canvas.Fill(Circle(sunX, sunY, sunR * 2.1f), Colour(255, 206, 150, 26));
  canvas.Fill(Circle(sunX, sunY, sunR * 1.45f), Colour(255, 214, 160, 46));
  canvas.Fill(Circle(sunX, sunY, sunR), Colour(255, 228, 178));

  // Ridges from far to near: smooth silhouettes, each farther one paler and more violet.
  struct Ridge {
    float base, amplitude, scale;
    Paint top, bottom;
    std::uint64_t seed;
  };
  const Ridge ridges[] = {
      {horizon - 0.10f * H, 0.07f * H, 900, Colour(150, 104, 150), Colour(176, 124, 156), 1},
      {horizon - 0.04f * H, 0.06f * H, 700, Colour(96, 70, 128), Colour(126, 92, 140), 2},
      {horizon + 0.015f * H, 0.035f * H, 520, Colour(52, 44, 94), Colour(70, 58, 110), 3},
  };
  // The snowfield below covers everything under this row, so the ridges stop there.
  const int hiddenBelow = std::min(height, static_cast<int>(0.72f * H));
  for (const Ridge& ridge : ridges) {
    for (int x = 0; x < width; ++x) {
      const float n = Wave(x / ridge.scale, static_cast<std::uint32_t>(ridge.seed * 977), 3, 0.45f);
      const float top = ridge.base - ridge.amplitude * (0.55f + 0.9f * n);
      const int y0 = std::max(0, static_cast<int>(top) - 1);
      for (int y = y0; y < hiddenBelow; ++y) {
        const float coverage = std::clamp(y + 0.5f - top, 0.0f, 1.0f);
        const float t = std::clamp((y - (ridge.base - ridge.amplitude)) / (2.0f * ridge.amplitude + 0.05f * H), 0.0f, 1.0f);
        Over(canvas.At(x, y), Mix(ridge.top, ridge.bottom, t), coverage);
      }
    }
  }

  // The near snowfield, lit faintly by the dusk at its crest, holding the lettering.
  const float field = 0.70f * H;
  const std::vector<Stop> snow = {{0.0f, Colour(96, 86, 150)}, {0.12f, Colour(40, 38, 92)}, {1.0f, Colour(14, 16, 44)}};
  std::vector<Paint> fieldRows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) fieldRows[y] = Gradient(snow, (y - field) / (H - field));
  for (int x = 0; x < width; ++x) {
    const float top = field - 0.02f * H * (0.5f + Wave(x / 1400.0f, 4711, 2));
    for (int y = std::max(0, static_cast<int>(top) - 1); y < height; ++y) {
      const float coverage = std::clamp(y + 0.5f - top, 0.0f, 1.0f);
      Over(canvas.At(x, y), fieldRows[y], coverage);
    }
  }

  // Pines at both sides of the field: stacked tiers, each a triangle measured row by row.
  Rng pines(0x9135);
  for (int i = 0; i < 14; ++i) {
    const bool left = i % 2 == 0;
    const float x = left ? static_cast<float>(pines.Range(0.02, 0.22)) * W : static_cast<float>(pines.Range(0.78, 0.98)) * W;
    const float h = static_cast<float>(pines.Range(0.12, 0.26)) * H;
    const float base = field + static_cast<float>(pines.Range(0.0, 0.05)) * H;
    const auto halfWidthAt = [&](float y) {
      float half = (y >= base - h * 0.1f && y <= base + h * 0.02f) ? h * 0.02f : -1.0f;  // trunk
      for (int k = 0; k < 4; ++k) {
        const float tierTop = base - h + k * h * 0.22f, tierBottom = tierTop + h * 0.38f;
        if (y >= tierTop && y <= tierBottom) half = std::max(half, h * (0.12f + 0.07f * k) * (y - tierTop) / (tierBottom - tierTop));
      }
      return half;
    };
    const Paint ink = Colour(10, 12, 34);
    const int y0 = std::max(0, static_cast<int>(base - h) - 1), y1 = std::min(height, static_cast<int>(base + h * 0.05f) + 1);
    for (int y = y0; y < y1; ++y) {
      const float half = halfWidthAt(y + 0.5f);
      if (half <= 0.0f) continue;
      // The tiers' flanks are steep, so the horizontal distance is close to the true one.
      const int x0 = std::max(0, static_cast<int>(x - half) - 1), x1 = std::min(width, static_cast<int>(x + half) + 2);
      for (int px = x0; px < x1; ++px) {
        Over(canvas.At(px, y), ink, std::clamp(half + 0.5f - std::fabs(px + 0.5f - x), 0.0f, 1.0f));
      }
    }
  }

  // The lettering on the field.
  const float letters = 0.074f * W;
  const float wordBase = field + (H - field) * 0.52f;
  Lettering(canvas, font, "duskwane", letters, letters * 0.08f, W / 2, wordBase, Colour(255, 234, 204));
  Lettering(canvas, font, "game studio", letters * 0.36f, letters * 0.16f, W / 2, wordBase + letters * 0.52f,
            Colour(246, 178, 120));
  return canvas.ToImage();
}

}  // namespace assetgen::ui
