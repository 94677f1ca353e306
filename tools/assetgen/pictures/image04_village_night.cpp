// A village at night: moonlit hills, rows of houses with lit windows and chimney smoke, a fence,
// a lantern and a parked sledge on the bank in front.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/cliffs.h"
#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// A wooden sledge parked on the snow, seen from the side and a little above, with a load of
// firewood; its front curls up on the left.
void PaintSledge(Canvas& c, float x0, float base, float length, float S, Col wood, Col snow, Col shade, std::uint32_t seed) {
  const Noise n(seed);
  const float x1 = x0 + length, deckY = base - 55 * S, deckT = 16 * S, depth = 26 * S;
  const Col dark = wood * 0.45f, grain = Srgb(200, 160, 110) * 0.28f;
  ForBox(c, {static_cast<int>(x0 - 60 * S), static_cast<int>(base - 230 * S), static_cast<int>(x1 + 120 * S), static_cast<int>(base + 30 * S)},
         [&](int px, int py, Col& p) {
    const float fx = px + 0.5f, fy = py + 0.5f;
    // The shadow on the snow, to the right and below.
    {
      const float u = (fx - (x0 + x1) * 0.5f - 40 * S) / (length * 0.62f), v = (fy - base - 4 * S) / (20 * S);
      p = Lerp(p, p * shade, Clamp01(1.0f - u * u - v * v) * 0.7f);
    }
    // Runners: along the bottom, curling up at the front; the far runner shows just above.
    for (int k = 0; k < 2; ++k) {
      const float off = k * depth, ry = base - off * 0.6f, rx0 = x0 + off;
      float d;
      if (fx < rx0 + 40 * S) {
        const float cx = rx0 + 40 * S, cy = ry - 40 * S;
        d = std::fabs(std::hypot(fx - cx, fy - cy) - 40 * S);
        if (fx > cx || fy > cy + 40 * S) d = 1e9f;
        if (fy < cy - 2 * S && fx < cx - 30 * S) d = std::min(d, 1e9f);
      } else {
        d = (fx < x1 + off + 10 * S) ? std::fabs(fy - ry) : 1e9f;
      }
      const float cover = Clamp01(5 * S - d + 0.5f);
      if (cover > 0) p = Lerp(p, k == 0 ? dark : dark * 0.6f, cover);
      // Struts up to the deck.
      for (int i = 0; i < 3; ++i) {
        const float sx = rx0 + 70 * S + i * (length - 110 * S) / 2;
        if (std::fabs(fx - sx) < 4 * S && fy < ry && fy > deckY - off * 0.6f) p = k == 0 ? dark : dark * 0.6f;
      }
    }
    // The deck: its top face in perspective, then the front edge of the slats.
    const float top = deckY - depth * 0.6f;
    const float t = (deckY - fy) / (depth * 0.6f);
    if (t >= 0 && t <= 1 && fx > x0 + 30 * S + t * depth && fx < x1 + t * depth) {
      const float slat = std::fmod(fx - t * depth, 28 * S) < 3 * S ? 0.6f : 1.0f;
      p = Lerp(wood * slat, snow, 0.35f);
    }
    if (fy > deckY && fy < deckY + deckT && fx > x0 + 30 * S && fx < x1) p = wood * (0.7f + 0.1f * n.Noise1(fx / (9 * S)));
    // Firewood: a stack of logs seen end on, with snow on top.
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < 4 - r; ++i) {
        const float lr = 22 * S, lx = x0 + 90 * S + (i + r * 0.5f) * lr * 2.05f, ly = top - lr * (1 + r * 1.7f) + 6 * S;
        const float dd = std::hypot(fx - lx, (fy - ly) * 1.1f);
        if (dd < lr) {
          const float ring = 0.5f + 0.5f * std::sin(dd / (3.5f * S));
          p = dd > lr - 4 * S ? dark : Lerp(grain, grain * 0.7f, ring * 0.5f);
          if (fy < ly - lr * (r == 2 ? 0.35f : 0.6f)) p = Lerp(p, snow, 0.85f);
        }
      }
  });
}

// Hills behind the village in relief, lit by the moon on the right, snow on every ledge.
CliffStyle MoonlitHills(int w, std::uint32_t seed) {
  return {
      .rock = Srgb(40, 46, 80),
      .snowLit = Srgb(130, 150, 200),
      .snowShadow = Srgb(40, 50, 100),
      .ambient = Srgb(10, 14, 34),
      .haze = Srgb(60, 76, 130),
      .hazeNear = 0.25f,
      .hazeFar = 0.4f,
      .nearX = w * 0.8f,
      .farX = 0,
      .lightX = 0.5f,
      .lightY = -0.7f,
      .lightZ = 0.3f,
      .facing = 0,
      .scale = 0.8f,
      .snow = 1.8f,
      .seed = seed,
  };
}

// The village slope, with warm pools of lamplight.
SnowStyle VillageSlope(int w, int h, const Noise& hill, std::uint32_t seed) {
  SnowStyle snow{
    .horizon = h * 0.45f,
    .lit = Srgb(140, 160, 215),
    .shadow = Srgb(40, 50, 110),
    .far = Srgb(90, 110, 170),
    .lightX = -0.8f,
    .lightZ = -0.4f,
      .pools = 0.3f,
      .poolSize = 0.6f,
      .poolTint = Srgb(255, 205, 150),
      .seed = seed,
  };
  for (int x = 0; x < w; ++x) snow.edge.push_back(h * 0.6f + h * 0.03f * hill.Fbm1(x / (w * 0.2f) + 9.0f, 4));
  return snow;
}

// A house of the village at x in a row standing on baseY, smaller with distance (scale).
House VillageHouse(Rng& rng, float x, float baseY, float scale, float S, int row) {
const Col walls[] = {Srgb(120, 40, 34), Srgb(150, 110, 60), Srgb(90, 60, 50), Srgb(160, 150, 130), Srgb(60, 70, 90)};
    const float width = static_cast<float>(rng.Range(220, 360)) * S * scale;
  const float base = baseY + static_cast<float>(rng.Range(-20, 20)) * S * scale;
  const float wallHeight = static_cast<float>(rng.Range(150, 240)) * S * scale;
  const float roofHeight = static_cast<float>(rng.Range(90, 150)) * S * scale;
  const Col wall = walls[rng.Int(0, 4)] * 0.35f;
  House hs{
      .left = x,
      .right = x + width,
      .base = base,
      .wallHeight = wallHeight,
      .roofHeight = roofHeight,
      .overhang = 18 * S * scale,
      .wall = wall,
      .wallShadow = wall * 0.5f,
      .roofEdge = Srgb(20, 14, 16),
      .snowLit = Srgb(190, 200, 240),
      .snowShadow = Srgb(80, 90, 150),
      .window = Srgb(255, 190, 90) * 2.0f,
      .frame = Srgb(30, 22, 20),
      .lit = 0.75f,
      .floors = wallHeight > 200 * S * scale ? 2 : 1,
      .windowsPerFloor = rng.Int(2, 3),
      .haze = 0.25f * (2 - row) / 2.0f,
      .hazeCol = Srgb(60, 70, 120),
      .seed = Seed(rng),
  };
  FinishHouse(hs);
  return hs;
}

// Each lit window throws a warm patch onto the snow in front of its house.
void WarmSnowBelowWindows(Canvas& c, const std::vector<House>& houses) {
for (const House& hs : houses) {
  const float mid = (hs.left + hs.right) * 0.5f, rx = (hs.right - hs.left) * 0.75f, ry = hs.wallHeight * 0.35f;
  const float warmth = Clamp01(hs.lit) * (hs.floors > 1 ? 1.3f : 1.0f) * (1.0f - hs.haze * 2.0f);
  ForBox(c, {static_cast<int>(mid - rx * 1.5f), static_cast<int>(hs.base), static_cast<int>(mid + rx * 1.5f), static_cast<int>(hs.base + ry * 2.5f)},
         [&](int x, int y, Col& p) {
    const float u = (x + 0.5f - mid) / rx, v = (y + 0.5f - hs.base) / ry;
    // Lit snow turns the lamp's colour, not pink: mixed towards warm snow of its own brightness.
    const float f = 0.55f * warmth * std::exp(-(u * u + v * v) * 1.2f) * Smooth(0.0f, 0.15f, v);
    p = Lerp(p, Srgb(255, 196, 130) * (Luma(p) * 1.6f + 0.05f), Clamp01(f));
  });
}
}

// The snowy bank in front: fresh, wind-smoothed snow, softer drifts than the trodden slope behind.
SnowStyle FrontBank(const SnowStyle& slope, int w, int h, const Noise& hill, std::uint32_t seed) {
  SnowStyle near = slope;
  near.edge.clear();
  near.lit = Srgb(170, 185, 235);
  near.drift = 0.6f;
  near.ripple = 0.8f;
  near.pools = 0.45f;
  near.poolSize = 0.35f;
  near.seed = seed;
  for (int x = 0; x < w; ++x) near.edge.push_back(h * 0.9f - h * 0.06f * std::sin(x * 3.0f / w) + h * 0.015f * hill.Fbm1(x / 200.0f, 3));
  return near;
}

// Footprints beside the sledge runners, towards the lamp.
Track FootprintsBeside(const Track& runners, int w, float S, std::uint32_t seed) {
  Track steps = runners;
  steps.ski = false;
  steps.farX = w * 0.31f;
  steps.nearX = w * 0.4f;
  steps.bend = -w * 0.04f;
  steps.width = 60 * S;
  steps.seed = seed;
  return steps;
}

// A split-rail fence along the top of the bank (edge) on the left, its posts capped with snow.
void PaintFence(Canvas& c, const std::vector<float>& edge, float S) {
  const int w = c.width;
  const Col post = Srgb(40, 28, 26), postLit = Srgb(90, 64, 50), cap = Srgb(200, 210, 250);
  const float x1 = w * 0.26f, spacing = 150 * S;
  auto groundAt = [&](float x) { return edge[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, w - 1))] + 40 * S; };
  for (float x = -20 * S; x < x1; x += spacing) {
    const float gb = groundAt(x), ph = 150 * S, pw = 9 * S;
    const float nx = x + spacing, ng = groundAt(nx);
    if (nx < x1 + spacing * 0.5f) {
      for (int rail = 0; rail < 2; ++rail) {
        const float off = ph * (0.4f + 0.35f * rail);
        ForBox(c, {static_cast<int>(x), static_cast<int>(std::min(gb, ng) - ph), static_cast<int>(nx), static_cast<int>(std::max(gb, ng))},
               [&](int px, int py, Col& p) {
          const float t = (px + 0.5f - x) / spacing;
          const float ry = gb + (ng - gb) * t - off + 6 * S * std::sin(t * 3.14159f);
          const float d = py + 0.5f - ry;
          if (std::fabs(d) < 5 * S) p = Lerp(p, d < -2 * S ? cap : post, Clamp01(5 * S - std::fabs(d) + 0.5f));
        });
      }
    }
    ForBox(c, {static_cast<int>(x - pw), static_cast<int>(gb - ph - 8 * S), static_cast<int>(x + pw), static_cast<int>(gb)},
           [&](int px, int py, Col& p) {
      const float dx = px + 0.5f - x;
      const float cover = Clamp01(pw - std::fabs(dx) + 0.5f);
      const float fromTop = py + 0.5f - (gb - ph);
      Col col = fromTop < 10 * S ? cap : Lerp(post, postLit, dx < 0 ? 0.6f : 0.1f);
      if (fromTop < -8 * S + 8 * S * std::sqrt(Clamp01(1.0f - dx * dx / (pw * pw)))) return;
      p = Lerp(p, col, cover);
    });
    // A soft blue shadow to the right of each post.
    ForBox(c, {static_cast<int>(x), static_cast<int>(gb - 4 * S), static_cast<int>(x + 120 * S), static_cast<int>(gb + 14 * S)},
           [&](int px, int py, Col& p) {
      const float u = (px + 0.5f - x) / (120 * S), v = (py + 0.5f - gb - 5 * S) / (9 * S);
      p = Lerp(p, p * Srgb(110, 120, 200), Clamp01(1.0f - v * v) * (1.0f - u) * 0.5f);
    });
  }
}

// The lantern on its post, and its circle of light on the bank.
void PaintLantern(Canvas& c, float S) {
  const int w = c.width, h = c.height;
  std::vector<Glow> lamp{MakeGlow(w * 0.3f, h * 0.8f, 14 * S, Srgb(255, 180, 90) * 3.0f, 30)};
  ForBox(c, {static_cast<int>(w * 0.3f - 5 * S), static_cast<int>(h * 0.8f), static_cast<int>(w * 0.3f + 5 * S), static_cast<int>(h * 0.93f)},
         [&](int, int, Col& p) { p = Srgb(15, 12, 14); });
  PaintGlows(c, lamp);
  // The lamp's circle of light on the bank.
  ForPixelRows(c, static_cast<int>(h * 0.86f), h, [&](int x, int y, Col& p) {
    const float u = (x + 0.5f - w * 0.3f) / (380 * S), v = (y + 0.5f - h * 0.935f) / (90 * S);
    const float f = 0.75f * std::exp(-(u * u + v * v) * 1.4f);
    p = Lerp(p, Srgb(255, 196, 130) * (Luma(p) * 1.6f + 0.08f), Clamp01(f));
  });
}

SkyStyle MoonlitSky(int w, int h, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(8, 12, 40), Srgb(18, 30, 80), Srgb(40, 60, 120), Srgb(70, 90, 150)},
      .horizon = h * 0.5f,
      .bend = 70 * S,
      .glowX = w * 0.8f,
      .glowY = h * 0.16f,
      .glowRadius = h * 0.18f,
      .glow = Srgb(150, 170, 220) * 0.5f,
      .cloudCover = 0.2f,
      .cloudScaleX = 640 * S,
      .cloudScaleY = 250 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.45f,
      .cloudLit = Srgb(150, 160, 200),
      .cloudShade = Srgb(30, 40, 80),
      .cloudOpacity = 0.7f,
      .tintLeft = Srgb(210, 220, 255),
      .tintRight = Srgb(255, 250, 240),
      .texture = 0.8f,
      .seed = seed,
  };
}

Track SledgeRunners(int w, int h, float S, const SnowStyle& snow, std::uint32_t seed) {
  return {
      .farX = w * 0.33f,
      .farY = h * 0.91f,
      .nearX = w * 0.52f,
      .nearY = h * 1.05f,
      .bend = w * 0.05f,
      .width = 90 * S,
      .horizon = snow.horizon,
      .shadow = Srgb(80, 90, 170),
      .ski = true,
      .seed = seed,
  };
}

}  // namespace

Canvas VillageNight(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const SkyStyle sky = MoonlitSky(w, h, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(h * 0.56f));
  PaintStars(c, rng, 5000, 0, h * 0.5f, 0.9f);
  PaintMoon(c, w * 0.8f, h * 0.16f, 70 * S, Srgb(255, 250, 225) * 1.4f, Seed(rng));
  // Hills behind the village.
  const CliffStyle hills = MoonlitHills(w, Seed(rng));
  PaintCliff(c, MakeRidge(w, Seed(rng), h * 0.42f, h * 0.08f, w * 0.4f, 5, 0.3f), h * 0.66f, hills);
  std::vector<Tree> hillTrees;
  const Noise hill(Seed(rng));
  auto slope = [&](float x) { return h * 0.52f + h * 0.04f * hill.Fbm1(x / (w * 0.3f), 4); };
  AddForest(hillTrees, rng, 0, w, 22 * S, 80 * S, slope, 0.25f, Srgb(50, 60, 110), -1);
  TintTrees(hillTrees, Srgb(10, 16, 34), Srgb(26, 36, 64), Srgb(160, 175, 220), Srgb(60, 70, 120));
  StyleTrees(hillTrees, HeavySpruce());
  SortTrees(hillTrees);
  PaintTrees(c, hillTrees);
  // The village slope.
  const SnowStyle snow = VillageSlope(w, h, hill, Seed(rng));
  PaintSnowField(c, snow);

  std::vector<House> houses;
  std::vector<Glow> glows;
  // Rows of houses, far to near, so nearer ones overlap.
  for (int row = 0; row < 3; ++row) {
    const float scale = 0.55f + 0.35f * row;
    const float baseY = h * (0.64f + 0.1f * row);
    for (float x : Scatter(rng, -100 * S, w + 100 * S, 420 * S * scale, 0.3f)) {
      if (HashUnit(static_cast<int>(x), row, 5) < 0.25f) continue;
      const House hs = VillageHouse(rng, x, baseY, scale, S, row);
      houses.push_back(hs);
      HouseGlows(hs, glows, 30 * S * scale, 0.06f);
    }
  }
  PaintHouses(c, houses);
  for (std::size_t i = 0; i < houses.size(); i += 3) {
    PaintSmoke(c, ChimneyX(houses[i]), ChimneyTop(houses[i]), 380 * S, 26 * S, 160 * S, Srgb(90, 100, 140), 0.4f, Seed(rng));
  }
  PaintGlows(c, glows);
  WarmSnowBelowWindows(c, houses);
  // Foreground: a snowy bank with a fence and a lantern.
  const SnowStyle near = FrontBank(snow, w, h, hill, Seed(rng));
  PaintSnowField(c, near);
  // The lane down through the bank: sledge runners and footprints towards the lamp.
  const Track runners = SledgeRunners(w, h, S, snow, Seed(rng));
  PaintTrack(c, runners);
  PaintTrack(c, FootprintsBeside(runners, w, S, Seed(rng)));
  PaintFence(c, near.edge, S);
  PaintSledge(c, w * 0.56f, h * 0.965f, 330 * S, S, Srgb(120, 70, 40) * 0.6f, Srgb(200, 210, 250), Srgb(90, 100, 180), Seed(rng));
  std::vector<Tree> front;
  AddForest(front, rng, w * 0.86f, w + 50 * S, 90 * S, 620 * S, [&](float) { return h * 1.02f; }, 0, Col{}, -1);
  TintTrees(front, Srgb(6, 10, 24), Srgb(20, 30, 56), Srgb(180, 195, 240), Srgb(60, 70, 130));
  // The village's spruces carry the whole winter's snow.
  StyleTrees(front, HeavySpruce());
  PaintTrees(c, front);
  PaintLantern(c, S);
  PaintSnowfall(c, rng, 1500, 1.5f * S, 9 * S, Srgb(210, 220, 250), 0.7f);
  Bloom(c, 0.5f, 0.5f, 70 * S);
  Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen::pictures
