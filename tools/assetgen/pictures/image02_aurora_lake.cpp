// A frozen lake under the aurora: curtains over a far range, a wooded shore, open water and ice,
// and a camp with a lit tent on the near shore.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pictures/aurora.h"
#include "pictures/cliffs.h"
#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/mirror.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// How much of the pixel at (x, y) lies inside a convex polygon (either winding), with a soft edge.
float ConvexCover(float x, float y, std::initializer_list<std::array<float, 2>> points) {
  const std::array<float, 2>* p = points.begin();
  const int n = static_cast<int>(points.size());
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % n];
    area += a[0] * b[1] - b[0] * a[1];
  }
  const float sign = area > 0 ? 1.0f : -1.0f;
  float inside = 1e9f;
  for (int i = 0; i < n; ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % n];
    const float ex = b[0] - a[0], ey = b[1] - a[1];
    const float len = std::max(1e-3f, std::sqrt(ex * ex + ey * ey));
    inside = std::min(inside, sign * (ex * (y - a[1]) - ey * (x - a[0])) / len);
  }
  return Clamp01(inside + 0.5f);
}

// A ridge tent pitched on the snow with a lamp inside: its canvas glows, the open door is bright,
// snow lies along the ridge, and the light spills onto the snow in front.
void PaintTent(Canvas& c, float x, float base, float halfWidth, float height, Col canvas, Col lamp, std::uint32_t seed) {
  const Noise n(seed);
  const float tw = halfWidth, th = height;
  const std::array<float, 2> A{x - tw, base}, B{x + tw * 0.3f, base}, C{x - tw * 0.35f, base - th};
  const std::array<float, 2> D{x + tw * 1.15f, base - th * 0.9f}, E{x + tw * 1.55f, base - th * 0.07f};
  const std::array<float, 2> doorL{x - tw * 0.62f, base}, doorR{x - tw * 0.02f, base}, doorT{x - tw * 0.34f, base - th * 0.62f};
  // The light on the snow first, then the shadow under the tent, then the tent.
  ForBox(c, {static_cast<int>(x - tw * 5), static_cast<int>(base - th * 0.5f), static_cast<int>(x + tw * 4), static_cast<int>(base + th * 1.6f)},
         [&](int px, int py, Col& p) {
    const float u = (px + 0.5f - (x - tw * 0.4f)) / (tw * 3.2f), v = (py + 0.5f - (base + th * 0.15f)) / (th * 0.75f);
    const float pool = std::exp(-(u * u + v * v) * 2.2f) * (0.3f + 0.7f * Smooth(base - th * 0.3f, base + th * 0.1f, py + 0.5f));
    p += lamp * (0.5f * pool * (0.85f + 0.15f * n.Fbm2(px / 40.0f, py / 20.0f, 2)));
    const float su = (px + 0.5f - (x + tw * 0.3f)) / (tw * 1.9f), sv = (py + 0.5f - (base + th * 0.02f)) / (th * 0.1f);
    const float shade = Clamp01(1.0f - (su * su + sv * sv));
    p = Lerp(p, p * Srgb(60, 70, 120), std::sqrt(shade) * 0.85f);
  });
  ForBox(c, {static_cast<int>(x - tw - 2), static_cast<int>(base - th - 2), static_cast<int>(x + tw * 1.6f + 2), static_cast<int>(base + 2)},
         [&](int px, int py, Col& p) {
    const float fx = px + 0.5f, fy = py + 0.5f;
    const float side = ConvexCover(fx, fy, {C, D, E, B});
    const float front = ConvexCover(fx, fy, {A, B, C});
    if (side <= 0 && front <= 0) return;
    const float weave = 0.92f + 0.08f * n.Fbm2(fx / 9.0f, fy / 30.0f, 2);
    // The roof: dimmer towards its far end, snow along the ridge with a ragged lower edge.
    const float t = Clamp01((fx - C[0]) / (E[0] - C[0]));
    const float fromRidge = (fy - (C[1] + (D[1] - C[1]) * Clamp01((fx - C[0]) / (D[0] - C[0])))) / th;
    const float snowLine = 0.22f + 0.06f * n.Fbm1(fx / 25.0f, 3);
    Col roof = canvas * ((0.55f - 0.2f * t) * weave);
    roof = Lerp(roof, Srgb(150, 170, 210) + lamp * 0.05f, Smooth(snowLine + 0.02f, snowLine - 0.02f, fromRidge));
    p = Lerp(p, roof, side);
    // The front: glowing most near the door and low down.
    const float dx = (fx - doorT[0]) / tw, dy = (base - fy) / th;
    Col face = canvas * ((0.8f + 0.7f * std::exp(-(dx * dx * 3.0f + dy * dy * 1.5f))) * weave);
    const float door = ConvexCover(fx, fy, {doorL, doorR, doorT});
    face = Lerp(face, lamp * (1.4f - 0.6f * dy), door);
    p = Lerp(p, face, front);
  });
}

// Banks of mist lying on the water along the far shore, thick in places and gone in others, lit by
// the curtains' green.
void PaintShoreMist(Canvas& c, float horizon, const std::vector<float>& auroraLight, float S, std::uint32_t seed) {
  const int h = c.height;
  const Noise n(seed);
  const float top = horizon - h * 0.05f, bottom = horizon + h * 0.045f;
  ForPixelRows(c, static_cast<int>(top), static_cast<int>(bottom), [&](int x, int y, Col& p) {
    const float bank = Smooth(-0.15f, 0.45f, n.Fbm2(x / (700 * S), y / (160 * S), 4));
    const float lift = 0.4f + 0.6f * n.Fbm1(x / (1300 * S) + 31.0f, 2);
    const float v = (y - (horizon - h * 0.012f * lift)) / (h * (0.015f + 0.025f * lift));
    const float density = bank * std::exp(-v * v) * Smooth(top, top + h * 0.02f, static_cast<float>(y));
    const Col mist = Srgb(90, 150, 145) * (0.6f + 3.0f * auroraLight[static_cast<std::size_t>(x)]);
    p = Lerp(p, mist, 0.9f * density);
  });
}

// A faint, redder curtain high across the sky.
Curtain HighCurtain(int w, int h, std::uint32_t seed) {
  return {
      .path = {{-0.05f * w, 0.13f * h}, {0.25f * w, 0.07f * h}, {0.55f * w, 0.16f * h}, {0.78f * w, 0.09f * h}, {0.88f * w, 0.2f * h}, {1.08f * w, 0.14f * h}},
      .height = h * 0.15f,
      .folds = 6,
      .foldDepth = w * 0.03f,
      .vanishX = w * 0.5f,
      .vanishY = -h * 0.9f,
      .hem = Srgb(150, 240, 190),
      .low = Srgb(70, 200, 150),
      .high = Srgb(190, 60, 170),
      .strength = 0.65f,
      .glow = 0.3f,
      .seed = seed,
  };
}

// A dim arc low over the far range, leaning as the high one does.
Curtain LowCurtain(const Curtain& high, int w, int h, std::uint32_t seed) {
  Curtain low = high;
  low.path = {{0.45f * w, 0.5f * h}, {0.7f * w, 0.47f * h}, {0.9f * w, 0.5f * h}, {1.05f * w, 0.46f * h}};
  low.height = h * 0.07f;
  low.folds = 3;
  low.foldDepth = w * 0.015f;
  low.hem = Srgb(200, 255, 200);
  low.low = Srgb(110, 240, 150);
  low.high = Srgb(40, 150, 150);
  low.strength = 0.35f;
  low.seed = seed;
  return low;
}

// The bright curtain swinging down in an S across the middle of the sky.
Curtain MainCurtain(int w, int h, std::uint32_t seed) {
  return {
      .path = {{-0.08f * w, 0.2f * h}, {0.12f * w, 0.3f * h}, {0.3f * w, 0.42f * h}, {0.42f * w, 0.33f * h},
               {0.5f * w, 0.24f * h}, {0.62f * w, 0.3f * h}, {0.72f * w, 0.43f * h}, {0.86f * w, 0.36f * h}, {1.08f * w, 0.32f * h}},
      .height = h * 0.26f,
      .folds = 7,
      .foldDepth = w * 0.018f,
      .vanishX = w * 0.5f,
      .vanishY = -h * 0.9f,
      .hem = Srgb(255, 150, 200),
      .low = Srgb(100, 255, 160),
      .high = Srgb(140, 70, 230),
      .strength = 1.1f,
      .glow = 0.3f,
      .seed = seed,
  };
}

// The wall along the far shore.
MountainStyle ShoreWall(std::uint32_t seed) {
  return {
      .snowLit = Srgb(60, 85, 105),
      .snowShadow = Srgb(22, 32, 56),
      .rock = Srgb(20, 26, 40),
      .haze = Srgb(36, 70, 86),
      .hazeAmount = 0.15f,
      .lightFromLeft = 1,
      .detail = 0.8f,
      .seed = seed,
  };
}

// How brightly the curtains light the land below them, column by column: the sky's light where
// they hang lowest, spread wide.
std::vector<float> AuroraLightOnLand(const Canvas& c, float S) {
  const int w = c.width, h = c.height;
  std::vector<float> auroraLight(static_cast<std::size_t>(w), 0.0f);
  Canvas profile(w, 1);
  for (int y = static_cast<int>(h * 0.28f); y < static_cast<int>(h * 0.46f); ++y)
    for (int x = 0; x < w; ++x) profile.At(x, 0) += c.At(x, y) * (1.0f / (h * 0.18f));
  BlurRowsAndColumns(profile, static_cast<int>(120 * S));
  for (int x = 0; x < w; ++x) auroraLight[static_cast<std::size_t>(x)] = profile.At(x, 0).g;
  return auroraLight;
}

// The curtains' green light on the land below `top`, down to row y1.
void LightLandByAurora(Canvas& c, const std::vector<float>& top, int y1, float amount, const std::vector<float>& auroraLight) {
  const Col auroraTint = Srgb(120, 255, 180);
  ForPixelRows(c, static_cast<int>(*std::min_element(top.begin(), top.end())), y1, [&](int x, int y, Col& p) {
    const float below = Clamp01(y + 0.5f - top[static_cast<std::size_t>(x)]);
    p = p + p * auroraTint * (below * amount * auroraLight[static_cast<std::size_t>(x)]);
  });
}

// The far range as lit relief under the curtains' light from above and ahead.
CliffStyle FarRange(int w, std::uint32_t seed) {
  return {
      .rock = Srgb(30, 40, 56),
      .snowLit = Srgb(90, 130, 145),
      .snowShadow = Srgb(24, 38, 64),
      .ambient = Srgb(6, 12, 20),
      .haze = Srgb(24, 50, 72),
      .hazeNear = 0.3f,
      .hazeFar = 0.45f,
      .nearX = w * 0.7f,
      .farX = 0,
      .lightX = 0.2f,
      .lightY = -0.8f,
      .lightZ = 0.4f,
      .facing = 0,
      .scale = 0.6f,
      .seed = seed,
  };
}

// The lake: mirror-still water on the right; towards the camp it is frozen over and dusted with
// snow, its edge wandering across the lake.
WaterStyle OpenWater(float horizon, int h, float S, std::uint32_t seed) {
  return {
      .horizon = horizon + 6 * S,
      .y0 = horizon + 6 * S,
      .y1 = static_cast<float>(h),
      .tint = Col{0.9f, 1.0f, 1.0f},
      .water = Srgb(10, 24, 40),
      .mix = 0.05f,
      .ripple = 0.8f,
      .ice = 0.2f,
      .patchSize = 1.3f,
      .seed = seed,
  };
}

WaterStyle SnowyIce(const WaterStyle& open) {
  WaterStyle snowy = open;
  snowy.ice = 1.0f;
  snowy.patchSize = 0.9f;
  snowy.mix = 0.3f;
  return snowy;
}

void PaintLake(Canvas& c, const WaterStyle& ice, float horizon, float S) {
  const int w = c.width, h = c.height;
  Canvas frozen = c;
  PaintWater(frozen, SnowyIce(ice));
  PaintWater(c, ice);
  const Noise edge(ice.seed + 7);
  ForPixelRows(c, static_cast<int>(ice.y0), h, [&](int x, int y, Col& p) {
    const float depth = (y + 0.5f - horizon) / (h - horizon);
    const float u = (x + 0.5f) / w + 0.12f * edge.Fbm2(x / (900.0f * S), y / (140.0f * S), 4);
    const float m = Smooth(0.62f - 0.35f * depth, 0.5f - 0.35f * depth, u);
    p = Lerp(p, frozen.Row(y)[x], m);
  });
}

// The near shore: a snow bank across the bottom, higher on the left, lying in the aurora's green
// light towards the lake and in blue shade under the pines.
SnowStyle ShoreSnow(int w, int h, float horizon, const Noise& bank, std::uint32_t seed) {
  SnowStyle snow{
    .horizon = horizon,
    .lit = Srgb(150, 200, 200),
    .shadow = Srgb(40, 70, 110),
    .far = Srgb(90, 140, 150),
    .lightX = 0.3f,
    .lightZ = -0.8f,
      .drift = 2.4f,
      .worldScale = 1.6f,
      .pools = 0.7f,
      .poolSize = 0.16f,
      .poolTint = Srgb(200, 255, 220),
      .seed = seed,
  };
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    snow.edge.push_back(h * (0.8f + 0.2f * u * u) - h * 0.12f * (1.0f - u) * (1.0f - u) + h * 0.03f * bank.Fbm1(u * 6.0f, 4));
  }
  return snow;
}

// Blue shade on the left of the shore, under the pines.
void ShadeShoreUnderPines(Canvas& c, const std::vector<float>& edge) {
  const int w = c.width, h = c.height;
  ForPixelRows(c, static_cast<int>(h * 0.62f), h, [&](int x, int y, Col& p) {
    const float u = static_cast<float>(x) / w;
    if (y + 1.0f < edge[static_cast<std::size_t>(x)]) return;
    p = p * Lerp(Srgb(150, 170, 230), Srgb(255, 255, 255), Smooth(0.05f, 0.75f, u) * (0.7f + 0.3f * static_cast<float>(y) / h));
  });
}

// A snow-capped boulder in the aurora's light, lit from the right.
Rock AuroraLitBoulder(float x, float base, float width, float height, std::uint32_t seed) {
  return {
      .x = x,
      .base = base,
      .width = width,
      .height = height,
      .stone = Srgb(40, 48, 60),
      .snowLit = Srgb(170, 220, 215),
      .snowShadow = Srgb(60, 90, 130),
      .shadow = Srgb(90, 120, 170),
      .lightFromLeft = -1,
      .seed = seed,
  };
}

// Boulders along the shore, and a few frozen into the ice off the point, back to front.
std::vector<Rock> ShoreRocks(Rng& rng, const std::vector<float>& edge, int w, int h, float S) {
  std::vector<Rock> rocks;
  for (int i = 0; i < 7; ++i) {
    const float x = w * static_cast<float>(0.36 + 0.09 * i + rng.Range(-0.03, 0.03));
    const float base = edge[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, w - 1))] + static_cast<float>(rng.Range(20, 160)) * S;
    const float width = static_cast<float>(rng.Range(90, 260)) * S * (base / h);
    const float height = width * static_cast<float>(rng.Range(0.4, 0.7));
    rocks.push_back(AuroraLitBoulder(x, base, width, height, Seed(rng)));
  }
  for (const float u : {0.8f, 0.87f, 0.93f}) {
    const float base = h * (0.8f + 0.1f * (u - 0.8f) / 0.13f) + static_cast<float>(rng.Range(-30, 30)) * S;
    const float width = static_cast<float>(rng.Range(140, 260)) * S;
    rocks.push_back(AuroraLitBoulder(w * u, base, width, width * 0.5f, Seed(rng)));
  }
  std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  return rocks;
}

// The boulders out on the ice stand in their own dim reflections.
void PaintRocksOnIce(Canvas& c, const std::vector<Rock>& rocks) {
  const int w = c.width;
  const Canvas before = c;
  PaintRocks(c, rocks);
  for (const Rock& r : rocks) {
    if (r.x < w * 0.78f) continue;
    MirrorChanges(c, before, static_cast<int>(r.x - r.width), static_cast<int>(r.x + r.width), r.base, r.height, Srgb(140, 160, 190), 0.6f);
  }
}

SkyStyle NightSkyOverTheLake(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(6, 10, 30), Srgb(10, 22, 52), Srgb(18, 44, 70), Srgb(34, 72, 88)},
      .horizon = horizon,
      .bend = 50 * S,
      .glowX = w * 0.62f,
      .glowY = h * 0.47f,
      .glowRadius = h * 0.22f,
      .glow = Srgb(40, 120, 90) * 0.45f,
      // Ragged low cloud drifting across, dark against the stars, its edges lit green by the curtains.
      .cloudCover = 0.17f,
      .cloudScaleX = 800 * S,
      .cloudScaleY = 280 * S,
      .cloudTop = -h * 0.2f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(60, 125, 120),
      .cloudShade = Srgb(4, 8, 18),
      .cloudOpacity = 0.75f,
      .tintLeft = Srgb(160, 210, 255),
      .tintRight = Srgb(255, 190, 240),
      .texture = 0.9f,
      .seed = seed,
  };
}

Track FootprintsToTheCamp(int w, int h, float S, float horizon, std::uint32_t seed) {
  return {
      .farX = w * 0.52f,
      .farY = h * 0.84f,
      .nearX = w * 0.62f,
      .nearY = h * 1.05f,
      .bend = w * 0.06f,
      .width = 70 * S,
      .horizon = horizon,
      .shadow = Srgb(60, 90, 160),
      .seed = seed,
  };
}

}  // namespace

Canvas AuroraLake(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.6f;
  const SkyStyle sky = NightSkyOverTheLake(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  PaintStars(c, rng, 16000, 0, horizon, 1.1f);
  // Three curtains: a bright one swinging down in an S across the middle of the sky, a fainter, redder
  // one high behind it, and a dim arc low over the far range. Their rays lean towards a point overhead.
  const Curtain high = HighCurtain(w, h, Seed(rng));
  PaintCurtain(c, high);
  PaintCurtain(c, LowCurtain(high, w, h, Seed(rng)));
  PaintCurtain(c, MainCurtain(w, h, Seed(rng)));

  const MountainStyle wallStyle = ShoreWall(Seed(rng));
  const std::vector<float> auroraLight = AuroraLightOnLand(c, S);
  // A high range far off with two peaks, then a lower, nearer wall along the shore.
  std::vector<float> peaks = MakeRidge(w, Seed(rng), h * 0.5f, h * 0.07f, w * 0.22f, 6, 0.75f);
  for (int x = 0; x < w; ++x) {
    const float a = (x - w * 0.7f) / (w * 0.11f), b = (x - w * 0.2f) / (w * 0.08f);
    peaks[static_cast<std::size_t>(x)] -= h * (0.13f * std::exp(-a * a) + 0.07f * std::exp(-b * b));
  }
  // The range as lit relief under the curtains' light from above and ahead.
  PaintCliff(c, peaks, horizon + 1, FarRange(w, Seed(rng)));
  const std::vector<float> wall = MakeRidge(w, Seed(rng), h * 0.565f, h * 0.06f, w * 0.12f, 6, 0.5f);
  PaintMountain(c, wall, horizon + 1, wallStyle);
  std::vector<float> land(peaks);
  for (int x = 0; x < w; ++x) land[static_cast<std::size_t>(x)] = std::min(peaks[static_cast<std::size_t>(x)], wall[static_cast<std::size_t>(x)]);
  LightLandByAurora(c, land, static_cast<int>(horizon) + 2, 7.0f, auroraLight);
  // A dark wooded shore along the far side of the lake.
  const Noise shore(Seed(rng));
  std::vector<Tree> trees;
  AddForest(trees, rng, -20, w + 20, 11 * S, 60 * S, [&](float x) { return horizon + 4 * S + 6 * S * shore.Fbm1(x / 300.0f, 3); },
            0.15f, Srgb(30, 60, 70), 1);
  TintTrees(trees, Srgb(8, 16, 22), Srgb(20, 40, 44), Srgb(120, 170, 170), Srgb(50, 80, 100));
  StyleTrees(trees, SpireFir());
  SortTrees(trees);
  PaintTrees(c, trees);

  PaintLake(c, OpenWater(horizon, h, S, Seed(rng)), horizon, S);
  PaintShoreMist(c, horizon, auroraLight, S, 0x5157u);

  const Noise bank(Seed(rng));
  const SnowStyle snow = ShoreSnow(w, h, horizon, bank, Seed(rng));
  PaintSnowField(c, snow);
  ShadeShoreUnderPines(c, snow.edge);
  const Track steps = FootprintsToTheCamp(w, h, S, horizon, Seed(rng));
  PaintTrack(c, steps);
  const std::vector<Rock> rocks = ShoreRocks(rng, snow.edge, w, h, S);
  PaintRocksOnIce(c, rocks);
  std::vector<Tree> near;
  AddForest(near, rng, 0, w * 0.28f, 70 * S, 420 * S, GroundAlong(snow.edge, w, 30 * S), 0, Col{}, 1);
  TintTrees(near, Srgb(6, 12, 18), Srgb(20, 50, 46), Srgb(140, 210, 190), Srgb(40, 70, 100));
  // The boreal shore: narrow spires with little snow.
  StyleTrees(near, SpireFir());
  SortTrees(near);
  PaintTreeShadows(c, near, 0.5f, 0.12f, Srgb(80, 110, 170), 0.7f);
  PaintTrees(c, near);
  PaintTent(c, w * 0.2f, h * 0.875f, 190 * S, 250 * S, Srgb(150, 70, 36), Srgb(255, 190, 110), Seed(rng));
  Bloom(c, 0.4f, 0.35f, 50 * S);
  Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen::pictures
