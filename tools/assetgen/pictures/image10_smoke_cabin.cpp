// A log cabin in the low afternoon sun: smoke from its chimney, pines with long shadows, a
// woodpile, a chopping block, a sledge track and an old fence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The low sun from the left gilds the near end of the roof's snow; the far end falls into blue shade,
// and the wind has combed the snow into broad waves down the slope.
void LightCabinRoof(Canvas& c, const House& cabin, float S, std::uint32_t seed) {
  const float eave = cabin.base - cabin.wallHeight, cx = (cabin.left + cabin.right) * 0.5f;
  const float halfRoof = (cabin.right - cabin.left) * 0.5f + cabin.overhang;
  const Noise combed(seed);
  ForBox(c, {static_cast<int>(cabin.left - cabin.overhang), static_cast<int>(eave - cabin.roofHeight * 1.3f),
             static_cast<int>(cabin.right + cabin.overhang + 1), static_cast<int>(eave)},
         [&](int x, int y, Col& p) {
           const float rt = (eave - y - 0.5f) / cabin.roofHeight;
           const float u = (x + 0.5f - cx) / (halfRoof * (1.0f - 0.25f * Clamp01(rt)));
           if (std::fabs(u) > 1.0f || rt < 0.05f || rt > 1.0f) return;
           const float wave = combed.Fbm2(x / (200 * S) + rt * 1.5f, rt * 3.0f, 3);
           const Col light = Lerp(Srgb(255, 214, 170), Srgb(150, 150, 200), Smooth(-0.9f, 0.9f, u + 0.4f * wave));
           p = p * light * (0.88f + 0.18f * rt + 0.08f * wave);
         });
}

// Firewood stacked against the cabin's sunny end under a cap of snow, with its shadow.
void PaintWoodpile(Canvas& c, const House& cabin, const Noise& wood, float S) {
  const float pileX0 = cabin.left - 330 * S, pileX1 = cabin.left - 10 * S;
  const float pileBase = cabin.base + 36 * S, pileTop = pileBase - 190 * S;
  const float logR = 22 * S;
  ForBox(c, {static_cast<int>(pileX0 - 10 * S), static_cast<int>(pileTop - 40 * S), static_cast<int>(pileX1 + 40 * S), static_cast<int>(pileBase + 30 * S)},
         [&](int x, int y, Col& p) {
           const float fx = x + 0.5f, fy = y + 0.5f;
           if (fy > pileBase) {  // its shadow on the snow, thrown to the right
             if (fx > pileX0 + 60 * S) p = p * Lerp(Col{1, 1, 1}, Srgb(120, 120, 200), 0.5f * Smooth(pileBase + 30 * S, pileBase, fy));
             return;
           }
           // The cap of snow is rounded over the ends and overhangs a little.
           const float over = 14 * S;
           const float ends = std::min(fx - pileX0 + over, pileX1 + over - fx) / (50 * S);
           const float snowTop = pileTop - 30 * S + 12 * S * wood.Fbm1(fx / (60 * S), 3) + 30 * S * (1.0f - std::sqrt(Clamp01(ends)));
           const bool inCap = fy < pileTop + 6 * S && ends > 0.0f;
           if (fy < snowTop || ((fx < pileX0 || fx > pileX1) && !inCap)) return;
           if (fy < pileTop + 6 * S) {
             p = Lerp(Srgb(255, 228, 190), Srgb(150, 150, 200), Smooth(pileX0, pileX1, fx) * 0.7f);
             return;
           }
           // Log ends in staggered rows: pale cut wood with rings, dark gaps between.
           const int row = static_cast<int>((fy - pileTop) / (logR * 1.8f));
           const float ox = (row % 2) * logR;
           const float lx = std::fmod(fx - pileX0 + ox, logR * 2.0f) - logR;
           const float ly = std::fmod(fy - pileTop, logR * 1.8f) - logR * 0.9f;
           const float jitter = 0.8f + 0.25f * HashUnit(static_cast<int>((fx - pileX0 + ox) / (logR * 2)), row, 77);
           const float d = std::sqrt(lx * lx + ly * ly) / (logR * jitter);
           const float sun = 1.0f - 0.6f * Smooth(pileX0, pileX1, fx);
           if (d < 1.0f) {
             const float rings = 0.85f + 0.15f * std::sin(d * 18.0f);
             p = Lerp(Srgb(205, 150, 90), Srgb(120, 70, 36), Smooth(0.75f, 1.0f, d)) * rings * (0.55f + 0.5f * sun);
           } else {
             p = Srgb(30, 20, 16);
           }
         });
}

// The chopping block with its axe where the path leaves the door, standing at (blockX, blockY).
void PaintChoppingBlock(Canvas& c, const Noise& wood, float blockX, float blockY, float S) {
  ForBox(c, {static_cast<int>(blockX - 150 * S), static_cast<int>(blockY - 260 * S), static_cast<int>(blockX + 260 * S), static_cast<int>(blockY + 40 * S)},
         [&](int x, int y, Col& p) {
           const float fx = x + 0.5f, fy = y + 0.5f;
           const float sx = (fx - blockX - 110 * S) / (150 * S), sy = (fy - blockY - 6 * S) / (22 * S);
           if (sx * sx + sy * sy < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(120, 120, 200), 0.55f * (1.0f - sx * sx - sy * sy));
           const float u = (fx - blockX) / (70 * S);
           // The stump: a short cylinder, bark on its side, a pale top dusted with snow.
           const float topY = blockY - 120 * S;
           const float e = u * u + ((fy - topY) / (22 * S)) * ((fy - topY) / (22 * S));
           if (std::fabs(u) < 1.0f && fy > topY && fy < blockY + 20 * S * std::sqrt(1.0f - u * u)) {
             const float bark = 0.75f + 0.25f * wood.Noise2(fx / (8 * S), fy / (40 * S));
             p = Srgb(70, 46, 30) * bark * (0.5f + 0.6f * Clamp01(-u + 0.3f));
           }
           if (e < 1.0f) p = Lerp(Srgb(235, 205, 165), Srgb(255, 240, 220), Smooth(0.2f, 0.9f, wood.Noise2(fx / (20 * S), fy / (12 * S))));
           // The axe, its head bitten into the block, its handle leaning back to the right.
           const float hx0 = blockX + 10 * S, hy0 = topY - 4 * S, hx1 = blockX + 200 * S, hy1 = topY - 210 * S;
           const float vx = hx1 - hx0, vy = hy1 - hy0;
           const float t = Clamp01(((fx - hx0) * vx + (fy - hy0) * vy) / (vx * vx + vy * vy));
           const float dx = fx - hx0 - vx * t, dy = fy - hy0 - vy * t;
           if (dx * dx + dy * dy < 81 * S * S) p = Srgb(150, 100, 56) * (dy < 0 ? 1.2f : 0.8f);
           if (fx > blockX - 40 * S && fx < blockX + 30 * S && fy > topY - 34 * S && fy < topY + 4 * S) p = Srgb(70, 72, 80) * (fy < topY - 20 * S ? 1.4f : 1.0f);
         });
}

// A trodden footpath from the door (row from) down towards us.
void PaintFootpath(Canvas& c, const Noise& path, float from, float S) {
  const int w = c.width, h = c.height;
  ForPixelRows(c, static_cast<int>(from), h, [&](int x, int y, Col& p) {
    const float t = (y - from) / (h - from);
    const float cx = w * 0.6f - t * w * 0.25f + 40 * S * path.Fbm1(t * 3.0f, 3);
    const float half = 30 * S + t * 160 * S;
    const float d = std::fabs(x - cx) / half;
    if (d < 1) {
      const float print = Smooth(0.2f, 0.6f, path.Noise2(x / (14 * S + t * 30 * S), y / (10 * S + t * 20 * S)));
      p = Lerp(p, p * Col{0.72f, 0.78f, 0.95f}, (1 - d * d) * (0.4f + 0.4f * print));
    }
  });
}

// An old split-rail fence wandering down from the cabin towards the right, posts leaning and capped
// with snow, each with its long evening shadow.
struct FencePost {
  Box box;
  float x, base, height, lean;
};

std::vector<FencePost> FencePosts(int w, int h, float S) {
  std::vector<FencePost> posts;
  for (int i = 0; i < 9; ++i) {
    const float t = i / 8.0f;
    const float x = w * (0.66f + 0.36f * t) + 60 * S * HashUnit(i, 1, 5);
    const float base = h * (0.87f + 0.15f * t);
    const float scale = 0.6f + 1.1f * t;
    posts.push_back({{}, x, base, 150 * S * scale, (HashUnit(i, 2, 5) - 0.5f) * 0.25f});
  }
  return posts;
}

// A post's shadow, long to the right across the snow.
void PaintPostShadow(Canvas& c, const FencePost& k) {
  const float len = k.height * 2.6f, thick = k.height * 0.2f;
  ForBox(c, {static_cast<int>(k.x - thick), static_cast<int>(k.base - thick), static_cast<int>(k.x + len), static_cast<int>(k.base + thick * 1.5f)},
         [&](int x, int y, Col& p) {
           const float u = (x - k.x) / len;
           if (u < 0.0f) return;
           const float d = std::fabs(y - k.base - u * thick * 0.4f) / (thick * 0.45f * (1.0f + u));
           if (d < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(100, 100, 190), 0.75f * Smooth(1.0f, 0.3f, d) * (1.0f - u * u));
         });
}

// A rail from post a to post b at the share `at` of their heights.
void PaintRail(Canvas& c, const Noise& grain, const FencePost& a, const FencePost& b, float at, float S) {
  const float ax = a.x + a.lean * a.height * at, ay = a.base - a.height * at;
  const float bx = b.x + b.lean * b.height * at, by = b.base - b.height * at;
  const float r = (a.height + b.height) * 0.035f;
  ForBox(c, {static_cast<int>(std::min(ax, bx) - r * 2), static_cast<int>(std::min(ay, by) - r * 3), static_cast<int>(std::max(ax, bx) + r * 2),
             static_cast<int>(std::max(ay, by) + r * 2)},
         [&](int x, int y, Col& p) {
           const float t = Clamp01((x - ax) / (bx - ax));
           const float cy = ay + (by - ay) * t + r * 0.6f * std::sin(t * 3.14159f);  // a rail sags a little
           const float rr = r * (a.height + (b.height - a.height) * t) / ((a.height + b.height) * 0.5f);
           const float d = (y - cy) / rr;
           if (x < std::min(ax, bx) || x > std::max(ax, bx) || d < -1.8f || d > 1.0f) return;
           if (d < -0.6f) {
             if (grain.Noise2(x / (30 * S), 3.0f) > -0.3f) p = Srgb(255, 236, 206);  // snow along the top
             return;
           }
           p = Srgb(86, 66, 52) * (0.7f + 0.3f * grain.Noise2(x / (12 * S), y / (4 * S))) * (d < 0.0f ? 1.1f : 0.7f);
         });
}

void PaintPost(Canvas& c, const Noise& grain, const FencePost& a, float S) {
  ForBox(c, {static_cast<int>(a.x - a.height * 0.2f), static_cast<int>(a.base - a.height * 1.25f), static_cast<int>(a.x + a.height * 0.2f), static_cast<int>(a.base + 4 * S)},
         [&](int x, int y, Col& p) {
           const float t = (a.base - y) / a.height;
           const float cx = a.x + a.lean * a.height * t, half = a.height * 0.06f;
           const float u = (x - cx) / half;
           if (std::fabs(u) > 1.0f || t > 1.0f + 0.12f * (1.0f - u * u)) return;
           if (t > 1.0f) {
             p = Lerp(Srgb(255, 236, 206), Srgb(160, 160, 205), Smooth(-0.5f, 1.0f, u));
             return;
           }
           p = Srgb(90, 68, 52) * (0.7f + 0.3f * grain.Noise2(x / (6 * S), y / (30 * S))) * (u < 0.0f ? 1.15f : 0.6f);
         });
}

// A few boulders in the near snow, back to front.
std::vector<Rock> NearBoulders(Rng& rng, int w, int h, float S) {
  std::vector<Rock> rocks;
  const float rx[3] = {0.26f, 0.44f, 0.58f}, ry[3] = {0.955f, 0.915f, 0.99f}, rw[3] = {300, 170, 230};
  for (int i = 0; i < 3; ++i) {
    const float width = rw[i] * S;
    rocks.push_back({
        .x = w * rx[i],
        .base = h * ry[i],
        .width = width,
        .height = width * static_cast<float>(rng.Range(0.45, 0.7)),
        .stone = Srgb(70, 60, 62),
        .snowLit = Srgb(255, 230, 196),
        .snowShadow = Srgb(140, 140, 200),
        .shadow = Srgb(120, 120, 200),
        .lightFromLeft = 1,
        .seed = Seed(rng),
    });
  }
  std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  return rocks;
}

SkyStyle AfternoonSky(int h, float horizon, float S, float sunX, float sunY, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(70, 100, 160), Srgb(140, 150, 170), Srgb(240, 190, 120), Srgb(255, 215, 150)},
      .horizon = horizon,
      .bend = 70 * S,
      .glowX = sunX,
      .glowY = sunY,
      .glowRadius = h * 0.14f,
      .glow = Srgb(255, 200, 110) * 1.2f,
      .cloudCover = 0.2f,
      .cloudScaleX = 1200 * S,
      .cloudScaleY = 260 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(255, 220, 160),
      .cloudShade = Srgb(120, 110, 130),
      .cloudOpacity = 0.8f,
      .tintLeft = Srgb(255, 240, 220),
      .tintRight = Srgb(215, 225, 255),
      .texture = 0.55f,
      .seed = seed,
  };
}

MountainStyle SunlitHills(std::uint32_t seed) {
  return {
      .snowLit = Srgb(255, 220, 180),
      .snowShadow = Srgb(120, 130, 180),
      .rock = Srgb(80, 70, 80),
      .haze = Srgb(230, 200, 180),
      .hazeAmount = 0.4f,
      .lightFromLeft = 1,
      .rockAmount = 0.2f,
      .seed = seed,
  };
}

SnowStyle SlopeBeforeTheCabin(float horizon, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .lit = Srgb(255, 228, 190),
      .shadow = Srgb(110, 130, 200),
      .far = Srgb(240, 210, 190),
      .lightX = -0.95f,
      .lightZ = 0.1f,
      .drift = 1.3f,
      .pools = 0.3f,
      .poolSize = 0.6f,
      .poolTint = Srgb(255, 196, 150),
      .seed = seed,
  };
}

House LogCabin(int w, int h, float S, std::uint32_t seed) {
  House cabin{
      .left = w * 0.52f,
      .right = w * 0.52f + 760 * S,
      .base = h * 0.8f,
      .wallHeight = 300 * S,
      .roofHeight = 260 * S,
      .overhang = 50 * S,
      .wall = Srgb(110, 64, 34) * 0.7f,
      .wallShadow = Srgb(40, 24, 16),
      .roofEdge = Srgb(40, 24, 16),
      .snowLit = Srgb(255, 235, 205),
      .snowShadow = Srgb(150, 150, 190),
      .window = Srgb(255, 170, 70) * 2.5f,
      .frame = Srgb(50, 30, 20),
      .lit = 1.0f,
      .windowsPerFloor = 3,
      .seed = seed,
  };
  FinishHouse(cabin);
  return cabin;
}

Track SledgeFromTheDoor(int w, int h, const House& cabin, float S, std::uint32_t seed) {
  return {
      .farX = (cabin.left + cabin.right) * 0.5f + 120 * S,
      .farY = cabin.base + 8 * S,
      .nearX = w * 0.78f,
      .nearY = h * 1.04f,
      .bend = -w * 0.12f,
      .width = 110 * S,
      .horizon = h * 0.55f,
      .shadow = Srgb(150, 140, 210),
      .ski = true,
      .seed = seed,
  };
}

}  // namespace

Canvas SmokeCabin(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.55f;
  const float sunX = w * 0.15f, sunY = h * 0.33f;
  const SkyStyle sky = AfternoonSky(h, horizon, S, sunX, sunY, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon + h * 0.1f));
  std::vector<Glow> sun{MakeGlow(sunX, sunY, 26 * S, Srgb(255, 240, 200) * 20.0f, 12)};
  PaintGlows(c, sun);
  const MountainStyle hills = SunlitHills(Seed(rng));
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.04f, h * 0.1f, w * 0.3f, 6, 0.5f), h * 0.67f, hills);
  const Noise ground(Seed(rng));
  std::vector<Tree> back;
  auto hillLine = [&](float x) { return horizon + h * 0.05f + h * 0.03f * ground.Fbm1(x / (w * 0.2f), 4); };
  AddForest(back, rng, -20, w + 20, 20 * S, 120 * S, hillLine, 0.25f, Srgb(200, 170, 160), 1);
  TintTrees(back, Srgb(24, 36, 38), Srgb(70, 80, 60), Srgb(255, 225, 185), Srgb(120, 120, 170));
  StyleTrees(back, SpireFir());
  SortTrees(back);
  PaintTrees(c, back);
  SnowStyle snow = SlopeBeforeTheCabin(horizon, Seed(rng));
  for (int x = 0; x < w; ++x) snow.edge.push_back(hillLine(static_cast<float>(x)) - 10 * S);
  PaintSnowField(c, snow);
  // The cabin: log walls, a heavy snow roof, a warm window, a chimney.
  const House cabin = LogCabin(w, h, S, Seed(rng));
  PaintHouses(c, {cabin});
  LightCabinRoof(c, cabin, S, Seed(rng));
  std::vector<Glow> glows;
  HouseGlows(cabin, glows, 50 * S, 0.05f);
  PaintGlows(c, glows);
  PaintSmoke(c, ChimneyX(cabin), ChimneyTop(cabin), h * 0.55f, 70 * S, 420 * S, Srgb(210, 200, 200), 0.8f, Seed(rng));
  // A woodpile, pines around the cabin, and a footpath to the door.
  std::vector<Tree> trees;
  AddForest(trees, rng, w * 0.3f, w * 0.5f, 110 * S, 520 * S, [&](float) { return h * 0.8f; }, 0, Col{}, 1);
  AddForest(trees, rng, w * 0.75f, w * 1.02f, 140 * S, 760 * S, [&](float) { return h * 0.86f; }, 0, Col{}, 1);
  AddForest(trees, rng, -40 * S, w * 0.18f, 150 * S, 1000 * S, [&](float) { return h * 1.04f; }, 0, Col{}, 1);
  TintTrees(trees, Srgb(14, 28, 26), Srgb(66, 80, 52), Srgb(255, 230, 190), Srgb(110, 120, 170));
  SortTrees(trees);
  // The low sun on the left throws the pines' shadows long across the snow to the right.
  PaintTreeShadows(c, trees, 1.5f, 0.06f, Srgb(120, 120, 200), 0.65f);
  PaintTrees(c, trees);
  // Firewood stacked against the cabin's sunny end, and the chopping block with its axe.
  const Noise wood(Seed(rng));
  PaintWoodpile(c, cabin, wood, S);
  PaintChoppingBlock(c, wood, w * 0.555f, cabin.base + 110 * S, S);
  // A sledge's runners curving down from the door.
  const Track sledge = SledgeFromTheDoor(w, h, cabin, S, Seed(rng));
  PaintTrack(c, sledge);
  const Noise path(Seed(rng));
  PaintFootpath(c, path, cabin.base, S);
  // An old split-rail fence wanders down from the cabin towards the right; a few boulders lie in
  // the near snow.
  const std::vector<FencePost> posts = FencePosts(w, h, S);
  const Noise grain(Seed(rng));
  for (const FencePost& k : posts) PaintPostShadow(c, k);
  for (std::size_t i = 0; i + 1 < posts.size(); ++i) {
    PaintPost(c, grain, posts[i], S);
    PaintRail(c, grain, posts[i], posts[i + 1], 0.45f, S);
    PaintRail(c, grain, posts[i], posts[i + 1], 0.85f, S);
  }
  PaintRocks(c, NearBoulders(rng, w, h, S));
  PaintSnowfall(c, rng, 500, 1.5f * S, 6 * S, Srgb(255, 240, 220), 0.5f);
  Bloom(c, 0.8f, 0.35f, 80 * S);
  Vignette(c, 0.25f);
  return c;
}

}  // namespace assetgen::pictures
