// Peaks at dawn: an alpine wall catching the last sun above a snowy valley with fir-covered moraines,
// rendered as a height field.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"
#include "pictures/terrain.h"

namespace assetgen::pictures {
namespace {

// A dawn sky turning from night blue to rose towards the sun low on the right.
SkyStyle DawnSky(int w, int h, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(34, 40, 96), Srgb(92, 78, 150), Srgb(196, 126, 170), Srgb(246, 170, 160), Srgb(255, 204, 170)},
      .horizon = h * 0.56f,
      .bend = 90 * S,
      .glowX = w * 0.86f,
      .glowY = h * 0.5f,
      .glowRadius = h * 0.3f,
      .glow = Srgb(255, 170, 120) * 0.6f,
      .cloudCover = 0.14f,
      .cloudScaleX = 640 * S,
      .cloudScaleY = 190 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.45f,
      .cloudLit = Srgb(255, 190, 170),
      .cloudShade = Srgb(110, 84, 150),
      .cloudOpacity = 0.85f,
      .tintLeft = Srgb(200, 200, 255),
      .tintRight = Srgb(255, 235, 215),
      .texture = 0.5f,
      .seed = seed,
  };
}

// The valley floor with drifts, moraines under forest, the wall of peaks and a far range.
struct DawnValley {
  Noise drifts, hills, peaks, warp, range;

  float operator()(float x, float z, float cell) const {
    const float floor = 5.0f * SmoothFbm(drifts, x / 70.0f, z / 70.0f, OctavesFor(70, cell, 4)) +
                        14.0f * SmoothFbm(drifts, x / 420.0f + 5.0f, z / 420.0f, 3);
    const float moraine = Smooth(350.0f, 1100.0f, z) * (1.0f - Smooth(2600.0f, 4200.0f, z)) *
                          std::max(0.0f, SmoothFbm(hills, x / 800.0f, z / 650.0f, OctavesFor(800, cell, 6)) + 0.3f) * 260.0f;
    const float wu = x / 2600.0f + 0.45f * SmoothFbm(warp, x / 5200.0f, z / 5200.0f, 3);
    const float wv = z / 2600.0f + 0.45f * SmoothFbm(warp, x / 5200.0f + 8.0f, z / 5200.0f, 3);
    const float ridges = RidgedPeaks(peaks, wu, wv, OctavesFor(2600, cell, 10));
    const float tall = 0.55f + 0.45f * SmoothFbm(range, x / 7000.0f, 3.0f, 2);
    const float wall = Smooth(3800.0f, 8000.0f, z) * (500.0f + 2600.0f * tall * ridges);
    const float far = Smooth(15000.0f, 21000.0f, z) *
                      (900.0f + 1800.0f * RidgedPeaks(range, x / 3400.0f + 3.0f, z / 3400.0f, OctavesFor(3400, cell, 8)));
    return floor + moraine + std::max(wall, far);
  }
};

// The last sun from the right, pink on the snow; violet haze in the far valley.
TerrainLook DawnLight(std::uint32_t seed) {
  return {
      .sun = Normalised({0.72f, 0.14f, -0.68f}),
      .sunLight = Srgb(255, 168, 120) * 2.4f,
      .skyLight = Srgb(96, 100, 170) * 0.75f,
      .bounce = Srgb(60, 40, 50) * 0.3f,
      .snow = Srgb(246, 244, 250),
      .rock = Srgb(46, 38, 44),
      .rockAlt = Srgb(86, 70, 66),
      .haze = Srgb(170, 142, 196),
      .hazeSun = Srgb(250, 180, 170),
      .hazeDistance = 16000,
      .hazeHeight = 2200,
      .snowSlope = 0.62f,
      .snowLine = 350,
      .wind = Normalised({0.8f, 0, 0.6f}),
      .strata = 55,
      .seed = seed,
  };
}

// Firs on the moraines and in clumps along the valley, leaving the middle open towards the wall.
std::vector<Stand> MoraineFirs(const DawnValley& ground, Rng& rng) {
  std::vector<Stand> stands;
  const Noise clumps(Seed(rng));
  Rng place(Seed(rng));
  for (float z = 40.0f; z < 4200.0f;) {
    const float step = std::max(7.0f, z * 0.011f);
    for (float x = -z * 0.75f; x < z * 0.75f; x += step) {
      const float jx = x + static_cast<float>(place.Range(-0.5, 0.5)) * step, jz = z + static_cast<float>(place.Range(-0.5, 0.5)) * step;
      const float gy = ground(jx, jz, 1.0f);
      const float slope = std::fabs(ground(jx + 6, jz, 1.0f) - gy) + std::fabs(ground(jx, jz + 6, 1.0f) - gy);
      const float open = (z < 900.0f ? Smooth(0.12f, 0.45f, std::fabs(jx) / jz) : 1.0f) * Smooth(60.0f, 400.0f, z + 200.0f * std::fabs(jx) / jz);
      const float dens = Smooth(-0.15f, 0.35f, SmoothFbm(clumps, jx / 260.0f, jz / 260.0f, 3)) * open * Smooth(500.0f, 300.0f, gy) *
                         Smooth(5.0f, 2.0f, slope);
      if (place.Uniform() < dens * 0.85f) stands.push_back({jx, jz, static_cast<float>(place.Range(13, 27))});
    }
    z += step;
  }
  // Three old firs close by on the left frame the view.
  for (int i = 0; i < 3; ++i) stands.push_back({-16.0f - 7.0f * i + static_cast<float>(place.Range(-2, 2)), 34.0f + 9.0f * i, 24.0f - 3.0f * i});
  return stands;
}

// Boulders in the open snow between the firs.
std::vector<Boulder> ValleyBoulders(Rng& rng) {
  std::vector<Boulder> boulders;
  Rng stones(Seed(rng));
  for (int i = 0; i < 26; ++i) {
    const float z = 45.0f + 500.0f * static_cast<float>(std::pow(stones.Uniform(), 1.5));
    boulders.push_back({static_cast<float>(stones.Range(-0.45, 0.45)) * z, z, static_cast<float>(stones.Range(1.2, 4.0)),
                        static_cast<float>(stones.Range(0.35, 0.6))});
  }
  return boulders;
}

// Alpine firs: narrow spires, their snow caught pink on the sunward tips.
FirStyle AlpineFir() {
  FirStyle firs = SpireFir();
  firs.slender = 0.18f;
  firs.snowBand = 1.2f;
  firs.droop = 0.04f;
  return firs;
}

}  // namespace

Canvas PeaksAtDawn(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  PaintSky(c, DawnSky(w, h, S, Seed(rng)), 0, h);
  PaintStars(c, rng, 900, 0, h * 0.2f, 0.5f);

  const DawnValley ground{Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng))};
  TerrainCamera cam{
      .y = ground(0, 0, 1) + 22.0f,
      .focal = w * 0.85f,
      .centreX = w * 0.5f,
      .horizonRow = h * 0.62f,
  };
  Terrain land(cam, w, h, ground, 12.0f, 40000.0f, 1800, 1600);
  const TerrainLook look = DawnLight(Seed(rng));
  const std::vector<Stand> stands = MoraineFirs(ground, rng);

  land.CastShadows(look.sun, 9000.0f, 0.06f);
  land.CastTreeShadows(stands, look.sun);
  land.Render();
  const Noise grain(Seed(rng));
  land.Paint(c, [&](const GroundPoint& g, int x, int y) { return ShadeSnowAndRock(look, grain, g, x, y); });
  std::vector<Tree> trees = PlaceTrees(land, look, stands, Srgb(18, 24, 40), Srgb(74, 58, 70), Srgb(255, 210, 190),
                                       Srgb(120, 116, 180), Seed(rng));
  // Boulders in the open snow between the firs, lit on their sunward side.
  const std::vector<Boulder> boulders = ValleyBoulders(rng);
  PaintRocks(c, PlaceRocks(land, look, boulders, Srgb(52, 40, 52), Srgb(255, 214, 196), Srgb(120, 116, 184), Srgb(130, 120, 190),
                           Seed(rng)));
  for (Tree& t : trees) t.snow = 0.75f;
  StyleTrees(trees, AlpineFir());
  PaintTrees(c, trees);
  Bloom(c, 0.8f, 0.25f, 60 * S);
  Vignette(c, 0.25f);
  return c;
}

}  // namespace assetgen::pictures
