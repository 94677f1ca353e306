// The sledge valley at noon: a snowfield falling away from us into a forested valley under high
// peaks, a ski track coming down from a hut on the slope, rendered as a height field.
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

// The valley winds away from us; its sides rise into ridges cut by gullies, high peaks close it.
struct ValleyLand {
  Noise field, sides, peaks, warp, bumps;

  float Centre(float z) const { return 260.0f * std::sin(z / 1500.0f + 0.6f) + 120.0f * SmoothFbm(warp, z / 2500.0f, 1.0f, 2); }

  float operator()(float x, float z, float cell) const {
    const float across = std::fabs(x - Centre(z));
    const float fall = -300.0f * Smooth(150.0f, 2200.0f, z) - 0.015f * z;
    const float snow = 1.1f * SmoothFbm(field, x / 16.0f, z / 16.0f, OctavesFor(16, cell, 3)) +
                       9.0f * SmoothFbm(field, x / 150.0f + 4.0f, z / 150.0f, OctavesFor(150, cell, 4));
    // Wind drifts: long sharp crests across the wind, stronger on the open field.
    const float crests = 2.2f * RidgedPeaks(field, (x * 0.9f + z * 0.45f) / 70.0f + 3.0f, (z * 0.9f - x * 0.45f) / 260.0f, OctavesFor(70, cell, 3)) *
                         Smooth(2000.0f, 400.0f, across);
    // Close by, the wind has carved the surface into smaller sharp-edged drifts.
    const float carved = 0.9f * RidgedPeaks(bumps, (x * 0.9f + z * 0.45f) / 9.0f, (z * 0.9f - x * 0.45f) / 30.0f, OctavesFor(9, cell, 3)) *
                         Smooth(220.0f, 60.0f, z);
    const float wu = x / 1700.0f + 0.3f * SmoothFbm(warp, x / 3000.0f, z / 3000.0f, 3);
    const float wv = z / 1700.0f + 0.3f * SmoothFbm(warp, x / 3000.0f + 6.0f, z / 3000.0f, 3);
    const float gullies = RidgedPeaks(sides, wu, wv, OctavesFor(1700, cell, 9));
    const float rise = std::pow(Smooth(180.0f, 2600.0f, across), 1.3f) * (900.0f + 900.0f * Smooth(800.0f, 7000.0f, z));
    const float side = rise * (0.7f + 0.6f * gullies);
    const float massif = Smooth(8000.0f, 13000.0f, z) *
                         (1300.0f + 2300.0f * RidgedPeaks(peaks, x / 3000.0f + 2.0f, z / 3000.0f, OctavesFor(3000, cell, 9)));
    return fall + snow + crests + carved + std::max(side, massif);
  }
};

// The land with the ground levelled under the hut on a shoulder of the left slope.
struct HutShoulder {
  const ValleyLand& raw;
  float hutX, hutZ, hutY;

  float operator()(float x, float z, float cell) const {
    const float d = std::sqrt((x - hutX) * (x - hutX) + (z - hutZ) * (z - hutZ));
    const float g = raw(x, z, cell);
    return d > 40.0f ? g : g + (hutY - g) * Smooth(40.0f, 14.0f, d);
  }
};

// Forest on the valley's lower sides and in the floor, young firs scattered over the field.
std::vector<Stand> ValleyFirs(const HutShoulder& ground, Rng& rng) {
  const float hutX = ground.hutX, hutZ = ground.hutZ;
  std::vector<Stand> stands;
  const Noise clumps(Seed(rng));
  Rng place(Seed(rng));
  for (float z = 30.0f; z < 6000.0f;) {
    const float step = std::max(6.0f, z * 0.010f);
    for (float x = -z * 0.7f; x < z * 0.7f; x += step) {
      const float jx = x + static_cast<float>(place.Range(-0.5, 0.5)) * step, jz = z + static_cast<float>(place.Range(-0.5, 0.5)) * step;
      const float gy = ground(jx, jz, 1.0f);
      const float slope = (std::fabs(ground(jx + 5, jz, 1.0f) - gy) + std::fabs(ground(jx, jz + 5, 1.0f) - gy)) / 5.0f;
      const float rel = gy - (-300.0f * Smooth(150.0f, 2200.0f, jz) - 0.015f * jz);  // height above the valley floor
      const float belt = Smooth(20.0f, 120.0f, rel) * Smooth(700.0f, 450.0f, rel);
      const float scatter = 0.05f * Smooth(120.0f, 300.0f, jz);
      const float dens = std::max(belt * Smooth(-0.2f, 0.25f, SmoothFbm(clumps, jx / 300.0f, jz / 300.0f, 3)), scatter) *
                         Smooth(1.1f, 0.6f, slope);
      const float dh = std::sqrt((jx - hutX) * (jx - hutX) + (jz - hutZ) * (jz - hutZ));
      if (dh < 30.0f) continue;
      if (place.Uniform() < dens) stands.push_back({jx, jz, static_cast<float>(place.Range(10, 24))});
    }
    z += step;
  }
  // Old firs close by on the left; their shadows reach across the snow in front of us.
  stands.push_back({-17.0f, 30.0f, 15.0f});
  stands.push_back({-24.0f, 38.0f, 17.0f});
  stands.push_back({-13.0f, 44.0f, 11.0f});
  // A few young firs near us, and a group of three by the track.
  for (int i = 0; i < 5; ++i) stands.push_back({static_cast<float>(place.Range(-40, 50)), static_cast<float>(place.Range(45, 140)), static_cast<float>(place.Range(3, 7))});
  stands.push_back({24.0f, 43.0f, 3.2f});
  stands.push_back({26.0f, 60.0f, 6.5f});
  stands.push_back({31.0f, 66.0f, 4.5f});
  stands.push_back({23.0f, 71.0f, 5.0f});
  return stands;
}

// An old fence of leaning posts coming up the field on the right, half drowned in snow.
struct Post {
  float x, z, height, lean;
};
std::vector<Post> FencePosts(std::uint32_t seed) {
  std::vector<Post> posts;
  Rng wood(seed);
  for (int i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i) / 39.0f;
    const float z = 39.0f + 150.0f * t * t + 25.0f * t;
    const float x = 21.0f + 40.0f * t + 4.0f * std::sin(t * 7.0f);
    if (wood.Uniform() < 0.12f) continue;  // a post fallen or buried
    posts.push_back({x, z, static_cast<float>(wood.Range(1.0, 1.5)), static_cast<float>(wood.Range(-0.08, 0.08))});
  }
  return posts;
}

// The ski track from the hut's door down the field in wide turns, to our feet.
std::vector<std::pair<float, float>> SkiTrack(const Noise& sway, float hutX, float hutZ) {
  std::vector<std::pair<float, float>> track;
  for (int i = 0; i <= 600; ++i) {
    const float t = static_cast<float>(i) / 600.0f;  // 0 at the hut, 1 by us
    const float z = hutZ - 12.0f + (4.0f - (hutZ - 12.0f)) * t;
    const float base = hutX + (14.0f - hutX) * std::pow(t, 0.8f);
    const float turns = (30.0f + 40.0f * (1 - t)) * std::sin(t * 19.0f) * Smooth(0.0f, 0.1f, t) + 10.0f * sway.Noise1(t * 6.0f);
    track.push_back({base + turns * (0.3f + 0.7f * t), z});
  }
  return track;
}

// The snowfield in the sun, with the hut's shadow, the shadows of the clouds drifting over the
// valley and the ski track's grooves.
struct ValleyShader {
  const TerrainLook& look;
  const Noise &grain, &clouds;
  const GroundLine& ski;
  Vec3 hutLo, hutHi;

  Col operator()(const GroundPoint& g, int x, int y) const {
    GroundPoint p = g;
    p.shadow *= BoxLight({g.x, g.y + 0.05f, g.z}, hutLo, hutHi, look.sun);
    // The shadows of the clouds drifting over the valley.
    const float cx = g.x - g.y * look.sun.x / look.sun.y, cz = g.z - g.y * look.sun.z / look.sun.y;
    p.shadow *= 0.25f + 0.75f * Smooth(-0.1f, 0.1f, SmoothFbm(clouds, cx / 170.0f, cz / 110.0f, 4) + 0.05f);
    // Close by, the shade of firs standing out of frame on the sun's side lies across the field in
    // long tongues; it fades out with distance before it could alias.
    const float near = Smooth(260.0f, 90.0f, g.distance);
    if (near > 0) p.shadow *= 1.0f - 0.75f * near * Smooth(0.0f, 0.12f, SmoothFbm(clouds, cx / 22.0f + 50.0f, cz / 10.0f, 3) - 0.08f);
    Col col = ShadeSnowAndRock(look, grain, p, x, y);
    float along = 0;
    const float d = ski.Distance(g.x, g.z, along);
    if (d < 3.0f) {
      // Two grooves 0.2 m either side of the line in a lightly trodden band, shaded blue; far away
      // the grooves thin below a pixel and only the band's faint line is left.
      const float fp = std::max(g.footprint, 0.01f);
      const float groove = std::min(std::fabs(d - 0.2f), d + 0.2f);
      const float g1 = Clamp01((0.06f + fp * 0.5f - groove) / fp) * std::min(1.0f, 0.1f / fp);
      const float band = Clamp01((0.7f - d) / fp + 0.5f) * std::min(1.0f, 1.4f / fp);
      col = col * Lerp(Col{1, 1, 1}, Srgb(150, 175, 225), 0.65f * g1 + 0.22f * band);
    }
    return col;
  }
};

// Valley spruces: broad and dense, heavy with fresh snow.
FirStyle ValleySpruce() {
  FirStyle spruce = HeavySpruce();
  spruce.slender = 0.3f;
  spruce.tiersMin = 8;
  spruce.snowClumps = 1.3f;
  return spruce;
}

void PaintValleyFirs(Canvas& c, const Terrain& land, const TerrainLook& look, const std::vector<Stand>& group, std::uint32_t seed) {
  std::vector<Tree> trees = PlaceTrees(land, look, group, Srgb(16, 40, 40), Srgb(56, 92, 72), Srgb(255, 255, 255),
                                       Srgb(150, 175, 220), seed);
  for (Tree& t : trees) t.snow = 0.85f;
  StyleTrees(trees, ValleySpruce());
  PaintTrees(c, trees);
}

// The hut, standing in the box hutLo to hutHi on its levelled shoulder.
House Hut(const TerrainCamera& cam, Vec3 hutLo, Vec3 hutHi, float hutY, float S, std::uint32_t seed) {
  const float front = hutLo.z;
  House hut{
      .left = cam.ScreenX(hutLo.x, front),
      .right = cam.ScreenX(hutHi.x, front),
      .base = cam.ScreenY(hutY, front) + 2 * S,
      .wallHeight = 3.4f * cam.focal / (front - cam.z),
      .roofHeight = 2.8f * cam.focal / (front - cam.z),
      .overhang = 0.7f * cam.focal / (front - cam.z),
      .wall = Srgb(120, 70, 46),
      .wallShadow = Srgb(60, 36, 30),
      .roofEdge = Srgb(40, 30, 30),
      .snowLit = Srgb(250, 250, 255),
      .snowShadow = Srgb(150, 175, 220),
      .window = Srgb(60, 50, 40),
      .frame = Srgb(240, 236, 226),
      .lit = 0.0f,
      .windowsPerFloor = 2,
      .seed = seed,
  };
  FinishHouse(hut);
  return hut;
}

// Boulders breaking through the snow of the field, clear of the ski track.
std::vector<Boulder> FieldBoulders(const GroundLine& ski, std::uint32_t seed) {
  std::vector<Boulder> boulders;
  Rng stones(seed);
  for (int i = 0; i < 60; ++i) {
    const float z = 18.0f + 420.0f * static_cast<float>(std::pow(stones.Uniform(), 1.6));
    const float x = static_cast<float>(stones.Range(-0.6, 0.6)) * z;
    const float size = static_cast<float>(stones.Range(1.0, 3.4)), flat = static_cast<float>(stones.Range(0.35, 0.6));
    float along = 0;
    if (ski.Distance(x, z, along) > 2.5f) boulders.push_back({x, z, size, flat});
  }
  // Two close by on the right, half buried.
  boulders.push_back({17.0f, 40.5f, 2.0f, 0.45f});
  boulders.push_back({19.5f, 42.0f, 1.2f, 0.5f});
  return boulders;
}

struct PostShape {
  Box box;
  float x, base, top, half, lean;
};

// The fence posts that can be seen, each with a rounded cap of snow.
void PaintFencePosts(Canvas& c, const Terrain& land, const std::vector<Post>& posts, std::uint32_t barkSeed) {
  const TerrainCamera& cam = land.Camera();
  std::vector<PostShape> shapes;
  for (int i = static_cast<int>(posts.size()) - 1; i >= 0; --i) {
    const Post& p = posts[static_cast<std::size_t>(i)];
    if (!land.Sees(p.x, p.z)) continue;
    const float d = p.z - cam.z;
    const float base = cam.ScreenY(land.HeightAt(p.x, p.z), p.z) + 0.15f * cam.focal / d, top = base - p.height * cam.focal / d;
    const float half = std::max(0.8f, 0.07f * cam.focal / d), x = cam.ScreenX(p.x, p.z);
    const float reach = std::fabs(p.lean) * (base - top) + half * 2 + 2;
    shapes.push_back({{static_cast<int>(x - reach), static_cast<int>(top - half * 2), static_cast<int>(x + reach + 1), static_cast<int>(base + 1)},
                      x, base, top, half, p.lean});
  }
  const Noise bark(barkSeed);
  PaintObjects(c, shapes, [&](const PostShape& s, int x, int y, Col& px) {
    const float v = (s.base - (y + 0.5f)) / (s.base - s.top);  // 0 at the snow, 1 at the top
    const float cx = s.x + s.lean * (s.base - s.top) * v;
    const float u = (x + 0.5f - cx) / s.half;
    // A snow cap on the post's top, rounded.
    const float cap = (y + 0.5f - (s.top - s.half * 0.9f * std::sqrt(std::max(0.0f, 1.0f - u * u * 0.7f)))) / (s.half * 0.9f);
    if (std::fabs(u) < 1.15f && cap >= 0 && v > 1.0f - 0.0f) {
      px = Lerp(px, Lerp(Srgb(252, 252, 255), Srgb(170, 190, 230), Clamp01(u * 0.5f + 0.5f)), Clamp01((1.15f - std::fabs(u)) * 4.0f));
      return;
    }
    if (v < 0 || v > 1 || std::fabs(u) > 1) return;
    const float grainV = 0.75f + 0.25f * bark.Noise2(u * 2.0f, y / (s.half * 3.0f));
    const Col wood = Lerp(Srgb(110, 84, 62), Srgb(44, 34, 30), Clamp01(u * 0.6f + 0.5f)) * grainV;
    px = Lerp(px, wood, Clamp01((1.0f - std::fabs(u)) * s.half));
  });
}

// Banks of cloud caught in the valley's throat below the peaks, thick in places and torn in others:
// sunlit on top, grey beneath, thinning out towards their edges.
// The band lies around the row h * level.
void PaintValleyCloud(Canvas& c, float S, float level, std::uint32_t seed) {
  const int h = c.height;
  const Noise n(seed);
  const float top = h * (level - 0.11f), bottom = h * (level + 0.11f);
  ForPixelRowsCoarse<2>(c, static_cast<int>(top), static_cast<int>(bottom), 4, [](int, int) { return true; },
                        [&](float x, float y) -> std::array<float, 2> {
                          const float centre = h * (level + 0.03f * n.Fbm1(x / (1500 * S), 2));
                          const float thick = h * (0.035f + 0.03f * n.Fbm1(x / (900 * S) + 7.0f, 2));
                          const float v = (y - centre) / thick;
                          const float body = std::exp(-v * v) * Smooth(-0.1f, 0.45f, n.Fbm2(x / (520 * S), y / (140 * S), 4) + 0.15f);
                          return {body, v};
                        },
                        [&](int, int, Col& p, const std::array<float, 2>& f) {
                          const Col cloud = Lerp(Srgb(250, 250, 252), Srgb(170, 182, 206), Smooth(-0.8f, 1.0f, f[1]));
                          p = Lerp(p, cloud, 0.85f * Clamp01(f[0]));
                        });
}

SkyStyle NoonSky(int w, int h, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(30, 90, 190), Srgb(60, 130, 220), Srgb(120, 180, 240), Srgb(200, 225, 250)},
      .horizon = h * 0.45f,
      .bend = 60 * S,
      .glowX = w * 0.1f,
      .glowY = -h * 0.1f,
      .glowRadius = h * 0.35f,
      .glow = Srgb(255, 255, 240) * 0.5f,
      .cloudCover = 0.05f,
      .cloudScaleX = 700 * S,
      .cloudScaleY = 300 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.42f,
      .cloudLit = Srgb(255, 255, 255),
      .cloudShade = Srgb(160, 180, 210),
      .cloudOpacity = 0.95f,
      .tintLeft = Srgb(255, 255, 245),
      .tintRight = Srgb(220, 235, 255),
      .texture = 0.45f,
      .seed = seed,
  };
}

TerrainLook NoonLight(std::uint32_t seed) {
  return {
      .sun = Normalised({-0.62f, 0.7f, 0.3f}),
      .sunLight = Srgb(255, 250, 236) * 1.05f,
      .skyLight = Srgb(120, 160, 230) * 0.45f,
      .bounce = Srgb(60, 70, 90) * 0.25f,
      .snow = Srgb(242, 246, 252),
      .rock = Srgb(62, 66, 78),
      .rockAlt = Srgb(104, 100, 100),
      .haze = Srgb(178, 204, 240),
      .hazeSun = Srgb(236, 240, 250),
      .hazeDistance = 22000,
      .hazeHeight = 2600,
      .snowSlope = 0.58f,
      .snowLine = 200,
      .wind = Normalised({0.9f, 0, 0.3f}),
      .strata = 70,
      .sparkle = 1.2f,
      .detail = 1.8f,
      .ripples = 1.6f,
      .seed = seed,
  };
}

}  // namespace

Canvas SledgeValley(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const SkyStyle sky = NoonSky(w, h, S, Seed(rng));
  PaintSky(c, sky, 0, h);

  const ValleyLand raw{Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng)), Noise(Seed(rng))};
  const float hutX = -95.0f, hutZ = 240.0f;
  const float hutY = raw(hutX, hutZ, 1.0f) + 0.5f;
  const HutShoulder ground{raw, hutX, hutZ, hutY};
  TerrainCamera cam{
      .y = ground(0, 0, 1) + 16.0f,
      .focal = w * 0.78f,
      .centreX = w * 0.5f,
      .horizonRow = h * 0.44f,
  };
  Terrain land(cam, w, h, ground, 6.0f, 40000.0f, 1800, 1700);

  const TerrainLook look = NoonLight(Seed(rng));

  const std::vector<Stand> stands = ValleyFirs(ground, rng);

  const std::vector<Post> posts = FencePosts(Seed(rng));
  const Noise sway(Seed(rng));
  const GroundLine ski(SkiTrack(sway, hutX, hutZ), 3.0f);
  const Vec3 hutLo{hutX - 5.0f, hutY, hutZ - 4.0f}, hutHi{hutX + 5.0f, hutY + 6.5f, hutZ + 4.0f};

  land.CastShadows(look.sun, 9000.0f, 0.05f);
  std::vector<Stand> casters = stands;
  for (const Post& p : posts) casters.push_back({p.x, p.z, p.height * 0.8f});
  land.CastTreeShadows(casters, look.sun);
  land.Render();
  const Noise grain(Seed(rng));
  const Noise clouds(Seed(rng));
  land.Paint(c, ValleyShader{look, grain, clouds, ski, hutLo, hutHi});
  PaintValleyCloud(c, S, 0.39f, 0xC10D5u);
  PaintValleyCloud(c, S, 0.2f, 0xC10D6u);  // a higher wisp clinging to the slopes
  // Trees beyond the hut first, then the hut on its levelled shoulder, then the nearer trees.
  std::vector<Stand> beyond, before;
  for (const Stand& s : stands) (s.z > hutZ ? beyond : before).push_back(s);
  const std::uint32_t treeSeed = Seed(rng);
  PaintValleyFirs(c, land, look, beyond, treeSeed);
  PaintHouses(c, {Hut(cam, hutLo, hutHi, hutY, S, Seed(rng))});
  // Boulders breaking through the snow of the field, standing on it with their shadows; two close by
  // on the right, half buried.
  const std::vector<Boulder> boulders = FieldBoulders(ski, Seed(rng));
  const std::vector<Rock> rocks = PlaceRocks(land, look, boulders, Srgb(70, 72, 84), Srgb(250, 252, 255), Srgb(150, 172, 220),
                                             Srgb(150, 172, 225), Seed(rng));
  PaintRocks(c, rocks);
  PaintFencePosts(c, land, posts, Seed(rng));
  PaintValleyFirs(c, land, look, before, treeSeed + 1u);
  Bloom(c, 0.85f, 0.2f, 40 * S);
  Vignette(c, 0.2f);
  return c;
}

}  // namespace assetgen::pictures
