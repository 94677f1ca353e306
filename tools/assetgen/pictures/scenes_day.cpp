// Daylight pictures: a cabin with chimney smoke, a snowman in a garden,
// a mountain railway.
#include <algorithm>
#include <cmath>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

Canvas SmokeCabin(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.55f;
  const float sunX = w * 0.15f, sunY = h * 0.33f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(70, 100, 160), Srgb(140, 150, 170), Srgb(240, 190, 120), Srgb(255, 215, 150)};
  sky.horizon = horizon;
  sky.bend = 70 * S;
  sky.glowX = sunX;
  sky.glowY = sunY;
  sky.glowRadius = h * 0.14f;
  sky.glow = Srgb(255, 200, 110) * 1.2f;
  sky.cloudCover = 0.2f;
  sky.cloudScaleX = 1200 * S;
  sky.cloudScaleY = 260 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon;
  sky.cloudLit = Srgb(255, 220, 160);
  sky.cloudShade = Srgb(120, 110, 130);
  sky.cloudOpacity = 0.8f;
  sky.tintLeft = Srgb(255, 240, 220);
  sky.tintRight = Srgb(215, 225, 255);
  sky.texture = 0.55f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon + h * 0.1f));
  std::vector<Glow> sun{MakeGlow(sunX, sunY, 26 * S, Srgb(255, 240, 200) * 20.0f, 12)};
  PaintGlows(c, sun);
  MountainStyle hills;
  hills.snowLit = Srgb(255, 220, 180);
  hills.snowShadow = Srgb(120, 130, 180);
  hills.rock = Srgb(80, 70, 80);
  hills.haze = Srgb(230, 200, 180);
  hills.hazeAmount = 0.4f;
  hills.lightFromLeft = 1;
  hills.rockAmount = 0.2f;
  hills.seed = Seed(rng);
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.04f, h * 0.1f, w * 0.3f, 6, 0.5f), h * 0.67f, hills);
  const Noise ground(Seed(rng));
  std::vector<Tree> back;
  auto hillLine = [&](float x) { return horizon + h * 0.05f + h * 0.03f * ground.Fbm1(x / (w * 0.2f), 4); };
  AddForest(back, rng, -20, w + 20, 20 * S, 120 * S, hillLine, 0.25f, Srgb(200, 170, 160), 1);
  TintTrees(back, Srgb(24, 36, 38), Srgb(70, 80, 60), Srgb(255, 225, 185), Srgb(120, 120, 170));
  StyleTrees(back, SpireFir());
  SortTrees(back);
  PaintTrees(c, back);
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(255, 228, 190);
  snow.shadow = Srgb(110, 130, 200);
  snow.far = Srgb(240, 210, 190);
  snow.lightX = -0.95f;
  snow.lightZ = 0.1f;
  snow.drift = 1.3f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) snow.edge.push_back(hillLine(static_cast<float>(x)) - 10 * S);
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(255, 196, 150);
  PaintSnowField(c, snow);
  // The cabin: log walls, a heavy snow roof, a warm window, a chimney.
  House cabin;
  cabin.left = w * 0.52f;
  cabin.right = w * 0.52f + 760 * S;
  cabin.base = h * 0.8f;
  cabin.wallHeight = 300 * S;
  cabin.roofHeight = 260 * S;
  cabin.overhang = 50 * S;
  cabin.wall = Srgb(110, 64, 34) * 0.7f;
  cabin.wallShadow = Srgb(40, 24, 16);
  cabin.roofEdge = Srgb(40, 24, 16);
  cabin.snowLit = Srgb(255, 235, 205);
  cabin.snowShadow = Srgb(150, 150, 190);
  cabin.window = Srgb(255, 170, 70) * 2.5f;
  cabin.frame = Srgb(50, 30, 20);
  cabin.lit = 1.0f;
  cabin.windowsPerFloor = 3;
  cabin.seed = Seed(rng);
  FinishHouse(cabin);
  PaintHouses(c, {cabin});
  // The low sun from the left gilds the near end of the roof's snow; the far end falls into blue shade,
  // and the wind has combed the snow into broad waves down the slope.
  {
    const float eave = cabin.base - cabin.wallHeight, cx = (cabin.left + cabin.right) * 0.5f;
    const float halfRoof = (cabin.right - cabin.left) * 0.5f + cabin.overhang;
    const Noise combed(Seed(rng));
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
  // Firewood stacked against the cabin's sunny end under a cap of snow, and the chopping block
  // with its axe where the path leaves the door.
  {
    const float pileX0 = cabin.left - 330 * S, pileX1 = cabin.left - 10 * S;
    const float pileBase = cabin.base + 36 * S, pileTop = pileBase - 190 * S;
    const float logR = 22 * S;
    const Noise wood(Seed(rng));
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
    const float blockX = w * 0.555f, blockY = cabin.base + 110 * S;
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
  // A sledge's runners curving down from the door.
  Track sledge;
  sledge.horizon = h * 0.55f;
  sledge.farX = (cabin.left + cabin.right) * 0.5f + 120 * S;
  sledge.farY = cabin.base + 8 * S;
  sledge.nearX = w * 0.78f;
  sledge.nearY = h * 1.04f;
  sledge.bend = -w * 0.12f;
  sledge.width = 110 * S;
  sledge.shadow = Srgb(150, 140, 210);
  sledge.ski = true;
  sledge.seed = Seed(rng);
  PaintTrack(c, sledge);
  const Noise path(Seed(rng));
  ForPixelRows(c, static_cast<int>(cabin.base), h, [&](int x, int y, Col& p) {
    const float t = (y - cabin.base) / (h - cabin.base);
    const float cx = w * 0.6f - t * w * 0.25f + 40 * S * path.Fbm1(t * 3.0f, 3);
    const float half = 30 * S + t * 160 * S;
    const float d = std::fabs(x - cx) / half;
    if (d < 1) {
      const float print = Smooth(0.2f, 0.6f, path.Noise2(x / (14 * S + t * 30 * S), y / (10 * S + t * 20 * S)));
      p = Lerp(p, p * Col{0.72f, 0.78f, 0.95f}, (1 - d * d) * (0.4f + 0.4f * print));
    }
  });
  // An old split-rail fence wanders down from the cabin towards the right, posts leaning and
  // capped with snow, each with its long evening shadow; a few boulders lie in the near snow.
  {
    struct Post {
      Box box;
      float x, base, height, lean;
    };
    std::vector<Post> posts;
    for (int i = 0; i < 9; ++i) {
      const float t = i / 8.0f;
      const float x = w * (0.66f + 0.36f * t) + 60 * S * HashUnit(i, 1, 5);
      const float base = h * (0.87f + 0.15f * t);
      const float scale = 0.6f + 1.1f * t;
      posts.push_back({{}, x, base, 150 * S * scale, (HashUnit(i, 2, 5) - 0.5f) * 0.25f});
    }
    const Noise grain(Seed(rng));
    // Shadows first, long to the right across the snow.
    for (const Post& k : posts) {
      const float len = k.height * 2.6f, thick = k.height * 0.2f;
      ForBox(c, {static_cast<int>(k.x - thick), static_cast<int>(k.base - thick), static_cast<int>(k.x + len), static_cast<int>(k.base + thick * 1.5f)},
             [&](int x, int y, Col& p) {
               const float u = (x - k.x) / len;
               if (u < 0.0f) return;
               const float d = std::fabs(y - k.base - u * thick * 0.4f) / (thick * 0.45f * (1.0f + u));
               if (d < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(100, 100, 190), 0.75f * Smooth(1.0f, 0.3f, d) * (1.0f - u * u));
             });
    }
    auto rail = [&](const Post& a, const Post& b, float at) {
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
    };
    for (std::size_t i = 0; i + 1 < posts.size(); ++i) {
      const Post& a = posts[i];
      const Post& b = posts[i + 1];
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
      rail(a, b, 0.45f);
      rail(a, b, 0.85f);
      (void)b;
    }
    std::vector<Rock> rocks;
    const float rx[3] = {0.26f, 0.44f, 0.58f}, ry[3] = {0.955f, 0.915f, 0.99f}, rw[3] = {300, 170, 230};
    for (int i = 0; i < 3; ++i) {
      Rock r;
      r.x = w * rx[i];
      r.base = h * ry[i];
      r.width = rw[i] * S;
      r.height = r.width * static_cast<float>(rng.Range(0.45, 0.7));
      r.stone = Srgb(70, 60, 62);
      r.snowLit = Srgb(255, 230, 196);
      r.snowShadow = Srgb(140, 140, 200);
      r.shadow = Srgb(120, 120, 200);
      r.lightFromLeft = 1;
      r.seed = Seed(rng);
      rocks.push_back(r);
    }
    std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
    PaintRocks(c, rocks);
  }
  PaintSnowfall(c, rng, 500, 1.5f * S, 6 * S, Srgb(255, 240, 220), 0.5f);
  Bloom(c, 0.8f, 0.35f, 80 * S);
  Vignette(c, 0.25f);
  return c;
}

Canvas GardenSnowman(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.5f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(120, 160, 220), Srgb(170, 190, 230), Srgb(235, 200, 215), Srgb(250, 225, 210)};
  sky.horizon = horizon;
  sky.bend = 60 * S;
  sky.glowX = w * 0.7f;
  sky.glowY = h * 0.2f;
  sky.glowRadius = h * 0.3f;
  sky.glow = Srgb(255, 240, 220) * 0.3f;
  sky.cloudCover = 0.2f;
  sky.cloudScaleX = 800 * S;
  sky.cloudScaleY = 330 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon;
  sky.cloudLit = Srgb(255, 240, 240);
  sky.cloudShade = Srgb(190, 170, 200);
  sky.cloudOpacity = 0.9f;
  sky.tintLeft = Srgb(235, 240, 255);
  sky.tintRight = Srgb(255, 240, 240);
  sky.texture = 0.5f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(h * 0.66f));
  // The house behind the garden.
  const Noise ground(Seed(rng));
  std::vector<Tree> back;
  AddForest(back, rng, -20, w + 20, 30 * S, 200 * S, [&](float x) { return h * 0.58f + h * 0.01f * ground.Fbm1(x / 400.0f, 3); }, 0.35f,
            Srgb(200, 200, 225), 1);
  TintTrees(back, Srgb(30, 50, 60), Srgb(70, 90, 90), Srgb(255, 250, 250), Srgb(170, 175, 210));
  SortTrees(back);
  PaintTrees(c, back);
  House home;
  home.left = w * 0.58f;
  home.right = w * 0.92f;
  home.base = h * 0.64f;
  home.wallHeight = 420 * S;
  home.roofHeight = 260 * S;
  home.overhang = 40 * S;
  home.wall = Srgb(200, 70, 50) * 0.8f;
  home.wallShadow = Srgb(120, 40, 40);
  home.roofEdge = Srgb(60, 30, 30);
  home.snowLit = Srgb(255, 250, 250);
  home.snowShadow = Srgb(180, 180, 215);
  home.window = Srgb(255, 210, 140) * 1.2f;
  home.frame = Srgb(245, 245, 240);
  home.lit = 0.5f;
  home.floors = 2;
  home.windowsPerFloor = 4;
  home.seed = Seed(rng);
  FinishHouse(home);
  PaintHouses(c, {home});
  // The low sun from the right warms the roof's snow towards the chimney end and leaves the far end
  // in blue shade; wind has combed it into broad waves down the slope.
  {
    const float eave = home.base - home.wallHeight, cx = (home.left + home.right) * 0.5f;
    const float halfRoof = (home.right - home.left) * 0.5f + home.overhang;
    const Noise combed(Seed(rng));
    ForBox(c, {static_cast<int>(home.left - home.overhang), static_cast<int>(eave - home.roofHeight * 1.3f),
               static_cast<int>(home.right + home.overhang + 1), static_cast<int>(eave)},
           [&](int x, int y, Col& p) {
             const float rt = (eave - y - 0.5f) / home.roofHeight;
             const float u = (x + 0.5f - cx) / (halfRoof * (1.0f - 0.25f * Clamp01(rt)));
             if (std::fabs(u) > 1.0f || rt < 0.05f || rt > 1.0f) return;
             const float wave = combed.Fbm2(x / (260 * S) + rt * 1.5f, rt * 3.0f, 3);
             const Col warm = Lerp(Srgb(188, 184, 226), Srgb(255, 226, 205), Smooth(-0.9f, 0.9f, u + 0.4f * wave));
             p = p * warm * (0.9f + 0.16f * rt + 0.08f * wave);
           });
    PaintSmoke(c, ChimneyX(home), ChimneyTop(home) + 20 * S, h * 0.34f, 120 * S, -w * 0.12f, Srgb(176, 166, 190), 0.6f, Seed(rng));
  }
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(255, 252, 250);
  snow.shadow = Srgb(160, 175, 225);
  snow.far = Srgb(240, 235, 245);
  snow.lightX = 0.6f;
  snow.lightZ = -0.6f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) snow.edge.push_back(home.base - 6 * S + h * 0.01f * ground.Fbm1(x / 300.0f + 4, 3));
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(255, 232, 210);
  PaintSnowField(c, snow);
  // Garden trees and a picket fence across the middle.
  Rng treeRng(Seed(rng));
  PaintBareTree(c, treeRng, w * 0.12f, h * 0.78f, h * 0.7f, 46 * S, Srgb(60, 44, 40), Srgb(250, 250, 255));
  PaintBareTree(c, treeRng, w * 0.45f, h * 0.67f, h * 0.4f, 26 * S, Srgb(70, 54, 50), Srgb(250, 250, 255));
  const Col fence = Srgb(236, 232, 226), fenceShadow = Srgb(150, 150, 180);
  const float fenceBase = h * 0.74f;
  // An old picket fence: pickets of uneven height, some leaning, a gap where the gate stands open.
  const float gateX0 = w * 0.515f, gateX1 = w * 0.585f;
  struct Picket {
    float x, top, lean, cap;
  };
  std::vector<Picket> pickets;
  for (float x = -10 * S; x < w; x += 95 * S) {
    if (x + 44 * S > gateX0 && x < gateX1) continue;
    const float lean = (HashUnit(static_cast<int>(x), 5, 9) - 0.5f) * (HashUnit(static_cast<int>(x), 6, 9) > 0.6f ? 0.35f : 0.06f);
    pickets.push_back({x, fenceBase - 200 * S - 40 * S * HashUnit(static_cast<int>(x), 3, 9), lean, 10 * S + 30 * S * HashUnit(static_cast<int>(x), 7, 9)});
  }
  for (const Picket& k : pickets) {
    const float spanTop = k.top - 20 * S - k.cap;
    ForBox(c, {static_cast<int>(k.x - 120 * S), static_cast<int>(spanTop - 10 * S), static_cast<int>(k.x + 164 * S), static_cast<int>(fenceBase)},
           [&](int px, int py, Col& p) {
             const float x0 = k.x + k.lean * (fenceBase - py);  // leaning from the foot
             const float u = (px - x0) / (44 * S);
             if (u < 0.0f || u > 1.0f) return;
             const float tip = k.top + 22 * S * std::fabs(u - 0.5f) * 2.0f;
             const float cap = k.cap * (1.0f - 0.8f * std::fabs(u - 0.5f) * 2.0f);
             if (py < tip - cap) return;
             if (py < tip) {
               p = Lerp(Srgb(255, 250, 246), Srgb(200, 200, 230), Smooth(0.3f, 1.0f, u));
               return;
             }
             const float grain = HashUnit(static_cast<int>(px / (3 * S)), static_cast<int>(py / (40 * S)), 11);
             p = Lerp(fence, fenceShadow, Smooth(0.5f, 1.0f, u)) * (0.94f + 0.06f * grain);
           });
  }
  for (int rail = 0; rail < 2; ++rail) {
    const float ry = fenceBase - (60 + 90 * rail) * S;
    ForBox(c, {0, static_cast<int>(ry - 12 * S), w, static_cast<int>(ry + 18 * S)}, [&](int px, int py, Col& p) {
      if (px > gateX0 && px < gateX1) return;
      // Snow lies along the top of each rail, thicker in places.
      const float heap = 12 * S * HashUnit(static_cast<int>(px / (70 * S)), rail, 21);
      if (py < ry + 5 * S - heap) return;
      p = (py < ry + 5 * S) ? Srgb(255, 252, 250) : fenceShadow;
    });
  }
  SnowStyle front = snow;
  front.edge.clear();
  front.seed = Seed(rng);
  // Drifts heaped against the fence by the wind, deeper in a few places.
  const Noise drifts(Seed(rng));
  for (int x = 0; x < w; ++x)
    front.edge.push_back(fenceBase - 30 * S + h * 0.02f * ground.Fbm1(x / 500.0f + 11, 4) -
                         h * 0.045f * Smooth(0.1f, 0.7f, drifts.Fbm1(x / (420 * S), 3)));
  front.pools = 0.45f;
  front.poolSize = 0.45f;
  PaintSnowField(c, front);
  // The pickets' shadows reach across the drift towards the viewer.
  for (const Picket& k : pickets) {
    const float edge = front.edge[static_cast<std::size_t>(std::clamp(static_cast<int>(k.x), 0, w - 1))];
    ForBox(c, {static_cast<int>(k.x - 20 * S), static_cast<int>(edge), static_cast<int>(k.x + 260 * S), static_cast<int>(edge + 190 * S)},
           [&](int px, int py, Col& p) {
             const float t = (py - edge) / (190 * S);
             const float x0 = k.x + 150 * S * t;
             const float u = (px - x0) / (44 * S * (1.0f + t));
             if (u < 0.0f || u > 1.0f) return;
             p = p * Lerp(Col{1, 1, 1}, Srgb(170, 175, 230), 0.28f * (1.0f - t) * (1.0f - t) * Smooth(0.0f, 0.4f, u) * Smooth(1.0f, 0.6f, u));
           });
  }
  // Broad evening light over the garden: warm where the sun reaches between the house and the trees,
  // blue where the big tree and the fence shade it.
  {
    const Noise light(Seed(rng));
    ForPixelRows(c, static_cast<int>(fenceBase - 120 * S), h, [&](int x, int y, Col& p) {
      if (y < front.edge[static_cast<std::size_t>(x)]) return;
      const float v = light.Fbm2(x / (900 * S), y / (300 * S), 2) + 0.6f * (x / static_cast<float>(w) - 0.5f);
      p = p * Lerp(Srgb(196, 200, 240), Srgb(255, 236, 220), Smooth(-0.5f, 0.5f, v));
    });
  }
  // The gate, swung open towards us and to the left on its hinge: boards growing as they come near.
  const float gateLen = 230 * S;
  auto gateFoot = [&](float u) { return fenceBase + 130 * S * u; };
  auto gateHigh = [&](float u) { return 200 * S * (1.0f + 0.8f * u); };
  ForBox(c, {static_cast<int>(gateX0 - gateLen - 10 * S), static_cast<int>(fenceBase - 300 * S), static_cast<int>(gateX0 + 10 * S), static_cast<int>(fenceBase + 140 * S)},
         [&](int px, int py, Col& p) {
           const float u = (gateX0 - px) / gateLen;
           if (u < 0.0f || u > 1.0f) return;
           const float foot = gateFoot(u), top = foot - gateHigh(u);
           const float board = std::fmod(u * 5.0f, 1.0f);
           const bool rail = std::fabs(py - (foot - 55 * S * (1 + 0.8f * u))) < 9 * S || std::fabs(py - (top + 45 * S)) < 9 * S;
           if (py > foot + 14 * S || py < top - 12 * S) return;
           if (py > foot) {  // the snow it was pushed through, shadowed under the boards
             p = p * Lerp(Col{1, 1, 1}, Srgb(170, 175, 230), 0.5f * Smooth(foot + 14 * S, foot, py));
             return;
           }
           if (board < 0.62f) {
             const float tip = top + 16 * S * std::fabs(board / 0.62f - 0.5f) * 2.0f;
             if (py < tip - 10 * S) return;
             p = py < tip ? Srgb(252, 248, 246) : Lerp(fence, fenceShadow, 0.25f + 0.5f * Smooth(0.3f, 0.62f, board));
           } else if (rail) {
             p = fenceShadow * 0.9f;
           }
         });
  // The children's footprints around the snowman, and the rolled trail where its balls were pushed.
  for (int k = 0; k < 3; ++k) {
    Track steps;
    steps.horizon = horizon;
    steps.farX = w * (0.55f + 0.18f * k);
    steps.farY = fenceBase + 10 * S;
    steps.nearX = w * (0.36f + 0.28f * k);
    steps.nearY = h * 1.05f;
    steps.bend = w * (0.1f - 0.08f * k);
    steps.width = 70 * S;
    steps.shadow = Srgb(150, 160, 225);
    steps.ski = k == 2;
    steps.seed = Seed(rng);
    PaintTrack(c, steps);
  }
  const float sx = w * 0.33f, sy = h * 0.93f;
  // The trail where the snowman's bottom ball was rolled: the snow scraped thin, grass showing
  // through in places, a ridge of pushed snow along each side.
  const Noise trail(Seed(rng));
  ForPixelRows(c, static_cast<int>(fenceBase + 20 * S), h, [&](int x, int y, Col& p) {
    const float t = (y - fenceBase) / (h - fenceBase);
    const float cx = sx + w * 0.5f * (1.0f - t) * (1.0f - t) + w * 0.03f * trail.Fbm1(t * 4.0f, 3);
    const float half = (40 + 200 * t) * S;
    const float d = std::fabs(x - cx) / half;
    if (d > 1.3f || y > sy) return;
    if (d < 1.0f) {
      const float grass = Smooth(0.45f, 0.7f, trail.Fbm2(x / (30 * S), y / (14 * S), 4)) * (1.0f - d);
      Col col = p * Col{0.82f, 0.86f, 0.97f};
      col = Lerp(col, Srgb(80, 96, 60), grass * 0.7f);
      p = Lerp(p, col, Smooth(1.0f, 0.8f, d));
    } else {
      p = p * (1.0f + 0.08f * Smooth(1.3f, 1.1f, d));  // the lit ridge of pushed snow
    }
  });
  // The snowman's shadow, long to the right under the afternoon sun.
  ForPixelRows(c, static_cast<int>(sy - 60 * S), static_cast<int>(sy + 90 * S), [&](int x, int y, Col& p) {
    const float u = (x - sx - 260 * S) / (420 * S), v = (y - sy - 10 * S) / (55 * S);
    const float d = u * u + v * v;
    if (d < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(150, 160, 225), 0.6f * Smooth(1.0f, 0.5f, d));
  });
  // A red sledge left in the snow at the lower right, seen from above and in front: the far runner
  // shows behind the near one, the slatted deck between them, struts down to the runners.
  const float lx = w * 0.74f, ly = h * 0.9f, len = 520 * S;
  const float backX = 80 * S, backY = -70 * S;  // from the near runner to the far one
  const Noise dusting(0x51ED6u);
  auto runnerAt = [&](float u) { return ly + 10 * S - 20 * S * u - (u > 0.92f ? 1400 * S * (u - 0.92f) * (u - 0.92f) : 0.0f); };
  ForBox(c, {static_cast<int>(lx - 40 * S), static_cast<int>(ly - 200 * S), static_cast<int>(lx + len + backX + 80 * S), static_cast<int>(ly + 90 * S)},
         [&](int x, int y, Col& p) {
           const float fx = x + 0.5f, fy = y + 0.5f;
           // The shadow: the sledge's footprint pressed into the snow, a little to the right.
           {
             const float v = (fy - ly - 24 * S) / backY;  // 0 under the near runner, 1 under the far one
             const float u = (fx - lx - 40 * S - backX * v) / len;
             if (v > -0.25f && v < 1.1f && u > -0.05f && u < 1.0f)
               p = p * Lerp(Col{1, 1, 1}, Srgb(150, 150, 215),
                            0.4f * Smooth(-0.25f, 0.1f, v) * Smooth(1.1f, 0.7f, v) * Smooth(-0.05f, 0.05f, u) * Smooth(1.0f, 0.85f, u));
           }
           auto runner = [&](float ox, float oy, float shade) {
             const float u = (fx - lx - ox) / len;
             if (u < -0.02f || u > 1.08f) return false;
             const float ry = runnerAt(u) + oy;
             if (std::fabs(fy - ry) >= 6 * S) return false;
             p = Srgb(40, 30, 30) * (fy < ry ? 1.6f : 1.0f) * shade;
             return true;
           };
           runner(backX, backY, 0.7f);
           // The deck: a slanted band of red slats between the runners, dusted with snow.
           const float v = (fy - (ly - 60 * S)) / backY;
           const float u = (fx - lx - backX * v) / len;
           const float deck = fy - (ly - 60 * S - 20 * S * u + backY * Clamp01(v));
           if (u > 0.0f && u < 0.95f && v >= 0.0f && v <= 1.0f) {
             const float slat = std::fmod(v * 5.0f, 1.0f);
             Col wood = Srgb(190, 30, 30) * (slat < 0.16f ? 0.5f : 0.9f + 0.15f * v);
             const float dust = Smooth(-0.1f, 0.5f, dusting.Fbm2(fx / (40 * S), fy / (14 * S), 3));
             p = Lerp(wood, Srgb(250, 248, 252), dust * 0.75f);
             (void)deck;
             return;
           }
           // The deck's near edge and the struts below it, then the near runner in front of all.
           const float edgeY = ly - 60 * S - 20 * S * ((fx - lx) / len);
           const float un = (fx - lx) / len;
           if (un > 0.0f && un < 0.95f && fy >= edgeY && fy < edgeY + 16 * S) p = Srgb(150, 22, 26);
           else if (un > 0.0f && un < 0.95f && fy >= edgeY && fy < runnerAt(un) && std::fmod(un * 4.0f, 1.0f) < 0.05f) p = Srgb(120, 20, 24);
           runner(0, 0, 1.0f);
         });
  // The snowman: three balls, a hat, a scarf, coal eyes and buttons, a carrot nose, stick arms.
  struct Ball {
    float x, y, r;
  };
  const Ball balls[] = {{sx, sy - 260 * S, 270 * S}, {sx + 10 * S, sy - 650 * S, 190 * S}, {sx + 5 * S, sy - 920 * S, 135 * S}};
  const Noise lumps(Seed(rng));
  // A blue contact shadow where the snowman stands.
  ForBox(c, {static_cast<int>(sx - 420 * S), static_cast<int>(sy - 80 * S), static_cast<int>(sx + 520 * S), static_cast<int>(sy + 60 * S)},
         [&](int x, int y, Col& p) {
           const float dx = (x - sx - 60 * S) / (420 * S), dy = (y - sy + 10 * S) / (50 * S);
           const float d = dx * dx + dy * dy;
           if (d < 1) p = p * (1.0f - 0.4f * Smooth(1.0f, 0.3f, d));
         });
  ForBox(c, {static_cast<int>(sx - 300 * S), static_cast<int>(sy - 1200 * S), static_cast<int>(sx + 300 * S), static_cast<int>(sy + 20 * S)},
         [&](int x, int y, Col& p) {
           for (int i = 2; i >= 0; --i) {
             const Ball& b = balls[i];
             const float dx = (x - b.x) / b.r, dy = (y - b.y) / b.r;
             const float d = std::sqrt(dx * dx + dy * dy) + 0.03f * lumps.Noise2(x / (30 * S), y / (30 * S));
             if (d < 1.0f) {
               // Lit from the upper right, blue in the shade, a little bounce light from the ground.
               const float nz = std::sqrt(std::max(0.0f, 1 - d * d));
               const float lit = Clamp01(0.55f * dx - 0.45f * dy + 0.7f * nz);
               Col col = Lerp(Srgb(140, 155, 215), Srgb(255, 252, 248), lit);
               col = col * (0.92f + 0.08f * lumps.Fbm2(x / (12 * S), y / (12 * S), 3));
               p = Lerp(p, col, Clamp01((1.0f - d) * b.r * 0.7f));
               return;
             }
           }
         });
  // Stick arms: a capsule per stroke, each arm with two twigs at its end.
  auto stroke = [&](float ax, float ay, float bx, float by, float r, Col col) {
    ForBox(c, {static_cast<int>(std::min(ax, bx) - r - 2), static_cast<int>(std::min(ay, by) - r - 2), static_cast<int>(std::max(ax, bx) + r + 3),
               static_cast<int>(std::max(ay, by) + r + 3)},
           [&](int x, int y, Col& p) {
             const float vx = bx - ax, vy = by - ay;
             const float t = Clamp01(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy));
             const float dx = x - ax - vx * t, dy = y - ay - vy * t;
             const float d = std::sqrt(dx * dx + dy * dy);
             if (d < r + 0.5f) p = Lerp(p, col * (dy < 0 ? 1.3f : 0.8f), Clamp01(r - d + 0.5f));
           });
  };
  const Col twig = Srgb(80, 52, 34);
  for (int side = -1; side <= 1; side += 2) {
    const Ball& body = balls[1];
    const float ax = body.x + side * body.r * 0.8f, ay = body.y - body.r * 0.25f;
    const float bx = ax + side * 300 * S, by = ay - (side < 0 ? 170 : 60) * S;
    stroke(ax, ay, bx, by, 9 * S, twig);
    stroke(bx - side * 60 * S, by + (by - ay) * -0.2f, bx + side * 40 * S, by - 80 * S, 6 * S, twig);
    stroke(bx - side * 20 * S, by, bx + side * 90 * S, by + 20 * S, 5 * S, twig);
  }
  const Ball& head = balls[2];
  auto disc = [&](float x, float y, float r, Col col) {
    ForBox(c, {static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 3), static_cast<int>(y + r + 3)},
           [&](int px, int py, Col& p) {
             const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
             p = Lerp(p, col, Clamp01(r - d + 0.5f));
           });
  };
  disc(head.x - 45 * S, head.y - 30 * S, 14 * S, Srgb(20, 20, 24));
  disc(head.x + 45 * S, head.y - 30 * S, 14 * S, Srgb(20, 20, 24));
  for (int i = 0; i < 3; ++i) disc(balls[1].x + 5 * S, balls[1].y - 80 * S + i * 80 * S, 16 * S, Srgb(24, 22, 26));
  // Carrot nose pointing right.
  ForBox(c, {static_cast<int>(head.x), static_cast<int>(head.y - 20 * S), static_cast<int>(head.x + 170 * S), static_cast<int>(head.y + 20 * S)},
         [&](int x, int y, Col& p) {
           const float t = (x - head.x) / (170 * S);
           if (std::fabs(y - head.y + 4 * S) < 18 * S * (1 - t)) p = Lerp(Srgb(240, 110, 20), Srgb(180, 70, 10), (y > head.y ? 0.6f : 0.0f));
         });
  // Scarf and hat.
  ForBox(c, {static_cast<int>(head.x - 170 * S), static_cast<int>(head.y + 90 * S), static_cast<int>(head.x + 170 * S), static_cast<int>(head.y + 400 * S)},
         [&](int x, int y, Col& p) {
           const float dx = x - head.x;
           const bool band = y < head.y + 150 * S + 20 * S * std::cos(dx / (120 * S)) && y > head.y + 95 * S + 15 * S * std::cos(dx / (120 * S)) &&
                             std::fabs(dx) < 150 * S;
           const bool tail = dx > 40 * S && dx < 110 * S && y < head.y + 380 * S - (dx - 40 * S) * 0.3f;
           if (band || tail) {
             const bool stripe = std::fmod((y - head.y) + dx * 0.3f + 200 * S, 60 * S) < 26 * S;
             p = stripe ? Srgb(30, 110, 160) : Srgb(230, 230, 220);
             if (dx > 0) p = p * 0.8f;
           }
         });
  ForBox(c, {static_cast<int>(head.x - 150 * S), static_cast<int>(head.y - 330 * S), static_cast<int>(head.x + 150 * S), static_cast<int>(head.y - 90 * S)},
         [&](int x, int y, Col& p) {
           const float dx = x - head.x;
           const bool brim = y > head.y - 130 * S && y < head.y - 95 * S && std::fabs(dx) < 145 * S;
           const bool crown = y > head.y - 320 * S && y <= head.y - 130 * S && std::fabs(dx) < 95 * S;
           if (brim || crown) {
             p = Lerp(Srgb(20, 18, 24), Srgb(60, 56, 70), Clamp01(dx / (95 * S)));
             if (y < head.y - 305 * S) p = Srgb(255, 255, 255);
             if (crown && y > head.y - 175 * S && y < head.y - 140 * S) p = Srgb(170, 30, 30);
           }
         });
  PaintSnowfall(c, rng, 700, 1.5f * S, 10 * S, Srgb(255, 255, 255), 0.7f);
  Vignette(c, 0.2f);
  return c;
}

Canvas WinterRailway(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.55f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(40, 80, 160), Srgb(90, 140, 210), Srgb(180, 200, 230), Srgb(240, 220, 200)};
  sky.horizon = horizon;
  sky.bend = 60 * S;
  sky.glowX = w * 0.9f;
  sky.glowY = h * 0.15f;
  sky.glowRadius = h * 0.3f;
  sky.glow = Srgb(255, 230, 190) * 0.4f;
  sky.cloudCover = 0.1f;
  sky.cloudScaleX = 1000 * S;
  sky.cloudScaleY = 200 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = h * 0.4f;
  sky.cloudLit = Srgb(255, 250, 240);
  sky.cloudShade = Srgb(150, 165, 200);
  sky.cloudOpacity = 0.9f;
  sky.tintLeft = Srgb(230, 240, 255);
  sky.tintRight = Srgb(255, 245, 235);
  sky.texture = 0.5f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(h * 0.62f));
  MountainStyle peaks;
  peaks.snowLit = Srgb(255, 250, 240);
  peaks.snowShadow = Srgb(120, 140, 200);
  peaks.rock = Srgb(70, 70, 90);
  peaks.haze = Srgb(190, 200, 230);
  peaks.hazeAmount = 0.2f;
  peaks.lightFromLeft = -1;
  peaks.rockAmount = 0.5f;
  peaks.detail = 0.6f;  // finer ribs and couloirs than the other ranges: high, steep granite
  peaks.seed = Seed(rng);
  PaintMountain(c, MakeRidge(w, Seed(rng), h * 0.42f, h * 0.22f, w * 0.35f, 7, 0.9f), h * 0.62f, peaks);
  MountainStyle slope = peaks;
  slope.hazeAmount = 0.05f;
  slope.rockAmount = 0.1f;
  slope.detail = 1.4f;
  slope.seed = Seed(rng);
  const Noise hill(Seed(rng));
  std::vector<float> mid(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) mid[static_cast<std::size_t>(x)] = h * 0.56f + h * 0.04f * hill.Fbm1(x / (w * 0.3f), 4);
  PaintMountain(c, mid, h, slope);
  std::vector<Tree> forest;
  AddForest(forest, rng, -20, w + 20, 26 * S, 130 * S, GroundAlong(mid, w, 120 * S), 0.1f, Srgb(170, 185, 215), -1);
  TintTrees(forest, Srgb(16, 34, 38), Srgb(50, 80, 70), Srgb(255, 252, 245), Srgb(130, 150, 200));
  StyleTrees(forest, SpireFir());
  SortTrees(forest);
  PaintTrees(c, forest);
  // The valley floor far below the viaduct, with a strip of forest along its river.
  SnowStyle floor;
  floor.horizon = h * 0.55f;
  floor.lit = Srgb(250, 250, 255);
  floor.shadow = Srgb(140, 160, 215);
  floor.far = Srgb(210, 220, 245);
  floor.lightX = 0.9f;
  floor.lightZ = -0.3f;
  floor.seed = Seed(rng);
  for (int x = 0; x < w; ++x) floor.edge.push_back(h * 0.8f + h * 0.012f * hill.Fbm1(x / (400 * S) + 21.0f, 3));
  floor.pools = 0.3f;
  floor.poolSize = 0.6f;
  floor.poolTint = Srgb(255, 240, 222);
  PaintSnowField(c, floor);
  std::vector<Tree> valley;
  AddForest(valley, rng, -20, w + 20, 22 * S, 100 * S, GroundAlong(floor.edge, w, 40 * S),
            0.12f, Srgb(180, 195, 225), -1);
  TintTrees(valley, Srgb(16, 34, 38), Srgb(50, 80, 70), Srgb(255, 252, 245), Srgb(130, 150, 200));
  StyleTrees(valley, SpireFir());
  SortTrees(valley);
  PaintTrees(c, valley);
  // A stone viaduct across the valley, arches below, the track on top.
  const float deck = h * 0.66f, deckH = 40 * S, bottom = h * 0.95f;
  const float archW = 300 * S;
  const Noise stone(Seed(rng));
  ForBox(c, {0, static_cast<int>(deck - 24 * S), w, static_cast<int>(bottom)}, [&](int x, int y, Col& p) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    // A lumpy cap of snow on the parapet, thicker in places where it drifted.
    const float cap = 10 * S + 10 * S * Smooth(-0.2f, 0.6f, stone.Fbm1(fx / (120 * S) + 3.0f, 3));
    if (fy < deck - cap) return;
    if (fy < deck) {
      p = Lerp(Srgb(200, 210, 240), Srgb(252, 252, 255), Smooth(deck, deck - cap, fy));
      return;
    }
    const float local = std::fmod(fx + archW * 0.3f, archW) - archW * 0.5f;
    const float pier = archW * 0.14f;
    const float archTop = deck + deckH + 80 * S;
    const float r = archW * 0.5f - pier;
    const float ay = fy - archTop - r * 0.3f;
    const bool inArch = std::fabs(local) < r && (ay > 0 || local * local + ay * ay < r * r);
    if (inArch && fy > deck + deckH) return;
    // Courses of dressed stone, each block its own shade, weathered darker low down.
    const int course = static_cast<int>(fy / (28 * S));
    const float bxs = (fx + (course % 2) * 20 * S) / (40 * S);
    const bool joint = std::fmod(fy, 28 * S) < 2.5f * S || bxs - std::floor(bxs) < 2.5f / 40.0f;
    const float blockShade = 0.85f + 0.3f * HashUnit(static_cast<int>(std::floor(bxs)), course, 61);
    Col col = Lerp(Srgb(150, 130, 120), Srgb(128, 122, 128), HashUnit(static_cast<int>(std::floor(bxs)), course, 62)) *
              ((0.75f + 0.25f * stone.Fbm2(fx / (50 * S), fy / (50 * S), 3)) * blockShade);
    if (joint) col = col * 0.7f;
    // The piers are square: the face towards the sun (on the right) lit, the left face in shade, and
    // the stone ring of each arch a little proud of the wall.
    const float side = local / r;  // -1 .. 1 across an arch; beyond, on a pier
    if (std::fabs(local) > r) {
      // 0 at the pier's left edge, 1 at its right edge; a chamfer in shade on the left.
      const float pos = local > 0 ? (local - r) / (2 * pier) : 0.5f + (local + archW * 0.5f) / (2 * pier);
      col = col * (0.8f + 0.35f * pos) * (pos < 0.12f ? 0.62f : 1.0f);
    } else {
      const float ring = std::sqrt(local * local + std::min(0.0f, ay) * std::min(0.0f, ay)) - r;  // outside the arch's curve
      if (ring < 22 * S && ay < 0) col = col * (1.08f + 0.1f * Smooth(0.0f, 0.5f, side));
    }
    col = col * (1.0f - 0.25f * Smooth(deck + deckH + 200 * S, bottom, fy));
    // A snowy ledge at the arches' springing line.
    const float spring = archTop + r * 0.3f;
    if (fy > spring - 8 * S && fy < spring + 6 * S && std::fabs(local) > r - 4 * S) {
      col = fy < spring - 1 * S ? Srgb(240, 244, 252) : col * 0.55f;
    }
    if (fy < deck + deckH) col = Lerp(Srgb(120, 110, 110), Srgb(80, 72, 74), Smooth(deck, deck + deckH, fy));  // the coping
    p = col;
  });
  // The train: a red engine and coaches with windows, steam rising behind the engine.
  const float trainY = deck - 12 * S, carH = 150 * S;
  const float engineX = w * 0.62f;
  // Every part is a rounded solid lit from the sky: a vertical shading term `round` (1 on the lit
  // top of a curved surface, 0 in the shade under it) turns flat shapes into bodies.
  auto wheel = [&](float fx, float fy, float wx, float wy, float r, Col rim, Col& out) {
    const float d = std::sqrt((fx - wx) * (fx - wx) + (fy - wy) * (fy - wy)) / r;
    if (d > 1.0f) return false;
    const float a = std::atan2(fy - wy, fx - wx);
    const bool spoke = d < 0.8f && std::fabs(std::sin(a * 4.0f)) < 0.18f;
    out = d > 0.8f ? rim * (0.6f + 0.4f * Smooth(0.0f, -1.0f, (fy - wy) / r)) : (d < 0.2f || spoke) ? rim * 0.8f : Srgb(24, 20, 22);
    return true;
  };
  ForBox(c, {static_cast<int>(w * 0.18f), static_cast<int>(trainY - carH - 110 * S), static_cast<int>(engineX + 330 * S), static_cast<int>(trainY + 4 * S)},
         [&](int x, int y, Col& p) {
           const float fx = x + 0.5f, fy = y + 0.5f;
           const Col red = Srgb(165, 22, 28), black = Srgb(30, 26, 30), brass = Srgb(220, 180, 90), snow = Srgb(250, 250, 255);
           Col out;
           if (fx > engineX) {
             const float ex = fx - engineX;  // 0 at the cab's back, 300 S at the buffer beam
             const float boilerTop = trainY - carH * 0.82f, boilerBottom = trainY - 42 * S;
             const float wheelY = trainY - 26 * S;
             for (int k = 0; k < 3; ++k)
               if (wheel(fx, fy, engineX + (60 + 75 * k) * S, wheelY, 30 * S, red * 1.1f, out)) {
                 p = out;
                 return;
               }
             if (wheel(fx, fy, engineX + 268 * S, trainY - 16 * S, 16 * S, red, out)) {
               p = out;
               return;
             }
             // Connecting rod across the driving wheels.
             if (ex > 55 * S && ex < 215 * S && std::fabs(fy - (wheelY + 8 * S)) < 4 * S) {
               p = Srgb(150, 150, 160);
               return;
             }
             Col col;
             bool hit = false;
             if (ex < 115 * S && fy > trainY - carH - 26 * S && fy < boilerBottom + 10 * S) {
               // The cab: a lit window, a curved roof under snow.
               const float roof = trainY - carH - 26 * S;
               col = red * (0.75f + 0.35f * Smooth(boilerBottom, roof, fy));
               if (fy < roof + 12 * S) col = snow * (0.85f + 0.15f * Smooth(roof + 12 * S, roof, fy));
               else if (ex > 30 * S && ex < 90 * S && fy > roof + 30 * S && fy < roof + 75 * S) col = Srgb(255, 210, 130) * 1.3f;
               hit = true;
             } else if (ex < 290 * S && fy > boilerTop && fy < boilerBottom) {
               // The boiler: a cylinder, lit along its top, with brass bands.
               const float v = (fy - boilerTop) / (boilerBottom - boilerTop);
               const float round = std::sin((1.0f - v) * 1.5708f);
               col = (ex > 250 * S ? black * 1.4f : red) * (0.35f + 0.85f * round) + Srgb(255, 240, 230) * (0.25f * Smooth(0.15f, 0.0f, v));
               if (std::fmod(ex, 62 * S) < 5 * S && ex < 250 * S) col = brass * (0.5f + 0.6f * round);
               col = Lerp(col, snow, Smooth(0.1f, 0.0f, v) * 0.7f);
               hit = true;
             } else if (fy >= boilerBottom && fy < trainY - 8 * S && ex < 305 * S) {
               col = black * (1.0f + 0.3f * Smooth(trainY, boilerBottom, fy));  // the frame
               hit = true;
             }
             // Funnel and dome on top of the boiler.
             const float fxc = engineX + 236 * S, dxc = engineX + 160 * S;
             if (std::fabs(fx - fxc) < (fy < boilerTop - 55 * S ? 24 : 17) * S && fy > boilerTop - 65 * S && fy <= boilerTop + 4 * S) {
               const float u = (fx - fxc) / (24 * S);
               col = black * (1.0f + 1.2f * Smooth(0.2f, -0.6f, u));
               if (fy < boilerTop - 60 * S) col = snow;
               hit = true;
             } else if (fy > boilerTop - 24 * S && fy <= boilerTop + 4 * S && std::fabs(fx - dxc) < 26 * S * std::sqrt(Clamp01((fy - boilerTop + 24 * S) / (24 * S)))) {
               col = brass * (0.5f + 0.7f * Smooth(0.5f, -0.5f, (fx - dxc) / (26 * S)));
               hit = true;
             }
             if (hit) p = col;
             return;
           }
           const float carW = 330 * S, gap = 18 * S;
           const float local = std::fmod(engineX - fx, carW + gap);
           const float roofTop = trainY - carH, bodyBottom = trainY - 30 * S;
           if (local < gap) {
             // The bellows between the coaches.
             if (fy > roofTop + 26 * S && fy < bodyBottom) p = black * (0.8f + 0.4f * std::fabs(std::sin(fy / (4 * S))));
             return;
           }
           const float u = (local - gap) / carW;  // 0 at the coach's front end, 1 at its back
           // Bogies with two wheels each under both ends.
           for (const float bu : {0.15f, 0.85f})
             for (const float du : {-0.05f, 0.05f})
               if (wheel(fx, fy, engineX - (std::floor((engineX - fx) / (carW + gap)) * (carW + gap) + gap + (bu + du) * carW), trainY - 14 * S, 14 * S, Srgb(60, 56, 60), out)) {
                 p = out;
                 return;
               }
           if (fy < roofTop || fy > trainY - 12 * S) return;
           // The roof: an arch whose ends round down, under a lumpy cap of snow.
           const float endRound = 12 * S * (1.0f - std::sqrt(Clamp01(1.0f - std::pow(std::fabs(u - 0.5f) * 2.0f, 8.0f))));
           if (fy < roofTop + endRound) return;
           Col col;
           if (fy < roofTop + 26 * S) {
             const float v = (fy - roofTop) / (26 * S);
             const float lumps = 4 * S * HashUnit(static_cast<int>(local / (9 * S)), 2, 5);
             col = fy < roofTop + 12 * S + lumps ? snow * (0.85f + 0.15f * (1.0f - v)) : Srgb(70, 70, 78) * (0.7f + 0.5f * (1.0f - v));
           } else if (fy < bodyBottom) {
             // The body bows out a little: lit above the waist, in shade towards the sole bar.
             const float v = (fy - roofTop - 26 * S) / (bodyBottom - roofTop - 26 * S);
             col = red * (1.05f - 0.45f * v * v);
             const float wu = std::fmod(local - gap - 20 * S, 56 * S);
             const bool windowRow = v > 0.12f && v < 0.5f;
             if (windowRow && wu > 8 * S && wu < 46 * S && local - gap > 20 * S && local - gap < carW - 20 * S) {
               // Lit windows with a pale reflection of the sky across their top.
               const float wv = (v - 0.12f) / 0.38f;
               col = Lerp(Srgb(255, 215, 140) * 1.3f, Srgb(220, 230, 250), Smooth(0.3f, 0.0f, wv) * 0.6f);
             } else if (std::fabs(v - 0.62f) < 0.035f) {
               col = brass * 0.9f;  // the waist stripe
             }
             if (std::fabs(u - 0.5f) > 0.485f) col = col * 0.6f;  // the coach's ends
           } else {
             col = black * 1.2f;  // the under-frame
           }
           p = col;
         });
  // The train's shadow on the viaduct's parapet, and its headlamp.
  ForBox(c, {static_cast<int>(w * 0.18f), static_cast<int>(trainY - 12 * S), static_cast<int>(engineX + 310 * S), static_cast<int>(deck + 14 * S)},
         [&](int, int y, Col& p) { if (y > trainY) p = p * 0.75f; });
  PaintGlows(c, {MakeGlow(engineX + 300 * S, trainY - carH * 0.6f, 14 * S, Srgb(255, 220, 150) * 1.2f, 14)});
  PaintSmoke(c, engineX + 236 * S, trainY - carH * 0.82f - 70 * S, h * 0.3f, 40 * S, -700 * S, Srgb(245, 245, 250), 0.75f, Seed(rng));
  // Snowy foreground slope with pines.
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(255, 252, 248);
  snow.shadow = Srgb(130, 155, 215);
  snow.far = Srgb(230, 235, 250);
  snow.lightX = 0.9f;
  snow.lightZ = -0.3f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) {
    // Drifts heaped against the foot of each pier.
    const float local = std::fmod(x + archW * 0.3f, archW) - archW * 0.5f;
    const int pierIndex = static_cast<int>(std::floor((x + archW * 0.3f) / archW + 0.5f));
    const float size = 0.4f + 0.9f * HashUnit(pierIndex, 0, 63);
    // Blown against the piers from the right: steep on the lee side, a long tail to the windward.
    const float fromPier = archW * 0.5f - std::fabs(local) + (local > 0 ? 0.0f : archW * 0.04f);
    const float tail = local < 0 ? 0.05f : 0.015f;
    const float heap = h * 0.03f * size * std::exp(-fromPier * fromPier / (archW * archW * tail * size));
    snow.edge.push_back(h * 0.9f - h * 0.12f * Smooth(0.3f, 0.0f, static_cast<float>(x) / w) + h * 0.02f * hill.Fbm1(x / 300.0f + 7, 4) - heap);
  }
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(255, 236, 215);
  snow.drift = 0.7f;
  snow.ripple = 1.6f;
  PaintSnowField(c, snow);
  std::vector<Tree> front;
  AddForest(front, rng, -50 * S, w * 0.15f, 120 * S, 700 * S, [&](float) { return h * 1.03f; }, 0, Col{}, -1);
  AddForest(front, rng, w * 0.9f, w + 50 * S, 120 * S, 600 * S, [&](float) { return h * 1.05f; }, 0, Col{}, -1);
  TintTrees(front, Srgb(12, 28, 30), Srgb(50, 80, 66), Srgb(255, 255, 250), Srgb(120, 140, 200));
  // Mountain spruces by the line: slimmer than the valley's heavy ones, their tiers loaded with snow.
  FirStyle spruce = HeavySpruce();
  spruce.slender = 0.2f;
  spruce.tiersMin = 8;
  spruce.snowClumps = 1.5f;
  StyleTrees(front, spruce);
  SortTrees(front);
  PaintTrees(c, front);
  Bloom(c, 0.9f, 0.2f, 40 * S);
  Vignette(c, 0.22f);
  return c;
}

}  // namespace assetgen::pictures
