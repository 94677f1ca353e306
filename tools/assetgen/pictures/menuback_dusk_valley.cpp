// The menu's winter landscape at dusk, rendered as a height field: peaks on the left still catching
// the last light above a valley in blue twilight, a forest and a lit cabin on the left third, calm sky
// and a quiet snow plain on the right where the panels stand. The camera follows the width and eye
// level the height, so each proportion is composed rather than stretched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"
#include "pictures/terrain.h"

namespace assetgen::pictures {

namespace {

// Mountains rise on the left and fall away to a low, quiet line of far hills on the right.
struct DuskLand {
  Noise drifts, peaks, warp, hills;

  float operator()(float x, float z, float cell) const {
    const float dir = x / std::max(1.0f, z);
    const float left = Smooth(0.1f, -0.55f, dir + 0.1f * SmoothFbm(warp, z / 3000.0f, 2.0f, 2));
    const float plain = 1.6f * SmoothFbm(drifts, x / 40.0f, z / 40.0f, OctavesFor(40, cell, 4)) +
                        6.0f * SmoothFbm(drifts, x / 260.0f + 3.0f, z / 260.0f, 3) +
                        1.2f * RidgedPeaks(drifts, (x + z * 0.5f) / 30.0f + 9.0f, (z - x * 0.5f) / 110.0f, OctavesFor(30, cell, 3));
    const float wu = x / 2200.0f + 0.4f * SmoothFbm(warp, x / 4000.0f, z / 4000.0f, 3);
    const float wv = z / 2200.0f + 0.4f * SmoothFbm(warp, x / 4000.0f + 5.0f, z / 4000.0f, 3);
    const float massif = Smooth(3500.0f, 7000.0f, z) * left * (250.0f + 1500.0f * RidgedPeaks(peaks, wu, wv, OctavesFor(2200, cell, 10)));
    const float slopes = Smooth(300.0f, 1200.0f, z) * Smooth(0.0f, -0.4f, dir) * 160.0f *
                         std::max(0.0f, 0.45f + SmoothFbm(hills, x / 600.0f, z / 500.0f, OctavesFor(600, cell, 6)));
    const float far = Smooth(5000.0f, 9000.0f, z) * (120.0f + 320.0f * RidgedPeaks(hills, x / 2600.0f + 7.0f, z / 2600.0f, OctavesFor(2600, cell, 8)));
    return plain + std::max({massif, slopes, far});
  }
};

// The land levelled under the cabin, with snow banked against its walls.
struct CabinClearing {
  const DuskLand& raw;
  float cabinX, cabinZ, cabinY;

  float operator()(float x, float z, float cell) const {
    const float d = std::sqrt((x - cabinX) * (x - cabinX) + (z - cabinZ) * (z - cabinZ));
    const float g = raw(x, z, cell);
    if (d > 30.0f) return g;
    const float ex = std::max(0.0f, std::fabs(x - cabinX) - 5.0f), ez = std::max(0.0f, std::fabs(z - cabinZ) - 3.5f);
    const float wall = std::sqrt(ex * ex + ez * ez);
    const float bank = 0.7f * Smooth(3.0f, 0.0f, wall) * (ex + ez > 0 ? 1.0f : 0.0f);
    return g + (cabinY - g) * Smooth(30.0f, 10.0f, d) + bank;
  }
};

// Forest on the lower slopes on the left and round the cabin; the right stays open.
std::vector<Stand> DuskForest(const CabinClearing& ground, Rng& rng) {
  const float cabinX = ground.cabinX, cabinZ = ground.cabinZ;
  std::vector<Stand> stands;
  const Noise clumps(Seed(rng));
  Rng place(Seed(rng));
  for (float z = 40.0f; z < 3000.0f;) {
    const float step = std::max(6.0f, z * 0.012f);
    for (float x = -z * 0.75f; x < z * 0.1f; x += step) {
      const float jx = x + static_cast<float>(place.Range(-0.5, 0.5)) * step, jz = z + static_cast<float>(place.Range(-0.5, 0.5)) * step;
      const float dir = jx / jz;
      const float gy = ground(jx, jz, 1.0f);
      const float slope = (std::fabs(ground(jx + 5, jz, 1.0f) - gy) + std::fabs(ground(jx, jz + 5, 1.0f) - gy)) / 5.0f;
      const float dc = std::sqrt((jx - cabinX) * (jx - cabinX) + (jz - cabinZ) * (jz - cabinZ));
      const float dens = Smooth(-0.1f, -0.4f, dir) * Smooth(-0.25f, 0.25f, SmoothFbm(clumps, jx / 200.0f, jz / 200.0f, 3)) *
                         Smooth(1.0f, 0.5f, slope) * Smooth(380.0f, 200.0f, gy) * Smooth(14.0f, 30.0f, dc) * Smooth(60.0f, 180.0f, jz);
      // None between us and the cabin, so every proportion shows it.
      const bool hides = jz < cabinZ && std::fabs(jx / jz - cabinX / cabinZ) < 0.07f;
      if (place.Uniform() < dens && !hides) stands.push_back({jx, jz, static_cast<float>(place.Range(10, 22))});
    }
    z += step;
  }
  // Tall firs close by on the left frame the view.
  for (int i = 0; i < 3; ++i) stands.push_back({-0.62f * (26.0f + 8.0f * i) + static_cast<float>(place.Range(-2, 2)), 26.0f + 8.0f * i, 15.0f - 2.0f * i});
  return stands;
}

// A trodden path from the cabin's door towards us.
std::vector<std::pair<float, float>> CabinPath(float cabinX, float cabinZ) {
  std::vector<std::pair<float, float>> pathPoints;
  for (int i = 0; i <= 200; ++i) {
    const float t = static_cast<float>(i) / 200.0f;
    const float z = cabinZ - 4.0f + (14.0f - (cabinZ - 4.0f)) * t;
    pathPoints.push_back({cabinX + (-4.0f - cabinX) * t + 9.0f * std::sin(t * 3.1416f) * std::sin(t * 5.0f), z});
  }
  return pathPoints;
}

// The snow at dusk: the last light in broad bands, the afterglow on the drifts turned towards it,
// the trodden path and the windows' warm light in front of the cabin.
struct DuskShader {
  const TerrainLook& look;
  const Noise& grain;
  const GroundLine& path;
  float cabinX, cabinZ;
  Col windowLight;

  Col operator()(const GroundPoint& g, int x, int y) const {
    GroundPoint p = g;
    // Dusk: the last light reaches the plain through gaps in the hills to the west, in broad bands.
    p.shadow *= 0.25f + 0.75f * Smooth(-0.05f, 0.2f, SmoothFbm(grain, g.x / 700.0f + 4.0f, g.z / 350.0f, 3) + 0.1f * Smooth(300.0f, 900.0f, g.y));
    const float ex = std::max(0.0f, std::fabs(g.x - cabinX) - 5.0f), ez = std::max(0.0f, std::fabs(g.z - cabinZ) - 3.5f);
    const float wall = std::sqrt(ex * ex + ez * ez);
    p.open *= 0.55f + 0.45f * Smooth(0.0f, 2.5f, wall);
    Col col = ShadeSnowAndRock(look, grain, p, x, y);
    // The afterglow low in the west warms the drifts turned towards it.
    const float glow = std::max(0.0f, -0.9f * g.normal.x + 0.15f * g.normal.y + 0.4f * g.normal.z);
    col += Srgb(255, 160, 150) * (0.12f * glow * glow * std::exp(-g.distance / 6000.0f));
    float along = 0;
    const float fromPath = path.Distance(g.x, g.z, along);
    if (fromPath < 1.5f) {
      // Trodden snow, sunk and shaded, with the dents of footsteps.
      const float fp = std::max(g.footprint, 0.005f);
      const float band = Clamp01((0.45f - fromPath) / fp + 0.5f);
      const float step = along * 200.0f * 0.9f;
      const float dent = Smooth(0.5f, 0.1f, std::fabs(step - std::floor(step) - 0.5f)) * Smooth(0.4f, 0.1f, std::fabs(fromPath - 0.18f));
      col = col * Lerp(Col{1, 1, 1}, Srgb(120, 120, 190), band * (0.25f + 0.2f * dent * std::min(1.0f, 0.05f / fp)));
    }
    // The windows' warm light lying on the snow in front of the cabin.
    if (g.z < cabinZ) {
      const float fx = (g.x - cabinX) / (4.0f + (cabinZ - g.z) * 0.7f), fz = (cabinZ - 3.5f - g.z) / 9.0f;
      if (fz > -0.05f) col += windowLight * (0.22f * std::exp(-fx * fx * 2.0f) * std::exp(-std::max(0.0f, fz) * 1.3f));
    }
    return col;
  }
};

// Forest firs round the cabin: full, dark, softly laden.
FirStyle CabinFir() {
  FirStyle firs = HeavySpruce();
  firs.slender = 0.23f;
  firs.tiersMin = 9;
  firs.droop = 0.05f;
  firs.snowBand = 1.1f;
  return firs;
}

void PaintDuskFirs(Canvas& c, const Terrain& land, const TerrainLook& look, const std::vector<Stand>& group, std::uint32_t seed) {
  std::vector<Tree> trees = PlaceTrees(land, look, group, Srgb(12, 16, 36), Srgb(44, 44, 80), Srgb(220, 200, 230),
                                       Srgb(70, 76, 140), seed);
  for (Tree& t : trees) t.snow = 0.8f;
  StyleTrees(trees, CabinFir());
  PaintTrees(c, trees);
}

// Boulders along the forest's edge and in the snow by the path.
std::vector<Boulder> ForestEdgeBoulders(std::uint32_t seed) {
  std::vector<Boulder> boulders;
  Rng stones(seed);
  for (int i = 0; i < 16; ++i) {
    const float z = 20.0f + 200.0f * static_cast<float>(stones.Uniform());
    boulders.push_back({static_cast<float>(stones.Range(-0.7, -0.05)) * z, z, static_cast<float>(stones.Range(0.8, 2.4)),
                        static_cast<float>(stones.Range(0.35, 0.55))});
  }
  return boulders;
}

// The lit cabin, its front at depth cabinZ - 3.5 m.
House DuskCabin(const TerrainCamera& cam, float cabinX, float cabinZ, float cabinY, std::uint32_t seed) {
  const float front = cabinZ - 3.5f, near = front - cam.z;
  House cabin{
      .left = cam.ScreenX(cabinX - 5.0f, front),
      .right = cam.ScreenX(cabinX + 5.0f, front),
      .base = cam.ScreenY(cabinY, front),
      .wallHeight = 3.6f * cam.focal / near,
      .roofHeight = 3.1f * cam.focal / near,
      .overhang = 0.6f * cam.focal / near,
      .wall = Srgb(90, 50, 40) * 0.5f,
      .wallShadow = Srgb(30, 20, 24),
      .roofEdge = Srgb(20, 14, 20),
      .snowLit = Srgb(210, 200, 235),
      .snowShadow = Srgb(90, 90, 150),
      .window = Srgb(255, 180, 90) * 2.2f,
      .frame = Srgb(30, 20, 20),
      .lit = 1.0f,
      .windowsPerFloor = 2,
      .seed = seed,
  };
  FinishHouse(cabin);
  return cabin;
}


TerrainLook DuskLight(std::uint32_t seed) {
  return {
      .sun = Normalised({-0.75f, 0.1f, 0.65f}),
      .sunLight = Srgb(255, 150, 130) * 1.1f,
      .skyLight = Srgb(120, 126, 196) * 0.62f,
      .bounce = Srgb(40, 30, 60) * 0.3f,
      .snow = Srgb(236, 232, 250),
      .rock = Srgb(40, 36, 58),
      .rockAlt = Srgb(70, 60, 80),
      .haze = Srgb(130, 110, 170),
      .hazeSun = Srgb(230, 150, 150),
      .hazeDistance = 14000,
      .hazeHeight = 2000,
      .snowSlope = 0.6f,
      .snowLine = 150,
      .wind = Normalised({0.7f, 0, -0.7f}),
      .strata = 50,
      .sparkle = 0.4f,
      .seed = seed,
  };
}

}  // namespace

Canvas MenuBackground(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = w / 3840.0f;
  const float horizon = h - 760 * S - (h - 2160 * S) * 0.35f;
  SkyStyle sky{
      .ramp = Ramp<256>{Srgb(12, 16, 48), Srgb(30, 40, 96), Srgb(76, 80, 150), Srgb(170, 120, 160), Srgb(250, 170, 130)},
      .horizon = horizon,
      .bend = 40 * S,
      .glowX = w * 0.12f,
      .glowY = horizon,
      .glowRadius = 500 * S,
      .glow = Srgb(255, 150, 80) * 0.5f,
      .cloudCover = -0.25f,
      .cloudScaleX = 1600 * S,
      .cloudScaleY = 160 * S,
      .cloudTop = horizon * 0.3f,
      .cloudBottom = horizon * 0.9f,
      .cloudLit = Srgb(240, 160, 150),
      .cloudShade = Srgb(60, 60, 120),
      .cloudOpacity = 0.5f,
      .tintLeft = Srgb(255, 240, 240),
      .tintRight = Srgb(225, 230, 255),
      .texture = 0.08f,
      .seed = Seed(rng),
  };
  PaintSky(c, sky, 0, h);
  PaintStars(c, rng, static_cast<int>(2500 * h / 2160.0f), 0, horizon * 0.7f, 0.6f);

  const DuskLand raw{Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng))};
  const float cabinZ = 150.0f, cabinX = -0.36f * cabinZ;
  const float cabinY = raw(cabinX, cabinZ, 1.0f);
  const CabinClearing ground{raw, cabinX, cabinZ, cabinY};
  const TerrainCamera cam{
      .y = ground(0, 0, 1) + 9.0f,
      .focal = w * 0.8f,
      .centreX = w * 0.5f,
      .horizonRow = horizon,
  };
  Terrain land(cam, w, h, ground, 8.0f, 16000.0f, 1200, 1300);

  const TerrainLook look = DuskLight(Seed(rng));

  const std::vector<Stand> stands = DuskForest(ground, rng);
  const GroundLine path(CabinPath(cabinX, cabinZ), 1.5f);
  land.CastShadows(look.sun, 9000.0f, 0.06f);
  land.CastTreeShadows(stands, look.sun);
  land.Render();
  const Noise grain(Seed(rng));
  const DuskShader shade{look, grain, path, cabinX, cabinZ, Srgb(255, 170, 90)};
  land.Paint(c, shade);

  // Trees beyond the cabin, the cabin with the snow banked in front of it, then the nearer trees.
  std::vector<Stand> beyond, before;
  for (const Stand& s : stands) (s.z > cabinZ ? beyond : before).push_back(s);
  const std::uint32_t treeSeed = Seed(rng);
  const std::vector<Boulder> boulders = ForestEdgeBoulders(Seed(rng));
  const std::vector<Rock> rocks = PlaceRocks(land, look, boulders, Srgb(40, 36, 64), Srgb(215, 195, 230), Srgb(90, 90, 160),
                                             Srgb(130, 120, 190), Seed(rng));
  PaintDuskFirs(c, land, look, beyond, treeSeed);
  const House cabin = DuskCabin(cam, cabinX, cabinZ, cabinY, Seed(rng));
  PaintHouses(c, {cabin});
  const float near = (cabinZ - 3.5f) - cam.z;
  land.PaintInFront(c, cabin.box, near, shade);
  std::vector<Glow> glows;
  HouseGlows(cabin, glows, 30 * S, 0.06f);
  PaintGlows(c, glows);
  PaintSmoke(c, ChimneyX(cabin), ChimneyTop(cabin), 500 * S, 30 * S, 260 * S, Srgb(190, 180, 215), 0.6f, Seed(rng));
  PaintRocks(c, rocks);
  PaintDuskFirs(c, land, look, before, treeSeed + 1u);
  Bloom(c, 0.6f, 0.35f, 60 * S);
  Vignette(c, 0.25f);
  return c;
}

}  // namespace assetgen::pictures
