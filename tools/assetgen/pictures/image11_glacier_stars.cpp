// A glacier under the stars: the Milky Way and airglow over a range of peaks, a frozen floe of
// ice plates with fishermen's huts, and seracs close by.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "pictures/cliffs.h"
#include "pictures/layers.h"
#include "pictures/mirror.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The Milky Way: a diagonal band of glowing dust with dark lanes from (ax, ay) to (bx, by).
struct MilkyWay {
  const Noise& dust;
  int h;
  float S, ax, ay, bx, by, len, nx, ny;

  // How strongly the band covers (x, y), 0 to 1.
  float Band(float x, float y) const {
    const float d = (x - ax) * nx + (y - ay) * ny;
    const float along = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len;
    const float wid = h * (0.17f + 0.05f * dust.Fbm1(along / (600 * S), 3));
    return std::exp(-(d * d) / (wid * wid)) * (0.6f + 0.4f * Smooth(0.0f, len, along));
  }
};

MilkyWay MilkyWayAcross(const Noise& dust, int w, int h, float horizon, float S) {
  const float ax = w * 1.0f, ay = -h * 0.08f, bx = w * 0.15f, by = horizon;
  const float len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  const float nx = -(by - ay) / len, ny = (bx - ax) / len;
  return {dust, h, S, ax, ay, bx, by, len, nx, ny};
}

// The band's glowing dust, its dark lanes and knots of red gas.
void PaintMilkyWayGlow(Canvas& c, const MilkyWay& way, float horizon) {
  const Noise& dust = way.dust;
  const float S = way.S;
  ForPixelRows(c, 0, static_cast<int>(horizon), [&](int x, int y, Col& p) {
    const float b = way.Band(static_cast<float>(x), static_cast<float>(y));
    if (b < 0.01f) return;
    const float clouds = Smooth(-0.45f, 0.6f, 0.6f * dust.Fbm2(x / (300 * S), y / (300 * S), 3) + 0.4f * dust.Fbm2(x / (90 * S) + 7.0f, y / (90 * S), 4));
    const float lanes = Smooth(0.55f, 0.85f, dust.Ridged2(x / (500 * S) + 20.0f, y / (380 * S), 4));
    const float glow = b * clouds * (1.0f - 0.85f * lanes * b);
    // Glowing knots of red gas here and there along the band.
    const float knots = Smooth(0.3f, 0.75f, dust.Fbm2(x / (420 * S) + 51.0f, y / (420 * S), 4)) * b;
    p += Lerp(Srgb(110, 120, 180), Srgb(255, 235, 215), clouds * b) * (glow * 0.55f) + Srgb(230, 80, 120) * (0.12f * knots * clouds);
  });
}

// Airglow: faint green waves low over the horizon, red above them.
void PaintAirglow(Canvas& c, const Noise& dust, float horizon, float S) {
  const int h = c.height;
  ForPixelRowsCoarse<1>(c, 0, static_cast<int>(horizon), 2, [](int, int) { return true; },
                        [&](float x, float y) -> std::array<float, 1> { return {dust.Fbm2(x / (700 * S), y / (120 * S), 3)}; },
                        [&](int, int y, Col& p, const std::array<float, 1>& v) {
    const float above = (horizon - y) / h;
    const float green = std::exp(-std::pow((above - 0.12f) / 0.08f, 2.0f)), red = std::exp(-std::pow((above - 0.42f) / 0.2f, 2.0f));
    const float waves = 0.5f + 0.5f * std::sin(y / (40 * S) + v[0] * 6.0f);
    p += Srgb(40, 120, 70) * (0.08f * green * (0.4f + 0.6f * waves)) + Srgb(120, 40, 60) * (0.07f * red * Clamp01(0.5f + 1.2f * v[0]));
  });
}

struct Dot {
  Box box;
  float x, y, b;
};

// Extra stars concentrated in the band: placed by rejection.
void PaintMilkyWayStars(Canvas& c, const MilkyWay& way, float horizon, Rng& rng) {
  const int w = c.width;
  Rng starRng(Seed(rng));
  int placed = 0;
  Rng pick(Seed(rng));
  std::vector<std::pair<float, float>> spots;
  while (placed < 16000) {
    const float x = static_cast<float>(pick.Range(0, w)), y = static_cast<float>(pick.Range(0, horizon));
    if (pick.Uniform() < way.Band(x, y)) {
      spots.push_back({x, y});
      ++placed;
    }
  }
  std::vector<Dot> dots;
  for (auto [x, y] : spots) dots.push_back({{static_cast<int>(x) - 2, static_cast<int>(y) - 2, static_cast<int>(x) + 3, static_cast<int>(y) + 3}, x, y,
                                            static_cast<float>(0.05 + 0.4 * std::pow(starRng.Uniform(), 6.0))});
  PaintObjects(c, dots, [](const Dot& d, int x, int y, Col& p) {
    const float dx = x + 0.5f - d.x, dy = y + 0.5f - d.y;
    p += Col{1.0f, 0.95f, 0.9f} * (d.b * std::exp(-(dx * dx + dy * dy) / 0.8f));
  });
}

// Sharp peaks of different heights across the horizon, a pass low between the two highest.
std::vector<float> PeaksAroundThePass(int w, int h, float horizon, const Noise& ridge) {
  const float passX = w * 0.55f;
  std::vector<float> top(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    const float pass = Smooth(0.0f, 0.12f, std::fabs(u - passX / w));
    const float peaksUp = std::pow(ridge.Ridged1(u * 3.2f + 1.0f, 6), 2.0f);
    top[static_cast<std::size_t>(x)] = horizon - h * (0.015f + pass * (0.04f + 0.26f * peaksUp + 0.05f * ridge.Fbm1(u * 9.0f, 4)));
  }
  return top;
}

// The frozen sea fills the floor: plates of ice in perspective, each its own shade (fresh snow,
// wind-polished blue ice, dark young ice), split by cracks, heaved into pressure ridges along some
// of their edges, with drifts on their lee sides.
void PaintIceFloe(Canvas& c, const Noise& ice, std::uint32_t plateSeed, float horizon, float S) {
  const int w = c.width, h = c.height;
  const float cx = w * 0.5f;
  ForPixelRows(c, static_cast<int>(horizon), h, [&](int x, int y, Col& p) {
    const float dy = std::max(2.0f, y + 0.5f - horizon);
    const float u0 = (x + 0.5f - cx) / dy * 1.4f, v0 = w / dy * 0.8f;
    // Warped, so the plates' edges wander instead of running straight.
    const float u = u0 + 0.35f * ice.Fbm2(u0 * 0.7f + 3.0f, v0 * 0.7f, 3), v = v0 + 0.35f * ice.Fbm2(u0 * 0.7f + 19.0f, v0 * 0.7f + 5.0f, 3);
    // Nearest and second-nearest plate centres on a jittered lattice.
    const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
    float f1 = 1e9f, f2 = 1e9f;
    int c1u = 0, c1v = 0;
    for (int a = -1; a <= 1; ++a)
      for (int b2 = -1; b2 <= 1; ++b2) {
        const int gu = iu + a, gv = iv + b2;
        const float pu = gu + HashUnit(gu, gv, plateSeed), pv = gv + HashUnit(gu, gv, plateSeed + 1u);
        const float d = (pu - u) * (pu - u) + (pv - v) * (pv - v);
        if (d < f1) {
          f2 = f1;
          f1 = d;
          c1u = gu;
          c1v = gv;
        } else if (d < f2) {
          f2 = d;
        }
      }
    const float edge = std::sqrt(f2) - std::sqrt(f1);  // 0 on a crack
    const float kind = HashUnit(c1u, c1v, plateSeed + 2u), tone = HashUnit(c1u, c1v, plateSeed + 3u);
    const float dist = std::exp(-(y - horizon) / (h * 0.08f));
    const float grain = ice.Fbm2(u * 3.0f, v * 1.5f, 4);
    Col col;
    if (kind < 0.5f) {
      col = Lerp(Srgb(150, 150, 210), Srgb(200, 195, 240), tone) * (0.9f + 0.15f * grain);  // snow-covered
    } else if (kind < 0.88f) {
      col = Lerp(Srgb(40, 70, 150), Srgb(90, 120, 200), tone) * (0.85f + 0.25f * grain);     // blue ice
      col = Lerp(col, Srgb(200, 210, 250), Smooth(0.35f, 0.6f, ice.Fbm2(u * 0.9f + 9.0f, v * 0.5f, 3)) * 0.6f);
    } else {
      col = Lerp(Srgb(14, 20, 60), Srgb(40, 44, 100), tone) * (0.9f + 0.2f * grain);          // dark young ice
    }
    // Snow drifted against the plate's far edge, brighter there.
    col = Lerp(col, Srgb(210, 205, 245), Smooth(0.25f, 0.02f, edge) * 0.5f * (kind < 0.88f ? 1.0f : 0.4f));
    const float crackW = 0.01f + 1.6f / dy;
    const float ridge = HashUnit(c1u + c1v * 7, 0, plateSeed + 4u) > 0.55f ? 1.0f : 0.0f;
    if (ridge > 0 && edge < crackW * 9.0f) {
      // A pressure ridge: tumbled blocks, lit on their tops, shadowed below.
      const float blocks = ice.Fbm2(u * 14.0f, v * 7.0f, 3) * 1.5f;
      const float k = 1.0f - edge / (crackW * 9.0f);
      col = Lerp(col, blocks > 0 ? Srgb(220, 225, 255) : Srgb(30, 40, 110), Smooth(0.0f, 0.5f, k) * (0.5f + 0.5f * std::fabs(blocks)));
    } else if (edge < crackW) {
      col = Lerp(Srgb(6, 14, 44), col, edge / crackW * 0.6f);
    }
    // Polished ice mirrors the Milky Way; snow-covered plates do not.
    const float gloss = kind < 0.5f ? 0.0f : kind < 0.88f ? 0.35f : 0.6f;
    const float my = std::clamp(2.0f * horizon - y - 1.0f, 0.0f, std::floor(horizon) - 2.0f);  // rows this pass never writes
    col = col * (1.0f - gloss * 0.5f) + c.Sample(x + 0.5f, my) * Srgb(200, 210, 255) * (gloss * 1.4f);
    // Broad swells of starlight and shade across the floe.
    col = col * (0.8f + 0.35f * Smooth(-0.5f, 0.5f, ice.Fbm2(x / (1100 * S), y / (420 * S) + 40.0f, 3)));
    col = Lerp(col, Srgb(70, 66, 120), dist * 0.6f);
    p = Lerp(p, col, Clamp01(y + 1.0f - horizon));
  });
}

// A fisherman's hut out on the floe, the i-th of three, at `scale` of the nearest.
House FloeHut(Rng& rng, int i, int w, int h, float horizon, float S, float& scale) {
  const Col walls[3] = {Srgb(150, 60, 40), Srgb(60, 90, 120), Srgb(140, 110, 60)};
  const float spots[3][3] = {{0.33f, 0.115f, 0.75f}, {0.37f, 0.1f, 0.62f}, {0.66f, 0.075f, 0.45f}};
  scale = spots[i][2];
  const float left = w * spots[i][0];
  const float right = left + static_cast<float>(rng.Range(150, 200)) * S * scale;
  const Col wall = walls[i] * 0.35f;
  House hut{
      .left = left,
      .right = right,
      .base = horizon + h * spots[i][1],
      .wallHeight = static_cast<float>(rng.Range(95, 120)) * S * scale,
      .roofHeight = 55 * S * scale,
      .overhang = 10 * S * scale,
      .wall = wall,
      .wallShadow = wall * 0.5f,
      .roofEdge = Srgb(20, 14, 24),
      .snowLit = Srgb(190, 195, 240),
      .snowShadow = Srgb(80, 80, 150),
      .window = Srgb(255, 190, 100) * 2.0f,
      .frame = Srgb(30, 22, 26),
      .lit = i == 1 ? 0.5f : 1.0f,
      .floors = 1,
      .windowsPerFloor = 1 + i % 2,
      .chimney = i != 2,
      .seed = Seed(rng),
  };
  FinishHouse(hut);
  return hut;
}

// Snow banked against a hut's walls, and its shadow on the ice beside it.
void BankSnowAgainstHut(Canvas& c, const House& hut) {
  const float cxh = (hut.left + hut.right) * 0.5f, rx = (hut.right - hut.left) * 0.62f, ry = hut.wallHeight * 0.09f;
  ForBox(c, {static_cast<int>(cxh - rx * 1.6f), static_cast<int>(hut.base - ry), static_cast<int>(cxh + rx * 1.8f), static_cast<int>(hut.base + ry * 2)},
         [&](int x, int y, Col& p) {
    const float u = (x + 0.5f - cxh) / rx, v = (y + 0.5f - hut.base) / ry;
    const float su = (x + 0.5f - cxh - rx * 0.5f) / (rx * 1.3f), sv = (y + 0.5f - hut.base - ry * 0.6f) / (ry * 1.2f);
    if (y + 0.5f > hut.base) p = Lerp(p, p * Srgb(70, 70, 130), Clamp01(1.0f - su * su - sv * sv) * 0.7f);
    const float bank = Clamp01((1.0f - u * u - v * v * (v < 0 ? 1.0f : 4.0f)) * 6.0f);
    p = Lerp(p, Lerp(Srgb(120, 120, 190), Srgb(200, 200, 245), Clamp01(0.5f - v)), bank);
  });
}

// Fishermen's huts out on the floe, their windows lit, mirrored in the polished ice and throwing
// warm light on it.
void PaintFishermensHuts(Canvas& c, Rng& rng, float horizon, float S) {
  const int w = c.width, h = c.height;
  const Canvas before = c;
  std::vector<House> huts;
  std::vector<Glow> glows;
  for (int i = 0; i < 3; ++i) {
    float scale = 0;
    const House hut = FloeHut(rng, i, w, h, horizon, S, scale);
    huts.push_back(hut);
    HouseGlows(hut, glows, 26 * S * scale, 0.07f);
    // The light from the door side spills across the ice in front.
    glows.push_back(MakeGlow((hut.left + hut.right) * 0.5f, hut.base + 20 * S * scale, 90 * S * scale, Srgb(255, 170, 90) * 0.03f, 4));
  }
  PaintHouses(c, huts);
  for (const House& hut : huts) {
    MirrorChanges(c, before, hut.box.x0, hut.box.x1, hut.base, (hut.wallHeight + hut.roofHeight) * 0.6f, Srgb(120, 120, 190), 0.35f);
    BankSnowAgainstHut(c, hut);
  }
  PaintGlows(c, glows);
  for (const House& hut : huts)
    if (hut.chimney) PaintSmoke(c, ChimneyX(hut), ChimneyTop(hut), 260 * S, 14 * S, 90 * S, Srgb(90, 90, 140), 0.35f, Seed(rng));
}

// Someone's fishing spot close by on the ice: a hole drilled through it with its ring of slush and
// the shavings thrown aside, a wooden box to sit on, and a lantern left burning on the ice, its warm
// light pooled round it and caught in the plates' glaze.
void PaintFishingSpot(Canvas& c, float S) {
  const int w = c.width, h = c.height;
  const float hx = w * 0.6f, hy = h * 0.905f, lx = hx + 230 * S, ly = hy + 30 * S;
  const Noise slush(0xF15Bu);
  ForBox(c, {static_cast<int>(hx - 700 * S), static_cast<int>(hy - 260 * S), static_cast<int>(hx + 800 * S), h}, [&](int x, int y, Col& p) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    // The lantern's pool of light, flattened by the low view.
    const float pu = (fx - lx) / (620 * S), pv = (fy - ly) / (150 * S);
    p += Srgb(255, 170, 90) * (0.22f * std::exp(-(pu * pu + pv * pv) * 2.5f));
    // Shavings and slush thrown round the hole, then the hole's black water with a glint.
    const float su = (fx - hx) / (150 * S), sv = (fy - hy) / (44 * S);
    const float ring = su * su + sv * sv;
    const float lumps = slush.Fbm2(fx / (14 * S), fy / (8 * S), 3);
    if (ring < 1.0f + 0.5f * lumps) p = Lerp(p, Srgb(205, 210, 240), Clamp01((1.3f - ring) * 2.0f) * (0.6f + 0.3f * lumps));
    const float hu = (fx - hx) / (80 * S), hv = (fy - hy) / (24 * S);
    if (hu * hu + hv * hv < 1.0f) p = Lerp(Srgb(6, 8, 22), Srgb(60, 50, 90), Smooth(0.2f, 1.0f, -hv) * 0.4f);
    // The box seat beside it: its lit top, its side, its shadow on the ice.
    const float bx0 = hx - 330 * S, bx1 = hx - 190 * S, by1 = hy + 20 * S, by0 = by1 - 90 * S;
    if (fx > bx0 + 20 * S && fx < bx1 + 60 * S && fy > by1 - 6 * S && fy < by1 + 24 * S) p = p * Srgb(120, 120, 180);
    if (fx > bx0 && fx < bx1 && fy > by0 && fy < by1) {
      const float grain = slush.Noise2(fx / (30 * S), fy / (4 * S));
      p = (fy < by0 + 22 * S ? Srgb(120, 90, 80) : Srgb(70, 46, 42)) * (0.85f + 0.15f * grain) + Srgb(255, 170, 90) * 0.06f;
    }
    // The lantern: a dark frame round warm glass, a ring on top.
    const float gu = (fx - lx) / (28 * S), gv = (fy - (ly - 60 * S)) / (42 * S);
    if (std::fabs(gu) < 1.0f && std::fabs(gv) < 1.0f) p = std::fabs(gu) > 0.72f || std::fabs(gv) > 0.82f ? Srgb(30, 26, 30) : Srgb(255, 200, 120) * 2.2f;
    const float ru = (fx - lx) / (14 * S), rv = (fy - (ly - 114 * S)) / (12 * S);
    if (std::fabs(ru * ru + rv * rv - 1.0f) < 0.35f) p = Srgb(30, 26, 30);
  });
  PaintGlows(c, {MakeGlow(lx, ly - 60 * S, 26 * S, Srgb(255, 180, 100) * 1.5f, 14)});
}

// Pressure ridges and seracs of blue ice close to us on both sides, in relief: the starlight from
// above catches the tops of the blocks, snow lies on their ledges.
CliffStyle BlueIceSeracs(int w, std::uint32_t seed) {
  return {
      .rock = Srgb(30, 70, 150),
      .snowLit = Srgb(200, 215, 250),
      .snowShadow = Srgb(70, 90, 160),
      .ambient = Srgb(10, 20, 60),
      .haze = Srgb(60, 60, 120),
      .hazeNear = 0,
      .hazeFar = 0.15f,
      .nearX = 0,
      .farX = w * 0.5f,
      .lightX = -0.3f,
      .lightY = -0.8f,
      .lightZ = 0.5f,
      .facing = 0,
      .scale = 0.45f,
      .snow = 0.8f,
      .seed = seed,
  };
}

std::vector<float> SeracTops(int w, int h, const Noise& jag) {
  std::vector<float> near(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    const float side = Smooth(0.18f, 0.45f, std::fabs(u - 0.52f));
    near[static_cast<std::size_t>(x)] = h * (1.02f - 0.3f * side) - h * 0.08f * side * jag.Ridged1(u * 14.0f, 4);
  }
  return near;
}

// Caps of old snow on the seracs' crests.
void CapSeracsWithSnow(Canvas& c, const std::vector<float>& near, const Noise& jag, float S) {
  const int h = c.height;
  const float nearTop = *std::min_element(near.begin(), near.end());
  ForPixelRows(c, static_cast<int>(nearTop), h, [&](int x, int y, Col& p) {
    const float t = near[static_cast<std::size_t>(x)];
    const float depth = (y - t) / (S * (14.0f + 26.0f * (0.5f + 0.5f * jag.Noise1(x / (60 * S)))));
    if (depth < 0 || depth > 1) return;
    p = Lerp(Srgb(200, 205, 240), Srgb(120, 130, 190), depth * depth) * (0.9f + 0.1f * HashUnit(x / 3, y / 3, 5));
  });
}

SkyStyle StarrySky(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(16, 12, 44), Srgb(30, 20, 66), Srgb(54, 40, 96), Srgb(84, 74, 126)},
      .horizon = horizon,
      .bend = 50 * S,
      .glowX = w * 0.8f,
      .glowY = horizon,
      .glowRadius = h * 0.3f,
      .glow = Srgb(60, 40, 90) * 0.4f,
      // Broken high cloud, dark against the stars, its edges lit by the glow over the horizon.
      .cloudCover = 0.12f,
      .cloudScaleX = 620 * S,
      .cloudScaleY = 220 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(140, 96, 170),
      .cloudShade = Srgb(12, 8, 30),
      .cloudOpacity = 0.8f,
      .tintLeft = Srgb(220, 220, 255),
      .tintRight = Srgb(255, 225, 245),
      .texture = 1.6f,
      .seed = seed,
  };
}

MountainStyle StarlitPeaks(int h, std::uint32_t seed) {
  return {
      .snowLit = Srgb(130, 125, 185),
      .snowShadow = Srgb(36, 32, 80),
      .rock = Srgb(16, 14, 34),
      .haze = Srgb(64, 56, 110),
      .hazeAmount = 0.15f,
      .mistBottom = h * 0.03f,
      .lightFromLeft = 1,
      .rockAmount = 0.5f,
      .seed = seed,
  };
}

}  // namespace

Canvas GlacierStars(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.55f;
  const SkyStyle sky = StarrySky(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon + h * 0.05f));
  // The Milky Way, and airglow low over the horizon.
  const Noise dust(Seed(rng));
  const MilkyWay way = MilkyWayAcross(dust, w, h, horizon, S);
  PaintMilkyWayGlow(c, way, horizon);
  PaintAirglow(c, dust, horizon, S);
  PaintStars(c, rng, 5000, 0, horizon, 1.0f);
  PaintMilkyWayStars(c, way, horizon, rng);
  // A range of peaks across the horizon, faintly starlit; the glacier comes down from the pass.
  const MountainStyle peaks = StarlitPeaks(h, Seed(rng));
  const Noise ridge(Seed(rng));
  const std::vector<float> top = PeaksAroundThePass(w, h, horizon, ridge);
  PaintMountain(c, top, horizon + 4 * S, peaks);
  const Noise ice(Seed(rng));
  const std::uint32_t plateSeed = Seed(rng);
  PaintIceFloe(c, ice, plateSeed, horizon, S);
  PaintFishermensHuts(c, rng, horizon, S);
  PaintFishingSpot(c, S);
  const CliffStyle seracs = BlueIceSeracs(w, Seed(rng));
  const Noise jag(Seed(rng));
  const std::vector<float> near = SeracTops(w, h, jag);
  PaintCliff(c, near, static_cast<float>(h), seracs);
  CapSeracsWithSnow(c, near, jag, S);
  Bloom(c, 0.5f, 0.3f, 50 * S);
  Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen::pictures
