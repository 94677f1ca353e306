// A snowman in a garden: a red house behind a picket fence with an open gate, children's tracks, a
// rolled trail and a red sledge in the evening light.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The low sun from the right warms the roof's snow towards the chimney end and leaves the far end
// in blue shade; wind has combed it into broad waves down the slope.
void WarmHouseRoof(Canvas& c, const House& home, float S, std::uint32_t seed) {
  const float eave = home.base - home.wallHeight, cx = (home.left + home.right) * 0.5f;
  const float halfRoof = (home.right - home.left) * 0.5f + home.overhang;
  const Noise combed(seed);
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
}

// Two dormers in the roof, each of its own width, one window lit, snow heaped on their little roofs
// and banked against their fronts; icicles of uneven length along the eave.
void PaintDormersAndIcicles(Canvas& c, const House& home, float S) {
  const float eave = home.base - home.wallHeight;
  struct Dormer {
    float u, half;
    bool lit;
  };
  for (const Dormer& d : {Dormer{0.3f, 70, true}, Dormer{0.74f, 55, false}}) {
    const float cx = home.left + (home.right - home.left) * d.u, half = d.half * S;
    const float foot = eave - home.roofHeight * 0.22f, top = foot - 120 * S, peak = top - 60 * S;
    ForBox(c, {static_cast<int>(cx - half - 24 * S), static_cast<int>(peak - 30 * S), static_cast<int>(cx + half + 24 * S), static_cast<int>(foot + 16 * S)}, [&](int x, int y, Col& p) {
      const float fx = x + 0.5f, fy = y + 0.5f, ax = std::fabs(fx - cx);
      const float roofLine = peak + (top - peak) * ax / (half + 20 * S);
      if (ax < half + 20 * S && fy > roofLine - 26 * S * (1.0f - 0.6f * ax / (half + 20 * S)) && fy < roofLine + 8 * S) {  // its snow-heaped roof
        p = Lerp(Srgb(255, 250, 250), Srgb(190, 185, 225), Smooth(-0.2f, 1.0f, (fx - cx) / half));
        return;
      }
      if (ax > half || fy < roofLine || fy > foot + 16 * S) return;
      if (fy > foot - 6 * S) { p = Srgb(240, 236, 240); return; }  // snow banked at its foot
      const bool glass = ax < half * 0.55f && fy > top + 20 * S && fy < foot - 20 * S;
      const bool bar = glass && (ax < 4 * S || std::fabs(fy - (top + foot) * 0.5f) < 4 * S);
      if (glass && !bar) p = d.lit ? Srgb(255, 210, 140) * 1.3f : Srgb(40, 50, 80);
      else p = Srgb(245, 245, 240) * (ax < half * 0.7f ? 1.0f : 0.0f) + Srgb(200, 70, 50) * 0.8f * (ax < half * 0.7f ? 0.0f : 1.0f);
    });
  }
  // Icicles along the eave, long over the warm middle of the house where the snow melts and drips.
  for (float x = home.left; x < home.right; x += 34 * S) {
    const float mid = 1.0f - std::fabs((x - (home.left + home.right) * 0.5f) / ((home.right - home.left) * 0.5f));
    const float len = (10 + 110 * mid * HashUnit(static_cast<int>(x), 9, 13) * HashUnit(static_cast<int>(x), 10, 13)) * S;
    if (len < 18 * S) continue;
    ForBox(c, {static_cast<int>(x - 8 * S), static_cast<int>(eave), static_cast<int>(x + 8 * S), static_cast<int>(eave + len)}, [&](int px, int py, Col& p) {
      const float t = (py + 0.5f - eave) / len, half = 7 * S * (1.0f - t);
      const float u = (px + 0.5f - x) / std::max(0.5f, half);
      if (std::fabs(u) < 1.0f) p = Lerp(p, Lerp(Srgb(240, 245, 255), Srgb(150, 170, 220), Clamp01(0.5f + 0.5f * u)), Clamp01((1.0f - std::fabs(u)) * half));
    });
  }
}

// An old picket fence: pickets of uneven height, some leaning, a gap where the gate stands open.
struct Picket {
  float x, top, lean, cap;
};

std::vector<Picket> GardenPickets(int w, float fenceBase, float gateX0, float gateX1, float S) {
  std::vector<Picket> pickets;
  for (float x = -10 * S; x < w; x += 95 * S) {
    if (x + 44 * S > gateX0 && x < gateX1) continue;
    const float lean = (HashUnit(static_cast<int>(x), 5, 9) - 0.5f) * (HashUnit(static_cast<int>(x), 6, 9) > 0.6f ? 0.35f : 0.06f);
    pickets.push_back({x, fenceBase - 200 * S - 40 * S * HashUnit(static_cast<int>(x), 3, 9), lean, 10 * S + 30 * S * HashUnit(static_cast<int>(x), 7, 9)});
  }
  return pickets;
}

void PaintPicket(Canvas& c, const Picket& k, float fenceBase, Col fence, Col fenceShadow, float S) {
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

// A string of fairy lights along the fence, sagging from picket to picket: a dark wire, bulbs of
// four colours in no set order, each with its glow.
void PaintFairyLights(Canvas& c, const std::vector<Picket>& pickets, float S) {
  struct Bulb {
    Box box;
    float x, y;
    Col colour;
  };
  const Col colours[4] = {Srgb(255, 70, 50), Srgb(255, 200, 80), Srgb(90, 220, 120), Srgb(90, 150, 255)};
  std::vector<Bulb> bulbs;
  std::vector<Glow> glows;
  for (std::size_t i = 0; i + 1 < pickets.size(); ++i) {
    const Picket &a = pickets[i], &b = pickets[i + 1];
    if (b.x - a.x > 120 * S) continue;  // the gate's gap
    const float ax = a.x + 22 * S, ay = a.top + 34 * S, bx = b.x + 22 * S, by = b.top + 34 * S;
    const float sag = (26 + 30 * HashUnit(static_cast<int>(a.x), 2, 17)) * S;
    auto at = [&](float t) { return std::pair{ax + (bx - ax) * t, ay + (by - ay) * t + 4.0f * sag * t * (1.0f - t)}; };
    ForBox(c, {static_cast<int>(ax), static_cast<int>(std::min(ay, by) - 4 * S), static_cast<int>(bx) + 1, static_cast<int>(std::max(ay, by) + sag + 4 * S)},
           [&](int px, int py, Col& p) {
             const float t = (px + 0.5f - ax) / (bx - ax);
             const float wy = at(t).second;
             if (std::fabs(py + 0.5f - wy) < 2.2f * S) p = Srgb(40, 44, 40);
           });
    for (const float t : {0.3f, 0.7f}) {
      const auto [x, y] = at(t);
      const Col col = colours[static_cast<int>(HashUnit(static_cast<int>(x), 4, 23) * 4.0f) & 3];
      bulbs.push_back({{static_cast<int>(x - 12 * S), static_cast<int>(y - 4 * S), static_cast<int>(x + 12 * S), static_cast<int>(y + 26 * S)}, x, y + 10 * S, col});
      glows.push_back(MakeGlow(x, y + 10 * S, 12 * S, col * 0.35f, 12));
    }
  }
  PaintObjects(c, bulbs, [S](const Bulb& b, int x, int y, Col& p) {
    const float u = (x + 0.5f - b.x) / (8 * S), v = (y + 0.5f - b.y) / (12 * S);
    const float d = u * u + v * v;
    if (d < 1.0f) p = Lerp(b.colour * 1.4f, Srgb(255, 250, 240) * 1.6f, Smooth(0.6f, 0.0f, d));
  });
  PaintGlows(c, glows);
}

// What the children left on the fence: mittens hung over the top rail, a knitted hat on a picket,
// a bucket upside down on another, a scarf draped along the rail. Each shades the pickets under it.
void PaintThingsOnTheFence(Canvas& c, const std::vector<Picket>& pickets, float fenceBase, float S) {
  const int w = c.width;
  auto picketNear = [&](float u) {
    const Picket* best = &pickets.front();
    for (const Picket& k : pickets)
      if (std::fabs(k.x - w * u) < std::fabs(best->x - w * u)) best = &k;
    return *best;
  };
  const float rail = fenceBase - 150 * S;
  // Mittens: a pair, red, hanging from the top rail by their cuffs.
  for (int m = 0; m < 2; ++m) {
    const float mx = picketNear(0.64f).x + 70 * S + m * 58 * S;
    ForBox(c, {static_cast<int>(mx - 30 * S), static_cast<int>(rail - 10 * S), static_cast<int>(mx + 30 * S), static_cast<int>(rail + 120 * S)}, [&](int x, int y, Col& p) {
      const float u = (x + 0.5f - mx) / (24 * S), v = (y + 0.5f - rail) / (110 * S);
      const bool hand = std::fabs(u) < 1.0f - 0.5f * Smooth(0.75f, 1.0f, v) && v > 0.0f && v < 1.0f;
      const float tu = (u + (m ? -1.15f : 1.15f)), tv = (v - 0.55f) / 0.18f;
      const bool thumb = tu * tu / 0.12f + tv * tv < 1.0f;
      if (!hand && !thumb) return;
      const Col wool = (m ? Srgb(200, 40, 40) : Srgb(180, 30, 36)) * (0.85f + 0.15f * HashUnit(x / 5, y / 5, 2));
      p = v < 0.18f ? Srgb(240, 236, 230) * 0.9f : wool * (0.75f + 0.3f * Clamp01(0.5f - 0.5f * u));
    });
  }
  // A green bobble hat on a picket's top.
  {
    const Picket k = picketNear(0.74f);
    const float cx = k.x + 22 * S, top = k.top - 10 * S;
    ForBox(c, {static_cast<int>(cx - 60 * S), static_cast<int>(top - 110 * S), static_cast<int>(cx + 60 * S), static_cast<int>(top + 40 * S)}, [&](int x, int y, Col& p) {
      const float u = (x + 0.5f - cx) / (50 * S), v = (top + 30 * S - (y + 0.5f)) / (90 * S);
      const float bu = (x + 0.5f - cx) / (22 * S), bv = (y + 0.5f - (top - 50 * S)) / (22 * S);
      if (bu * bu + bv * bv < 1.0f) { p = Srgb(245, 240, 235) * (0.85f + 0.15f * HashUnit(x / 3, y / 3, 5)); return; }
      if (v < 0.0f || v > 0.72f || u * u + v * v * 1.9f > 1.0f) return;
      const bool band = v < 0.16f;
      p = (band ? Srgb(230, 200, 60) : Srgb(40, 130, 70)) * (0.7f + 0.35f * Clamp01(0.6f - 0.5f * u));
    });
  }
  // A tin bucket upside down on another picket, a cap of snow on it.
  {
    const Picket k = picketNear(0.86f);
    const float cx = k.x + 22 * S, bottom = k.top + 75 * S;
    ForBox(c, {static_cast<int>(cx - 70 * S), static_cast<int>(bottom - 120 * S), static_cast<int>(cx + 70 * S), static_cast<int>(bottom + 4 * S)}, [&](int x, int y, Col& p) {
      const float v = (bottom - (y + 0.5f)) / (100 * S), u = (x + 0.5f - cx) / ((62 - 16 * v) * S);
      if (v < 0.0f || v > 1.12f || std::fabs(u) > 1.0f) return;
      if (v > 1.0f) { p = Lerp(Srgb(255, 250, 246), Srgb(200, 200, 230), Clamp01(0.5f + 0.5f * u)); return; }
      p = Lerp(Srgb(170, 175, 190), Srgb(70, 74, 96), Clamp01(0.45f + 0.55f * u)) * (std::fabs(v - 0.3f) < 0.04f ? 0.7f : 1.0f);
    });
  }
  // A long blue scarf draped over the top rail, its ends hanging.
  {
    const float x0 = picketNear(0.93f).x - 40 * S, x1 = x0 + 260 * S;
    ForBox(c, {static_cast<int>(x0), static_cast<int>(rail - 14 * S), static_cast<int>(x1), static_cast<int>(rail + 130 * S)}, [&](int x, int y, Col& p) {
      const float fx = x + 0.5f, fy = y + 0.5f, t = (fx - x0) / (x1 - x0);
      const float sag = rail - 6 * S + 40 * S * 4.0f * t * (1.0f - t);
      const bool drape = std::fabs(fy - sag) < 16 * S;
      const bool tail = (t < 0.12f || t > 0.86f) && fy > sag && fy < rail + 120 * S - 30 * S * std::fabs(t - 0.5f);
      if (!drape && !tail) return;
      const bool stripe = std::fmod((tail ? fy : fx) / (18 * S), 2.0f) < 1.0f;
      p = (stripe ? Srgb(40, 90, 180) : Srgb(235, 235, 240)) * (0.8f + 0.2f * (tail ? 1.0f : Clamp01(1.0f - (fy - sag + 16 * S) / (32 * S))));
    });
  }
}

// The two rails, snow lying along the top of each, thicker in places.
void PaintFenceRails(Canvas& c, float fenceBase, float gateX0, float gateX1, Col fenceShadow, float S) {
  const int w = c.width;
  for (int rail = 0; rail < 2; ++rail) {
    const float ry = fenceBase - (60 + 90 * rail) * S;
    ForBox(c, {0, static_cast<int>(ry - 12 * S), w, static_cast<int>(ry + 18 * S)}, [&](int px, int py, Col& p) {
      if (px > gateX0 && px < gateX1) return;
      const float heap = 12 * S * HashUnit(static_cast<int>(px / (70 * S)), rail, 21);
      if (py < ry + 5 * S - heap) return;
      p = (py < ry + 5 * S) ? Srgb(255, 252, 250) : fenceShadow;
    });
  }
}

// Drifts heaped against the fence by the wind, deeper in a few places.
SnowStyle DriftsAgainstFence(const SnowStyle& garden, Rng& rng, const Noise& ground, int w, int h, float fenceBase, float S) {
  SnowStyle front = garden;
  front.edge.clear();
  front.seed = Seed(rng);
  const Noise drifts(Seed(rng));
  for (int x = 0; x < w; ++x)
    front.edge.push_back(fenceBase - 30 * S + h * 0.02f * ground.Fbm1(x / 500.0f + 11, 4) -
                         h * 0.045f * Smooth(0.1f, 0.7f, drifts.Fbm1(x / (420 * S), 3)));
  front.pools = 0.7f;
  front.poolSize = 0.16f;
  return front;
}

// A picket's shadow reaching across the drift (edge) towards the viewer.
void PaintPicketShadow(Canvas& c, const Picket& k, const std::vector<float>& edgeOfDrift, float S) {
  const int w = c.width;
  const float edge = edgeOfDrift[static_cast<std::size_t>(std::clamp(static_cast<int>(k.x), 0, w - 1))];
  ForBox(c, {static_cast<int>(k.x - 20 * S), static_cast<int>(edge), static_cast<int>(k.x + 260 * S), static_cast<int>(edge + 190 * S)},
         [&](int px, int py, Col& p) {
           const float t = (py - edge) / (190 * S);
           const float x0 = k.x + 150 * S * t;
           const float u = (px - x0) / (44 * S * (1.0f + t));
           if (u < 0.0f || u > 1.0f) return;
           p = p * Lerp(Col{1, 1, 1}, Srgb(170, 175, 230), 0.28f * (1.0f - t) * (1.0f - t) * Smooth(0.0f, 0.4f, u) * Smooth(1.0f, 0.6f, u));
         });
}

// Broad evening light over the garden below the drift's edge: warm where the sun reaches between
// the house and the trees, blue where the big tree and the fence shade it.
void PaintEveningLight(Canvas& c, const std::vector<float>& edgeOfDrift, float fenceBase, float S, std::uint32_t seed) {
  const int w = c.width, h = c.height;
  const Noise light(seed);
  ForPixelRows(c, static_cast<int>(fenceBase - 120 * S), h, [&](int x, int y, Col& p) {
    if (y < edgeOfDrift[static_cast<std::size_t>(x)]) return;
    const float v = light.Fbm2(x / (900 * S), y / (300 * S), 2) + 0.6f * (x / static_cast<float>(w) - 0.5f);
    p = p * Lerp(Srgb(196, 200, 240), Srgb(255, 236, 220), Smooth(-0.5f, 0.5f, v));
  });
}

// A bare garden tree's shadow thrown towards us and to the left by the low sun behind the house:
// the trunk's line, then the crown's lace of twigs widening towards its end, on the snow only below
// the drift's edge.
void PaintBareTreeShadow(Canvas& c, const std::vector<float>& edgeOfDrift, float bx, float by, float height, float trunk,
                         const Noise& twigs, float S) {
  const int w = c.width, h = c.height;
  const float ex = bx - height * 0.75f, ey = by + height * 0.42f;
  const float vx = ex - bx, vy = ey - by, len2 = vx * vx + vy * vy, len = std::sqrt(len2);
  ForBox(c, {static_cast<int>(ex - height * 0.3f), static_cast<int>(by - height * 0.3f), static_cast<int>(bx + height * 0.3f), std::min(h, static_cast<int>(ey + height * 0.25f))},
         [&](int px, int py, Col& p) {
           if (py < edgeOfDrift[static_cast<std::size_t>(std::clamp(px, 0, w - 1))]) return;
           const float a = ((px + 0.5f - bx) * vx + (py + 0.5f - by) * vy) / len2;
           if (a < 0.0f || a > 1.25f) return;
           const float across = std::fabs((px + 0.5f - bx) * vy - (py + 0.5f - by) * vx) / len;
           float dark = Smooth(trunk * (1.0f - 0.6f * a) + 2.0f, trunk * 0.3f, across) * Smooth(0.75f, 0.5f, a);
           const float spread = across / (height * 0.16f);
           const float crown = std::exp(-spread * spread) * Smooth(0.3f, 0.8f, a) * Smooth(1.25f, 0.9f, a);
           const float lace = Smooth(-0.25f, 0.45f, twigs.Fbm2(px / (70 * S), py / (28 * S), 3));
           dark = std::max(dark, 0.75f * crown * lace);
           p = Lerp(p, p * Srgb(120, 125, 205), 0.7f * dark);
         });
}

// The gate, swung open towards us and to the left on its hinge at gateX0: boards growing as they
// come near.
void PaintOpenGate(Canvas& c, float gateX0, float fenceBase, Col fence, Col fenceShadow, float S) {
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
}

// The trail where the snowman's bottom ball was rolled to (sx, sy): the snow scraped thin, grass
// showing through in places, a ridge of pushed snow along each side.
void PaintRolledTrail(Canvas& c, const Noise& trail, float sx, float sy, float fenceBase, float S) {
  const int w = c.width, h = c.height;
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
}

// The snowman's shadow, long to the right under the afternoon sun.
void PaintSnowmanShadow(Canvas& c, float sx, float sy, float S) {
  ForPixelRows(c, static_cast<int>(sy - 60 * S), static_cast<int>(sy + 90 * S), [&](int x, int y, Col& p) {
    const float u = (x - sx - 260 * S) / (420 * S), v = (y - sy - 10 * S) / (55 * S);
    const float d = u * u + v * v;
    if (d < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(150, 160, 225), 0.6f * Smooth(1.0f, 0.5f, d));
  });
}

// A red sledge left in the snow at the lower right, seen from above and in front: the far runner
// shows behind the near one, the slatted deck between them, struts down to the runners.
void PaintRedSledge(Canvas& c, float S) {
  const int w = c.width, h = c.height;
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
           if (u > 0.0f && u < 0.95f && v >= 0.0f && v <= 1.0f) {
             const float slat = std::fmod(v * 5.0f, 1.0f);
             Col wood = Srgb(190, 30, 30) * (slat < 0.16f ? 0.5f : 0.9f + 0.15f * v);
             const float dust = Smooth(-0.1f, 0.5f, dusting.Fbm2(fx / (40 * S), fy / (14 * S), 3));
             p = Lerp(wood, Srgb(250, 248, 252), dust * 0.75f);
             return;
           }
           // The deck's near edge and the struts below it, then the near runner in front of all.
           const float edgeY = ly - 60 * S - 20 * S * ((fx - lx) / len);
           const float un = (fx - lx) / len;
           if (un > 0.0f && un < 0.95f && fy >= edgeY && fy < edgeY + 16 * S) p = Srgb(150, 22, 26);
           else if (un > 0.0f && un < 0.95f && fy >= edgeY && fy < runnerAt(un) && std::fmod(un * 4.0f, 1.0f) < 0.05f) p = Srgb(120, 20, 24);
           runner(0, 0, 1.0f);
         });
}

struct Ball {
  float x, y, r;
};

// The snowman's three balls, lit from the upper right, with a blue contact shadow where it stands.
void PaintSnowBalls(Canvas& c, const Ball (&balls)[3], const Noise& lumps, float sx, float sy, float S) {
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
}

// A capsule from (ax, ay) to (bx, by).
void PaintStroke(Canvas& c, float ax, float ay, float bx, float by, float r, Col col) {
  ForBox(c, {static_cast<int>(std::min(ax, bx) - r - 2), static_cast<int>(std::min(ay, by) - r - 2), static_cast<int>(std::max(ax, bx) + r + 3),
             static_cast<int>(std::max(ay, by) + r + 3)},
         [&](int x, int y, Col& p) {
           const float vx = bx - ax, vy = by - ay;
           const float t = Clamp01(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy));
           const float dx = x - ax - vx * t, dy = y - ay - vy * t;
           const float d = std::sqrt(dx * dx + dy * dy);
           if (d < r + 0.5f) p = Lerp(p, col * (dy < 0 ? 1.3f : 0.8f), Clamp01(r - d + 0.5f));
         });
}

// A pile of snowballs made ready for a fight, biggest at the bottom, and a shovel with a red handle
// stuck in the snow beside it; lit from the upper right like the snowman, each in its shadow.
void PaintSnowballPileAndShovel(Canvas& c, const Noise& lumps, float S) {
  const int w = c.width, h = c.height;
  const float px0 = w * 0.17f, py0 = h * 0.92f;
  std::vector<Ball> pile;
  const int rows[3] = {4, 3, 2};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < rows[r]; ++i) {
      const float rad = (46 - 4 * r + 6 * HashUnit(r, i, 31)) * S;
      pile.push_back({px0 + (i - (rows[r] - 1) * 0.5f) * 92 * S + 10 * S * HashUnit(i, r, 32), py0 - rad - r * 72 * S, rad});
    }
  // The pile's shadow and the shovel's, then the shovel, then the balls top down so lower ones are in front.
  const float sx = px0 + 280 * S, sy = py0 + 10 * S, tx = sx + 60 * S, ty = sy - 420 * S;
  ForBox(c, {static_cast<int>(px0 - 320 * S), static_cast<int>(py0 - 60 * S), static_cast<int>(px0 + 220 * S), static_cast<int>(py0 + 50 * S)}, [&](int x, int y, Col& p) {
    const float dx = (x - px0 + 60 * S) / (260 * S), dy = (y - py0 - 5 * S) / (38 * S);
    const float d = dx * dx + dy * dy;
    if (d < 1) p = p * (1.0f - 0.35f * Smooth(1.0f, 0.2f, d));
  });
  {  // the shovel's shade on the snow, a soft line towards the lower left
    const float ax = sx - 20 * S, ay = sy + 8 * S, bx = sx - 300 * S, by = sy + 70 * S;
    ForBox(c, {static_cast<int>(bx - 20 * S), static_cast<int>(ay - 20 * S), static_cast<int>(ax + 20 * S), static_cast<int>(by + 20 * S)}, [&](int x, int y, Col& p) {
      const float vx = bx - ax, vy = by - ay, t = Clamp01(((x + 0.5f - ax) * vx + (y + 0.5f - ay) * vy) / (vx * vx + vy * vy));
      const float dx = x + 0.5f - (ax + vx * t), dy = y + 0.5f - (ay + vy * t);
      p = p * Lerp(Col{1, 1, 1}, Srgb(150, 155, 215), 0.6f * Smooth(14 * S, 4 * S, std::sqrt(dx * dx + dy * dy)) * (1.0f - 0.5f * t));
    });
  }
  PaintStroke(c, sx, sy - 100 * S, tx, ty, 10 * S, Srgb(190, 40, 36));                            // the handle
  PaintStroke(c, tx - 30 * S, ty, tx + 30 * S, ty + 6 * S, 9 * S, Srgb(40, 30, 30));                 // its grip
  ForBox(c, {static_cast<int>(sx - 60 * S), static_cast<int>(sy - 130 * S), static_cast<int>(sx + 60 * S), static_cast<int>(sy)}, [&](int x, int y, Col& p) {
    const float u = (x + 0.5f - sx) / (52 * S), v = (sy - (y + 0.5f)) / (120 * S);  // the blade, half in the snow
    if (std::fabs(u) < 1.0f - 0.2f * v && v > 0.25f && v < 1.0f) p = Lerp(Srgb(90, 96, 120), Srgb(180, 186, 205), Clamp01(0.6f + 0.5f * u));
  });
  for (std::size_t k = pile.size(); k-- > 0;) {
    const Ball& b = pile[k];
    ForBox(c, {static_cast<int>(b.x - b.r - 2), static_cast<int>(b.y - b.r - 2), static_cast<int>(b.x + b.r + 3), static_cast<int>(b.y + b.r + 3)}, [&](int x, int y, Col& p) {
      const float dx = (x + 0.5f - b.x) / b.r, dy = (y + 0.5f - b.y) / b.r;
      const float d = std::sqrt(dx * dx + dy * dy) + 0.04f * lumps.Noise2(x / (14 * S), y / (14 * S));
      if (d >= 1.0f) return;
      const float nz = std::sqrt(std::max(0.0f, 1 - d * d));
      const Col col = Lerp(Srgb(130, 145, 210), Srgb(255, 252, 248), Clamp01(0.55f * dx - 0.45f * dy + 0.7f * nz - 0.15f));
      p = Lerp(p, col, Clamp01((1.0f - d) * b.r * 0.7f));
    });
  }
}

// Stick arms: a capsule per stroke, each arm with two twigs at its end.
void PaintStickArms(Canvas& c, const Ball& body, float S) {
  const Col twig = Srgb(80, 52, 34);
  for (int side = -1; side <= 1; side += 2) {
    const float ax = body.x + side * body.r * 0.8f, ay = body.y - body.r * 0.25f;
    const float bx = ax + side * 300 * S, by = ay - (side < 0 ? 170 : 60) * S;
    PaintStroke(c, ax, ay, bx, by, 9 * S, twig);
    PaintStroke(c, bx - side * 60 * S, by + (by - ay) * -0.2f, bx + side * 40 * S, by - 80 * S, 6 * S, twig);
    PaintStroke(c, bx - side * 20 * S, by, bx + side * 90 * S, by + 20 * S, 5 * S, twig);
  }
}

void PaintDisc(Canvas& c, float x, float y, float r, Col col) {
  ForBox(c, {static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 3), static_cast<int>(y + r + 3)},
         [&](int px, int py, Col& p) {
           const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
           p = Lerp(p, col, Clamp01(r - d + 0.5f));
         });
}

// Coal eyes on the head and buttons down the body.
void PaintCoal(Canvas& c, const Ball& head, const Ball& body, float S) {
  PaintDisc(c, head.x - 45 * S, head.y - 30 * S, 14 * S, Srgb(20, 20, 24));
  PaintDisc(c, head.x + 45 * S, head.y - 30 * S, 14 * S, Srgb(20, 20, 24));
  for (int i = 0; i < 3; ++i) PaintDisc(c, body.x + 5 * S, body.y - 80 * S + i * 80 * S, 16 * S, Srgb(24, 22, 26));
}

// The carrot nose, pointing right.
void PaintCarrotNose(Canvas& c, const Ball& head, float S) {
  ForBox(c, {static_cast<int>(head.x), static_cast<int>(head.y - 20 * S), static_cast<int>(head.x + 170 * S), static_cast<int>(head.y + 20 * S)},
         [&](int x, int y, Col& p) {
           const float t = (x - head.x) / (170 * S);
           if (std::fabs(y - head.y + 4 * S) < 18 * S * (1 - t)) p = Lerp(Srgb(240, 110, 20), Srgb(180, 70, 10), (y > head.y ? 0.6f : 0.0f));
         });
}

void PaintScarf(Canvas& c, const Ball& head, float S) {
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
}

void PaintHat(Canvas& c, const Ball& head, float S) {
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
}

SkyStyle EveningSky(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(120, 160, 220), Srgb(170, 190, 230), Srgb(235, 200, 215), Srgb(250, 225, 210)},
      .horizon = horizon,
      .bend = 60 * S,
      .glowX = w * 0.7f,
      .glowY = h * 0.2f,
      .glowRadius = h * 0.3f,
      .glow = Srgb(255, 240, 220) * 0.3f,
      .cloudCover = 0.28f,
      .cloudScaleX = 520 * S,
      .cloudScaleY = 260 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(255, 240, 240),
      .cloudShade = Srgb(190, 170, 200),
      .cloudOpacity = 0.9f,
      .tintLeft = Srgb(235, 240, 255),
      .tintRight = Srgb(255, 240, 240),
      .texture = 0.5f,
      .seed = seed,
  };
}

House RedHouse(int w, int h, float S, std::uint32_t seed) {
  House home{
      .left = w * 0.58f,
      .right = w * 0.92f,
      .base = h * 0.64f,
      .wallHeight = 420 * S,
      .roofHeight = 260 * S,
      .overhang = 40 * S,
      .wall = Srgb(200, 70, 50) * 0.8f,
      .wallShadow = Srgb(120, 40, 40),
      .roofEdge = Srgb(60, 30, 30),
      .snowLit = Srgb(255, 250, 250),
      .snowShadow = Srgb(180, 180, 215),
      .window = Srgb(255, 210, 140) * 1.2f,
      .frame = Srgb(245, 245, 240),
      .lit = 0.5f,
      .floors = 2,
      .windowsPerFloor = 4,
      .seed = seed,
  };
  FinishHouse(home);
  return home;
}

SnowStyle GardenSnow(float horizon, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .lit = Srgb(255, 252, 250),
      .shadow = Srgb(160, 175, 225),
      .far = Srgb(240, 235, 245),
      .lightX = 0.6f,
      .lightZ = -0.6f,
      .drift = 2.6f,
      .worldScale = 1.8f,
      .pools = 0.7f,
      .poolSize = 0.16f,
      .poolTint = Srgb(255, 232, 210),
      .seed = seed,
  };
}

}  // namespace

Canvas GardenSnowman(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.5f;
  const SkyStyle sky = EveningSky(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(h * 0.66f));
  // The house behind the garden.
  const Noise ground(Seed(rng));
  std::vector<Tree> back;
  AddForest(back, rng, -20, w + 20, 30 * S, 200 * S, [&](float x) { return h * 0.58f + h * 0.01f * ground.Fbm1(x / 400.0f, 3); }, 0.35f,
            Srgb(200, 200, 225), 1);
  TintTrees(back, Srgb(30, 50, 60), Srgb(70, 90, 90), Srgb(255, 250, 250), Srgb(170, 175, 210));
  SortTrees(back);
  PaintTrees(c, back);
  const House home = RedHouse(w, h, S, Seed(rng));
  PaintHouses(c, {home});
  WarmHouseRoof(c, home, S, Seed(rng));
  PaintDormersAndIcicles(c, home, S);
  PaintSmoke(c, ChimneyX(home), ChimneyTop(home) + 20 * S, h * 0.34f, 120 * S, -w * 0.12f, Srgb(176, 166, 190), 0.6f, Seed(rng));
  SnowStyle snow = GardenSnow(horizon, Seed(rng));
  for (int x = 0; x < w; ++x) snow.edge.push_back(home.base - 6 * S + h * 0.01f * ground.Fbm1(x / 300.0f + 4, 3));
  PaintSnowField(c, snow);
  // Garden trees and a picket fence across the middle.
  Rng treeRng(Seed(rng));
  PaintBareTree(c, treeRng, w * 0.12f, h * 0.78f, h * 0.7f, 46 * S, Srgb(60, 44, 40), Srgb(250, 250, 255));
  PaintBareTree(c, treeRng, w * 0.45f, h * 0.67f, h * 0.4f, 26 * S, Srgb(70, 54, 50), Srgb(250, 250, 255));
  const Col fence = Srgb(236, 232, 226), fenceShadow = Srgb(150, 150, 180);
  const float fenceBase = h * 0.74f;
  const float gateX0 = w * 0.515f, gateX1 = w * 0.585f;
  const std::vector<Picket> pickets = GardenPickets(w, fenceBase, gateX0, gateX1, S);
  for (const Picket& k : pickets) PaintPicket(c, k, fenceBase, fence, fenceShadow, S);
  PaintFenceRails(c, fenceBase, gateX0, gateX1, fenceShadow, S);
  PaintFairyLights(c, pickets, S);
  PaintThingsOnTheFence(c, pickets, fenceBase, S);
  const SnowStyle front = DriftsAgainstFence(snow, rng, ground, w, h, fenceBase, S);
  PaintSnowField(c, front);
  for (const Picket& k : pickets) PaintPicketShadow(c, k, front.edge, S);
  PaintEveningLight(c, front.edge, fenceBase, S, Seed(rng));
  const Noise twigs(0x7A16u);
  PaintBareTreeShadow(c, front.edge, w * 0.12f, h * 0.78f, h * 0.7f, 46 * S, twigs, S);
  PaintOpenGate(c, gateX0, fenceBase, fence, fenceShadow, S);
  // The children's footprints around the snowman, and the rolled trail where its balls were pushed.
  for (int k = 0; k < 3; ++k) {
    Track steps{
        .farX = w * (0.55f + 0.18f * k),
        .farY = fenceBase + 10 * S,
        .nearX = w * (0.36f + 0.28f * k),
        .nearY = h * 1.05f,
        .bend = w * (0.1f - 0.08f * k),
        .width = 70 * S,
        .horizon = horizon,
        .shadow = Srgb(150, 160, 225),
        .ski = k == 2,
        .seed = Seed(rng),
    };
    PaintTrack(c, steps);
  }
  const float sx = w * 0.33f, sy = h * 0.93f;
  const Noise trail(Seed(rng));
  PaintRolledTrail(c, trail, sx, sy, fenceBase, S);
  PaintSnowmanShadow(c, sx, sy, S);
  PaintRedSledge(c, S);
  // The snowman: three balls, a hat, a scarf, coal eyes and buttons, a carrot nose, stick arms.
  const Ball balls[] = {{sx, sy - 260 * S, 270 * S}, {sx + 10 * S, sy - 650 * S, 190 * S}, {sx + 5 * S, sy - 920 * S, 135 * S}};
  const Noise lumps(Seed(rng));
  PaintSnowballPileAndShovel(c, lumps, S);
  PaintSnowBalls(c, balls, lumps, sx, sy, S);
  PaintStickArms(c, balls[1], S);
  PaintCoal(c, balls[2], balls[1], S);
  PaintCarrotNose(c, balls[2], S);
  PaintScarf(c, balls[2], S);
  PaintHat(c, balls[2], S);
  PaintSnowfall(c, rng, 700, 1.5f * S, 10 * S, Srgb(255, 255, 255), 0.7f);
  Vignette(c, 0.2f);
  return c;
}

}  // namespace assetgen::pictures
