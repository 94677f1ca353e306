// Icicles in sunlight, seen from close by: a garden out of focus behind them, a snowy sill with a
// bullfinch and two cones, the icicles as lenses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// Out of focus behind the trees: a red farmhouse (k = 0) and a yellow barn with lit windows.
House FarmBuilding(int k, int w, int h, float S, std::uint32_t seed) {
  const float left = w * (k == 0 ? 0.08f : 0.52f);
  const Col wall = k == 0 ? Srgb(170, 40, 30) : Srgb(220, 170, 60);
  House hs{
      .left = left,
      .right = left + w * (k == 0 ? 0.26f : 0.2f),
      .base = h * 0.72f,
      .wallHeight = h * (k == 0 ? 0.17f : 0.13f),
      .roofHeight = h * 0.085f,
      .overhang = 20 * S,
      .wall = wall,
      .wallShadow = wall * 0.6f,
      .roofEdge = Srgb(40, 30, 30),
      .snowLit = Srgb(255, 255, 250),
      .snowShadow = Srgb(170, 190, 230),
      .window = Srgb(255, 210, 130) * 1.5f,
      .frame = Srgb(240, 240, 235),
      .lit = 0.7f,
      .floors = 2,
      .windowsPerFloor = k == 0 ? 4 : 3,
      .gable = k == 1,
      .seed = seed,
  };
  FinishHouse(hs);
  return hs;
}

// Two birches between the eave and the farm, nearer and so less out of focus: painted on a layer of
// their own with its coverage, blurred, then laid over.
void PaintBlurredBirches(Canvas& c, std::uint32_t seed, float S) {
  const int w = c.width, h = c.height;
  Canvas layer(w, h), cover(w, h);
  const Noise bark(seed);
  const float birchX[2] = {w * 0.405f, w * 0.93f}, birchW[2] = {120 * S, 80 * S};
  for (int k = 0; k < 2; ++k) {
    ForBox(layer, {static_cast<int>(birchX[k] - birchW[k] * 2), 0, static_cast<int>(birchX[k] + birchW[k] * 2), static_cast<int>(h * 0.84f)},
           [&](int x, int y, Col& p) {
             const float lean = 0.03f * (k ? -1.0f : 1.0f) * (h - y);
             const float u = (x + 0.5f - birchX[k] - lean) / birchW[k];
             if (std::fabs(u) > 0.5f) return;
             // White bark lit from the right, dark lenticels in bands, black scars here and there.
             const float band = bark.Fbm2(u * 3.0f + k * 9.0f, y / (30 * S), 3);
             const float scar = Smooth(0.45f, 0.6f, bark.Fbm2(u * 2.0f + k * 5.0f, y / (90 * S), 3));
             Col col = Lerp(Srgb(120, 128, 150), Srgb(245, 242, 232), Smooth(-0.45f, 0.4f, u));
             col = Lerp(col, Srgb(40, 36, 36), std::max(0.7f * Smooth(0.3f, 0.5f, band), 0.9f * scar));
             p = col;
             cover.At(x, y) = Col{1, 1, 1};
           });
  }
  Blur(layer, 2 * S);
  Blur(cover, 2 * S);
  ForPixels(c, [&](int x, int y, Col& p) { p = p * (Col{1, 1, 1} - cover.At(x, y)) + layer.At(x, y); });
}

// Bokeh: soft discs of sunlight glinting off the snow.
void PaintBokeh(Canvas& c, Rng& rng, float S) {
  const int w = c.width, h = c.height;
  std::vector<Glow> bokeh;
  for (int i = 0; i < 300; ++i) {
    const float bx = static_cast<float>(rng.Range(0, w)), by = static_cast<float>(rng.Range(h * 0.35, h));
    const float r = static_cast<float>(rng.Range(4, 14)) * S;
    bokeh.push_back({{static_cast<int>(bx - r - 2), static_cast<int>(by - r - 2), static_cast<int>(bx + r + 3), static_cast<int>(by + r + 3)}, bx, by, r,
                     (i % 3 ? Srgb(255, 240, 200) : Srgb(170, 210, 255)) * static_cast<float>(rng.Range(0.04, 0.3))});
  }
  PaintObjects(c, bokeh, [](const Glow& g, int x, int y, Col& p) {
    const float d = std::sqrt((x - g.x) * (x - g.x) + (y - g.y) * (y - g.y)) / g.radius;
    p += g.colour * (Smooth(1.0f, 0.9f, d) * (0.7f + 0.3f * d));
  });
}

// The sun with a starburst.
void PaintSunburst(Canvas& c, const Noise& rays, float sunX, float sunY) {
  const int h = c.height;
  auto sunLight = [&](float x, float y) -> std::array<float, 1> {
    const float dx = x - sunX, dy = y - sunY;
    const float d = std::sqrt(dx * dx + dy * dy) / (h * 0.05f);
    const float a = std::atan2(dy, dx);
    const float spokes = std::pow(std::fabs(std::cos(a * 3.0f)), 40.0f) + 0.4f * Smooth(0.3f, 1.0f, rays.Noise1(a * 12.0f + 50.0f));
    return {1.2f / (1.0f + d * d * d) + 0.25f * spokes / (1.0f + d)};
  };
  ForPixelRowsCoarse<1>(c, 0, h, 2, [](int, int) { return true; }, sunLight,
                        [&](int, int, Col& p, const std::array<float, 1>& v) { p += Srgb(255, 240, 200) * v[0]; });
}

// The eave runs away from us to the right, so it slants across the top.
struct EaveLine {
  int w, h;
  float operator()(float x) const { return h * (0.065f + 0.075f * x / w); }
};

// The eave: snow on the roof's edge, the fascia board, rafter ends closer together as it runs away
// from us, and a rim of ice under it.
void PaintEave(Canvas& c, const EaveLine& eaveAt, const Noise& wood, float eaveMax, float S) {
  const int w = c.width;
  ForPixelRows(c, 0, static_cast<int>(eaveMax + 90 * S), [&](int x, int y, Col& p) {
    const float eave = eaveAt(static_cast<float>(x));
    const float warm = Clamp01(static_cast<float>(x) / w);
    const float snowLine = eave * 0.45f + 20 * S * wood.Fbm1(x / (200 * S), 4) + 40 * S * wood.Fbm1(x / (900 * S) + 7.0f, 2);
    // Rafter ends under the eave, closer together as it runs away from us.
    const float u = static_cast<float>(x) / w, phase = 9.0f * (u + 0.35f * u * u);
    const bool rafter = phase - std::floor(phase) < 0.3f && y >= eave && y < eave + 80 * S * (1.1f - 0.5f * u);
    if (y < snowLine) {
      // Lumps of snow on the roof's edge, each with its lit top and its shaded foot.
      const float lump = wood.Fbm2(x / (160 * S) + 30.0f, y / (45 * S), 3);
      p = Lerp(Srgb(150, 175, 230), Srgb(255, 250, 236),
               Clamp01(0.25f + 0.45f * warm + 0.3f * wood.Fbm2(x / (40 * S), y / (20 * S), 3) + 1.1f * lump - 0.5f * Smooth(snowLine - 40 * S, snowLine, y)));
    } else if (y < eave) {
      const float grain = wood.Fbm2(x / (300 * S), y / (6 * S), 4);
      p = Lerp(Srgb(60, 40, 34), Srgb(120, 72, 40), warm) * (0.7f + 0.3f * grain) * (y < snowLine + 10 * S ? 0.6f : 1.0f);
    } else if (rafter) {
      const float side = phase - std::floor(phase);
      p = Lerp(Srgb(50, 34, 30), Srgb(130, 80, 46), warm) * (side < 0.08f ? 0.6f : 0.85f + 0.15f * wood.Fbm2(x / (20 * S), y / (8 * S), 2));
      if (y < eave + 8 * S) p = p * 0.6f;  // in the fascia's shadow
    } else if (y < eave + 60 * S * (0.3f + 0.7f * Smooth(-0.2f, 0.6f, wood.Fbm1(x / (90 * S), 3)))) {
      p = Lerp(Srgb(180, 210, 240), Srgb(250, 252, 255), 0.6f);  // a rim of ice under the eave
    }
  });
}

struct Icicle {
  Box box;
  float x, top, length, width, bend;
};

// Icicles along the eave: mostly short ones, a few long spears.
std::vector<Icicle> IciclesAlong(const EaveLine& eaveAt, Rng& rng, int w, int h, float S) {
  std::vector<Icicle> icicles;
  for (float x = 20 * S; x < w; x += static_cast<float>(rng.Range(40, 140)) * S) {
    const float eave = eaveAt(x);
    const float len = static_cast<float>(std::pow(rng.Uniform(), 1.6) * 0.62 + 0.04) * h;
    const float wid = (16 + len / h * 60) * S * static_cast<float>(rng.Range(0.7, 1.3));
    icicles.push_back({{static_cast<int>(x - wid - 4), static_cast<int>(eave), static_cast<int>(x + wid + 5), static_cast<int>(eave + len + 30 * S)},
                       x, eave + 20 * S, len, wid, static_cast<float>(rng.Range(-0.04, 0.04))});
  }
  return icicles;
}

struct Cast {
  Box box;
  float x, length, width;
};

// The sun behind the icicles throws their shadows across the sill (edge) towards us, slanting left.
void PaintIcicleShadows(Canvas& c, const std::vector<Icicle>& icicles, const std::vector<float>& edgeOfSill) {
  const int h = c.height;
  std::vector<Cast> casts;
  for (const Icicle& ic : icicles) {
    if (ic.length < h * 0.16f) continue;
    const float reach = ic.length * 0.9f, wide = ic.width * 1.6f;
    casts.push_back({{static_cast<int>(ic.x - reach * 0.7f - wide * 3), static_cast<int>(h * 0.76f), static_cast<int>(ic.x + wide * 2), h}, ic.x, reach, wide});
  }
  PaintObjects(c, casts, [&](const Cast& k, int x, int y, Col& p) {
    const float edge = edgeOfSill[static_cast<std::size_t>(x)];
    const float t = (y - edge) / k.length;
    if (t < 0.0f || t > 1.0f) return;
    const float cx = k.x - (y - edge) * 0.7f;
    const float half = k.width * (0.5f + 1.2f * t);
    const float d = std::fabs(x - cx) / half;
    if (d > 1.0f) return;
    p = p * Lerp(Col{1, 1, 1}, Srgb(150, 175, 235), 0.42f * Smooth(1.0f, 0.4f, d) * Smooth(1.0f, 0.5f, t) * Smooth(0.0f, 0.05f, t));
  });
}

// The distance of (x, y) from the centre of an ellipse, 1 on its outline.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float u = (x - cx) / rx, v = (y - cy) / ry;
  return std::sqrt(u * u + v * v);
}

struct Cone {
  float x, y, len, rad, angle;
};

// A bullfinch come down to the sill, beside two fallen cones.
void PaintBullfinchAndCones(Canvas& c, const Noise& feathers, float S) {
  const int w = c.width, h = c.height;
  // The bird stands on its legs: the body rides this far above the snow it stands in.
  const float birdX = w * 0.6f, ground = h * 0.915f, birdY = ground - 40 * S;
  const Cone cones[2] = {{w * 0.47f, h * 0.93f, 115 * S, 62 * S, 0.3f}, {w * 0.505f, h * 0.965f, 95 * S, 52 * S, -0.5f}};
  ForBox(c, {static_cast<int>(w * 0.43f), static_cast<int>(h * 0.75f), static_cast<int>(w * 0.7f), h}, [&](int x, int y, Col& p) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    // Contact shadows first: soft blue ovals pressed into the snow.
    const float sd = Ellipse(fx, fy, birdX - 70 * S, ground + 10 * S, 210 * S, 36 * S);
    float shade = 0.7f * Smooth(1.0f, 0.2f, sd);
    for (const Cone& k : cones) shade = std::max(shade, 0.5f * Smooth(1.0f, 0.3f, Ellipse(fx, fy, k.x - 10 * S, k.y + k.rad * 0.6f, k.len * 0.7f, k.rad * 0.5f)));
    if (shade > 0) p = p * Lerp(Col{1, 1, 1}, Srgb(110, 125, 195), shade);
    for (const Cone& k : cones) {
      const float ca = std::cos(k.angle), sa = std::sin(k.angle);
      const float u = ((fx - k.x) * ca + (fy - k.y) * sa) / k.len, v = (-(fx - k.x) * sa + (fy - k.y) * ca) / k.rad;
      const float r = 1.0f - u * u;  // an egg of scales along its axis
      if (std::fabs(u) < 1.0f && std::fabs(v) < r * (1.0f - 0.25f * u)) {
        const float scale = Smooth(0.2f, 0.9f, std::fabs(std::sin(u * 9.0f + std::fabs(v) * 3.0f)) * std::fabs(std::sin(v * 5.0f + u * 2.0f)));
        Col col = Lerp(Srgb(60, 34, 20), Srgb(150, 96, 56), scale) * (0.75f + 0.45f * Clamp01(-v));
        if (v < -0.55f * r) col = Lerp(col, Srgb(250, 250, 252), 0.8f);  // snow dusting on top
        p = col;
      }
    }
    // Two thin legs bent forward at the ankle, toes spread in the snow.
    for (const float legX : {birdX - 20 * S, birdX + 40 * S}) {
      const float top = birdY - 20 * S, t = (fy - top) / (ground - top);
      if (t < 0.0f || t > 1.0f) continue;
      const float cx = legX + 14 * S * (t < 0.55f ? t / 0.55f : (1.0f - t) / 0.45f);
      if (std::fabs(fx - cx) < 5.5f * S) p = Srgb(70, 50, 56) * (fx < cx ? 0.7f : 1.0f);
    }
    for (const float legX : {birdX - 20 * S, birdX + 40 * S}) {
      const float toe = fx - legX;
      if (toe > -18 * S && toe < 34 * S && std::fabs(fy - ground + std::fabs(toe) * 0.12f) < 4.5f * S) p = Srgb(62, 44, 50);
    }
    // The bird: tail, body, wing, head with its black cap, a short black beak.
    const float body = Ellipse(fx, fy, birdX, birdY - 110 * S, 150 * S, 105 * S);
    const float head = Ellipse(fx, fy, birdX + 105 * S, birdY - 215 * S, 78 * S, 72 * S);
    const float tx = birdX - fx;
    const bool tail = tx > 100 * S && tx < 300 * S && std::fabs(fy - (birdY - 120 * S + (tx - 100 * S) * 0.35f)) < 28 * S + (tx - 100 * S) * 0.05f;
    const float bx = fx - birdX - 170 * S, by = fy - birdY + 215 * S;
    const bool beak = bx > -10 * S && bx < 40 * S && std::fabs(by) < 26 * S * (1.0f - (bx + 10 * S) / (50 * S));
    if (beak) p = Srgb(22, 20, 24);
    if (tail) p = Srgb(24, 22, 30) * (0.9f + 0.2f * feathers.Noise2(fx / (20 * S), fy / (20 * S)));
    if (body < 1.0f || head < 1.0f) {
      const float fluff = 0.9f + 0.1f * feathers.Fbm2(fx / (10 * S), fy / (14 * S), 3);
      const bool inHead = head < 1.0f;
      const float hy = (fy - (birdY - 215 * S)) / (72 * S), hx = (fx - (birdX + 105 * S)) / (78 * S);
      Col col;
      if (inHead && (hy < -0.15f || (hx > 0.55f && hy < 0.15f))) {
        col = Srgb(20, 18, 24);  // the cap and the face round the beak
      } else if (inHead ? hy > -0.15f : (fy > birdY - 130 * S && fx > birdX - 120 * S)) {
        col = Srgb(222, 78, 58);  // the rose-red breast and cheek
      } else {
        col = Srgb(116, 120, 134);  // the grey back
      }
      // The wing: black with one pale bar, over the back.
      const float wing = Ellipse(fx, fy, birdX - 40 * S, birdY - 120 * S, 120 * S, 60 * S);
      if (!inHead && wing < 1.0f && fy < birdY - 90 * S) {
        col = std::fabs(fx - (birdX + 20 * S)) < 16 * S ? Srgb(220, 222, 228) : Srgb(26, 24, 32);
      }
      // Lit from behind on the right: a warm rim, the near side in soft shade.
      const float rim = Smooth(0.8f, 1.0f, inHead ? head : body) * Clamp01((fx - (inHead ? birdX + 105 * S : birdX)) / (60 * S));
      // Round, not flat: each part a lit ellipsoid, the sky's light from above and a little to the right.
      const float nu = inHead ? hx : (fx - birdX) / (150 * S), nv = inHead ? hy : (fy - (birdY - 110 * S)) / (105 * S);
      const float nz = std::sqrt(std::max(0.0f, 1.0f - nu * nu - nv * nv));
      const float lit = std::max(0.0f, 0.35f * nu - 0.65f * nv + 0.67f * nz);
      col = col * (0.3f + 0.8f * lit);
      col = col * fluff * (0.8f + 0.2f * Clamp01(0.5f - (fy - birdY + 110 * S) / (200 * S))) + Srgb(255, 236, 200) * (0.35f * rim);
      p = col;
      const float eye = Ellipse(fx, fy, birdX + 125 * S, birdY - 225 * S, 11 * S, 11 * S);
      if (eye < 1.0f) p = eye < 0.35f && fx > birdX + 125 * S ? Srgb(240, 240, 240) : Srgb(6, 6, 8);
    }
  });
}

struct Berry {
  Box box;
  float x, y, r;
};

// A sprig of rowan fallen on the sill: a twig, and bunches of red berries each with its shine and
// its dark eye, pressed into the snow with their shadows. The sun is behind, so they are lit at the rim.
void PaintRowanSprig(Canvas& c, float x0, float y0, float S, std::uint32_t seed) {
  Rng rng(seed);
  const float x1 = x0 + 520 * S, y1 = y0 - 50 * S;
  auto twigAt = [&](float t) { return std::pair{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - 60 * S * t * (1.0f - t)}; };
  std::vector<Berry> berries;
  for (const float t : {0.45f, 0.72f, 0.97f}) {
    const auto [cx, cy] = twigAt(t);
    const int count = 7 + static_cast<int>(rng.Next() % 6u);
    for (int i = 0; i < count; ++i) {
      const float a = static_cast<float>(rng.Range(0, 6.2832)), d = static_cast<float>(rng.Range(0, 46)) * S;
      const float r = static_cast<float>(rng.Range(15, 22)) * S;
      const float bx = cx + std::cos(a) * d * 1.3f, by = cy + std::sin(a) * d * 0.7f - 10 * S;
      berries.push_back({{static_cast<int>(bx - r * 2), static_cast<int>(by - r - 2), static_cast<int>(bx + r * 2), static_cast<int>(by + r * 2)}, bx, by, r});
    }
  }
  std::stable_sort(berries.begin(), berries.end(), [](const Berry& a, const Berry& b) { return a.y < b.y; });
  // Shadows first, all of them, so no berry is darkened by its neighbour's.
  PaintObjects(c, berries, [](const Berry& b, int x, int y, Col& p) {
    const float u = (x + 0.5f - b.x + 0.4f * b.r) / (b.r * 1.5f), v = (y + 0.5f - b.y - 0.8f * b.r) / (b.r * 0.55f);
    const float e = u * u + v * v;
    if (e < 1.0f) p = p * Lerp(Col{1, 1, 1}, Srgb(120, 135, 200), 0.6f * (1.0f - e));
  });
  ForBox(c, {static_cast<int>(x0 - 10 * S), static_cast<int>(y1 - 80 * S), static_cast<int>(x1 + 10 * S), static_cast<int>(y0 + 20 * S)}, [&](int x, int y, Col& p) {
    const float t = Clamp01((x + 0.5f - x0) / (x1 - x0));
    const auto [tx, ty] = twigAt(t);
    const float d = std::fabs(y + 0.5f - ty), half = (7.0f - 3.0f * t) * S;
    if (d < half + 6 * S && d >= half) p = p * Lerp(Col{1, 1, 1}, Srgb(130, 140, 200), 0.4f);  // its shade in the snow
    if (d < half) p = Lerp(Srgb(50, 34, 30), Srgb(120, 84, 60), Clamp01(0.5f - (y + 0.5f - ty) / half * 0.5f));
  });
  PaintObjects(c, berries, [](const Berry& b, int x, int y, Col& p) {
    const float u = (x + 0.5f - b.x) / b.r, v = (y + 0.5f - b.y) / b.r;
    const float d2 = u * u + v * v;
    if (d2 >= 1.0f) return;
    const float nz = std::sqrt(1.0f - d2);
    Col col = Srgb(200, 40, 24) * (0.35f + 0.55f * nz + 0.25f * Clamp01(-v));
    col += Srgb(255, 210, 160) * (0.9f * Smooth(0.75f, 0.98f, std::sqrt(d2)) * Clamp01(0.3f + u - v));  // the sun's rim
    const float hx = u + 0.35f, hy = v + 0.35f;
    col += Srgb(255, 250, 240) * (0.8f * Smooth(0.12f, 0.03f, hx * hx + hy * hy));
    const float ex = u - 0.15f, ey = v + 0.1f;
    if (ex * ex + ey * ey < 0.03f) col = Srgb(40, 16, 14);
    p = Lerp(p, col, Clamp01((1.0f - std::sqrt(d2)) * b.r * 0.6f));
  });
}

// The icicles in front of everything, sampling the background (back) as lenses do.
void PaintIcicles(Canvas& c, const Canvas& back, const std::vector<Icicle>& icicles, const Noise& ripples, float S) {
  PaintObjects(c, icicles, [&](const Icicle& ic, int x, int y, Col& p) {
    const float t = (y - ic.top) / ic.length;
    if (t < -0.1f || t > 1.0f) return;
    const float cx = ic.x + ic.bend * ic.length * t * t;
    const float wob = 1.0f + 0.12f * ripples.Noise2(ic.x * 0.01f, y / (25 * S));
    const float half = ic.width * std::pow(Clamp01(1.0f - t), 1.2f) * wob;
    const float d = (x + 0.5f - cx) / std::max(0.5f, half);
    // The drop at the tip.
    const float dropY = ic.top + ic.length + 8 * S;
    const float dd = std::sqrt((x - cx) * (x - cx) + (y - dropY) * (y - dropY)) / (7 * S);
    if (std::fabs(d) >= 1.0f && dd >= 1.0f) return;
    if (std::fabs(d) >= 1.0f) {
      p = Lerp(p, back.Sample(x - (x - cx) * 3.0f, y - 60 * S) * 1.2f + Srgb(255, 250, 230) * 0.3f, Smooth(1.0f, 0.6f, dd));
      return;
    }
    // A cylinder of ice: the view through it is flipped and squeezed, the rims are darker, one edge shines.
    const float nz = std::sqrt(1.0f - d * d);
    const Col through = back.Sample(cx - d * half * 6.0f, y + (1.0f - nz) * 80 * S);
    Col col = Lerp(Srgb(170, 210, 235), through * Col{0.85f, 0.95f, 1.05f}, 0.55f + 0.3f * nz);
    const float rings = ripples.Fbm2(x / (10 * S), y / (18 * S), 3);
    col = col * (0.85f + 0.15f * rings);
    col += Srgb(255, 250, 235) * (2.2f * Smooth(0.55f, 0.75f, -d) * Smooth(0.95f, 0.8f, -d));
    col += Srgb(255, 255, 255) * (0.5f * Smooth(0.75f, 0.9f, d));
    p = Lerp(p, col, Clamp01((1.0f - std::fabs(d)) * half * 0.8f));
  });
}

MountainStyle BlurredHills(std::uint32_t seed) {
  return {
      .snowLit = Srgb(250, 248, 240),
      .snowShadow = Srgb(150, 175, 225),
      .rock = Srgb(70, 100, 110),
      .haze = Srgb(190, 215, 245),
      .hazeAmount = 0.35f,
      .lightFromLeft = -1,
      .rockAmount = 0.5f,
      .detail = 0.8f,
      .seed = seed,
  };
}

SnowStyle BlurredGardenSnow(int h, std::uint32_t seed) {
  return {
      .horizon = h * 0.6f,
      .lit = Srgb(255, 252, 240),
      .shadow = Srgb(150, 180, 230),
      .far = Srgb(240, 245, 255),
      .drift = 3.0f,
      .pools = 0.7f,
      .poolSize = 0.12f,
      .poolTint = Srgb(255, 240, 210),
      .seed = seed,
  };
}

SnowStyle WindowSill(int h, std::uint32_t seed) {
  return {
      .horizon = h * 0.7f,
      .lit = Srgb(255, 250, 240),
      .shadow = Srgb(140, 170, 230),
      .far = Srgb(230, 236, 250),
      .lightX = -0.6f,
      .lightZ = 0.7f,
      .drift = 4.0f,
      .ripple = 1.5f,
      .sparkle = 3,
      .worldScale = 2.2f,
      .pools = 0.8f,
      .poolSize = 0.14f,
      .poolTint = Srgb(255, 236, 200),
      .seed = seed,
  };
}

}  // namespace

Canvas SunIcicles(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float sunX = w * 0.8f, sunY = h * 0.3f;
  // A sunlit garden out of focus behind the icicles.
  SkyStyle sky{
      .ramp = Ramp<256>{Srgb(40, 110, 210), Srgb(110, 170, 235), Srgb(210, 230, 250)},
      .horizon = h * 0.65f,
      .glowX = sunX,
      .glowY = sunY,
      .glowRadius = h * 0.25f,
      .glow = Srgb(255, 230, 170) * 0.5f,
      .cloudCover = 0.12f,
      .cloudScaleX = 520 * S,
      .cloudScaleY = 300 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.6f,
      .cloudLit = Srgb(255, 255, 250),
      .cloudShade = Srgb(150, 175, 215),
      .texture = 0.35f,
      .seed = Seed(rng),
  };
  PaintSky(c, sky, 0, static_cast<int>(h * 0.8f));
  // Far wooded hills, the deepest layer of the blur.
  const MountainStyle hills = BlurredHills(Seed(rng));
  const std::vector<float> hillTop = MakeRidge(w, Seed(rng), h * 0.5f, h * 0.1f, w * 0.3f, 5, 0.3f);
  PaintMountain(c, hillTop, h * 0.8f, hills);
  {
    std::vector<Tree> far;
    AddForest(far, rng, -60 * S, w + 60 * S, 110 * S, 320 * S, GroundAlong(hillTop, w, 150 * S), 0.35f, Srgb(190, 215, 245), -1);
    TintTrees(far, Srgb(30, 60, 60), Srgb(90, 120, 90), Srgb(255, 255, 250), Srgb(160, 190, 230));
    SortTrees(far);
    PaintTrees(c, far);
  }
  Blur(c, 4 * S);
  std::vector<Tree> trees;
  AddForest(trees, rng, -100 * S, w + 100 * S, 260 * S, 800 * S, [&](float) { return h * 0.725f; }, 0, Col{}, -1);
  TintTrees(trees, Srgb(20, 50, 40), Srgb(80, 110, 60), Srgb(255, 255, 250), Srgb(160, 190, 230));
  SortTrees(trees);
  PaintTrees(c, trees);
  SnowStyle snow = BlurredGardenSnow(h, Seed(rng));
  for (int x = 0; x < w; ++x) snow.edge.push_back(h * 0.71f);
  // Out of focus behind the trees: a red farmhouse and a yellow barn with lit windows.
  std::vector<House> farm;
  for (int k = 0; k < 2; ++k) farm.push_back(FarmBuilding(k, w, h, S, Seed(rng)));
  PaintHouses(c, farm);
  // The low sun on the right: each wall lit along its length towards it, and shaded under the eaves.
  for (const House& hs : farm) {
    const float top = hs.base - hs.wallHeight;
    ForBox(c, {static_cast<int>(hs.left), static_cast<int>(top), static_cast<int>(hs.right), static_cast<int>(hs.base)}, [&](int x, int y, Col& p) {
      const float along = (x - hs.left) / (hs.right - hs.left), down = (y - top) / hs.wallHeight;
      p = p * ((0.62f + 0.55f * along * along) * (0.75f + 0.3f * Smooth(0.0f, 0.35f, down)));
    });
  }
  // The farmhouse's front door, a wreath on it and a lamp lit beside it.
  {
    const House& home = farm[0];
    const float dx0 = home.left + (home.right - home.left) * 0.45f, dx1 = dx0 + 90 * S, dy0 = home.base - 230 * S;
    ForBox(c, {static_cast<int>(dx0 - 10 * S), static_cast<int>(dy0 - 10 * S), static_cast<int>(dx1 + 10 * S), static_cast<int>(home.base)}, [&](int x, int y, Col& p) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      if (fx < dx0 - 8 * S || fx > dx1 + 8 * S || fy < dy0 - 8 * S) return;
      if (fx < dx0 || fx > dx1 || fy < dy0) { p = Srgb(240, 240, 235) * 0.8f; return; }  // the frame
      p = Srgb(30, 80, 60) * (std::fmod((fx - dx0) / (30 * S), 1.0f) < 0.1f ? 0.7f : 1.0f);
      const float wu = (fx - (dx0 + dx1) * 0.5f) / (30 * S), wv = (fy - (dy0 + 70 * S)) / (30 * S);
      const float r = std::sqrt(wu * wu + wv * wv);
      if (r > 0.55f && r < 1.0f) p = Srgb(30, 90, 40) * (0.8f + 0.3f * HashUnit(x / 4, y / 4, 3));
      if (r > 0.55f && r < 1.0f && HashUnit(x / 6, y / 6, 8) > 0.85f) p = Srgb(220, 30, 30);
    });
    PaintGlows(c, {MakeGlow(dx1 + 45 * S, dy0 + 20 * S, 14 * S, Srgb(255, 200, 120) * 1.6f, 12)});
  }
  PaintSnowField(c, snow);
  // The sun stands high behind on the right: the houses' shade lies short in front of them, to the left.
  for (const House& hs : farm) {
    ForBox(c, {static_cast<int>(hs.left - 120 * S), static_cast<int>(hs.base), static_cast<int>(hs.right), static_cast<int>(hs.base + 70 * S)},
           [&](int x, int y, Col& p) {
             const float depth = (y - hs.base) / (70 * S), slant = hs.left - 120 * S * depth;
             const float inside = Smooth(slant - 20 * S, slant + 30 * S, static_cast<float>(x)) * Smooth(hs.right, hs.right - 60 * S, x + 120 * S * depth);
             p = p * Lerp(Col{1, 1, 1}, Srgb(150, 170, 225), 0.55f * inside * Smooth(1.0f, 0.2f, depth));
           });
  }
  // A trodden path from the barn's door round to the gate under the sill.
  PaintTrack(c, {.farX = farm[1].left + (farm[1].right - farm[1].left) * 0.4f, .farY = farm[1].base + 6 * S, .nearX = w * 0.2f,
                 .nearY = h * 0.8f, .bend = -w * 0.08f, .width = 46 * S, .horizon = h * 0.6f, .shadow = Srgb(150, 170, 225), .seed = 0x7A11u});
  PaintBlurredBirches(c, Seed(rng), S);
  PaintBokeh(c, rng, S);
  const Noise rays(Seed(rng));
  PaintSunburst(c, rays, sunX, sunY);
  // A snowy window sill in focus across the bottom.
  SnowStyle sill = WindowSill(h, Seed(rng));
  const Noise lip(Seed(rng));
  for (int x = 0; x < w; ++x) sill.edge.push_back(h * 0.8f + h * 0.02f * lip.Fbm1(x / (300 * S), 4) + h * 0.035f * lip.Fbm1(x / (900 * S) + 40.0f, 2));
  PaintSnowField(c, sill);
  // The icicles and the eave they hang from sample the background as lenses do.
  const Canvas back = c;
  const EaveLine eaveAt{w, h};
  const float eaveMax = eaveAt(static_cast<float>(w));
  const Noise wood(Seed(rng));
  PaintEave(c, eaveAt, wood, eaveMax, S);
  const std::vector<Icicle> icicles = IciclesAlong(eaveAt, rng, w, h, S);
  PaintIcicleShadows(c, icicles, sill.edge);
  const Noise feathers(Seed(rng));
  PaintBullfinchAndCones(c, feathers, S);
  PaintRowanSprig(c, w * 0.06f, h * 0.91f, S * 1.5f, 0x80A4u);
  const Noise ripples(Seed(rng));
  PaintIcicles(c, back, icicles, ripples, S);
  Bloom(c, 1.0f, 0.35f, 70 * S);
  Vignette(c, 0.2f);
  return c;
}

}  // namespace assetgen::pictures
