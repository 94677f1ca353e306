// A wooden church in a snowfield at the blue hour: lit windows, a churchyard, a fence and a
// lantern by the path, a far farm and stands of spruce.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// A farm far off on the right, one window still lit, and its barn.
House DistantFarm(int w, float horizon, float S, std::uint32_t seed) {
  const float left = w * 0.8f;
  const Col wall = Srgb(120, 50, 40) * 0.25f;
  House farm{
      .left = left,
      .right = left + 150 * S,
      .base = horizon + 14 * S,
      .wallHeight = 60 * S,
      .roofHeight = 40 * S,
      .overhang = 6 * S,
      .wall = wall,
      .wallShadow = wall * 0.6f,
      .roofEdge = Srgb(20, 16, 30),
      .snowLit = Srgb(170, 180, 225),
      .snowShadow = Srgb(90, 100, 160),
      .window = Srgb(255, 190, 100) * 1.6f,
      .frame = Srgb(30, 24, 30),
      .lit = 0.6f,
      .windowsPerFloor = 2,
      .haze = 0.35f,
      .hazeCol = Srgb(90, 100, 150),
      .seed = seed,
  };
  FinishHouse(farm);
  return farm;
}

House BarnBeside(const House& farm, float S, std::uint32_t seed) {
  House barn = farm;
  barn.left = farm.right + 30 * S;
  barn.right = barn.left + 200 * S;
  barn.wallHeight = 75 * S;
  barn.roofHeight = 55 * S;
  barn.lit = 0;
  barn.chimney = false;
  barn.gable = true;
  barn.seed = seed;
  FinishHouse(barn);
  return barn;
}

void PaintDistantFarm(Canvas& c, Rng& rng, float horizon, float S) {
  const House farm = DistantFarm(c.width, horizon, S, Seed(rng));
  const House barn = BarnBeside(farm, S, Seed(rng));
  PaintHouses(c, {farm, barn});
  std::vector<Glow> farGlows;
  HouseGlows(farm, farGlows, 14 * S, 0.05f);
  PaintGlows(c, farGlows);
  PaintSmoke(c, ChimneyX(farm), ChimneyTop(farm), 220 * S, 10 * S, 80 * S, Srgb(110, 110, 150), 0.3f, Seed(rng));
}

// A hamlet far off beyond the churchyard, between the church and the farm: three houses of their
// own sizes and colours, windows lit for the evening, one chimney smoking.
void PaintFarHamlet(Canvas& c, float horizon, float S) {
  const int w = c.width;
  struct FarHouse {
    float u, width, wall, roof;
    Col colour;
    bool gable;
  };
  const FarHouse farHouses[] = {{0.555f, 170, 62, 44, Srgb(150, 110, 50), false},
                        {0.605f, 120, 50, 46, Srgb(120, 40, 36), true},
                        {0.64f, 150, 56, 38, Srgb(70, 80, 110), false}};
  std::vector<House> houses;
  std::vector<Glow> glows;
  std::uint32_t seed = 0x4A31E7u;
  for (const FarHouse& far : farHouses) {
    const Col wall = far.colour * 0.3f;
    House hs{
        .left = w * far.u,
        .right = w * far.u + far.width * S,
        .base = horizon + 10 * S,
        .wallHeight = far.wall * S,
        .roofHeight = far.roof * S,
        .overhang = 6 * S,
        .wall = wall,
        .wallShadow = wall * 0.6f,
        .roofEdge = Srgb(20, 16, 30),
        .snowLit = Srgb(175, 180, 225),
        .snowShadow = Srgb(90, 100, 160),
        .window = Srgb(255, 190, 100) * 1.6f,
        .frame = Srgb(30, 24, 30),
        .lit = 0.8f,
        .windowsPerFloor = far.gable ? 1 : 3,
        .chimney = !far.gable,
        .gable = far.gable,
        .haze = 0.4f,
        .hazeCol = Srgb(90, 100, 150),
        .seed = seed++,
    };
    FinishHouse(hs);
    houses.push_back(hs);
    HouseGlows(hs, glows, 12 * S, 0.05f);
  }
  PaintHouses(c, houses);
  PaintGlows(c, glows);
  PaintSmoke(c, ChimneyX(houses[0]), ChimneyTop(houses[0]), 240 * S, 10 * S, 90 * S, Srgb(110, 110, 150), 0.3f, seed);
}

// The church: a nave with a steep roof, a tower with a spire, lit arched windows.
struct Church {
  float cx, base, naveW, naveH, roofH, towerW, towerH, spireH, towerX;
  Col wood, woodDark, snowLit, snowSh, glass;
};

void PaintChurch(Canvas& c, const Church& ch, const Noise& roofNoise, float S) {
  const float cx = ch.cx, base = ch.base, naveW = ch.naveW, naveH = ch.naveH, roofH = ch.roofH;
  const float towerW = ch.towerW, towerH = ch.towerH, spireH = ch.spireH, towerX = ch.towerX;
  const Col wood = ch.wood, woodDark = ch.woodDark, snowLit = ch.snowLit, snowSh = ch.snowSh, glass = ch.glass;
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
  std::vector<Glow> glows;
  for (int i = 0; i < 4; ++i) glows.push_back(MakeGlow(cx - naveW * 0.3f + i * naveW * 0.2f, base - naveH * 0.55f, 40 * S, glass * 0.08f, 14));
  glows.push_back(MakeGlow(towerX, base - towerH * 0.8f + 35 * S, 30 * S, glass * 0.05f, 12));
  PaintGlows(c, glows);
}

// A snow drift in front of the church.
SnowStyle DriftBeforeChurch(const SnowStyle& field, const Noise& line, int w, int h, float cx, float base, float naveW,
                            float S, std::uint32_t seed) {
  SnowStyle bank = field;
  bank.edge.clear();
  bank.seed = seed;
  bank.lit = Srgb(165, 190, 240);
  for (int x = 0; x < w; ++x) bank.edge.push_back(base - 6 * S + h * 0.012f * line.Fbm1(x / 200.0f + 20, 3) + std::max(0.0f, (x - cx - naveW) * 0.02f));
  return bank;
}

// The windows' and the door's warm light lying on the snow before the church.
void PaintChurchLightOnSnow(Canvas& c, float cx, float base, float naveW) {
  const int h = c.height;
  ForPixelRows(c, static_cast<int>(base), h, [&](int x, int y, Col& p) {
    const float dx = (x - cx) / (naveW * 0.8f + (y - base) * 0.8f), dy = (y - base) / (h * 0.09f);
    p += Srgb(255, 180, 100) * (0.14f * std::exp(-dx * dx * 2.0f) * std::exp(-dy));
  });
}

// The fence runs from (0.98w, 0.98h) to (0.48w, 0.76h); its shadow falls towards us, to the left.
void PaintFenceShadow(Canvas& c, float S) {
  const int w = c.width, h = c.height;
  ForPixelRows(c, static_cast<int>(h * 0.74f), h, [&](int x, int y, Col& p) {
    const float t = (0.98f * w - x + (y - 0.98f * h) * 0.35f * w / h) / (0.5f * w);
    if (t < 0 || t > 1) return;
    const float line = h * (0.98f - 0.22f * t) + (90 - 60 * t) * S;
    const float d = std::fabs(y - line) / ((30 - 20 * t) * S);
    if (d < 1) p = p * Lerp(Col{1, 1, 1}, Srgb(140, 150, 225), 0.6f * (1 - d * d));
  });
}

// Stones in the field along the bottom left.
std::vector<Rock> FieldStones(Rng& rng, int w, int h, float horizon, float S) {
  std::vector<Rock> stones;
  for (int i = 0; i < 6; ++i) {
    const float x = w * static_cast<float>(0.06 + 0.07 * i + rng.Range(-0.02, 0.02));
    const float base = h * static_cast<float>(0.97 - 0.035 * i + rng.Range(0.0, 0.02));
    const float width = static_cast<float>(rng.Range(120, 260)) * S * (base - horizon) / (h * 0.3f);
    stones.push_back({
        .x = x,
        .base = base,
        .width = width,
        .height = width * 0.45f,
        .stone = Srgb(50, 44, 70),
        .snowLit = Srgb(190, 200, 245),
        .snowShadow = Srgb(90, 100, 170),
        .shadow = Srgb(120, 130, 200),
        .lightFromLeft = -1,
        .seed = Seed(rng),
    });
  }
  return stones;
}

// The churchyard beside the nave: leaning stones and wooden crosses, capped with snow, each with a
// short blue shadow away from the windows' light.
struct Marker {
  Box box;
  float x, base, hw, ht, lean;
  bool cross;
};

std::vector<Marker> ChurchyardMarkers(Rng& rng, float cx, float base, float naveW, float S) {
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
  return markers;
}

void PaintMarkers(Canvas& c, const std::vector<Marker>& markers) {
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
void PaintPathLantern(Canvas& c, Col woodDark, Col glass, Col snowLit, float S) {
  const int w = c.width, h = c.height;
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

// The fence across the field towards the church, posts capped with snow.
void PaintFieldFence(Canvas& c, Col wood, Col woodDark, Col snowLit, float S) {
  const int w = c.width, h = c.height;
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
}

// Spruces in small stands on either side of the field, casting long shadows away from the glow.
void PaintSpruceStands(Canvas& c, Rng& rng, float S) {
  const int w = c.width, h = c.height;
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

SkyStyle BlueHourSky(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(14, 30, 80), Srgb(30, 70, 140), Srgb(70, 130, 190), Srgb(150, 170, 200), Srgb(240, 170, 120)},
      .horizon = horizon,
      .bend = 80 * S,
      .glowX = w * 0.2f,
      .glowY = horizon,
      .glowRadius = h * 0.25f,
      .glow = Srgb(255, 140, 80) * 0.4f,
      .cloudCover = 0.22f,
      .cloudScaleX = 700 * S,
      .cloudScaleY = 210 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.55f,
      .cloudLit = Srgb(240, 170, 150),
      .cloudShade = Srgb(40, 60, 110),
      .cloudOpacity = 0.7f,
      .tintLeft = Srgb(255, 240, 235),
      .tintRight = Srgb(215, 230, 255),
      .texture = 0.7f,
      .seed = seed,
  };
}

SnowStyle ChurchFieldSnow(float horizon, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .startY = horizon,
      .lit = Srgb(150, 175, 230),
      .shadow = Srgb(40, 60, 130),
      .far = Srgb(130, 150, 200),
      .lightX = 0.9f,
      .lightZ = -0.3f,
      .drift = 2.6f,
      .worldScale = 1.8f,
      .pools = 0.65f,
      .poolSize = 0.2f,
      .poolTint = Srgb(255, 200, 225),
      .seed = seed,
  };
}

// Where a walker on the path stands at s (0 at the door, 1 at the near end): the path's own course.
std::pair<float, float> AlongThePath(const Track& t, float s) {
  const float x = t.farX + (t.nearX - t.farX) * s + t.bend * std::sin(s * 3.14159f) * (0.6f + 0.4f * s);
  const float invFar = 1.0f / std::max(1.0f, t.farY - t.horizon), invNear = 1.0f / std::max(1.0f, t.nearY - t.horizon);
  return {x, t.horizon + 1.0f / (invFar + (invNear - invFar) * s)};
}

struct Walker {
  Box box;
  float x, feet, height;
  Col coat, scarf;
  bool lantern;
};

// People walking up the path to the evening service, seen from behind and the side: boots, a long
// coat, a scarf, a hat; some carry a lantern whose light pools on the snow round their feet. Each
// stands in its own soft shadow, and the afterglow on the left rims their coats.
void PaintWalkers(Canvas& c, const Track& path, float horizon, Col glass) {
  struct Spot {
    float s;
    Col coat, scarf;
    bool lantern;
  };
  const Spot spots[] = {
      {0.18f, Srgb(70, 30, 34), Srgb(200, 190, 170), true},
      {0.24f, Srgb(30, 36, 60), Srgb(190, 40, 40), false},
      {0.46f, Srgb(40, 56, 44), Srgb(230, 200, 90), true},
      {0.5f, Srgb(86, 60, 44), Srgb(120, 40, 90), false},
      {0.53f, Srgb(150, 30, 36), Srgb(240, 240, 235), false},
  };
  std::vector<Walker> walkers;
  std::vector<Glow> lights;
  for (const Spot& sp : spots) {
    auto [x, y] = AlongThePath(path, sp.s);
    const float H = (y - horizon) * 0.62f;
    x += (sp.lantern ? -0.35f : 0.35f) * H * 0.5f;  // side by side on the trodden band
    const Box box{static_cast<int>(x - H * 0.7f), static_cast<int>(y - H * 1.05f), static_cast<int>(x + H * 0.7f), static_cast<int>(y + H * 0.1f)};
    walkers.push_back({box, x, y, H, sp.coat, sp.scarf, sp.lantern});
    if (sp.lantern) lights.push_back(MakeGlow(x - H * 0.2f, y - H * 0.4f, H * 0.035f, glass * 1.4f, 16));
  }
  std::stable_sort(walkers.begin(), walkers.end(), [](const Walker& a, const Walker& b) { return a.feet < b.feet; });
  PaintObjects(c, walkers, [&](const Walker& k, int px, int py, Col& p) {
    const float u = (px + 0.5f - k.x) / k.height, v = (k.feet - (py + 0.5f)) / k.height;  // v: 0 feet, 1 top of the hat
    // On the snow: the lantern's warm pool, then the walker's shadow falling away from the afterglow.
    if (v < 0.06f) {
      if (k.lantern) {
        const float lu = (u + 0.2f) / 0.55f, lv = v / 0.09f;
        p += glass * (0.25f * std::exp(-(lu * lu + lv * lv) * 2.0f));
      }
      const float su = (u - 0.18f) / 0.32f, sv = (v + 0.005f) / 0.045f;
      const float e = su * su + sv * sv;
      if (e < 1.0f) p = Lerp(p, p * Srgb(60, 70, 150), 0.7f * (1.0f - e));
    }
    if (v < 0.0f || v > 1.0f) return;
    const float rim = Smooth(0.02f, -0.1f, u);
    Col col;
    bool inside = false;
    if (v < 0.2f) {  // boots and legs
      inside = std::fabs(std::fabs(u) - 0.05f) < 0.035f;
      col = Srgb(22, 20, 26);
    } else if (v < 0.8f) {  // the coat, flaring towards its hem
      const float half = 0.1f + 0.06f * (0.8f - v) / 0.6f;
      inside = std::fabs(u) < half;
      col = k.coat * (0.7f + 0.3f * Smooth(0.2f, 0.7f, v));
      if (v > 0.68f) col = k.scarf * 0.8f;
      if (k.lantern && std::fabs(u + 0.2f) < 0.012f && v > 0.42f && v < 0.6f) { inside = true; col = Srgb(20, 18, 22); }  // the arm down to the lantern's handle
    } else if (v < 0.91f) {  // the head
      const float hu = u / 0.065f, hv = (v - 0.855f) / 0.06f;
      inside = hu * hu + hv * hv < 1.0f;
      col = Srgb(40, 30, 30);
    } else {  // a knitted hat
      inside = std::fabs(u) < 0.07f * (1.0f - (v - 0.91f) / 0.12f);
      col = k.scarf * 0.7f;
    }
    if (k.lantern) {
      const float lu = (u + 0.2f) / 0.035f, lv = (v - 0.4f) / 0.05f;
      if (lu * lu + lv * lv < 1.0f) { inside = true; col = glass * 0.9f; }
    }
    if (!inside) return;
    p = col + Srgb(255, 160, 110) * ((v > 0.2f ? 0.12f : 0.03f) * rim);
  });
  PaintGlows(c, lights);
}

Track FootprintsToTheDoor(int w, int h, float cx, float naveW, float base, float S, float horizon, std::uint32_t seed) {
  return {
      .farX = cx - naveW * 0.05f,
      .farY = base + 8 * S,
      .nearX = w * 0.12f,
      .nearY = h * 1.04f,
      .bend = -w * 0.08f,
      .width = 170 * S,
      .horizon = horizon,
      .shadow = Srgb(70, 80, 170),
      .seed = seed,
  };
}

}  // namespace

Canvas FieldChurch(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.62f;
  const SkyStyle sky = BlueHourSky(w, h, horizon, S, Seed(rng));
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
  SnowStyle snow = ChurchFieldSnow(horizon, Seed(rng));
  for (int x = 0; x < w; ++x) snow.edge.push_back(horizon + 3 * S + 4 * S * line.Fbm1(x / 300.0f + 5, 3));
  PaintSnowField(c, snow);
  PaintDistantFarm(c, rng, horizon, S);
  PaintFarHamlet(c, horizon, S);

  // The church, its windows lit.
  const float cx = w * 0.36f, base = h * 0.72f;
  const float naveW = 620 * S;
  const Noise roofNoise(Seed(rng));
  const Col wood = Srgb(96, 34, 26) * 0.55f, woodDark = Srgb(50, 18, 16) * 0.6f;
  const Col snowLit = Srgb(200, 210, 245), glass = Srgb(255, 190, 100) * 2.2f;
  const Church church{
      .cx = cx,
      .base = base,
      .naveW = naveW,
      .naveH = 260 * S,
      .roofH = 170 * S,
      .towerW = 170 * S,
      .towerH = 560 * S,
      .spireH = 420 * S,
      .towerX = cx - naveW * 0.5f,
      .wood = wood,
      .woodDark = woodDark,
      .snowLit = snowLit,
      .snowSh = Srgb(90, 110, 170),
      .glass = glass,
  };
  PaintChurch(c, church, roofNoise, S);
  // A snow drift in front of the church and a fence leading the eye to it.
  const SnowStyle bank = DriftBeforeChurch(snow, line, w, h, cx, base, naveW, S, Seed(rng));
  PaintSnowField(c, bank);
  // Footprints up to the church door from the bottom left, and the blue shadow of the fence.
  const Track path = FootprintsToTheDoor(w, h, cx, naveW, base, S, horizon, Seed(rng));
  PaintTrack(c, path);
  PaintChurchLightOnSnow(c, cx, base, naveW);
  PaintFenceShadow(c, S);
  PaintRocks(c, FieldStones(rng, w, h, horizon, S));
  PaintMarkers(c, ChurchyardMarkers(rng, cx, base, naveW, S));
  PaintPathLantern(c, woodDark, glass, snowLit, S);
  PaintWalkers(c, path, horizon, glass);
  PaintFieldFence(c, wood, woodDark, snowLit, S);
  PaintSpruceStands(c, rng, S);
  // A pair of bare, frosted birches far off beyond the fence.
  PaintBareTree(c, rng, w * 0.69f, h * 0.705f, h * 0.2f, 10 * S, Srgb(50, 46, 66), Srgb(180, 190, 235));
  PaintBareTree(c, rng, w * 0.725f, h * 0.71f, h * 0.16f, 8 * S, Srgb(50, 46, 66), Srgb(180, 190, 235));
  PaintSnowfall(c, rng, 900, 1.5f * S, 7 * S, Srgb(210, 220, 250), 0.6f);
  Bloom(c, 0.5f, 0.4f, 60 * S);
  Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen::pictures
