// Night pictures: a frozen lake under the aurora, a village with lit windows, a fjord under the moon,
// a wooden church in a snowfield at the blue hour.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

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

}  // namespace

Canvas AuroraLake(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.6f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(6, 10, 30), Srgb(10, 22, 52), Srgb(18, 44, 70), Srgb(34, 72, 88)};
  sky.horizon = horizon;
  sky.bend = 50 * S;
  sky.glowX = w * 0.62f;
  sky.glowY = h * 0.47f;
  sky.glowRadius = h * 0.22f;
  sky.glow = Srgb(40, 120, 90) * 0.45f;
  sky.tintLeft = Srgb(160, 210, 255);
  sky.tintRight = Srgb(255, 190, 240);
  sky.texture = 0.9f;
  sky.cloudScaleX = 1000 * S;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  PaintStars(c, rng, 16000, 0, horizon, 1.1f);
  // Three curtains: a bright one swinging down in an S across the middle of the sky, a fainter, redder
  // one high behind it, and a dim arc low over the far range. Their rays lean towards a point overhead.
  Curtain back;
  back.path = {{-0.05f * w, 0.13f * h}, {0.25f * w, 0.07f * h}, {0.55f * w, 0.16f * h}, {0.78f * w, 0.09f * h}, {0.88f * w, 0.2f * h}, {1.08f * w, 0.14f * h}};
  back.height = h * 0.15f;
  back.folds = 6;
  back.foldDepth = w * 0.03f;
  back.vanishX = w * 0.5f;
  back.vanishY = -h * 0.9f;
  back.hem = Srgb(150, 240, 190);
  back.low = Srgb(70, 200, 150);
  back.high = Srgb(190, 60, 170);
  back.strength = 0.65f;
  back.glow = 0.3f;
  back.seed = Seed(rng);
  PaintCurtain(c, back);
  Curtain low = back;
  low.path = {{0.45f * w, 0.5f * h}, {0.7f * w, 0.47f * h}, {0.9f * w, 0.5f * h}, {1.05f * w, 0.46f * h}};
  low.height = h * 0.07f;
  low.folds = 3;
  low.foldDepth = w * 0.015f;
  low.hem = Srgb(200, 255, 200);
  low.low = Srgb(110, 240, 150);
  low.high = Srgb(40, 150, 150);
  low.strength = 0.35f;
  low.seed = Seed(rng);
  PaintCurtain(c, low);
  Curtain main;
  main.path = {{-0.08f * w, 0.2f * h}, {0.12f * w, 0.3f * h}, {0.3f * w, 0.42f * h}, {0.42f * w, 0.33f * h},
               {0.5f * w, 0.24f * h}, {0.62f * w, 0.3f * h}, {0.72f * w, 0.43f * h}, {0.86f * w, 0.36f * h}, {1.08f * w, 0.32f * h}};
  main.height = h * 0.26f;
  main.folds = 7;
  main.foldDepth = w * 0.018f;
  main.vanishX = w * 0.5f;
  main.vanishY = -h * 0.9f;
  main.hem = Srgb(255, 150, 200);
  main.low = Srgb(100, 255, 160);
  main.high = Srgb(140, 70, 230);
  main.strength = 1.1f;
  main.glow = 0.3f;
  main.seed = Seed(rng);
  PaintCurtain(c, main);

  MountainStyle far;
  far.snowLit = Srgb(110, 150, 160);
  far.snowShadow = Srgb(40, 60, 90);
  far.rock = Srgb(20, 26, 40);
  far.haze = Srgb(36, 70, 86);
  far.hazeAmount = 0.35f;
  far.lightFromLeft = 1;
  far.detail = 0.8f;
  far.seed = Seed(rng);
  // How brightly the curtains light the land below them, column by column: the sky's light where
  // they hang lowest, spread wide.
  std::vector<float> auroraLight(static_cast<std::size_t>(w), 0.0f);
  {
    Canvas profile(w, 1);
    for (int y = static_cast<int>(h * 0.28f); y < static_cast<int>(h * 0.46f); ++y)
      for (int x = 0; x < w; ++x) profile.At(x, 0) += c.At(x, y) * (1.0f / (h * 0.18f));
    BlurRowsAndColumns(profile, static_cast<int>(120 * S));
    for (int x = 0; x < w; ++x) auroraLight[static_cast<std::size_t>(x)] = profile.At(x, 0).g;
  }
  const Col auroraTint = Srgb(120, 255, 180);
  auto lightLand = [&](const std::vector<float>& top, int y1, float amount) {
    ForPixelRows(c, static_cast<int>(*std::min_element(top.begin(), top.end())), y1, [&](int x, int y, Col& p) {
      const float below = Clamp01(y + 0.5f - top[static_cast<std::size_t>(x)]);
      p = p + p * auroraTint * (below * amount * auroraLight[static_cast<std::size_t>(x)]);
    });
  };
  // A high range far off with two peaks, then a lower, nearer wall along the shore.
  std::vector<float> peaks = MakeRidge(w, Seed(rng), h * 0.5f, h * 0.07f, w * 0.22f, 6, 0.75f);
  for (int x = 0; x < w; ++x) {
    const float a = (x - w * 0.7f) / (w * 0.11f), b = (x - w * 0.2f) / (w * 0.08f);
    peaks[static_cast<std::size_t>(x)] -= h * (0.13f * std::exp(-a * a) + 0.07f * std::exp(-b * b));
  }
  // The range as lit relief under the curtains' light from above and ahead.
  CliffStyle high;
  high.rock = Srgb(30, 40, 56);
  high.snowLit = Srgb(90, 130, 145);
  high.snowShadow = Srgb(24, 38, 64);
  high.ambient = Srgb(6, 12, 20);
  high.haze = Srgb(24, 50, 72);
  high.hazeNear = 0.3f;
  high.hazeFar = 0.45f;
  high.nearX = w * 0.7f;
  high.farX = 0;
  high.lightX = 0.2f;
  high.lightY = -0.8f;
  high.lightZ = 0.4f;
  high.facing = 0;
  high.scale = 0.6f;
  high.seed = Seed(rng);
  PaintCliff(c, peaks, horizon + 1, high);
  far.snowLit = Srgb(60, 85, 105);
  far.snowShadow = Srgb(22, 32, 56);
  far.hazeAmount = 0.15f;
  const std::vector<float> wall = MakeRidge(w, Seed(rng), h * 0.565f, h * 0.035f, w * 0.2f, 6, 0.5f);
  PaintMountain(c, wall, horizon + 1, far);
  std::vector<float> land(peaks);
  for (int x = 0; x < w; ++x) land[static_cast<std::size_t>(x)] = std::min(peaks[static_cast<std::size_t>(x)], wall[static_cast<std::size_t>(x)]);
  lightLand(land, static_cast<int>(horizon) + 2, 7.0f);
  // A dark wooded shore along the far side of the lake.
  const Noise shore(Seed(rng));
  std::vector<Tree> trees;
  AddForest(trees, rng, -20, w + 20, 11 * S, 60 * S, [&](float x) { return horizon + 4 * S + 6 * S * shore.Fbm1(x / 300.0f, 3); },
            0.15f, Srgb(30, 60, 70), 1);
  TintTrees(trees, Srgb(8, 16, 22), Srgb(20, 40, 44), Srgb(120, 170, 170), Srgb(50, 80, 100));
  StyleTrees(trees, SpireFir());
  SortTrees(trees);
  PaintTrees(c, trees);

  WaterStyle ice;
  ice.horizon = horizon + 6 * S;
  ice.y0 = horizon + 6 * S;
  ice.y1 = static_cast<float>(h);
  ice.tint = Col{0.9f, 1.0f, 1.0f};
  ice.water = Srgb(10, 24, 40);
  ice.mix = 0.05f;
  ice.ripple = 0.8f;
  ice.ice = 0.2f;
  ice.patchSize = 1.3f;
  ice.seed = Seed(rng);
  {
    // Open, mirror-still water on the right; towards the camp the lake is frozen over and dusted
    // with snow, its edge wandering across the lake.
    Canvas frozen = c;
    WaterStyle snowy = ice;
    snowy.ice = 1.0f;
    snowy.patchSize = 0.9f;
    snowy.mix = 0.3f;
    PaintWater(frozen, snowy);
    PaintWater(c, ice);
    const Noise edge(ice.seed + 7);
    ForPixelRows(c, static_cast<int>(ice.y0), h, [&](int x, int y, Col& p) {
      const float depth = (y + 0.5f - horizon) / (h - horizon);
      const float u = (x + 0.5f) / w + 0.12f * edge.Fbm2(x / (900.0f * S), y / (140.0f * S), 4);
      const float m = Smooth(0.62f - 0.35f * depth, 0.5f - 0.35f * depth, u);
      p = Lerp(p, frozen.Row(y)[x], m);
    });
  }

  // The near shore: a snow bank across the bottom, higher on the left, with pines.
  const Noise bank(Seed(rng));
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(150, 200, 200);
  snow.shadow = Srgb(40, 70, 110);
  snow.far = Srgb(90, 140, 150);
  snow.lightX = 0.3f;
  snow.lightZ = -0.8f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    snow.edge.push_back(h * (0.8f + 0.2f * u * u) - h * 0.12f * (1.0f - u) * (1.0f - u) + h * 0.03f * bank.Fbm1(u * 6.0f, 4));
  }
  // The shore lies in the aurora's green light towards the lake and in blue shade under the pines.
  snow.pools = 0.35f;
  snow.poolSize = 0.5f;
  snow.poolTint = Srgb(200, 255, 220);
  snow.drift = 1.5f;
  PaintSnowField(c, snow);
  ForPixelRows(c, static_cast<int>(h * 0.62f), h, [&](int x, int y, Col& p) {
    const float u = static_cast<float>(x) / w;
    if (y + 1.0f < snow.edge[static_cast<std::size_t>(x)]) return;
    p = p * Lerp(Srgb(150, 170, 230), Srgb(255, 255, 255), Smooth(0.05f, 0.75f, u) * (0.7f + 0.3f * static_cast<float>(y) / h));
  });
  Track steps;
  steps.horizon = horizon;
  steps.farX = w * 0.52f;
  steps.farY = h * 0.84f;
  steps.nearX = w * 0.62f;
  steps.nearY = h * 1.05f;
  steps.bend = w * 0.06f;
  steps.width = 70 * S;
  steps.shadow = Srgb(60, 90, 160);
  steps.seed = Seed(rng);
  PaintTrack(c, steps);
  std::vector<Rock> rocks;
  for (int i = 0; i < 7; ++i) {
    Rock r;
    r.x = w * static_cast<float>(0.36 + 0.09 * i + rng.Range(-0.03, 0.03));
    r.base = snow.edge[static_cast<std::size_t>(std::clamp(static_cast<int>(r.x), 0, w - 1))] + static_cast<float>(rng.Range(20, 160)) * S;
    r.width = static_cast<float>(rng.Range(90, 260)) * S * (r.base / h);
    r.height = r.width * static_cast<float>(rng.Range(0.4, 0.7));
    r.stone = Srgb(40, 48, 60);
    r.snowLit = Srgb(170, 220, 215);
    r.snowShadow = Srgb(60, 90, 130);
    r.shadow = Srgb(90, 120, 170);
    r.lightFromLeft = -1;
    r.seed = Seed(rng);
    rocks.push_back(r);
  }
  // A few boulders frozen into the ice off the point.
  for (const float u : {0.8f, 0.87f, 0.93f}) {
    Rock r = rocks.back();
    r.x = w * u;
    r.base = h * (0.8f + 0.1f * (u - 0.8f) / 0.13f) + static_cast<float>(rng.Range(-30, 30)) * S;
    r.width = static_cast<float>(rng.Range(140, 260)) * S;
    r.height = r.width * 0.5f;
    r.seed = Seed(rng);
    rocks.push_back(r);
  }
  std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  {
    // The boulders out on the ice stand in their own dim reflections.
    const Canvas before = c;
    PaintRocks(c, rocks);
    for (const Rock& r : rocks) {
      if (r.x < w * 0.78f) continue;
      MirrorChanges(c, before, static_cast<int>(r.x - r.width), static_cast<int>(r.x + r.width), r.base, r.height, Srgb(140, 160, 190), 0.6f);
    }
  }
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

Canvas VillageNight(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(8, 12, 40), Srgb(18, 30, 80), Srgb(40, 60, 120), Srgb(70, 90, 150)};
  sky.horizon = h * 0.5f;
  sky.bend = 70 * S;
  sky.glowX = w * 0.8f;
  sky.glowY = h * 0.16f;
  sky.glowRadius = h * 0.18f;
  sky.glow = Srgb(150, 170, 220) * 0.5f;
  sky.cloudCover = 0.12f;
  sky.cloudScaleX = 1300 * S;
  sky.cloudScaleY = 260 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = h * 0.45f;
  sky.cloudLit = Srgb(150, 160, 200);
  sky.cloudShade = Srgb(30, 40, 80);
  sky.cloudOpacity = 0.7f;
  sky.tintLeft = Srgb(210, 220, 255);
  sky.tintRight = Srgb(255, 250, 240);
  sky.texture = 0.8f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(h * 0.56f));
  PaintStars(c, rng, 5000, 0, h * 0.5f, 0.9f);
  PaintMoon(c, w * 0.8f, h * 0.16f, 70 * S, Srgb(255, 250, 225) * 1.4f, Seed(rng));
  // Hills behind the village.
  // Hills behind the village in relief, lit by the moon on the right, snow on every ledge.
  CliffStyle hills;
  hills.rock = Srgb(40, 46, 80);
  hills.snowLit = Srgb(130, 150, 200);
  hills.snowShadow = Srgb(40, 50, 100);
  hills.ambient = Srgb(10, 14, 34);
  hills.haze = Srgb(60, 76, 130);
  hills.hazeNear = 0.25f;
  hills.hazeFar = 0.4f;
  hills.nearX = w * 0.8f;
  hills.farX = 0;
  hills.lightX = 0.5f;
  hills.lightY = -0.7f;
  hills.lightZ = 0.3f;
  hills.facing = 0;
  hills.scale = 0.8f;
  hills.snow = 1.8f;
  hills.seed = Seed(rng);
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
  SnowStyle snow;
  snow.horizon = h * 0.45f;
  snow.lit = Srgb(140, 160, 215);
  snow.shadow = Srgb(40, 50, 110);
  snow.far = Srgb(90, 110, 170);
  snow.lightX = -0.8f;
  snow.lightZ = -0.4f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) snow.edge.push_back(h * 0.6f + h * 0.03f * hill.Fbm1(x / (w * 0.2f) + 9.0f, 4));
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(255, 205, 150);
  PaintSnowField(c, snow);

  std::vector<House> houses;
  std::vector<Glow> glows;
  const Col walls[] = {Srgb(120, 40, 34), Srgb(150, 110, 60), Srgb(90, 60, 50), Srgb(160, 150, 130), Srgb(60, 70, 90)};
  // Rows of houses, far to near, so nearer ones overlap.
  for (int row = 0; row < 3; ++row) {
    const float scale = 0.55f + 0.35f * row;
    const float baseY = h * (0.64f + 0.1f * row);
    for (float x : Scatter(rng, -100 * S, w + 100 * S, 420 * S * scale, 0.3f)) {
      if (HashUnit(static_cast<int>(x), row, 5) < 0.25f) continue;
      House hs;
      const float width = static_cast<float>(rng.Range(220, 360)) * S * scale;
      hs.left = x;
      hs.right = x + width;
      hs.base = baseY + static_cast<float>(rng.Range(-20, 20)) * S * scale;
      hs.wallHeight = static_cast<float>(rng.Range(150, 240)) * S * scale;
      hs.roofHeight = static_cast<float>(rng.Range(90, 150)) * S * scale;
      hs.overhang = 18 * S * scale;
      hs.wall = walls[rng.Int(0, 4)] * 0.35f;
      hs.wallShadow = hs.wall * 0.5f;
      hs.roofEdge = Srgb(20, 14, 16);
      hs.snowLit = Srgb(190, 200, 240);
      hs.snowShadow = Srgb(80, 90, 150);
      hs.window = Srgb(255, 190, 90) * 2.0f;
      hs.frame = Srgb(30, 22, 20);
      hs.lit = 0.75f;
      hs.floors = hs.wallHeight > 200 * S * scale ? 2 : 1;
      hs.windowsPerFloor = rng.Int(2, 3);
      hs.seed = Seed(rng);
      hs.haze = 0.25f * (2 - row) / 2.0f;
      hs.hazeCol = Srgb(60, 70, 120);
      FinishHouse(hs);
      houses.push_back(hs);
      HouseGlows(hs, glows, 30 * S * scale, 0.06f);
    }
  }
  PaintHouses(c, houses);
  for (std::size_t i = 0; i < houses.size(); i += 3) {
    PaintSmoke(c, ChimneyX(houses[i]), ChimneyTop(houses[i]), 380 * S, 26 * S, 160 * S, Srgb(90, 100, 140), 0.4f, Seed(rng));
  }
  PaintGlows(c, glows);
  // Each lit window throws a warm patch onto the snow in front of its house.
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
  // Foreground: a snowy bank with a fence and a lantern.
  SnowStyle near = snow;
  near.edge.clear();
  near.lit = Srgb(170, 185, 235);
  // Fresh, wind-smoothed snow close by: softer drifts than the trodden slope behind.
  near.drift = 0.6f;
  near.ripple = 0.8f;
  near.pools = 0.45f;
  near.poolSize = 0.35f;
  near.seed = Seed(rng);
  for (int x = 0; x < w; ++x) near.edge.push_back(h * 0.9f - h * 0.06f * std::sin(x * 3.0f / w) + h * 0.015f * hill.Fbm1(x / 200.0f, 3));
  PaintSnowField(c, near);
  // The lane down through the bank: sledge runners and footprints towards the lamp.
  Track runners;
  runners.horizon = snow.horizon;
  runners.farX = w * 0.33f;
  runners.farY = h * 0.91f;
  runners.nearX = w * 0.52f;
  runners.nearY = h * 1.05f;
  runners.bend = w * 0.05f;
  runners.width = 90 * S;
  runners.shadow = Srgb(80, 90, 170);
  runners.ski = true;
  runners.seed = Seed(rng);
  PaintTrack(c, runners);
  Track steps = runners;
  steps.ski = false;
  steps.farX = w * 0.31f;
  steps.nearX = w * 0.4f;
  steps.bend = -w * 0.04f;
  steps.width = 60 * S;
  steps.seed = Seed(rng);
  PaintTrack(c, steps);
  // A split-rail fence along the top of the bank on the left, its posts capped with snow.
  {
    const Col post = Srgb(40, 28, 26), postLit = Srgb(90, 64, 50), cap = Srgb(200, 210, 250);
    const float x1 = w * 0.26f, spacing = 150 * S;
    auto groundAt = [&](float x) { return near.edge[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, w - 1))] + 40 * S; };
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
  PaintSledge(c, w * 0.56f, h * 0.965f, 330 * S, S, Srgb(120, 70, 40) * 0.6f, Srgb(200, 210, 250), Srgb(90, 100, 180), Seed(rng));
  std::vector<Tree> front;
  AddForest(front, rng, w * 0.86f, w + 50 * S, 90 * S, 620 * S, [&](float) { return h * 1.02f; }, 0, Col{}, -1);
  TintTrees(front, Srgb(6, 10, 24), Srgb(20, 30, 56), Srgb(180, 195, 240), Srgb(60, 70, 130));
  // The village's spruces carry the whole winter's snow.
  StyleTrees(front, HeavySpruce());
  PaintTrees(c, front);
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
  PaintSnowfall(c, rng, 1500, 1.5f * S, 9 * S, Srgb(210, 220, 250), 0.7f);
  Bloom(c, 0.5f, 0.5f, 70 * S);
  Vignette(c, 0.3f);
  return c;
}

Canvas MoonFjord(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.58f;
  const float moonX = w * 0.56f, moonY = h * 0.22f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(10, 16, 34), Srgb(30, 44, 76), Srgb(70, 90, 120), Srgb(120, 136, 160)};
  sky.horizon = horizon;
  sky.bend = 40 * S;
  sky.glowX = moonX;
  sky.glowY = moonY;
  sky.glowRadius = h * 0.2f;
  sky.glow = Srgb(180, 190, 210) * 0.6f;
  sky.cloudCover = 0.15f;
  sky.cloudScaleX = 900 * S;
  sky.cloudScaleY = 200 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon;
  sky.cloudLit = Srgb(200, 205, 215);
  sky.cloudShade = Srgb(40, 50, 70);
  sky.cloudOpacity = 0.75f;
  sky.tintLeft = Srgb(225, 235, 255);
  sky.tintRight = Srgb(245, 245, 250);
  sky.texture = 0.7f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  PaintStars(c, rng, 3500, 0, horizon, 0.7f);
  PaintMoon(c, moonX, moonY, 95 * S, Srgb(255, 252, 235) * 1.6f, Seed(rng));
  std::vector<Glow> halo{MakeGlow(moonX, moonY, 160 * S, Srgb(200, 210, 230) * 0.25f, 10)};
  PaintGlows(c, halo);
  // Far mountains at the end of the fjord, then the two steep walls.
  MountainStyle far;
  far.snowLit = Srgb(190, 200, 215);
  far.snowShadow = Srgb(70, 84, 110);
  far.rock = Srgb(40, 46, 60);
  far.haze = Srgb(110, 124, 150);
  far.hazeAmount = 0.35f;
  far.lightFromLeft = -1;
  far.detail = 0.6f;
  far.seed = Seed(rng);
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.06f, h * 0.05f, w * 0.15f, 6, 0.7f), horizon + 1, far);
  const Noise wall(Seed(rng));
  std::vector<float> left(static_cast<std::size_t>(w)), right(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    // Cliff walls: high at the frame's edges, dropping steeply to the water towards the middle.
    left[static_cast<std::size_t>(x)] = horizon - h * 0.5f * std::pow(Clamp01(1.0f - u / 0.42f), 0.6f) + h * 0.04f * wall.Ridged1(u * 8.0f, 5) + h * 0.02f;
    right[static_cast<std::size_t>(x)] = horizon - h * 0.42f * std::pow(Clamp01((u - 0.62f) / 0.38f), 0.55f) + h * 0.04f * wall.Ridged1(u * 7.0f + 3.0f, 5) + h * 0.02f;
  }
  // The walls as lit relief: the moon ahead and above catches the faces turned into the fjord and
  // the snow on the ledges; the walls fade into the night towards the fjord's end.
  CliffStyle cliff;
  cliff.rock = Srgb(44, 48, 62);
  cliff.snowLit = Srgb(200, 210, 230);
  cliff.snowShadow = Srgb(46, 58, 90);
  cliff.ambient = Srgb(12, 16, 28);
  cliff.haze = Srgb(70, 84, 112);
  cliff.hazeNear = 0.0f;
  cliff.hazeFar = 0.45f;
  cliff.nearX = 0;
  cliff.farX = w * 0.42f;
  cliff.lightX = 0.75f;
  cliff.lightY = -0.5f;
  cliff.lightZ = -0.15f;
  cliff.facing = 1;
  cliff.seed = Seed(rng);
  PaintCliff(c, left, horizon + 1, cliff);
  cliff.nearX = static_cast<float>(w);
  cliff.farX = w * 0.62f;
  cliff.lightX = -0.75f;
  cliff.facing = -1;
  cliff.seed = Seed(rng);
  PaintCliff(c, right, horizon + 1, cliff);

  WaterStyle sea;
  sea.horizon = horizon;
  sea.y0 = horizon;
  sea.y1 = static_cast<float>(h);
  sea.tint = Col{0.6f, 0.66f, 0.78f};
  sea.water = Srgb(8, 14, 28);
  sea.mix = 0.3f;
  sea.ripple = 1.6f;
  sea.seed = Seed(rng);
  PaintWater(c, sea);
  // The moon's glitter path: no mirrored disc on rippled water, but a column of separate glints,
  // each the moon caught by one wavelet, wider and farther apart towards us, sparser at the sides.
  const float mirrorY = 2 * horizon - moonY;
  ForPixelRows(c, static_cast<int>(mirrorY - 400 * S), static_cast<int>(mirrorY + 400 * S), [&](int x, int y, Col& p) {
    const float dx = (x - moonX) / (260 * S), dy = (y - mirrorY) / (330 * S);
    const float k = std::exp(-(dx * dx + dy * dy) * 2.0f);
    p = Lerp(p, sea.water * 1.6f, k * Smooth(0.05f, 0.3f, Luma(p)));
  });
  struct Glint {
    Box box;
    float x, y, rx, ry;
    Col colour;
  };
  std::vector<Glint> glints;
  Rng glitter(Seed(rng));
  for (int i = 0; i < 9000; ++i) {
    const float t = static_cast<float>(glitter.Uniform());
    const float dy = (h - horizon) * t * t + 2.0f;
    const float y = horizon + dy;
    const float spread = 30 * S + dy * 0.3f;
    const float g = static_cast<float>(glitter.Uniform() + glitter.Uniform() + glitter.Uniform() - 1.5) * 1.4f;
    const float x = moonX + g * spread;
    const float rx = (1.5f + dy * 0.02f) * S * static_cast<float>(glitter.Range(0.6, 1.6)), ry = std::max(0.7f, rx * 0.22f);
    const float b = std::exp(-g * g * 0.9f) * static_cast<float>(glitter.Range(0.4, 1.6)) * (0.6f + 0.4f * t);
    glints.push_back({{static_cast<int>(x - rx - 1), static_cast<int>(y - ry - 1), static_cast<int>(x + rx + 2), static_cast<int>(y + ry + 2)},
                      x, y, rx, ry, Srgb(255, 245, 220) * (1.5f * b)});
  }
  PaintObjects(c, glints, [](const Glint& gl, int x, int y, Col& p) {
    const float u = (x + 0.5f - gl.x) / gl.rx, v = (y + 0.5f - gl.y) / gl.ry;
    const float d = u * u + v * v;
    if (d < 1.0f) p += gl.colour * ((1.0f - d) * (1.0f - d));
  });
  // A rocky point with snow and a few pines in the lower left.
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(180, 195, 225);
  snow.shadow = Srgb(40, 56, 96);
  snow.far = Srgb(120, 136, 170);
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    snow.edge.push_back(h * (0.84f + 0.5f * u * u) + h * 0.02f * wall.Fbm1(u * 10.0f, 4));
  }
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(205, 222, 255);
  PaintSnowField(c, snow);
  std::vector<Tree> trees;
  AddForest(trees, rng, 0, w * 0.2f, 80 * S, 300 * S, GroundAlong(snow.edge, w, 25 * S), 0, Col{}, -1);
  TintTrees(trees, Srgb(6, 10, 20), Srgb(24, 34, 52), Srgb(190, 205, 235), Srgb(50, 64, 110));
  // Pines on the fjord's rocky shore, bent by the sea wind.
  StyleTrees(trees, WindPine(-0.08f));
  PaintTrees(c, trees);
  Bloom(c, 0.6f, 0.4f, 60 * S);
  Vignette(c, 0.3f);
  return c;
}

Canvas FieldChurch(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.62f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(14, 30, 80), Srgb(30, 70, 140), Srgb(70, 130, 190), Srgb(150, 170, 200), Srgb(240, 170, 120)};
  sky.horizon = horizon;
  sky.bend = 80 * S;
  sky.glowX = w * 0.2f;
  sky.glowY = horizon;
  sky.glowRadius = h * 0.25f;
  sky.glow = Srgb(255, 140, 80) * 0.4f;
  sky.cloudCover = 0.1f;
  sky.cloudScaleX = 1500 * S;
  sky.cloudScaleY = 150 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = h * 0.55f;
  sky.cloudLit = Srgb(240, 170, 150);
  sky.cloudShade = Srgb(40, 60, 110);
  sky.cloudOpacity = 0.7f;
  sky.tintLeft = Srgb(255, 240, 235);
  sky.tintRight = Srgb(215, 230, 255);
  sky.texture = 0.7f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon + 12 * S));
  PaintStars(c, rng, 1800, 0, h * 0.35f, 0.6f);
  // A low forest line across the horizon.
  const Noise line(Seed(rng));
  std::vector<Tree> forest;
  AddForest(forest, rng, -20, w + 20, 14 * S, 70 * S, [&](float x) { return horizon + 6 * S * line.Fbm1(x / 500.0f, 3); }, 0.3f,
            Srgb(60, 80, 130), 1);
  TintTrees(forest, Srgb(14, 22, 40), Srgb(30, 40, 66), Srgb(170, 180, 220), Srgb(70, 90, 140));
  StyleTrees(forest, SpireFir());
  SortTrees(forest);
  PaintTrees(c, forest);
  SnowStyle snow;
  snow.horizon = horizon;
  snow.startY = horizon;
  snow.lit = Srgb(150, 175, 230);
  snow.shadow = Srgb(40, 60, 130);
  snow.far = Srgb(130, 150, 200);
  snow.lightX = 0.9f;
  snow.lightZ = -0.3f;
  snow.drift = 1.4f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) snow.edge.push_back(horizon + 3 * S + 4 * S * line.Fbm1(x / 300.0f + 5, 3));
  snow.pools = 0.5f;
  snow.poolSize = 0.45f;
  snow.poolTint = Srgb(255, 200, 225);
  PaintSnowField(c, snow);
  // A farm far off on the right, one window still lit.
  {
    House farm;
    farm.left = w * 0.8f;
    farm.right = farm.left + 150 * S;
    farm.base = horizon + 14 * S;
    farm.wallHeight = 60 * S;
    farm.roofHeight = 40 * S;
    farm.overhang = 6 * S;
    farm.wall = Srgb(120, 50, 40) * 0.25f;
    farm.wallShadow = farm.wall * 0.6f;
    farm.roofEdge = Srgb(20, 16, 30);
    farm.snowLit = Srgb(170, 180, 225);
    farm.snowShadow = Srgb(90, 100, 160);
    farm.window = Srgb(255, 190, 100) * 1.6f;
    farm.frame = Srgb(30, 24, 30);
    farm.windowsPerFloor = 2;
    farm.lit = 0.6f;
    farm.haze = 0.35f;
    farm.hazeCol = Srgb(90, 100, 150);
    farm.seed = Seed(rng);
    FinishHouse(farm);
    House barn = farm;
    barn.left = farm.right + 30 * S;
    barn.right = barn.left + 200 * S;
    barn.wallHeight = 75 * S;
    barn.roofHeight = 55 * S;
    barn.lit = 0;
    barn.chimney = false;
    barn.gable = true;
    barn.seed = Seed(rng);
    FinishHouse(barn);
    PaintHouses(c, {farm, barn});
    std::vector<Glow> farGlows;
    HouseGlows(farm, farGlows, 14 * S, 0.05f);
    PaintGlows(c, farGlows);
    PaintSmoke(c, ChimneyX(farm), ChimneyTop(farm), 220 * S, 10 * S, 80 * S, Srgb(110, 110, 150), 0.3f, Seed(rng));
  }

  // The church: a nave with a steep roof, a tower with a spire, lit arched windows.
  const float cx = w * 0.36f, base = h * 0.72f;
  const float naveW = 620 * S, naveH = 260 * S, roofH = 170 * S;
  const Noise roofNoise(Seed(rng));
  const float towerW = 170 * S, towerH = 560 * S, spireH = 420 * S;
  const Col wood = Srgb(96, 34, 26) * 0.55f, woodDark = Srgb(50, 18, 16) * 0.6f;
  const Col snowLit = Srgb(200, 210, 245), snowSh = Srgb(90, 110, 170), glass = Srgb(255, 190, 100) * 2.2f;
  const float towerX = cx - naveW * 0.5f;
  std::vector<Glow> glows;
  ForBox(c, {static_cast<int>(cx - naveW), static_cast<int>(base - towerH - spireH - 100 * S), static_cast<int>(cx + naveW), static_cast<int>(base + 4)},
         [&](int x, int y, Col& p) {
           const float fx = x + 0.5f, fy = y + 0.5f;
           // Tower and spire.
           const float tx = fx - towerX;
           if (std::fabs(tx) < towerW * 0.5f && fy > base - towerH && fy < base) {
             Col col = (tx < 0 ? wood * 0.8f : wood) * (std::fmod(fx, 14 * S) < 2 * S ? 0.7f : 1.0f);
             const float by = base - towerH * 0.8f;
             if (std::fabs(tx) < towerW * 0.16f && fy > by && fy < by + 70 * S) col = glass * 0.5f;
             const float dy = (fy - (base - 80 * S)) / (80 * S), dx = tx / (30 * S);
             if (std::fabs(dx) < 1 && dy < 1 && (dy > 0 || dx * dx + dy * dy < 1)) col = glass * 0.22f;
             p = col;
             return;
           }
           const float st = (base - towerH - fy) / spireH;
           if (st >= 0 && st < 1 && std::fabs(tx) < towerW * 0.62f * (1 - st)) {
             p = Lerp(tx < 0 ? snowSh : snowLit, woodDark, Smooth(0.3f, 0.9f, st) * 0.5f);
             if (std::fabs(tx) < towerW * 0.62f * (1 - st) - 8 * S) p = tx < 0 ? woodDark : Lerp(woodDark, snowSh, 0.3f);
             return;
           }
           // Nave.
           const float nx = fx - cx;
           if (std::fabs(nx) < naveW * 0.5f && fy > base - naveH && fy < base) {
             Col col = wood * (std::fmod(fx, 16 * S) < 2 * S ? 0.7f : 1.0f);
             for (int i = 0; i < 4; ++i) {
               const float wx = cx - naveW * 0.3f + i * naveW * 0.2f, wy = base - naveH * 0.6f;
               const float ax = (fx - wx) / (22 * S), ay = (fy - wy) / (60 * S);
               if (std::fabs(ax) < 1 && ay < 1 && (ay > 0 || ax * ax + ay * ay * 2.8f < 1)) col = glass * (0.8f - 0.3f * ay);
             }
             p = col;
             return;
           }
           // The nave's long roof seen from the side, deep in snow, with a dark eave line.
           const float rt = (base - naveH - fy) / roofH;
           if (rt >= -0.04f && rt < 1 && std::fabs(nx) < (naveW * 0.5f + 30 * S) * (1 - rt * 0.2f) + 2) {
             const float lumps = roofNoise.Fbm2(fx / (40 * S), fy / (25 * S), 3);
             p = rt < 0.0f ? woodDark * 0.6f : Lerp(snowLit, snowSh, Clamp01(0.25f + 0.5f * rt + 0.5f * lumps));
             return;
           }
           // A cross on the spire's tip, and the tower's lit door.
           const float tipY = base - towerH - spireH;
           if ((std::fabs(tx) < 6 * S && fy > tipY - 90 * S && fy < tipY + 10 * S) ||
               (std::fabs(tx) < 28 * S && fy > tipY - 68 * S && fy < tipY - 56 * S))
             p = woodDark;
         });
  for (int i = 0; i < 4; ++i) glows.push_back(MakeGlow(cx - naveW * 0.3f + i * naveW * 0.2f, base - naveH * 0.55f, 40 * S, glass * 0.08f, 14));
  glows.push_back(MakeGlow(towerX, base - towerH * 0.8f + 35 * S, 30 * S, glass * 0.05f, 12));
  PaintGlows(c, glows);
  // A snow drift in front of the church and a fence leading the eye to it.
  SnowStyle bank = snow;
  bank.edge.clear();
  bank.seed = Seed(rng);
  bank.lit = Srgb(165, 190, 240);
  for (int x = 0; x < w; ++x) bank.edge.push_back(base - 6 * S + h * 0.012f * line.Fbm1(x / 200.0f + 20, 3) + std::max(0.0f, (x - cx - naveW) * 0.02f));
  PaintSnowField(c, bank);
  // Footprints up to the church door from the bottom left, and the blue shadow of the fence.
  Track path;
  path.horizon = horizon;
  path.farX = cx - naveW * 0.05f;
  path.farY = base + 8 * S;
  path.nearX = w * 0.12f;
  path.nearY = h * 1.04f;
  path.bend = -w * 0.08f;
  path.width = 170 * S;
  path.shadow = Srgb(70, 80, 170);
  path.seed = Seed(rng);
  PaintTrack(c, path);
  // The windows' and the door's warm light lying on the snow before the church.
  ForPixelRows(c, static_cast<int>(base), h, [&](int x, int y, Col& p) {
    const float dx = (x - cx) / (naveW * 0.8f + (y - base) * 0.8f), dy = (y - base) / (h * 0.09f);
    p += Srgb(255, 180, 100) * (0.14f * std::exp(-dx * dx * 2.0f) * std::exp(-dy));
  });
  ForPixelRows(c, static_cast<int>(h * 0.74f), h, [&](int x, int y, Col& p) {
    // The fence runs from (0.98w, 0.98h) to (0.48w, 0.76h); its shadow falls towards us, to the left.
    const float t = (0.98f * w - x + (y - 0.98f * h) * 0.35f * w / h) / (0.5f * w);
    if (t < 0 || t > 1) return;
    const float line = h * (0.98f - 0.22f * t) + (90 - 60 * t) * S;
    const float d = std::fabs(y - line) / ((30 - 20 * t) * S);
    if (d < 1) p = p * Lerp(Col{1, 1, 1}, Srgb(140, 150, 225), 0.6f * (1 - d * d));
  });
  std::vector<Rock> stones;
  for (int i = 0; i < 6; ++i) {
    Rock r;
    r.x = w * static_cast<float>(0.06 + 0.07 * i + rng.Range(-0.02, 0.02));
    r.base = h * static_cast<float>(0.97 - 0.035 * i + rng.Range(0.0, 0.02));
    r.width = static_cast<float>(rng.Range(120, 260)) * S * (r.base - horizon) / (h * 0.3f);
    r.height = r.width * 0.45f;
    r.stone = Srgb(50, 44, 70);
    r.snowLit = Srgb(190, 200, 245);
    r.snowShadow = Srgb(90, 100, 170);
    r.shadow = Srgb(120, 130, 200);
    r.lightFromLeft = -1;
    r.seed = Seed(rng);
    stones.push_back(r);
  }
  PaintRocks(c, stones);
  // The churchyard beside the nave: leaning stones and wooden crosses, capped with snow, each with
  // a short blue shadow away from the windows' light.
  {
    struct Marker {
      Box box;
      float x, base, hw, ht, lean;
      bool cross;
    };
    std::vector<Marker> markers;
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 6; ++i) {
        const float depth = 1.0f + 0.28f * row;
        const float x = cx + naveW * 0.62f + (i * 150 + row * 60) * S * depth + static_cast<float>(rng.Range(-25, 25)) * S;
        const float b = base + (18 + row * 42) * S + static_cast<float>(rng.Range(-6, 6)) * S;
        const float hw = static_cast<float>(rng.Range(16, 26)) * S * depth, ht = static_cast<float>(rng.Range(40, 70)) * S * depth;
        const float lean = static_cast<float>(rng.Range(-0.12, 0.12));
        const bool cross = rng.Uniform() < 0.4;
        markers.push_back({{static_cast<int>(x - hw * 4), static_cast<int>(b - ht * 1.4f), static_cast<int>(x + hw * 4), static_cast<int>(b + ht * 0.3f)},
                           x, b, hw, ht, lean, cross});
      }
    std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) { return a.base < b.base; });
    const Col stone = Srgb(70, 66, 90), stoneLit = Srgb(120, 110, 130);
    PaintObjects(c, markers, [&](const Marker& m, int x, int y, Col& p) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float up = m.base - fy;  // height above the ground
      const float ax = fx - m.x - up * m.lean;
      // The shadow: a short smear to the right on the snow.
      if (up < 0 && up > -m.ht * 0.25f) {
        const float u = (fx - m.x - m.hw * 1.5f) / (m.hw * 2.6f), v = -up / (m.ht * 0.25f);
        p = Lerp(p, p * Srgb(100, 110, 190), Clamp01(1.0f - u * u - v * v) * 0.6f);
      }
      if (up < 0) return;
      // How far inside the outline the pixel lies, in pixels, for a soft edge.
      float inside;
      if (m.cross) {
        const float post = std::min(m.hw * 0.3f - std::fabs(ax), m.ht * 1.15f - up);
        const float arm = std::min(m.hw * 1.1f - std::fabs(ax), m.hw * 0.28f - std::fabs(up - m.ht * 0.78f));
        inside = std::max(post, arm);
      } else {
        // A stone with a rounded top.
        const float dx = ax, dy = up - (m.ht - m.hw);
        inside = dy > 0 ? m.hw - std::sqrt(dx * dx + dy * dy) : m.hw - std::fabs(ax);
      }
      const float cover = Clamp01(inside + 0.5f);
      if (cover <= 0) return;
      Col col = m.cross ? Srgb(40, 26, 30) : Lerp(stone, stoneLit, Clamp01(0.5f - ax / m.hw * 0.5f));
      // Snow on the top and the arms; the base sunk in a drift.
      const float capTop = m.cross ? (std::fabs(ax) < m.hw * 0.3f ? m.ht * 1.15f : m.ht * 0.78f + m.hw * 0.28f) : m.ht - m.hw + std::sqrt(std::max(0.0f, m.hw * m.hw - ax * ax));
      if (capTop - up < m.hw * (m.cross ? 0.45f : 0.3f) || up < m.ht * 0.12f)
        col = Lerp(Srgb(150, 160, 220), Srgb(210, 215, 250), Clamp01(0.5f - ax / m.hw * 0.4f));
      p = Lerp(p, col, cover);
    });
  }
  // A lantern on a post by the path, and its light on the snow.
  {
    const float lx = w * 0.235f, lb = h * 0.86f, lh = 300 * S;
    ForBox(c, {static_cast<int>(lx - 40 * S), static_cast<int>(lb - lh - 40 * S), static_cast<int>(lx + 40 * S), static_cast<int>(lb)},
           [&](int x, int y, Col& p) {
      const float dx = x + 0.5f - lx, up = lb - (y + 0.5f);
      if (std::fabs(dx) < 5 * S && up < lh) p = woodDark;
      const float ly = up - lh - 14 * S;
      if (std::fabs(dx) < 18 * S && std::fabs(ly) < 22 * S) p = std::fabs(dx) < 13 * S && std::fabs(ly) < 16 * S ? glass * 0.7f : woodDark;
      if (std::fabs(dx) < 22 * S - (ly - 22 * S) * 0.0f && ly > 22 * S && ly < 34 * S) p = snowLit;
    });
    PaintGlows(c, {MakeGlow(lx, lb - lh - 14 * S, 26 * S, glass * 0.12f, 14)});
    ForPixelRows(c, static_cast<int>(lb - 60 * S), static_cast<int>(lb + 260 * S), [&](int x, int y, Col& p) {
      const float u = (x + 0.5f - lx) / (330 * S), v = (y + 0.5f - lb - 40 * S) / (110 * S);
      p += Srgb(255, 170, 90) * (0.2f * std::exp(-(u * u + v * v) * 1.5f));
    });
  }
  for (int i = 0; i < 14; ++i) {
    const float t = i / 13.0f;
    const float px = w * (0.98f - 0.5f * t), py = h * (0.98f - 0.22f * t);
    const float postH = (200 - 150 * t) * S, postW = (16 - 11 * t) * S;
    ForBox(c, {static_cast<int>(px - postW), static_cast<int>(py - postH), static_cast<int>(px + postW), static_cast<int>(py)},
           [&](int x, int y, Col& p) {
             p = (y < py - postH + postW * 1.2f) ? snowLit : Lerp(woodDark, wood, (x > px) ? 0.2f : 0.6f);
           });
    if (i < 13) {
      const float qx = w * (0.98f - 0.5f * (i + 1) / 13.0f), qy = h * (0.98f - 0.22f * (i + 1) / 13.0f);
      for (int rail = 0; rail < 2; ++rail) {
        const float off = postH * (0.35f + 0.35f * rail);
        ForBox(c, {static_cast<int>(qx), static_cast<int>(std::min(py, qy) - postH), static_cast<int>(px), static_cast<int>(py)},
               [&](int x, int y, Col& p) {
                 const float tt = (x - px) / (qx - px);
                 const float yy = py + (qy - py) * tt - off * (1 - 0.75f * tt * 0) ;
                 const float th = postW * 0.5f * (1 - 0.5f * tt);
                 if (std::fabs(y - yy) < th) p = (y < yy - th * 0.3f) ? snowLit : woodDark;
               });
      }
    }
  }
  // Spruces in small stands on either side of the field, casting long shadows away from the glow.
  {
    std::vector<Tree> stands;
    const float spots[][3] = {{0.03f, 0.745f, 330}, {0.075f, 0.735f, 250}, {0.11f, 0.75f, 280}, {0.145f, 0.738f, 190},
                              {0.9f, 0.745f, 300}, {0.94f, 0.735f, 230}, {0.975f, 0.75f, 340}};
    for (const auto& spot : spots) {
      Tree t = MakeTree(w * spot[0], h * spot[1], spot[2] * S, Seed(rng));
      t.snow = 0.8f;
      stands.push_back(t);
    }
    TintTrees(stands, Srgb(12, 20, 36), Srgb(34, 46, 70), Srgb(200, 205, 245), Srgb(90, 100, 160));
    StyleTrees(stands, HeavySpruce());
    SortTrees(stands);
    PaintTreeShadows(c, stands, 0.6f, 0.1f, Srgb(90, 100, 180), 0.6f);
    PaintTrees(c, stands);
  }
  // A pair of bare, frosted birches far off beyond the fence.
  PaintBareTree(c, rng, w * 0.69f, h * 0.705f, h * 0.2f, 10 * S, Srgb(50, 46, 66), Srgb(180, 190, 235));
  PaintBareTree(c, rng, w * 0.725f, h * 0.71f, h * 0.16f, 8 * S, Srgb(50, 46, 66), Srgb(180, 190, 235));
  PaintSnowfall(c, rng, 900, 1.5f * S, 7 * S, Srgb(210, 220, 250), 0.6f);
  Bloom(c, 0.5f, 0.4f, 60 * S);
  Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen::pictures
