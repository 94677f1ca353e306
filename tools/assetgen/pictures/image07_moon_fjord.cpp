// A fjord under the moon: steep lit walls on both sides, far mountains at its end, the moon's
// glitter path on the water and pines on a rocky point.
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

// Cliff walls: high at the frame's edges, dropping steeply to the water towards the middle.
struct FjordWalls {
  std::vector<float> left, right;
};
FjordWalls FjordWallTops(int w, int h, float horizon, const Noise& wall) {
  std::vector<float> left(static_cast<std::size_t>(w)), right(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    left[static_cast<std::size_t>(x)] = horizon - h * 0.5f * std::pow(Clamp01(1.0f - u / 0.42f), 0.6f) + h * 0.04f * wall.Ridged1(u * 8.0f, 5) + h * 0.02f;
    right[static_cast<std::size_t>(x)] = horizon - h * 0.42f * std::pow(Clamp01((u - 0.62f) / 0.38f), 0.55f) + h * 0.04f * wall.Ridged1(u * 7.0f + 3.0f, 5) + h * 0.02f;
  }
  return {left, right};
}

// A wall as lit relief: the moon ahead and above catches the faces turned into the fjord and the
// snow on the ledges; the wall fades into the night from nearX towards the fjord's end at farX.
CliffStyle FjordWall(float nearX, float farX, float lightX, float facing, std::uint32_t seed) {
  return {
      .rock = Srgb(44, 48, 62),
      .snowLit = Srgb(200, 210, 230),
      .snowShadow = Srgb(46, 58, 90),
      .ambient = Srgb(12, 16, 28),
      .haze = Srgb(70, 84, 112),
      .hazeNear = 0.0f,
      .hazeFar = 0.45f,
      .nearX = nearX,
      .farX = farX,
      .lightX = lightX,
      .lightY = -0.5f,
      .lightZ = -0.15f,
      .facing = facing,
      .seed = seed,
  };
}

struct Glint {
  Box box;
  float x, y, rx, ry;
  Col colour;
};

// The moon's glitter path: no mirrored disc on rippled water, but a column of separate glints,
// each the moon caught by one wavelet, wider and farther apart towards us, sparser at the sides.
void PaintGlitterPath(Canvas& c, float moonX, float moonY, float horizon, Col water, float S, std::uint32_t seed) {
  const int h = c.height;
  const float mirrorY = 2 * horizon - moonY;
  ForPixelRows(c, static_cast<int>(mirrorY - 400 * S), static_cast<int>(mirrorY + 400 * S), [&](int x, int y, Col& p) {
    const float dx = (x - moonX) / (260 * S), dy = (y - mirrorY) / (330 * S);
    const float k = std::exp(-(dx * dx + dy * dy) * 2.0f);
    p = Lerp(p, water * 1.6f, k * Smooth(0.05f, 0.3f, Luma(p)));
  });
  std::vector<Glint> glints;
  Rng glitter(seed);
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
}

SkyStyle MoonlitClouds(int h, float horizon, float S, float moonX, float moonY, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(10, 16, 34), Srgb(30, 44, 76), Srgb(70, 90, 120), Srgb(120, 136, 160)},
      .horizon = horizon,
      .bend = 40 * S,
      .glowX = moonX,
      .glowY = moonY,
      .glowRadius = h * 0.2f,
      .glow = Srgb(180, 190, 210) * 0.6f,
      .cloudCover = 0.18f,
      .cloudScaleX = 560 * S,
      .cloudScaleY = 230 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(200, 205, 215),
      .cloudShade = Srgb(40, 50, 70),
      .cloudOpacity = 0.75f,
      .tintLeft = Srgb(225, 235, 255),
      .tintRight = Srgb(245, 245, 250),
      .texture = 0.7f,
      .seed = seed,
  };
}

MountainStyle MountainsAtTheFjordsEnd(std::uint32_t seed) {
  return {
      .snowLit = Srgb(190, 200, 215),
      .snowShadow = Srgb(70, 84, 110),
      .rock = Srgb(40, 46, 60),
      .haze = Srgb(110, 124, 150),
      .hazeAmount = 0.35f,
      .lightFromLeft = -1,
      .detail = 0.6f,
      .seed = seed,
  };
}

WaterStyle FjordWater(int h, float horizon, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .y0 = horizon,
      .y1 = static_cast<float>(h),
      .tint = Col{0.6f, 0.66f, 0.78f},
      .water = Srgb(8, 14, 28),
      .mix = 0.3f,
      .ripple = 1.6f,
      .seed = seed,
  };
}

SnowStyle SnowOnThePoint(float horizon, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .lit = Srgb(180, 195, 225),
      .shadow = Srgb(40, 56, 96),
      .far = Srgb(120, 136, 170),
      .pools = 0.3f,
      .poolSize = 0.6f,
      .poolTint = Srgb(205, 222, 255),
      .seed = seed,
  };
}

}  // namespace

Canvas MoonFjord(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.58f;
  const float moonX = w * 0.56f, moonY = h * 0.22f;
  const SkyStyle sky = MoonlitClouds(h, horizon, S, moonX, moonY, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  PaintStars(c, rng, 3500, 0, horizon, 0.7f);
  PaintMoon(c, moonX, moonY, 95 * S, Srgb(255, 252, 235) * 1.6f, Seed(rng));
  std::vector<Glow> halo{MakeGlow(moonX, moonY, 160 * S, Srgb(200, 210, 230) * 0.25f, 10)};
  PaintGlows(c, halo);
  // Far mountains at the end of the fjord, then the two steep walls.
  const MountainStyle far = MountainsAtTheFjordsEnd(Seed(rng));
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.06f, h * 0.05f, w * 0.15f, 6, 0.7f), horizon + 1, far);
  const Noise wall(Seed(rng));
  const FjordWalls walls = FjordWallTops(w, h, horizon, wall);
  PaintCliff(c, walls.left, horizon + 1, FjordWall(0, w * 0.42f, 0.75f, 1, Seed(rng)));
  PaintCliff(c, walls.right, horizon + 1, FjordWall(static_cast<float>(w), w * 0.62f, -0.75f, -1, Seed(rng)));

  const WaterStyle sea = FjordWater(h, horizon, Seed(rng));
  PaintWater(c, sea);
  PaintGlitterPath(c, moonX, moonY, horizon, sea.water, S, Seed(rng));
  // A rocky point with snow and a few pines in the lower left.
  SnowStyle snow = SnowOnThePoint(horizon, Seed(rng));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    snow.edge.push_back(h * (0.84f + 0.5f * u * u) + h * 0.02f * wall.Fbm1(u * 10.0f, 4));
  }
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

}  // namespace assetgen::pictures
