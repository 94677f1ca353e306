// A river at sunset: open water mirroring the burning sky between snowy banks with shelf ice,
// birches casting long shadows, a fox's tracks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/calm_water.h"
#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// Open water mirrors the burning sky about the far bank, still enough to show the clouds.
MirrorStyle OpenRiver(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .line = std::vector<float>(static_cast<std::size_t>(w), horizon + 3 * S),
      .horizon = horizon,
      .y1 = static_cast<float>(h),
      .tint = Col{0.92f, 0.86f, 0.9f},
      .water = Srgb(26, 20, 52),
      .nearMix = 0.5f,
      .ripple = 0.7f,
      .waveScale = 0.8f,
      .streaks = 0.45f,
      .seed = seed,
  };
}

// The sun's path of glints down the water.
void PaintSunGlints(Canvas& c, const Noise& glint, float sunX, float horizon, float S) {
  const int h = c.height;
  ForPixelRows(c, static_cast<int>(horizon + 3 * S), h, [&](int px, int py, Col& p) {
    const float dz = py - horizon;
    const float spread = (px - sunX) / (30 * S + dz * 0.16f);
    if (std::fabs(spread) > 3.0f) return;
    const float lines = glint.Noise2(px / (14 * S + dz * 0.06f), py / (1.5f * S + dz * 0.012f));
    const float g = Smooth(0.25f, 0.6f, lines) * std::exp(-spread * spread) * (1.0f - 0.6f * Clamp01(dz / (h - horizon)));
    p += Srgb(255, 200, 120) * (g * 1.6f);
  });
}

// The river's winding course from under the sun towards us.
struct RiverCourse {
  const Noise& course;
  int w, h;
  float horizon, sunX;

  float Centre(float t) const { return sunX + (w * 0.2f * std::sin(t * 7.0f) + w * 0.1f * course.Fbm1(t * 3.0f, 3)) * std::pow(t, 0.8f); }
  // How far (x, y) lies outside the river's edge (below 0 on the water).
  float Edge(float x, float y) const {
    const float t = (y - horizon) / (h - horizon);
    const float half = w * 0.005f + w * 0.3f * t * t + w * 0.01f * t;
    return std::fabs(x - Centre(t)) - half * (1.0f + 0.15f * course.Fbm1(y / 80.0f, 3));
  }
};

// The banks: snow everywhere outside the river's course, with shelf ice along the water.
void PaintBanks(Canvas& c, const RiverCourse& river, const Noise& pools, const SnowStyle& snow, float S) {
  const int w = c.width, h = c.height;
  const float horizon = river.horizon;
  const Noise& course = river.course;
  ForPixelRows(c, static_cast<int>(horizon + 3 * S), h, [&](int px, int py, Col& p) {
    const float t = (py - horizon) / (h - horizon);
    const float half = w * 0.005f + w * 0.3f * t * t + w * 0.01f * t;
    const float d = river.Edge(static_cast<float>(px), static_cast<float>(py));
    const float cover = Clamp01(d / (2.0f + 6.0f * t));
    if (cover <= 0) {
      // Shelf ice along the banks: pale plates with a broken edge, a thin dark crack line at the
      // water, catching the sunset on their snow.
      const float shelf = (10 * S + half * 0.12f) * (0.6f + 0.8f * Smooth(-0.4f, 0.5f, course.Fbm2(px / (90 * S + 300 * S * t), py / (12 * S + 40 * S * t), 4)));
      if (d < -shelf) return;
      const float plate = course.Fbm2(px / (40 * S + 200 * S * t) + 50.0f, py / (8 * S + 30 * S * t), 3);
      Col ice = Lerp(Srgb(110, 90, 165), Srgb(250, 190, 165), Clamp01(0.45f + 0.6f * plate + 0.3f * (d + shelf) / shelf - 0.3f));
      if (d < -shelf + 1.5f + 2.0f * t) ice = Srgb(40, 24, 50);
      p = Lerp(p, ice, Clamp01((d + shelf) / (1.0f + 2.0f * t)));
      return;
    }
    const float shade = SnowShade(course, snow, px + 0.5f, py + 0.5f, w);
    Col col = Lerp(snow.lit, snow.shadow, Smooth(-0.5f, 1.3f, shade));
    // Broad swells of the ground: the sunward slopes glow, the far sides sink into violet.
    const float dz = std::max(4.0f, py - horizon);
    const float swell = pools.Fbm2((px - w * 0.5f) / dz / 2.2f, w / dz / 5.0f, 3);
    col = Lerp(col, swell > 0 ? Srgb(255, 150, 90) : Srgb(70, 50, 140), Clamp01(std::fabs(swell) * 1.3f)) * (1.0f + 0.35f * swell);
    col = Lerp(col, snow.far, Clamp01(std::exp(-(py - horizon) / (h * 0.1f))));
    // The bank's lip casts a violet shadow onto the snow beside the ice.
    col = Lerp(col, snow.shadow, 0.5f * std::exp(-d / (4.0f + 40.0f * t)));
    p = Lerp(p, col, cover);
  });
}

// A birch on the bank, the i-th from the far end, and the end of the shadow it casts towards us
// from the point under the sun.
struct BankBirch {
  float t, bx, by, height, trunk, ex, ey;
};

BankBirch BirchOnBank(const RiverCourse& river, int i, float S) {
  const int w = river.w, h = river.h;
  const float horizon = river.horizon, sunX = river.sunX;
  const float t = 0.3f + 0.17f * i;
  const float side = i % 2 ? 1.0f : -1.0f;
  const float half = w * 0.005f + w * 0.3f * t * t;
  // Well clear of the bank, whatever the river's wobble there.
  const float bx = river.Centre(t) + side * (half * 1.35f + w * (0.07f + 0.06f * t));
  const float by = horizon + t * (h - horizon), height = h * 0.5f * t, trunk = 22 * S * t;
  const float ux = bx - sunX, uy = by - horizon, len = std::sqrt(ux * ux + uy * uy);
  const float ex = bx + ux / len * height * 0.9f, ey = by + uy / len * height * 0.9f;
  return {t, bx, by, height, trunk, ex, ey};
}

// The birch's long shadow on the snow: the trunk's sharp line, then the crown's lacy shade
// widening towards its end.
void PaintBirchShadow(Canvas& c, const RiverCourse& river, const BankBirch& b, const Noise& twigs, float S) {
  const int h = c.height;
  const float t = b.t, bx = b.bx, by = b.by, height = b.height, trunk = b.trunk, ex = b.ex, ey = b.ey;
  ForBox(c, {static_cast<int>(std::min(bx, ex) - height * 0.2f), static_cast<int>(by - 2), static_cast<int>(std::max(bx, ex) + height * 0.2f),
             std::min(h, static_cast<int>(ey + height * 0.1f))},
         [&](int px, int py, Col& p) {
           const float vx = ex - bx, vy = ey - by;
           const float a = ((px + 0.5f - bx) * vx + (py + 0.5f - by) * vy) / (vx * vx + vy * vy);
           if (a < 0 || a > 1.05f || river.Edge(static_cast<float>(px), static_cast<float>(py)) < 0) return;
           const float across = std::fabs((px + 0.5f - bx) * vy - (py + 0.5f - by) * vx) / std::sqrt(vx * vx + vy * vy);
           float dark = Smooth(trunk * 0.9f + 1.5f, trunk * 0.4f, across) * (1.0f - 0.5f * a);
           const float crown = height * 0.12f * Smooth(0.35f, 0.8f, a) * Smooth(1.05f, 0.85f, a);
           dark = std::max(dark, 0.6f * Smooth(crown, crown * 0.4f, across) * Smooth(-0.3f, 0.3f, twigs.Fbm2(px / (30 * S + 30 * S * t), py / (10 * S + 12 * S * t), 3)));
           p = Lerp(p, p * Srgb(120, 100, 200), dark * 0.8f);
         });
}

// An old fence line along the left bank running away towards the sunset: posts at even steps on the
// ground, each smaller with distance, a cap of snow on each, and long shadows reaching towards us
// from the point under the sun.
void PaintFenceLine(Canvas& c, const RiverCourse& river, float S) {
  const int h = c.height;
  const float horizon = river.horizon, sunX = river.sunX;
  const float nearX = c.width * 0.27f, nearY = h * 0.78f, farX = c.width * 0.03f, farY = horizon + h * 0.015f;
  const float invNear = 1.0f / (nearY - horizon), invFar = 1.0f / (farY - horizon);
  for (int i = 0; i <= 22; ++i) {
    const float s = i / 22.0f;
    const float y = horizon + 1.0f / (invNear + (invFar - invNear) * s);
    const float depth = (y - horizon) / (nearY - horizon);
    const float x = nearX + (farX - nearX) * (1.0f / (y - horizon) - invNear) / (invFar - invNear) + 30 * S * std::sin(i * 2.3f) * depth;
    if (river.Edge(x, y) < 0) continue;
    const float tall = 260 * S * depth * (0.85f + 0.3f * HashUnit(i, 1, 41)), half = std::max(1.0f, 16 * S * depth);
    const float lean = (HashUnit(i, 2, 41) - 0.5f) * 0.2f;
    const float ux = x - sunX, uy = y - horizon, len = std::sqrt(ux * ux + uy * uy);
    const float ex = x + ux / len * tall * 1.6f, ey = y + uy / len * tall * 1.6f;
    ForBox(c, {static_cast<int>(std::min(x, ex) - half * 2), static_cast<int>(y - tall - half * 3), static_cast<int>(std::max(x, ex) + half * 2),
               std::min(h, static_cast<int>(std::max(y, ey) + half * 2))},
           [&](int px, int py, Col& p) {
             const float fx = px + 0.5f, fy = py + 0.5f;
             // The shadow first, on the snow only.
             const float vx = ex - x, vy = ey - y;
             const float a = ((fx - x) * vx + (fy - y) * vy) / (vx * vx + vy * vy);
             if (a > 0.0f && a < 1.0f && river.Edge(fx, fy) > 0) {
               const float across = std::fabs((fx - x) * vy - (fy - y) * vx) / std::sqrt(vx * vx + vy * vy);
               p = Lerp(p, p * Srgb(110, 90, 190), 0.7f * Smooth(half * 1.2f + 1.0f, half * 0.4f, across) * (1.0f - 0.6f * a));
             }
             const float v = (y - fy) / tall;
             if (v < 0.0f || v > 1.0f) return;
             const float cx = x + lean * tall * v, u = (fx - cx) / half;
             if (std::fabs(u) > 1.0f) return;
             Col wood = Lerp(Srgb(60, 36, 44), Srgb(24, 14, 24), Clamp01(0.5f + 0.5f * u));
             if (v > 0.93f) wood = Lerp(Srgb(255, 200, 170), Srgb(150, 110, 170), Clamp01(0.5f + 0.5f * u));  // its cap of snow
             p = Lerp(p, wood, Clamp01((1.0f - std::fabs(u)) * half));
           });
  }
}

// Pines backlit by the sun.
FirStyle BacklitPine() {
  FirStyle pine = WindPine(0.12f);
  pine.bark = Srgb(46, 24, 32);
  return pine;
}

SkyStyle SunsetSky(int h, float horizon, float S, float sunX, float sunY, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(40, 30, 90), Srgb(120, 60, 130), Srgb(230, 100, 90), Srgb(255, 150, 60), Srgb(255, 200, 90)},
      .horizon = horizon,
      .bend = 80 * S,
      .glowX = sunX,
      .glowY = sunY,
      .glowRadius = h * 0.12f,
      .glow = Srgb(255, 170, 70) * 1.5f,
      .cloudCover = 0.2f,
      .cloudScaleX = 620 * S,
      .cloudScaleY = 230 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon + h * 0.15f,
      .cloudLit = Srgb(255, 170, 90),
      .cloudShade = Srgb(90, 40, 90),
      .cloudOpacity = 0.85f,
      .tintLeft = Srgb(205, 190, 255),
      .tintRight = Srgb(255, 228, 200),
      .texture = 0.9f,
      .seed = seed,
  };
}

MountainStyle AfterglowHills(std::uint32_t seed) {
  return {
      .snowLit = Srgb(240, 150, 130),
      .snowShadow = Srgb(90, 60, 110),
      .rock = Srgb(50, 30, 50),
      .haze = Srgb(200, 110, 110),
      .hazeAmount = 0.45f,
      .lightFromLeft = -1,
      .rockAmount = 0.2f,
      .seed = seed,
  };
}

SnowStyle RiverBankSnow(float horizon, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .lit = Srgb(255, 190, 150),
      .shadow = Srgb(90, 80, 160),
      .far = Srgb(220, 140, 140),
      .lightX = 0.95f,
      .lightZ = -0.2f,
      .drift = 2.4f,
      .ripple = 1.5f,
      .worldScale = 1.6f,
      .seed = seed,
  };
}

Track FoxTracks(int w, int h, float sunX, float horizon, float S, std::uint32_t seed) {
  return {
      .farX = sunX - w * 0.1f,
      .farY = horizon + h * 0.04f,
      .nearX = w * 0.3f,
      .nearY = h * 1.02f,
      .bend = -w * 0.08f,
      .width = 70 * S,
      .horizon = horizon,
      .shadow = Srgb(90, 60, 150),
      .seed = seed,
  };
}

}  // namespace

Canvas SunsetRiver(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.52f;
  const float sunX = w * 0.62f, sunY = horizon - h * 0.03f;
  const SkyStyle sky = SunsetSky(h, horizon, S, sunX, sunY, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  std::vector<Glow> sun{MakeGlow(sunX, sunY, 40 * S, Srgb(255, 220, 150) * 12.0f, 10)};
  PaintGlows(c, sun);
  const MountainStyle hills = AfterglowHills(Seed(rng));
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.01f, h * 0.04f, w * 0.2f, 5, 0.3f), horizon + 1, hills);
  std::vector<Tree> far;
  const Noise bank(Seed(rng));
  AddForest(far, rng, -20, w + 20, 12 * S, 55 * S, [&](float x) { return horizon + 2 * S + 4 * S * bank.Fbm1(x / 300.0f, 3); }, 0.2f,
            Srgb(120, 60, 90), -1);
  // Old stands and young growth, clearings and a farm's fields: the far forest is no even comb.
  for (Tree& t : far) {
    const float grow = 0.25f + 2.2f * Smooth(-0.5f, 0.6f, bank.Fbm1(t.x / (800.0f * S) + 40.0f, 3));
    Tree grown = MakeTree(t.x, t.base, t.height * grow, t.seed);
    grown.haze = t.haze;
    grown.hazeCol = t.hazeCol;
    grown.lightFromLeft = t.lightFromLeft;
    t = grown;
  }
  std::erase_if(far, [&](const Tree& t) { return t.height < 20 * S; });
  TintTrees(far, Srgb(30, 14, 30), Srgb(60, 30, 40), Srgb(230, 140, 130), Srgb(90, 60, 110));
  SortTrees(far);
  PaintTrees(c, far);
  // The open water and the sun's path of glints down it.
  PaintMirror(c, OpenRiver(w, h, horizon, S, Seed(rng)));
  const Noise glint(Seed(rng));
  PaintSunGlints(c, glint, sunX, horizon, S);
  // The banks: snow everywhere outside the river's winding course.
  const SnowStyle snow = RiverBankSnow(horizon, Seed(rng));
  const Noise course(Seed(rng));
  const Noise pools(Seed(rng));
  const RiverCourse river{course, w, h, horizon, sunX};
  PaintBanks(c, river, pools, snow, S);
  // A fox's line of prints along the left bank, out of the distance.
  const Track fox = FoxTracks(w, h, sunX, horizon, S, Seed(rng));
  PaintTrack(c, fox);
  PaintFenceLine(c, river, S);
  // Birches and pines along the banks, dark against the sunset, their long shadows reaching towards
  // us from the point under the sun.
  Rng birch(Seed(rng));
  for (int i = 0; i < 5; ++i) {
    const BankBirch b = BirchOnBank(river, i, S);
    const Noise twigs(Seed(birch));
    PaintBirchShadow(c, river, b, twigs, S);
    PaintBareTree(c, birch, b.bx, b.by, b.height, b.trunk, Srgb(40, 24, 36), Srgb(255, 190, 160));
  }
  std::vector<Tree> near;
  AddForest(near, rng, -40 * S, w * 0.12f, 120 * S, 800 * S, [&](float) { return h * 1.02f; }, 0, Col{}, -1);
  AddForest(near, rng, w * 0.93f, w + 40 * S, 120 * S, 700 * S, [&](float) { return h * 1.03f; }, 0, Col{}, -1);
  TintTrees(near, Srgb(20, 10, 24), Srgb(60, 30, 40), Srgb(255, 180, 150), Srgb(90, 70, 130));
  StyleTrees(near, BacklitPine());
  SortTrees(near);
  PaintTrees(c, near);
  Bloom(c, 0.7f, 0.4f, 80 * S);
  Vignette(c, 0.28f);
  return c;
}

}  // namespace assetgen::pictures
