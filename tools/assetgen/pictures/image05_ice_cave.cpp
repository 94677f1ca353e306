// An ice cave looking out to a bright mountain day: ribbed walls of old blue ice, a figure in the
// mouth, a mirror-dark floor with drifts, a lantern and icicles.
#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The cave: walls of old blue ice with scalloped surfaces around a mouth open to the daylight,
// with a lantern standing on the floor.
struct Cave {
  const Noise& ice;
  float S;
  float mx, my, rx, ry;        // the mouth's middle and its half width and height
  float lanternX, lanternY;
  Ramp<256> iceRamp;

  // Below 0 inside the mouth.
  float Mouth(float x, float y) const {
  const float dx = (x - mx) / rx, dy = (y - my) / ry;
  const float angle = std::atan2(dy, dx);
  const float r = std::sqrt(dx * dx + dy * dy);
  // The outline's noise is sampled around a circle, so it closes on itself without a seam.
  const float wobble = ice.Fbm2(std::cos(angle) * 1.3f + 10.0f, std::sin(angle) * 1.3f + 4.0f, 5);
  return r - (1.0f + 0.2f * wobble + 0.1f * std::sin(angle * 3.0f));  // < 0 the mouth
  }
};

// The walls recede towards the mouth in ribs of old ice: each rib is a ring at one depth around the
// mouth, lit on the face that looks at the daylight, its far side in shadow; each ring has its own
// ice (clear turquoise, milky, dark with trapped stones), and the ceiling is paler than the sides.
void PaintIceWalls(Canvas& c, const Cave& cave) {
  const int w = c.width, h = c.height;
  const float S = cave.S, mx = cave.mx, my = cave.my, rx = cave.rx, ry = cave.ry;
  const Noise& ice = cave.ice;
  const Ramp<256>& iceRamp = cave.iceRamp;
  const float lanternX = cave.lanternX, lanternY = cave.lanternY;
  auto field = [&](float x, float y) -> std::array<float, 5> {
    // Scallops: ridged fields at two sizes read as melted hollows; long layers of old ice across them.
    // The ribs' spacing changes around the mouth (noise taken around a circle, so it closes up).
    const float a = std::atan2((y - my) / ry, (x - mx) / rx);
    return {cave.Mouth(x, y), ice.Ridged2(x / (180 * S), y / (140 * S), 3), ice.Ridged2(x / (60 * S) + 40.0f, y / (50 * S), 2),
            ice.Fbm2(x / (900 * S), y / (90 * S), 4), ice.Fbm2(std::cos(a) * 1.4f + 60.0f, std::sin(a) * 1.4f + 20.0f, 3)};
  };
  ForPixelRowsCoarse<5>(c, 0, h, 2, [](int, int) { return true; }, field, [&](int x, int y, Col& p, const std::array<float, 5>& v) {
    const float inside = v[0];
    if (inside < 0) return;
    const float light = std::exp(-inside * 1.1f);
    const float ringPos = std::sqrt(inside) * (5.0f + 1.6f * v[4]) + 0.35f * v[3] + 0.2f * (v[1] - 0.5f) + 1.5f * v[4];
    const int ring = static_cast<int>(std::floor(ringPos));
    const float f = ringPos - ring;
    const float kind = HashUnit(ring, 0, 77);
    const float face = Smooth(0.0f, 0.18f, f) * Smooth(1.0f, 0.55f, f);  // the lit face of the rib
    const float shadow = Smooth(0.75f, 1.0f, f);
    float t = 0.18f + 0.6f * light + 0.22f * (v[1] - 0.5f) + 0.1f * (v[2] - 0.5f) + 0.25f * face * (0.3f + light) - 0.2f * shadow;
    const float dx = (x - mx) / rx, dy = (y - my) / ry;
    const float ceiling = Smooth(0.0f, -1.0f, dy / std::max(0.3f, std::sqrt(dx * dx + dy * dy)));
    t += 0.08f * ceiling;
    Col col = iceRamp(t);
    if (kind < 0.3f) col = Lerp(col, Col{0.9f, 1.3f, 1.8f} * Luma(col) + Col{0.01f, 0.03f, 0.06f}, 0.4f);   // milky ice
    else if (kind > 0.8f) col = col * (0.55f + 0.45f * Smooth(0.2f, 0.7f, v[2]));                           // dirty ice
    // Bright rims where the scallops' crests catch the light.
    col += Srgb(200, 240, 255) * (Smooth(0.86f, 0.97f, v[1]) * (0.15f + 0.8f * light));
    // The lantern's warm light on the walls near it.
    const float lx = (x - lanternX) / (w * 0.16f), ly = (y - lanternY) / (h * 0.22f);
    col += Srgb(255, 150, 60) * (0.18f / (1.0f + 4.0f * (lx * lx + ly * ly)));
    p = Lerp(p, col, Clamp01(inside * 60.0f));
  });
}

// Someone standing in the mouth looking out: a dark figure against the daylight, a rim of light on
// the side towards it.
void PaintFigureInMouth(Canvas& c, float figX, float figBase, float figH) {
  ForBox(c, {static_cast<int>(figX - figH * 0.3f), static_cast<int>(figBase - figH * 1.02f), static_cast<int>(figX + figH * 0.3f), static_cast<int>(figBase)},
         [&](int x, int y, Col& p) {
           const float u = (x + 0.5f - figX) / figH, v = (figBase - (y + 0.5f)) / figH;  // v: 0 feet, 1 top of the head
           // Each part's coverage from its distance to the edge, so the outline is smooth.
           auto band = [&](float du, float half) { return Clamp01((half - std::fabs(du)) * figH + 0.5f); };
           float body = 0, pack = 0;
           const float hd = std::sqrt(u * u + (v - 0.925f) * (v - 0.925f));
           body = std::max(body, Clamp01((0.062f - hd) * figH + 0.5f));                              // hooded head
           if (v > 0.42f && v < 0.875f) {
             // A parka flaring to its hem, with rounded shoulders and the arms hanging at its sides.
             float half = 0.074f + 0.026f * Smooth(0.8f, 0.45f, v);
             if (v > 0.8f) half *= std::sqrt(Clamp01(1.0f - (v - 0.8f) * (v - 0.8f) / (0.075f * 0.075f))) * 0.5f + 0.5f;
             body = std::max(body, band(u + 0.01f * (v - 0.42f), half) * Clamp01((v - 0.42f) * figH + 0.5f));
           }
           if (v < 0.45f) {
             // Legs a little apart, boots at their feet.
             const float spread = 0.042f + 0.012f * (0.45f - v), half = v < 0.05f ? 0.036f : 0.028f + 0.008f * v / 0.45f;
             const float shift = v < 0.05f ? 0.01f : 0.0f;
             body = std::max(body, std::max(band(u - spread - shift, half), band(u + spread - shift, half)));
           }
           if (v > 0.52f && v < 0.85f) {
             const float cu = u + 0.115f, cv = v - 0.685f;
             const float q = std::max(std::fabs(cu) - 0.03f, 0.0f), r = std::max(std::fabs(cv) - 0.13f, 0.0f);
             pack = Clamp01((0.025f - std::sqrt(q * q + r * r)) * figH + 0.5f);
           }
           const float cover = std::max(body, pack);
           if (cover <= 0) return;
           // Backlit: dark, the parka's red barely showing, a thin rim of daylight along the right edge.
           Col col = pack > body ? Srgb(22, 30, 40) : Srgb(18, 26, 44);
           if (body >= pack && v > 0.42f && v < 0.86f) col = Lerp(col, Srgb(150, 40, 40), 0.3f);
           const float rim = body > pack ? Smooth(0.9f, 0.3f, body) * (u > 0 ? 1.0f : 0.3f) : 0.0f;
           col = Lerp(col, Srgb(200, 225, 245), rim * 0.5f);
           p = Lerp(p, col, cover);
         });
}

// The floor: a mirror of dark ice under the mouth, snow blown in over it towards us.
void PaintIceFloor(Canvas& c, const Cave& cave, const Noise& drift, float floorTop) {
  const int w = c.width, h = c.height;
  const float S = cave.S, mx = cave.mx;
  const Noise& ice = cave.ice;
  const Ramp<256>& iceRamp = cave.iceRamp;
  const float lanternX = cave.lanternX, lanternY = cave.lanternY;
  ForPixelRows(c, static_cast<int>(floorTop), h, [&](int x, int y, Col& p) {
    const float floorY = h * 0.8f + h * 0.03f * ice.Fbm1(x / (600.0f * S), 3);
    if (y < floorY) return;
    const float depth = (y - floorY) / (h - floorY);
    const float wob = 30 * S * ice.Fbm2(x / (200 * S), y / (30 * S), 3);
    const float sy = std::min(floorTop - 1.0f, floorY - (y - floorY) * 1.4f + wob);
    const Col mirror = c.Sample(x + wob * 0.5f, sy) * Col{0.55f, 0.8f, 1.0f};
    const float layers = ice.Fbm2(x / (700 * S) + 9.0f, y / (60 * S), 4);
    Col base = iceRamp(0.12f + 0.2f * layers + 0.1f * (1.0f - depth));
    const float scratch = Smooth(0.85f, 0.97f, ice.Ridged2(x / (300 * S), y / (25 * S), 3));
    Col col = Lerp(base, mirror, 0.45f * (1.0f - 0.5f * depth)) + Srgb(120, 200, 230) * (scratch * 0.15f);
    // Drifts: tongues of snow reaching in from the sides, bright towards the mouth, blue in the dark.
    const float u = (x - mx) / (w * 0.5f);
    const float tongue = drift.Fbm2(x / (500 * S), y / (90 * S) - 3.0f, 4) + 0.9f * std::fabs(u) - 0.25f + 0.3f * depth;
    const float cover = Smooth(0.0f, 0.06f, tongue);
    if (cover > 0) {
      // Fine wind ripples over broad humps of drifted snow.
      const float rip = drift.Fbm2(x / (120 * S), y / (25 * S), 3) + 1.3f * drift.Fbm2(x / (320 * S) + 17.0f, y / (70 * S), 3);
      const float near = Clamp01(1.0f - std::fabs(u) * 0.9f);
      Col snow = Lerp(Srgb(30, 80, 150), Srgb(200, 235, 255), Clamp01(0.1f + 0.7f * near * near * (1.0f - depth) + 0.3f * rip));
      const float lx = (x - lanternX) / (w * 0.1f), ly = (y - lanternY) / (h * 0.1f);
      snow = Lerp(snow, Srgb(255, 200, 140), 0.7f / (1.0f + 5.0f * (lx * lx + ly * ly)));
      col = Lerp(col, snow, cover);
    }
    p = col;
  });
}

// A column where an icicle met the floor, dark against the mouth, lit on the side facing it.
void PaintIceColumn(Canvas& c, const Cave& cave, int k, float cxk, float wid, float bottom) {
  const float S = cave.S, mx = cave.mx;
  const Noise& ice = cave.ice;
  const Ramp<256>& iceRamp = cave.iceRamp;
  ForBox(c, {static_cast<int>(cxk - wid * 3), 0, static_cast<int>(cxk + wid * 3), static_cast<int>(bottom)}, [&](int x, int y, Col& p) {
    const float v = y / bottom;  // 0 at the ceiling, 1 at the floor
    const float waist = wid * (0.55f + 1.6f * (v - 0.5f) * (v - 0.5f) * 4.0f) * (1.0f + 0.15f * ice.Noise1(y / (90 * S) + k * 10.0f));
    const float d = (x + 0.5f - cxk) / waist;
    if (std::fabs(d) >= 1.0f) return;
    const float towardsMouth = (cxk < mx ? 1.0f : -1.0f) * d;
    Col col = iceRamp(0.2f + 0.35f * Smooth(-0.6f, 1.0f, towardsMouth) + 0.1f * ice.Fbm2(x / (20 * S), y / (120 * S), 3));
    col += Srgb(220, 250, 255) * Smooth(0.7f, 0.95f, towardsMouth) * 0.5f;
    p = Lerp(p, col, Clamp01((1.0f - std::fabs(d)) * waist * 0.5f));
  });
}

// The lantern standing on the snow: warm glass in a dark frame, a ring on top, its glow.
void PaintCaveLantern(Canvas& c, float lanternX, float lanternY, float S) {
  const float lw = 60 * S, lh = 170 * S;
  ForBox(c, {static_cast<int>(lanternX - lw), static_cast<int>(lanternY - lh * 1.15f), static_cast<int>(lanternX + lw), static_cast<int>(lanternY)},
         [&](int x, int y, Col& p) {
           const float u = (x + 0.5f - lanternX) / lw, v = (lanternY - y) / lh;
           if (v > 1.0f) {
             const float ring = std::sqrt(u * u * 9.0f + (v - 1.07f) * (v - 1.07f) * 400.0f);
             if (ring > 0.6f && ring < 1.0f) p = Srgb(30, 24, 20);
           } else if (v > 0.82f) {
             if (std::fabs(u) < 0.9f - (v - 0.82f) * 3.0f) p = Srgb(40, 30, 26);
           } else if (v > 0.72f || v < 0.1f || std::fabs(u) > 0.78f || std::fabs(u) < 0.05f) {
             p = Srgb(40, 30, 26);
           } else {
             p = Srgb(255, 200, 120) * (2.4f - 1.4f * std::fabs(u)) * (0.8f + 0.4f * v);
           }
         });
  PaintGlows(c, {MakeGlow(lanternX, lanternY - lh * 0.45f, 70 * S, Srgb(255, 170, 80) * 0.9f, 20)});
}

// An icicle hanging from (ix, iy).
void PaintIcicle(Canvas& c, float ix, float iy, float len, float wid, float S) {
  ForBox(c, {static_cast<int>(ix - wid), static_cast<int>(iy - 20 * S), static_cast<int>(ix + wid + 1), static_cast<int>(iy + len)},
         [&](int x, int y, Col& p) {
           const float t = (y - iy) / len;
           const float half = wid * std::pow(Clamp01(1.0f - t), 1.3f);
           const float d = (x + 0.5f - ix) / std::max(0.5f, half);
           if (std::fabs(d) >= 1 || t < -0.1f) return;
           Col col = Lerp(Srgb(60, 150, 200), Srgb(240, 252, 255), Smooth(0.6f, -0.4f, d));
           p = Lerp(p, col, Clamp01((1 - std::fabs(d)) * half));
         });
}


SkyStyle BrightDaySky(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(60, 120, 210), Srgb(140, 190, 240), Srgb(230, 240, 250)},
      .horizon = horizon,
      .glowX = w * 0.6f,
      .glowY = h * 0.2f,
      .glowRadius = h * 0.3f,
      .glow = Srgb(255, 255, 240) * 0.4f,
      .cloudCover = 0.2f,
      .cloudScaleX = 420 * S,
      .cloudScaleY = 200 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = horizon,
      .cloudLit = Srgb(255, 255, 255),
      .cloudShade = Srgb(140, 165, 210),
      .seed = seed,
  };
}

MountainStyle SunlitPeaks(std::uint32_t seed) {
  return {
      .snowLit = Srgb(255, 255, 255),
      .snowShadow = Srgb(150, 180, 230),
      .rock = Srgb(90, 100, 120),
      .haze = Srgb(210, 225, 250),
      .hazeAmount = 0.2f,
      .lightFromLeft = 1,
      .seed = seed,
  };
}

SnowStyle SnowOutside(float horizon, float S, std::uint32_t seed) {
  return {
      .horizon = horizon,
      .startY = horizon + 20 * S,
      .lit = Srgb(255, 255, 255),
      .shadow = Srgb(160, 190, 235),
      .far = Srgb(235, 245, 255),
      .drift = 2.4f,
      .worldScale = 1.6f,
      .pools = 1.0f,
      .poolSize = 0.3f,
      .poolTint = Srgb(235, 248, 255),
      .seed = seed,
  };
}

Track FootprintsToTheMouth(int w, int h, float figX, float figBase, float S, float lanternX, std::uint32_t seed) {
  return {
      .farX = figX,
      .farY = figBase + 8 * S,
      .nearX = lanternX + w * 0.08f,
      .nearY = h * 1.03f,
      .bend = w * 0.05f,
      .width = 240 * S,
      .horizon = h * 0.78f,
      .shadow = Srgb(40, 80, 150),
      .seed = seed,
  };
}

}  // namespace

Canvas IceCave(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  // The world outside the cave mouth first: a bright mountain day.
  const float horizon = h * 0.58f;
  const SkyStyle sky = BrightDaySky(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(horizon + 30 * S));
  const MountainStyle peaks = SunlitPeaks(Seed(rng));
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.05f, h * 0.14f, w * 0.12f, 6, 0.9f), horizon + 30 * S, peaks);
  SnowStyle outside = SnowOutside(horizon, S, Seed(rng));
  for (int x = 0; x < w; ++x) outside.edge.push_back(horizon + 20 * S);
  PaintSnowField(c, outside);
  // Clumps of spruce out on the snow beyond the mouth, of their own sizes, with their shadows.
  {
    Rng out(0x0C7EEu);
    std::vector<Tree> spruces;
    for (const float u : {0.36f, 0.47f, 0.63f, 0.71f}) {
      const float base = horizon + h * static_cast<float>(out.Range(0.03, 0.12));
      const float size = (base - horizon) * static_cast<float>(out.Range(1.2, 2.0));
      AddForest(spruces, out, w * u, w * u + size * static_cast<float>(out.Range(0.6, 1.6)), size * 0.22f, size, [&](float) { return base; },
                0.25f, Srgb(210, 225, 250), 1);
    }
    TintTrees(spruces, Srgb(30, 60, 70), Srgb(70, 110, 110), Srgb(255, 255, 255), Srgb(160, 185, 230));
    SortTrees(spruces);
    PaintTreeShadows(c, spruces, 0.6f, 0.1f, Srgb(150, 175, 225), 0.6f);
    PaintTrees(c, spruces);
  }
  Blur(c, 6 * S);  // the outside is far and out of focus
  // The cave, lit from the mouth.
  const Noise ice(Seed(rng));
  const Cave cave{
      .ice = ice,
      .S = S,
      .mx = w * 0.56f,
      .my = h * 0.5f,
      .rx = w * 0.22f,
      .ry = h * 0.27f,
      .lanternX = w * 0.22f,
      .lanternY = h * 0.9f,
      .iceRamp = Ramp<256>{Srgb(4, 16, 40), Srgb(10, 50, 100), Srgb(30, 120, 170), Srgb(120, 210, 230), Srgb(230, 250, 255)},
  };
  const float mx = cave.mx, my = cave.my, rx = cave.rx, ry = cave.ry, lanternX = cave.lanternX, lanternY = cave.lanternY;
  PaintIceWalls(c, cave);
  // Someone stands in the mouth looking out; the ice floor below mirrors them.
  const float figX = mx + rx * 0.22f, figH = 300 * S;
  const float figBase = h * 0.8f + h * 0.03f * ice.Fbm1(figX / (600.0f * S), 3) + 6 * S;
  PaintFigureInMouth(c, figX, figBase, figH);
  // The floor, and a trail of footprints from the lantern out to the daylight.
  const float floorTop = h * 0.77f;
  const Noise drift(Seed(rng));
  PaintIceFloor(c, cave, drift, floorTop);
  const Track steps = FootprintsToTheMouth(w, h, figX, figBase, S, lanternX, Seed(rng));
  PaintTrack(c, steps);
  // Columns where icicles met the floor.
  for (int k = 0; k < 2; ++k) {
    const float cxk = w * (k == 0 ? 0.09f : 0.86f) + static_cast<float>(rng.Range(-0.02, 0.02)) * w, wid = static_cast<float>(rng.Range(50, 80)) * S;
    const float bottom = h * static_cast<float>(0.86 + 0.06 * k);
    PaintIceColumn(c, cave, k, cxk, wid, bottom);
  }
  PaintCaveLantern(c, lanternX, lanternY, S);
  // Icicles hanging over the upper rim of the mouth.
  for (int i = 0; i < 60; ++i) {
    const float u = static_cast<float>(rng.Range(-1.1, 1.1));
    const float ix = mx + u * rx * 0.9f;
    const float iy = my - ry * std::sqrt(std::max(0.0f, 1.0f - u * u * 0.8f)) * 1.05f - 10 * S;
    const float len = static_cast<float>(rng.Range(60, 380)) * S, wid = static_cast<float>(rng.Range(8, 26)) * S;
    PaintIcicle(c, ix, iy, len, wid, S);
  }
  Bloom(c, 0.8f, 0.3f, 60 * S);
  Vignette(c, 0.35f);
  return c;
}

}  // namespace assetgen::pictures
