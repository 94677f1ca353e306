// The menu's winter landscape: mountains, forest and a lit cabin on the left, calm sky and snow on the
// right where the panels stand. Sizes follow the width, the horizon the height, so each proportion is
// composed rather than stretched.
#include <algorithm>
#include <cmath>

#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

Canvas MenuBackground(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = w / 3840.0f;
  const float horizon = h - 760 * S - (h - 2160 * S) * 0.35f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(12, 16, 48), Srgb(30, 40, 96), Srgb(76, 80, 150), Srgb(170, 120, 160), Srgb(250, 170, 130)};
  sky.horizon = horizon;
  sky.bend = 40 * S;
  sky.glowX = w * 0.12f;
  sky.glowY = horizon;
  sky.glowRadius = 500 * S;
  sky.glow = Srgb(255, 150, 80) * 0.5f;
  sky.cloudCover = -0.25f;
  sky.cloudScaleX = 1600 * S;
  sky.cloudScaleY = 160 * S;
  sky.cloudTop = horizon * 0.3f;
  sky.cloudBottom = horizon * 0.9f;
  sky.cloudLit = Srgb(240, 160, 150);
  sky.cloudShade = Srgb(60, 60, 120);
  sky.cloudOpacity = 0.5f;
  sky.tintLeft = Srgb(255, 240, 240);
  sky.tintRight = Srgb(225, 230, 255);
  sky.texture = 0.08f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon + 100 * S));
  PaintStars(c, rng, static_cast<int>(2500 * h / 2160.0f), 0, horizon * 0.7f, 0.6f);
  // Mountains rise on the left and fall away to a low, quiet horizon on the right.
  const Noise shape(Seed(rng));
  std::vector<float> far(static_cast<std::size_t>(w)), near(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    const float fall = Smooth(0.62f, 0.05f, u);
    far[static_cast<std::size_t>(x)] = horizon - 60 * S - 520 * S * fall * (0.6f + 0.4f * shape.Ridged1(u * 7.0f, 6)) - 40 * S * shape.Fbm1(u * 3.0f, 3);
    near[static_cast<std::size_t>(x)] = horizon + 30 * S - 300 * S * Smooth(0.45f, 0.0f, u) * (0.7f + 0.3f * shape.Fbm1(u * 9.0f + 4.0f, 5));
    far[static_cast<std::size_t>(x)] += 35 * S * Smooth(0.55f, 0.9f, u);  // the range sinks to a low line on the right
  }
  MountainStyle back;
  back.snowLit = Srgb(230, 170, 190);
  back.snowShadow = Srgb(70, 70, 140);
  back.rock = Srgb(40, 36, 70);
  back.haze = Srgb(120, 100, 160);
  back.hazeAmount = 0.3f;
  back.lightFromLeft = 1;
  back.rockAmount = 0.4f;
  back.detail = 1.0f;
  back.seed = Seed(rng);
  PaintMountain(c, far, static_cast<float>(h), back);
  MountainStyle front = back;
  front.snowLit = Srgb(200, 180, 220);
  front.snowShadow = Srgb(50, 56, 120);
  front.hazeAmount = 0.1f;
  front.rockAmount = 0.15f;
  front.seed = Seed(rng);
  PaintMountain(c, near, static_cast<float>(h), front);
  std::vector<Tree> forest;
  AddForest(forest, rng, -20 * S, w * 0.5f, 26 * S, 140 * S, GroundAlong(near, w, 60 * S), 0.2f, Srgb(80, 76, 140), 1);
  TintTrees(forest, Srgb(12, 16, 36), Srgb(40, 44, 76), Srgb(220, 200, 230), Srgb(70, 76, 140));
  SortTrees(forest);
  PaintTreeShadows(c, forest, 0.6f, 0.02f, Srgb(120, 110, 190), 0.5f);
  PaintTrees(c, forest);
  // The snow field: gentle drifts, quietest on the right.
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(190, 180, 225);
  snow.shadow = Srgb(70, 80, 150);
  snow.far = Srgb(170, 140, 180);
  snow.lightX = 0.9f;
  snow.lightZ = -0.2f;
  snow.drift = 0.7f;
  snow.ripple = 0.5f;
  snow.sparkle = 0.5f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) snow.edge.push_back(horizon + 40 * S + 30 * S * shape.Fbm1(x / (900 * S) + 12.0f, 3));
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(255, 190, 175);
  PaintSnowField(c, snow);
  // The cabin with its warm window, on the left third.
  House cabin;
  cabin.left = w * 0.17f;
  cabin.right = cabin.left + 360 * S;
  cabin.base = horizon + 190 * S;
  cabin.wallHeight = 150 * S;
  cabin.roofHeight = 130 * S;
  cabin.overhang = 24 * S;
  cabin.wall = Srgb(90, 50, 40) * 0.5f;
  cabin.wallShadow = Srgb(30, 20, 24);
  cabin.roofEdge = Srgb(20, 14, 20);
  cabin.snowLit = Srgb(210, 200, 235);
  cabin.snowShadow = Srgb(90, 90, 150);
  cabin.window = Srgb(255, 180, 90) * 2.2f;
  cabin.frame = Srgb(30, 20, 20);
  cabin.lit = 1.0f;
  cabin.windowsPerFloor = 2;
  cabin.seed = Seed(rng);
  FinishHouse(cabin);
  PaintHouses(c, {cabin});
  // Snow drifted against the cabin's wall: the same field painted again over the foot of the wall.
  SnowStyle drift = snow;
  drift.endY = cabin.base + 60 * S;
  for (int x = 0; x < w; ++x) {
    const float mid = (cabin.left + cabin.right) * 0.5f, half = (cabin.right - cabin.left) * 0.5f + 60 * S;
    const float k = Clamp01(1.0f - std::fabs(x - mid) / half);
    const float bank = cabin.base - 28 * S * std::sqrt(k) * (0.8f + 0.2f * shape.Fbm1(x / (40 * S), 2));
    drift.edge[static_cast<std::size_t>(x)] = k > 0 ? bank : 1e9f;
  }
  PaintSnowField(c, drift);
  // The windows' warm light lying on the snow in front, and a trodden path from the door towards us.
  const float doorX = (cabin.left + cabin.right) * 0.5f;
  ForPixelRows(c, static_cast<int>(cabin.base), h, [&](int x, int y, Col& p) {
    const float dx = (x - doorX) / (260 * S + (y - cabin.base) * 0.9f), dy = (y - cabin.base) / (220 * S);
    const float pool = std::exp(-(dx * dx) * 2.0f) * std::exp(-dy * 1.2f);
    p += Srgb(255, 170, 90) * (0.18f * pool);
  });
  Track path;
  path.horizon = horizon;
  path.farX = doorX;
  path.farY = cabin.base + 10 * S;
  path.nearX = w * 0.3f;
  path.nearY = h + 40 * S;
  path.bend = w * 0.05f;
  path.width = 80 * S;
  path.shadow = Srgb(90, 90, 170);
  path.seed = Seed(rng);
  PaintTrack(c, path);
  std::vector<Rock> rocks;
  for (int i = 0; i < 4; ++i) {
    Rock r;
    r.x = w * static_cast<float>(0.05 + 0.1 * i + rng.Range(-0.02, 0.02));
    r.base = horizon + static_cast<float>(rng.Range(260, 520)) * S;
    r.width = static_cast<float>(rng.Range(70, 150)) * S * (r.base - horizon) / (300 * S);
    r.height = r.width * 0.45f;
    r.stone = Srgb(40, 36, 64);
    r.snowLit = Srgb(215, 195, 230);
    r.snowShadow = Srgb(90, 90, 160);
    r.shadow = Srgb(130, 120, 190);
    r.lightFromLeft = 1;
    r.seed = Seed(rng);
    rocks.push_back(r);
  }
  std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  PaintRocks(c, rocks);
  std::vector<Glow> glows;
  HouseGlows(cabin, glows, 30 * S, 0.06f);
  PaintGlows(c, glows);
  PaintSmoke(c, ChimneyX(cabin), ChimneyTop(cabin), 500 * S, 30 * S, 260 * S, Srgb(190, 180, 215), 0.6f, Seed(rng));
  std::vector<Tree> frame;
  AddForest(frame, rng, -60 * S, w * 0.1f, 140 * S, 900 * S, [&](float) { return h + 40 * S; }, 0, Col{}, 1);
  TintTrees(frame, Srgb(8, 10, 28), Srgb(30, 34, 64), Srgb(210, 190, 230), Srgb(60, 64, 130));
  SortTrees(frame);
  PaintTreeShadows(c, frame, 0.9f, -0.05f, Srgb(120, 110, 190), 0.6f);
  PaintTrees(c, frame);
  Bloom(c, 0.6f, 0.35f, 60 * S);
  Vignette(c, 0.25f);
  return c;
}

}  // namespace assetgen::pictures
