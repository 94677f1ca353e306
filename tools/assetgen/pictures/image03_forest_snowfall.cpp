// A spruce forest in falling snow: rows of trees fading into the mist along a clearing, a fallen
// trunk and stones in it, shafts of low sun.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// A fallen trunk lying across the clearing, snow along its top, its shadow behind it.
void PaintFallenTrunk(Canvas& c, Rng& rng, float S) {
  const int w = c.width, h = c.height;
  const Noise bark(Seed(rng));
  const float lx0 = w * 0.41f, ly0 = h * 0.735f, lx1 = w * 0.6f, ly1 = h * 0.715f, r0 = 34 * S, r1 = 26 * S;
  ForBox(c, {static_cast<int>(lx0 - 60 * S), static_cast<int>(ly1 - r0 * 3), static_cast<int>(lx1 + 60 * S), static_cast<int>(ly0 + r0 * 2)},
         [&](int x, int y, Col& p) {
           const float t = (x + 0.5f - lx0) / (lx1 - lx0);
           if (t < -0.05f || t > 1.05f) return;
           const float cy = ly0 + (ly1 - ly0) * t, r = r0 + (r1 - r0) * t;
           const float v = (y + 0.5f - cy) / r;
           // The trunk's shadow lies behind it on the snow, away from the light.
           if (v > 0.8f && v < 1.6f && t > 0.0f && t < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(150, 160, 190), 0.5f * Smooth(1.6f, 0.9f, v));
           // The sawn near end faces us: an oval of pale wood with rings.
           const float ex = (x + 0.5f - lx0) / (r0 * 0.45f), ey = (y + 0.5f - ly0) / r0;
           const float end = std::sqrt(ex * ex + ey * ey);
           if (end < 1.0f) {
             p = Lerp(Srgb(200, 170, 130), Srgb(120, 90, 64), Smooth(0.7f, 1.0f, end)) * (0.88f + 0.12f * std::sin(end * 20.0f));
             return;
           }
           if (std::fabs(v) > 1.0f || t < 0.0f || t > 1.0f) return;
           const float snowLine = -0.35f + 0.25f * bark.Fbm1(x / (40 * S), 3);
           if (v < snowLine) {
             p = Lerp(Srgb(250, 250, 252), Srgb(180, 186, 205), Smooth(-1.0f, snowLine, v) * 0.4f);
           } else {
             const float grain = 0.7f + 0.3f * bark.Fbm2(x / (30 * S), y / (4 * S), 3);
             p = Lerp(Srgb(70, 56, 48), Srgb(26, 22, 22), Smooth(-0.2f, 1.0f, v)) * grain;
           }
           // The broken end shows pale wood.
           if (t > 0.97f) p = Lerp(p, Srgb(190, 160, 120), 0.7f);
         });
}

// Snow-capped stones in the clearing whose feet lie in rows [y0, y1): painted after the row of trees
// just behind them, so each stands at its own depth.
void PaintClearingStones(Canvas& c, Rng& rng, Col fog, float S, float y0, float y1) {
  const int w = c.width, h = c.height;
  std::vector<Rock> stones;
  constexpr int count = 7;
  const float sx[count] = {0.38f, 0.47f, 0.53f, 0.555f, 0.45f, 0.42f, 0.51f};
  const float sy[count] = {0.8f, 0.825f, 0.79f, 0.89f, 0.91f, 0.96f, 0.99f};
  const float sw[count] = {150, 210, 120, 260, 180, 380, 300};
  for (int i = 0; i < count; ++i) {
    if (h * sy[i] < y0 || h * sy[i] >= y1) continue;
    const float width = sw[i] * S;
    stones.push_back({
        .x = w * sx[i],
        .base = h * sy[i],
        .width = width,
        .height = width * static_cast<float>(rng.Range(0.4, 0.6)),
        .stone = Lerp(Srgb(58, 56, 60), fog, 0.45f * Clamp01(1.0f - (sy[i] - 0.78f) / 0.2f)),
        .snowLit = Srgb(250, 250, 252),
        .snowShadow = Srgb(170, 180, 205),
        .shadow = Srgb(160, 170, 200),
        .lightFromLeft = -1,
        .seed = Seed(rng),
    });
  }
  std::stable_sort(stones.begin(), stones.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  PaintRocks(c, stones);
}

// Banks of mist drifting between the rows of trees above row rowsAbove: thicker here, thinner
// there, so the farther rows come and go in the fog instead of fading evenly.
void DriftMist(Canvas& c, const Noise& mist, Col fog, float S, int rowsAbove, float amount, float phase) {
  const int h = c.height;
  ForPixelRowsCoarse<1>(
      c, static_cast<int>(h * 0.3f), rowsAbove, 4, [](int, int) { return true; },
      [&](float x, float y) -> std::array<float, 1> {
        const float bank = mist.Fbm2(x / (800 * S) + phase, y / (160 * S) - phase * 0.5f, 3);
        return {amount * Smooth(-0.35f, 0.55f, bank) * Smooth(h * 0.3f, h * 0.45f, y)};
      },
      [&](int, int y, Col& p, const std::array<float, 1>& v) {
        p = Lerp(p, Lerp(fog, Srgb(236, 230, 220), Clamp01(1.0f - y / (h * 0.7f))), v[0]);
      });
}

// Shafts of low sun through the fog from the upper right, above row rowsAbove.
void PaintSunShafts(Canvas& c, const Noise& rays, int rowsAbove, float strength) {
  const int w = c.width, h = c.height;
  const float rayX = w * 0.8f, rayY = -h * 0.5f;
  ForPixelRowsCoarse<1>(
      c, 0, rowsAbove, 4, [](int, int) { return true; },
      [&](float x, float y) -> std::array<float, 1> {
        const float a = std::atan2(x - rayX, y - rayY);
        const float beam = Smooth(0.0f, 0.35f, rays.Fbm1(a * 8.0f + 20.0f, 3));
        const float d = std::sqrt((x - rayX) * (x - rayX) + (y - rayY) * (y - rayY)) / h;
        return {strength * beam * std::exp(-d * 0.6f) * Smooth(h * 0.1f, h * 0.4f, y) * Smooth(-0.9f, -0.2f, a) * Smooth(0.6f, 0.1f, a)};
      },
      [&](int, int, Col& p, const std::array<float, 1>& v) { p += Srgb(255, 236, 200) * v[0]; });
}

// Spruces bowed under days of snowfall: many drooping tiers, clumps of snow over the branches.
FirStyle SnowBowedSpruce() {
  FirStyle s = HeavySpruce();
  s.slender = 0.25f;
  s.droop = 0.1f;
  s.snowClumps = 1.3f;
  s.bark = Srgb(62, 46, 40);
  return s;
}

// One of the rows of pines from the fog to the front: t from 0 (farthest) to 1, the row's ground
// line and the height of its trees.
struct ForestRow {
  float t, base, height;
};
ForestRow RowOfForest(int h, int r, int rows) {
  const float t = static_cast<float>(r) / (rows - 1);
  const float base = h * (0.5f + 0.09f * r + 0.02f * t * t);
  const float height = h * (0.12f + 0.1f * r + 0.25f * t * t * t);
  return {t, base, height};
}

// A deer's tracks through the clearing.
void PaintDeerTracks(Canvas& c, float S) {
  const int w = c.width, h = c.height;
  ForPixelRows(c, static_cast<int>(h * 0.62f), h, [&](int x, int y, Col& p) {
    const float t = (y - h * 0.62f) / (h * 0.38f);
    const float cx = w * 0.5f + w * 0.05f * std::sin(t * 5.0f) * t;
    const float step = 18 * S + 90 * S * t * t;
    const float phase = std::fmod(y, step) / step;
    const float side = (static_cast<int>(y / step) % 2 ? 1.0f : -1.0f) * (6 * S + 30 * S * t);
    const float dx = (x - cx - side) / (4 * S + 16 * S * t), dy = (phase - 0.5f) * 3.0f;
    if (dx * dx + dy * dy < 1) p = p * Col{0.78f, 0.8f, 0.9f};
  });
}

SkyStyle OvercastSky(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(150, 160, 178), Srgb(190, 196, 208), Srgb(222, 222, 226)},
      .horizon = horizon,
      .bend = 50 * S,
      .glowX = w * 0.7f,
      .glowY = h * 0.15f,
      .glowRadius = h * 0.3f,
      .glow = Srgb(255, 232, 196) * 0.22f,
      .cloudCover = 0.5f,
      .cloudScaleX = 900 * S,
      .cloudScaleY = 380 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(235, 235, 238),
      .cloudShade = Srgb(146, 152, 168),
      .cloudOpacity = 0.7f,
      .tintLeft = Srgb(235, 240, 255),
      .tintRight = Srgb(255, 250, 245),
      .texture = 0.15f,
      .seed = seed,
  };
}

}  // namespace

Canvas ForestSnowfall(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.5f;
  const SkyStyle sky = OvercastSky(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(h * 0.6f));
  const Noise ground(Seed(rng));
  const Col fog = Srgb(205, 208, 216);
  // The mist, the sun's shafts and the clearing have seeds of their own, so the forest's rows keep
  // their trees.
  const Noise mist(0x3157u);
  const Noise rays(0x5A4F7u);
  Rng clearing(0xC1EA7u);
  float stonesFrom = 0;  // stones nearer than the rows painted so far
  const FirStyle forestSpruce = SnowBowedSpruce();
  // Rows of pines from the fog to the front; each nearer row darker and larger.
  constexpr int rows = 6;
  for (int r = 0; r < rows; ++r) {
    const ForestRow row = RowOfForest(h, r, rows);
    const float t = row.t, base = row.base, height = row.height;
    SnowStyle snow{
        .horizon = horizon - h * 0.05f,
        .lit = Srgb(245, 246, 250),
        .shadow = Srgb(170, 180, 205),
        .far = fog,
        .lightX = 0.2f,
        .lightZ = -0.9f,
        .drift = 0.8f,
        .sparkle = 0.3f,
        .seed = Seed(rng),
    };
    for (int x = 0; x < w; ++x) snow.edge.push_back(base - height * 0.05f + h * 0.012f * ground.Fbm1(x / (500 * S) + r * 7.0f, 4));
    if (r + 1 < rows) {
      const ForestRow next = RowOfForest(h, r + 1, rows);
      snow.endY = next.base - next.height * 0.05f + h * 0.015f;
    }
    PaintSnowField(c, snow);
    std::vector<Tree> trees;
    // A clearing down the middle leads into the forest.
    const float gap = w * (0.05f + 0.025f * r);
    auto line = GroundAlong(snow.edge, w, height * 0.06f);
    AddForest(trees, rng, -height * 0.2f, w * 0.5f - gap, height * 0.28f, height, line, 0.85f * (1 - t), fog, 1);
    AddForest(trees, rng, w * 0.5f + gap * 0.6f, w + height * 0.2f, height * 0.28f, height, line, 0.85f * (1 - t), fog, 1);
    StyleTrees(trees, forestSpruce);
    TintTrees(trees, Srgb(20, 34, 36), Srgb(50, 70, 64), Srgb(248, 250, 255), Srgb(150, 160, 185));
    for (Tree& tr : trees) tr.snow = 0.95f;
    SortTrees(trees);
    PaintTrees(c, trees);
    // Falling snow between the rows gives depth: farther rows are seen through more of it.
    Rng fall(Seed(rng));
    PaintSnowfall(c, fall, 700, (1.0f + 1.5f * t) * S, (2.5f + 5.0f * t) * S, Srgb(245, 246, 250), 0.5f);
    if (r + 1 < rows) DriftMist(c, mist, fog, S, static_cast<int>(snow.endY), 0.55f * (1.0f - t), r * 3.7f);
    if (r == 2) PaintFallenTrunk(c, clearing, S);
    if (r >= 3) {
      const float to = snow.endY > h ? 1e9f : snow.endY - h * 0.01f;
      PaintClearingStones(c, clearing, fog, S, stonesFrom, to);
      stonesFrom = to;
    }
    if (r == 3) PaintSunShafts(c, rays, static_cast<int>(snow.endY), 0.6f);
  }
  PaintDeerTracks(c, S);
  // The hidden sun warms the fog on its side; away from it the forest keeps the cold blue of the snow.
  ForPixels(c, [&](int x, int y, Col& p) {
    const float dx = (x - w * 0.7f) / (w * 0.45f), dy = (y - h * 0.2f) / (h * 0.7f);
    const float warmth = std::exp(-(dx * dx + dy * dy));
    p = p * Lerp(Col{0.9f, 0.95f, 1.06f}, Col{1.1f, 1.0f, 0.84f}, warmth);
  });
  PaintSnowfall(c, rng, 2500, 2 * S, 16 * S, Srgb(250, 250, 252), 0.85f);
  Vignette(c, 0.2f);
  return c;
}

}  // namespace assetgen::pictures
