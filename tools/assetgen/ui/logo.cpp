// The game's logo: "Frostkeld" in the game's font, white with a blue outline and snow on top.
#include <algorithm>
#include <cmath>

#include "ui/parts.h"
#include "ui/paint.h"

namespace assetgen::ui {

namespace {

// Maximum-combines an anti-aliased disc into a coverage buffer.
void Disc(std::vector<float>& cov, int width, int height, float cx, float cy, float r) {
  const int x0 = std::max(0, static_cast<int>(cx - r - 1)), x1 = std::min(width, static_cast<int>(cx + r + 2));
  const int y0 = std::max(0, static_cast<int>(cy - r - 1)), y1 = std::min(height, static_cast<int>(cy + r + 2));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float c = std::clamp(r + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy), 0.0f, 1.0f);
      float& dst = cov[static_cast<std::size_t>(y) * width + x];
      dst = std::max(dst, c);
    }
  }
}

}  // namespace

Image MakeLogo(TextFont& font) {
  font.SetPixelSize(360);
  const TextMask text = font.Render("Frostkeld");
  constexpr int Pad = 34, Top = 64;
  const int W = text.width + 2 * Pad, H = text.height + Top + Pad;
  const std::size_t n = static_cast<std::size_t>(W) * H;

  std::vector<float> letters(n, 0.0f);
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) letters[static_cast<std::size_t>(y + Top) * W + x + Pad] = text.at(x, y) / 255.0f;
  }

  const float capHeight = 0.7f * 360.0f;
  const float capTop = static_cast<float>(Top + text.baseline) - capHeight;
  // Snow lies on the topmost surface of each column, in lumps a little wider than the letters.
  std::vector<float> snow(n, 0.0f);
  for (int x = 0; x < W; x += 3) {
    int top = -1;
    for (int y = 0; y < H; ++y) {
      if (letters[static_cast<std::size_t>(y) * W + x] >= 0.5f) {
        top = y;
        break;
      }
    }
    // Only the letters' upper surfaces hold snow, not the feet of legs and bars.
    if (top < 0 || top > capTop + 0.3f * capHeight) continue;
    const float depth = 18.0f + 10.0f * Wave(x / 55.0f, 4242);
    Disc(snow, W, H, x + 0.5f, top + depth * 0.25f, depth * 0.75f);
  }
  // Keep snow only where it rests on a letter: near the letter top, not hanging into gaps below.
  const std::vector<float> toLetter = DistanceToInk(letters, W, H);
  for (std::size_t i = 0; i < n; ++i) {
    if (toLetter[i] > 16.0f) snow[i] = 0.0f;
  }

  std::vector<float> shape(n);
  for (std::size_t i = 0; i < n; ++i) shape[i] = std::max(letters[i], snow[i]);
  const std::vector<float> away = DistanceToInk(shape, W, H);
  const auto ring = [&](float radius) {
    std::vector<float> cov(n);
    for (std::size_t i = 0; i < n; ++i) cov[i] = std::clamp(radius + 0.5f - away[i], 0.0f, 1.0f);
    return cov;
  };
  std::vector<float> shadow(n, 0.0f);
  {
    const std::vector<float> outer = ring(16.0f);
    for (int y = 10; y < H; ++y) {
      for (int x = 4; x < W; ++x) shadow[static_cast<std::size_t>(y) * W + x] = outer[static_cast<std::size_t>(y - 10) * W + x - 4];
    }
  }
  // Snow shade: the snow's lower edge, seen where the snow is and the lifted snow is not.
  std::vector<float> snowLifted(n, 0.0f);
  for (int y = 0; y + 4 < H; ++y) {
    for (int x = 0; x < W; ++x) snowLifted[static_cast<std::size_t>(y) * W + x] = snow[static_cast<std::size_t>(y + 4) * W + x];
  }
  for (std::size_t i = 0; i < n; ++i) snowLifted[i] = std::min(snowLifted[i], snow[i]);

  Canvas canvas(W, H, Colour(0, 0, 0, 0));
  const float letterTop = static_cast<float>(Top + text.baseline) - 0.72f * 360.0f;
  const float letterBottom = static_cast<float>(Top + text.baseline);
  canvas.Blit(shadow, W, H, 0, 0, [](float, float) { return Colour(4, 14, 40, 110); });
  canvas.Blit(ring(16.0f), W, H, 0, 0, [](float, float) { return Colour(10, 30, 78); });
  canvas.Blit(ring(12.0f), W, H, 0, 0, [&](float, float y) {
    const float t = std::clamp((y - letterTop) / (letterBottom - letterTop), 0.0f, 1.0f);
    return Mix(Colour(40, 140, 226), Colour(14, 70, 168), t);
  });
  canvas.Blit(letters, W, H, 0, 0, [&](float, float y) {
    const float t = std::clamp((y - letterTop) / (letterBottom - letterTop), 0.0f, 1.0f);
    return Mix(Colour(255, 255, 255), Colour(198, 226, 250), t * t);
  });
  canvas.Blit(snow, W, H, 0, 0, [](float, float) { return Colour(176, 206, 236); });
  canvas.Blit(snowLifted, W, H, 0, 0, [](float, float) { return Colour(255, 255, 255); });
  return canvas.ToImage();
}

}  // namespace assetgen::ui
