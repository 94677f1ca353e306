// A harbour in snow at dusk: tall gabled houses on a granite quay mirrored in calm water, moored
// boats, and a snowy pier with lamps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/calm_water.h"
#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The parts of a small fishing boat seen from the side, bow to the right, afloat at waterline y.
struct BoatShape {
  float x, y, length, height;

  // 0 nothing, 1 hull, 2 wheelhouse, 3 mast and rigging, 4 snow, 5 lit window, 6 rim stripe
  int PartAt(float fx, float fy) const {
      const float u = (fx - x) / length;  // 0 stern .. 1 bow
      if (u < -0.01f || u > 1.08f) return 0;
      const float deck = y - height * (0.55f + 0.35f * u * u);  // the sheer rises to the bow
      if (fy >= deck && fy <= y) {
        // The stem rakes forward towards the top; the stern is upright.
        const float stem = 1.0f + 0.07f * (y - fy) / (y - deck + 1e-3f);
        if (u >= 0 && u <= stem) return fy < deck + height * 0.1f ? 6 : 1;
      }
      if (u >= 0 && u <= 1.0f && fy < deck && fy >= deck - height * 0.1f) return 4;  // snow along the deck
      const float houseTop = y - height * 1.55f;
      if (u > 0.14f && u < 0.42f && fy < deck && fy > houseTop - height * 0.12f) {
        if (fy < houseTop) return 4;
        const float wu = std::fmod((u - 0.14f) / 0.28f * 3.0f, 1.0f);
        if (fy > houseTop + height * 0.12f && fy < houseTop + height * 0.4f && wu > 0.25f && wu < 0.75f) return 5;
        return 2;
      }
      const float mastX = x + length * 0.66f, mastTop = y - height * 4.2f;
      if (std::fabs(fx - mastX) < std::max(1.0f, length * 0.006f) && fy < deck && fy > mastTop) return 3;
      if (fy > mastTop + height * 0.5f && fy < mastTop + height * 0.5f + std::max(1.0f, length * 0.005f) &&
          std::fabs(fx - mastX) < length * 0.09f)
        return 3;
      // A stay from the masthead to the bow.
      const float t = (fx - mastX) / (x + length * 1.0f - mastX);
      if (t > 0 && t < 1 && std::fabs(fy - (mastTop + t * (deck - mastTop))) < std::max(0.7f, length * 0.002f)) return 3;
      return 0;
  }
};

// A small fishing boat afloat at waterline y, bow to the right, with its reflection under it broken by
// the same waves as the water around it, and the shade its hull casts on the water.
void PaintBoat(Canvas& c, float x, float y, float length, Col hull, Col cabin, const MirrorWaves& waves, Col tint) {
  const float height = length * 0.16f;
  const BoatShape shape{x, y, length, height};
  const Box box{static_cast<int>(x - length * 0.05f), static_cast<int>(y - height * 4.5f), static_cast<int>(x + length * 1.12f),
                static_cast<int>(y + height * 4.5f)};
  ForBox(c, box, [&](int px, int py, Col& p) {
    const float fx = px + 0.5f, fy = py + 0.5f;
    int kind = shape.PartAt(fx, fy);
    bool mirror = false;
    if (kind == 0 && fy > y) {
      // The hull darkens the water right under it.
      const float u = (fx - x) / length;
      if (u > 0.0f && u < 1.02f) p = p * (1.0f - 0.45f * std::exp(-(fy - y) / (height * 0.12f)));
      float dx = 0, up = 0;
      waves.Offset(fx, fy, dx, up);
      kind = shape.PartAt(fx + dx, 2 * y - fy - up * 0.5f);
      mirror = true;
    }
    Col col;
    switch (kind) {
      case 1: col = hull * (0.75f + 0.25f * Clamp01((y - fy) / height)); break;
      case 2: col = cabin; break;
      case 3: col = Srgb(36, 30, 30); break;
      case 4: col = Srgb(225, 230, 245); break;
      case 5: col = Srgb(255, 200, 110) * 1.6f; break;
      case 6: col = Srgb(220, 215, 200) * 0.6f; break;
      default: return;
    }
    if (mirror) {
      if (kind == 5) col = col * 0.6f;
      p = Lerp(p, col * tint, 0.8f * (0.55f + 0.45f * std::exp(-(fy - y) / (height * 3.0f))));
    } else {
      p = col;
    }
  });
}

// A tall wooden house on the quay at x, its gable to the water.
House QuayHouse(Rng& rng, float x, float width, float base, float S) {
const Col walls[] = {Srgb(170, 40, 30), Srgb(210, 150, 50), Srgb(230, 225, 210), Srgb(60, 90, 120), Srgb(150, 60, 40), Srgb(90, 120, 80)};
  const float wallHeight = static_cast<float>(rng.Range(280, 420)) * S;
  const Col wall = walls[rng.Int(0, 5)] * 0.45f;
  House hs{
      .left = x,
      .right = x + width,
      .base = base,
      .wallHeight = wallHeight,
      .roofHeight = width * 0.55f,
      .overhang = 14 * S,
      .wall = wall,
      .wallShadow = wall * 0.6f,
      .roofEdge = Srgb(30, 20, 20),
      .snowLit = Srgb(235, 230, 240),
      .snowShadow = Srgb(120, 130, 160),
      .window = Srgb(255, 190, 100) * 1.8f,
      .frame = Srgb(230, 225, 215) * 0.5f,
      .lit = 0.55f,
      .floors = 3,
      .windowsPerFloor = 2,
      .chimney = false,
      .gable = true,
      .seed = Seed(rng),
  };
  FinishHouse(hs);
  return hs;
}

// The quay the houses stand on: a wall of granite blocks under a lip of snow, lamp-lit from the
// windows above; the water starts at its foot.
void PaintQuay(Canvas& c, const Noise& stone, float quayLeft, float quayTop, float quayBottom, float S) {
  const int w = c.width;
  ForBox(c, {static_cast<int>(quayLeft), static_cast<int>(quayTop), w, static_cast<int>(quayBottom)}, [&](int x, int y, Col& p) {
    const float fromTop = y - quayTop;
    const float lip = 14 * S + 6 * S * stone.Fbm1(x / (50 * S), 3);
    if (x < quayLeft + (y - quayTop) * 0.6f) return;  // the quay's end slants back
    if (fromTop < lip) {
      p = Lerp(Srgb(200, 205, 225), Srgb(240, 240, 250), Clamp01(0.5f + stone.Fbm2(x / (30 * S), y / (10 * S), 3)));
      return;
    }
    const float course = (fromTop - lip) / (18 * S);
    const int row = static_cast<int>(course);
    const float bx = (x + row * 23 * S) / (46 * S);
    const bool mortar = course - row < 0.12f || bx - std::floor(bx) < 0.06f;
    const float shade = 0.7f + 0.4f * HashUnit(static_cast<int>(std::floor(bx)), row, 91);
    Col col = Srgb(60, 62, 72) * shade * (0.85f + 0.15f * stone.Fbm2(x / (12 * S), y / (12 * S), 2));
    if (mortar) col = Srgb(28, 30, 36);
    col = col * (0.75f + 0.25f * Smooth(quayBottom, quayTop, static_cast<float>(y)));
    p = col;
  });
}

// One water surface: beside the quay it reaches the far shore and mirrors the trees and hills
// there; in front of the quay it mirrors the wall, the houses and the sky above them.
MirrorStyle HarbourWater(int w, int h, float horizon, float quayLeft, float quayTop, float quayBottom,
                         const std::vector<House>& houses, float S, std::uint32_t seed) {
  std::vector<float> line;
  const float quayEnd = quayLeft + (quayBottom - quayTop) * 0.6f;
  for (int px = 0; px < w; ++px) line.push_back(px < quayEnd ? horizon + 3 * S : quayBottom);
  // Above the houses' roofs the water mirrors the hills and sky about the far shore, as it does beside the quay.
  std::vector<float> reach(static_cast<std::size_t>(w), -1e9f);
  for (int px = static_cast<int>(std::ceil(quayEnd)); px < w; ++px) reach[static_cast<std::size_t>(px)] = quayTop;
  for (const House& hs : houses) {
    const float cx = (hs.left + hs.right) * 0.5f, half = (hs.right - hs.left) * 0.5f + hs.overhang;
    for (int px = std::max(static_cast<int>(std::ceil(quayEnd)), static_cast<int>(cx - half)); px < std::min(w, static_cast<int>(cx + half) + 1); ++px) {
      const float roof = hs.base - hs.wallHeight - hs.roofHeight * Clamp01(1.0f - std::fabs(px - cx) / half) - hs.roofHeight * 0.3f;
      reach[static_cast<std::size_t>(px)] = std::min(reach[static_cast<std::size_t>(px)], roof);
    }
  }
  return {
      .line = line,
      .reach = reach,
      .farLine = horizon + 3 * S,
      .horizon = horizon - 40 * S,
      .y1 = static_cast<float>(h),
      .tint = Col{0.72f, 0.76f, 0.82f},
      .water = Srgb(10, 20, 34),
      .nearMix = 0.35f,
      .ripple = 1.0f,
      .streaks = 0.35f,
      .seed = seed,
  };
}

// The pier's deck at (px, py), below its front edge pierTop: planks running out along the pier
// under an even cover of snow; a trodden path down its middle shows the wood between drifts drawn
// out along the planks, footprints in it, a ridge of snow along the edge and the lamps' warm pools
// of light.
Col PierDeck(const Noise& planks, int px, int py, float edge, float pierTop, int w, float S) {
  const float along = py - pierTop, q = px - edge;
  const float pathX = 560 * S + 70 * S * std::sin(along / (230 * S)) + along * 0.3f;
  const float pathHalf = 120 * S + along * 0.35f;
  const float inPath = Smooth(pathHalf, pathHalf * 0.55f, std::fabs(q - pathX));
  const float streak = planks.Fbm2(q / (26 * S + along * 0.04f), along / (240 * S), 4);
  const float cover = Clamp01(1.0f - 0.85f * inPath * Smooth(-0.35f, 0.25f, -streak));
  const float plankW = 60 * S;
  const float plankPos = q / plankW;
  const float inPlank = plankPos - std::floor(plankPos);
  const float grain = 0.8f + 0.2f * planks.Noise2(q / (4 * S), along / (90 * S));
  Col wood = Srgb(96, 70, 54) * (0.7f * grain * (0.75f + 0.5f * HashUnit(static_cast<int>(std::floor(plankPos)), 3, 17)));
  if (inPlank < 0.08f) wood = wood * 0.35f;
  // The snow: lit from the windows behind, in soft undulations along the planks, bluer in the lee of the edge ridge.
  const float lumps = planks.Fbm2(q / (160 * S), along / (120 * S), 3);
  const float ridge = std::exp(-q / (50 * S));
  Col snowCol = Lerp(Srgb(120, 132, 170), Srgb(214, 220, 240), Clamp01(0.62f + 0.35f * lumps + 0.5f * ridge - 0.4f * std::exp(-(q - 50 * S) * (q - 50 * S) / (1800 * S * S))));
  snowCol = snowCol * (0.92f + 0.08f * planks.Noise2(px / (7 * S), py / (5 * S)));
  // The snow sags a little into the gaps between the planks.
  snowCol = snowCol * (1.0f - 0.12f * Smooth(0.12f, 0.0f, std::min(inPlank, 1.0f - inPlank)));
  for (int i = 0; i < 3; ++i) {
    const float fx = w * (0.74f + 0.1f * i), fy = pierTop + (20 + 40 * i) * S;
    const float ex = (px - fx) / (260 * S), ey = (py - fy) / (110 * S);
    snowCol += Srgb(255, 170, 90) * (0.6f / (1.0f + 6.0f * (ex * ex + ey * ey)));
    // The post's foot: a small mound of snow and its dark shadow towards us.
    const float sx = (px - fx) / (14 * S), sy = (py - fy) / (30 * S + 60 * S * i);
    if (sy > 0 && sy < 1) snowCol = snowCol * (1.0f - 0.45f * Smooth(1.0f, 0.2f, std::fabs(sx) + sy * 0.3f) * (1.0f - sy));
  }
  Col col = Lerp(wood, snowCol, cover);
  const float stepLen = 60 * S + along * 0.25f;
  const int step = static_cast<int>(along / stepLen);
  const float foot = along / stepLen - step;
  const float fx = edge + pathX + (step % 2 ? 1.0f : -1.0f) * (14 * S + along * 0.05f);
  if (std::fabs(px - fx) < 9 * S + along * 0.03f && foot < 0.4f) col = col * Col{0.62f, 0.66f, 0.82f};
  if (px < edge + 30 * S) col = Srgb(40, 30, 28);
  return col;
}

// The pier in the lower right, under snow.
void PaintPier(Canvas& c, const Noise& planks, float pierTop, float S) {
  const int w = c.width, h = c.height;
  ForPixelRows(c, static_cast<int>(pierTop - 30 * S), h, [&](int px, int py, Col& p) {
    const float edge = w * 0.7f - (py - pierTop) * 1.3f;
    if (px < edge) return;
    Col col;
    if (py < pierTop) {
      col = Srgb(220, 225, 240) * (0.8f + 0.2f * planks.Fbm2(px / (40 * S), py / (20 * S), 3));
      const float lump = planks.Fbm2(px / (120 * S), 0.5f, 3);
      if (py < pierTop - 30 * S * (0.5f + lump)) return;
    } else {
      col = PierDeck(planks, px, py, edge, pierTop, w, S);
    }
    p = col;
  });
}

// The pier's lamps on their posts.
void PaintPierLamps(Canvas& c, float pierTop, float S) {
  const int w = c.width, h = c.height;
  std::vector<Glow> lamps;
  for (int i = 0; i < 3; ++i) {
    const float lx = w * (0.74f + 0.1f * i), ly = h * (0.8f - 0.28f + 0.02f * i);
    ForBox(c, {static_cast<int>(lx - 7 * S), static_cast<int>(ly), static_cast<int>(lx + 7 * S), static_cast<int>(pierTop + (20 + 40 * i) * S)},
           [&](int, int, Col& p) { p = Srgb(20, 18, 20); });
    ForBox(c, {static_cast<int>(lx - 24 * S), static_cast<int>(ly - 40 * S), static_cast<int>(lx + 24 * S), static_cast<int>(ly)},
           [&](int, int py, Col& p) { p = py < ly - 34 * S ? Srgb(230, 230, 240) : Srgb(255, 210, 130) * 2.0f; });
    lamps.push_back(MakeGlow(lx, ly - 20 * S, 30 * S, Srgb(255, 190, 100) * 0.9f, 25));
  }
  PaintGlows(c, lamps);
}

SkyStyle DuskOverTheHarbour(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(20, 40, 70), Srgb(40, 80, 110), Srgb(110, 130, 150), Srgb(230, 150, 110)},
      .horizon = horizon,
      .bend = 60 * S,
      .glowX = w * 0.3f,
      .glowY = horizon,
      .glowRadius = h * 0.25f,
      .glow = Srgb(255, 150, 90) * 0.4f,
      .cloudCover = 0.24f,
      .cloudScaleX = 900 * S,
      .cloudScaleY = 240 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(230, 170, 150),
      .cloudShade = Srgb(40, 60, 90),
      .cloudOpacity = 0.75f,
      .tintLeft = Srgb(255, 240, 230),
      .tintRight = Srgb(210, 235, 255),
      .texture = 0.6f,
      .seed = seed,
  };
}

MountainStyle HillsBeyondTheHarbour(std::uint32_t seed) {
  return {
      .snowLit = Srgb(170, 170, 190),
      .snowShadow = Srgb(60, 80, 110),
      .rock = Srgb(30, 40, 50),
      .haze = Srgb(100, 120, 140),
      .hazeAmount = 0.4f,
      .rockAmount = 0.3f,
      .seed = seed,
  };
}

}  // namespace

Canvas SnowHarbour(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.56f;
  const SkyStyle sky = DuskOverTheHarbour(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  const MountainStyle hills = HillsBeyondTheHarbour(Seed(rng));
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.12f, h * 0.1f, w * 0.3f, 6, 0.5f), horizon + 1, hills);
  // The quay of tall wooden houses on the far side, gables to the water.
  std::vector<House> houses;
  std::vector<Glow> glows;
  float x = w * 0.22f;
  while (x < w * 1.02f) {
    const float width = static_cast<float>(rng.Range(200, 300)) * S;
    const House hs = QuayHouse(rng, x, width, horizon + 2 * S, S);
    houses.push_back(hs);
    HouseGlows(hs, glows, 26 * S, 0.05f);
    x += width + static_cast<float>(rng.Range(6, 30)) * S;
  }
  PaintHouses(c, houses);
  PaintGlows(c, glows);
  // A snowy far shore to the left of the quay.
  std::vector<Tree> trees;
  AddForest(trees, rng, 0, w * 0.22f, 16 * S, 90 * S, [&](float) { return horizon + 3 * S; }, 0.3f, Srgb(90, 110, 130), 1);
  TintTrees(trees, Srgb(14, 22, 30), Srgb(30, 44, 50), Srgb(200, 200, 215), Srgb(80, 95, 120));
  StyleTrees(trees, SpireFir());
  SortTrees(trees);
  PaintTrees(c, trees);
  // The quay the houses stand on.
  const float quayLeft = w * 0.2f, quayTop = horizon + 2 * S, quayBottom = horizon + 70 * S;
  const Noise stone(Seed(rng));
  PaintQuay(c, stone, quayLeft, quayTop, quayBottom, S);
  const MirrorStyle sea = HarbourWater(w, h, horizon, quayLeft, quayTop, quayBottom, houses, S, Seed(rng));
  PaintMirror(c, sea);
  PaintQuay(c, stone, quayLeft, quayTop, quayBottom, S);  // its slanting end stands in front of the water beside it
  const MirrorWaves waves(sea, w);
  // Boats moored in the harbour.
  const Col hulls[] = {Srgb(160, 30, 30), Srgb(30, 60, 110), Srgb(220, 220, 215), Srgb(40, 100, 80)};
  for (int i = 0; i < 4; ++i) {
    const float by = h * (0.63f + 0.07f * i);
    const float len = (300 + 170 * i) * S;
    const float bx = w * (0.5f - 0.13f * i) + static_cast<float>(rng.Range(-80, 80)) * S;
    PaintBoat(c, bx, by, len, hulls[i % 4] * 0.6f, Srgb(200, 190, 170) * 0.5f, waves, sea.tint);
  }
  // The pier in the lower right with lamps.
  const float pierTop = h * 0.8f;
  const Noise planks(Seed(rng));
  PaintPier(c, planks, pierTop, S);
  PaintPierLamps(c, pierTop, S);
  PaintSnowfall(c, rng, 2200, 1.5f * S, 11 * S, Srgb(225, 230, 245), 0.75f);
  Bloom(c, 0.55f, 0.45f, 70 * S);
  Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen::pictures
