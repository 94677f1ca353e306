// The shared painting layers.
#include "pictures/layers.h"

#include <algorithm>
#include <cmath>

namespace assetgen::pictures {

namespace {

struct Star {
  Box box;
  float x, y, sigma;
  Col colour;
};

struct Flake {
  Box box;
  float x, y, r, soft, alpha;
};

struct Segment {
  Box box;
  float ax, ay, bx, by, r0, r1;
  float snow;
};

Box Around(float x, float y, float rx, float ry) {
  return {static_cast<int>(std::floor(x - rx)), static_cast<int>(std::floor(y - ry)),
          static_cast<int>(std::ceil(x + rx)) + 1, static_cast<int>(std::ceil(y + ry)) + 1};
}

}  // namespace

void PaintSky(Canvas& c, const SkyStyle& s, int y0, int y1) {
  const Noise n(s.seed);
  std::vector<float> bend(static_cast<std::size_t>(c.width));
  for (int x = 0; x < c.width; ++x) bend[static_cast<std::size_t>(x)] = s.bend * n.Fbm1(x * 2.5f / c.width + 3.0f, 3);
  auto band = [&](float y) {
    return Smooth(s.cloudTop, s.cloudTop + (s.cloudBottom - s.cloudTop) * 0.3f, y) *
           (1.0f - Smooth(s.cloudBottom - (s.cloudBottom - s.cloudTop) * 0.2f, s.cloudBottom, y));
  };
  // The noise fields are smooth at this scale: evaluate them every other pixel.
  auto field = [&](float x, float y) -> std::array<float, 3> {
    const float tex = s.texture > 0 ? n.Fbm2(x / (s.cloudScaleX * 0.5f) + 71.0f, y / (s.cloudScaleX * 0.35f), 3) : 0.0f;
    if (s.cloudCover <= -1.0f || band(y) <= 0) return {tex, -1.0f, 0.0f};
    const float cx = x / s.cloudScaleX, cy = y / s.cloudScaleY;
    const float d = n.Fbm2(cx, cy, 5, 0.55f) + s.cloudCover;
    if (d <= -0.05f) return {tex, d, 0.0f};
    // Lit where the density falls towards the glow.
    const float lx = s.glowX - x, ly = s.glowY - y;
    const float len = std::sqrt(lx * lx + ly * ly) + 1e-3f;
    const float d2 = n.Fbm2(cx + lx / len * 0.05f, cy + ly / len * 0.05f * s.cloudScaleX / s.cloudScaleY, 3, 0.55f) + s.cloudCover;
    return {tex, d, Smooth(-0.06f, 0.1f, d - d2 + 0.02f)};
  };
  ForPixelRowsCoarse<3>(c, y0, y1, 2, [](int, int) { return true; }, field, [&](int x, int y, Col& p, const std::array<float, 3>& v) {
    const float t = (y + bend[static_cast<std::size_t>(x)]) / s.horizon;
    Col col = s.ramp(t) * Lerp(s.tintLeft, s.tintRight, static_cast<float>(x) / c.width);
    if (s.texture > 0) col = col * std::exp2(s.texture * v[0] * 2.0f);
    const float dx = (x - s.glowX) / s.glowRadius, dy = (y - s.glowY) / s.glowRadius;
    const float g = 1.0f / (1.0f + dx * dx + dy * dy * 2.0f);
    col += s.glow * g;
    const float density = Smooth(0.0f, 0.45f, v[1]) * band(static_cast<float>(y));
    if (density > 0.001f) {
      Col cloud = Lerp(s.cloudShade, s.cloudLit, v[2]);
      cloud += s.glow * (g * 0.6f * v[2]);
      col = Lerp(col, cloud, density * s.cloudOpacity);
    }
    p = col;
  });
}

void PaintStars(Canvas& c, Rng& rng, int count, float topY, float fadeY, float brightness) {
  std::vector<Star> stars;
  stars.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(rng.Range(0, c.width));
    const float y = static_cast<float>(rng.Range(topY, fadeY));
    // Many faint stars, few bright ones.
    const float u = static_cast<float>(rng.Uniform());
    float b = 0.04f + 1.6f * std::pow(u, 9.0f);
    b *= 1.0f - Smooth(topY + (fadeY - topY) * 0.55f, fadeY, y);
    const float sigma = 0.55f + 1.1f * std::pow(u, 6.0f);
    const float hue = static_cast<float>(rng.Uniform());
    Col colour = hue < 0.12f ? Col{1.0f, 0.72f, 0.45f} : hue < 0.3f ? Col{0.7f, 0.82f, 1.0f} : Col{0.95f, 0.95f, 1.0f};
    stars.push_back({Around(x, y, sigma * 4, sigma * 4), x, y, sigma, colour * (b * brightness)});
  }
  PaintObjects(c, stars, [](const Star& s, int x, int y, Col& p) {
    const float dx = x + 0.5f - s.x, dy = y + 0.5f - s.y;
    const float d2 = (dx * dx + dy * dy) / (s.sigma * s.sigma);
    p += s.colour * (std::exp(-0.5f * d2) + 0.02f / (1.0f + d2));
  });
}

void PaintAurora(Canvas& c, const AuroraStyle& a) {
  const Noise n(a.seed);
  // The light is gathered on a half-size grid (the curtain is soft) by walking along the ribbon:
  // where the ribbon folds, many steps land in the same columns and the light piles up.
  constexpr int scale = 2;
  const int gw = (c.width + scale - 1) / scale, gh = (c.height + scale - 1) / scale;
  struct Step {
    float x, edge, height, light, t;
  };
  const float length = std::fabs(a.x1 - a.x0) + a.foldDepth * a.folds * 4.0f;
  const int steps = std::max(2, static_cast<int>(length / scale * 3.0f));
  std::vector<std::vector<Step>> columns(static_cast<std::size_t>(gw));
  for (int i = 0; i < steps; ++i) {
    const float s = static_cast<float>(i) / (steps - 1);
    // Sideways swing of the folds: a sum of sines whose phase wanders.
    const float phase = s * a.folds * 6.2831853f + 1.5f * n.Fbm1(s * 3.0f + 11.0f, 3);
    const float x = a.x0 + (a.x1 - a.x0) * s + a.foldDepth * (std::sin(phase) + 0.3f * n.Fbm1(s * 9.0f, 3));
    const float edge = a.baseY + a.wave * n.Fbm1(s * 4.0f + 3.0f, 5) + a.wave * 0.8f * std::cos(phase);
    const float height = a.height * (0.6f + 0.5f * Smooth(-0.5f, 0.5f, n.Fbm1(s * 5.0f + 40.0f, 3))) *
                         (0.75f + 0.5f * Smooth(-0.5f, 0.5f, n.Fbm1(s * 260.0f + 5.0f, 2)));
    // Rays: fine striations along the ribbon; patches of brighter and darker curtain; the ends fade.
    const float rays = 0.35f + 0.65f * Smooth(-0.25f, 0.55f, n.Fbm1(s * 420.0f + 71.0f, 3));
    const float patches = 0.25f + 0.75f * Smooth(-0.45f, 0.4f, n.Fbm1(s * 7.0f + 23.0f, 3));
    const float ends = Smooth(0.0f, 0.08f, s) * Smooth(1.0f, 0.9f, s);
    const int gx = static_cast<int>(x / scale);
    if (gx < 0 || gx >= gw) continue;
    columns[static_cast<std::size_t>(gx)].push_back({x, edge, height, rays * patches * ends, s});
  }
  Canvas light(gw, gh);
  const float perStep = a.strength * static_cast<float>(std::max(1.0f, std::fabs(a.x1 - a.x0))) / (steps * scale);
  ForEachIndex(gw, [&](int gx) {
    for (const Step& st : columns[static_cast<std::size_t>(gx)]) {
      const int top = std::max(0, static_cast<int>((st.edge - st.height * 3.5f) / scale));
      const int bottom = std::min(gh - 1, static_cast<int>((st.edge + 30.0f) / scale));
      for (int gy = top; gy <= bottom; ++gy) {
        const float d = st.edge - (gy + 0.5f) * scale;  // height above the lower edge
        const float fall = d < 0 ? std::exp(-(d * d) / 120.0f) : std::exp(-d / st.height) * (0.55f + 0.45f * std::exp(-d / 40.0f));
        const float up = Clamp01(d / (st.height * 1.6f));
        light.At(gx, gy) += Lerp(a.low, a.high, up * up) * (fall * st.light * perStep);
      }
    }
  });
  BlurRowsAndColumns(light, 2);
  // Where the ribbon turns, it is seen edge-on and piles up: bright seams, but softly limited.
  const float limit = 0.9f * a.strength;
  ForPixels(light, [&](int, int, Col& p) { p = p * (1.0f / (1.0f + Luma(p) / limit)); });
  const int y0 = static_cast<int>(a.baseY - a.wave * 1.6f - a.height * 3.5f), y1 = static_cast<int>(a.baseY + a.wave * 1.6f + 40.0f);
  ForPixelRows(c, y0, y1, [&](int x, int y, Col& p) {
    p += light.Sample((x + 0.5f) / scale - 0.5f, (y + 0.5f) / scale - 0.5f);
  });
}

Glow MakeGlow(float x, float y, float radius, Col colour, float reach) {
  return {Around(x, y, radius * reach, radius * reach), x, y, radius, colour};
}

void PaintGlows(Canvas& c, const std::vector<Glow>& glows) {
  PaintObjects(c, glows, [](const Glow& g, int x, int y, Col& p) {
    const float dx = x + 0.5f - g.x, dy = y + 0.5f - g.y;
    const float d2 = (dx * dx + dy * dy) / (g.radius * g.radius);
    const float f = 1.0f / (1.0f + d2);
    p += g.colour * (f * f);
  });
}

void PaintMoon(Canvas& c, float mx, float my, float r, Col colour, std::uint32_t seed) {
  const Noise n(seed);
  ForPixelRows(c, static_cast<int>(my - r - 2), static_cast<int>(my + r + 3), [&](int x, int y, Col& p) {
    const float dx = x + 0.5f - mx, dy = y + 0.5f - my;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float cover = Clamp01(r - d + 0.5f);
    if (cover <= 0) return;
    const float maria = Smooth(0.0f, 0.5f, n.Fbm2(dx / r * 1.6f, dy / r * 1.6f, 4));
    const float limb = 0.82f + 0.18f * std::sqrt(Clamp01(1.0f - (d * d) / (r * r)));
    const Col disc = colour * (limb * (1.0f - 0.28f * maria));
    p = Lerp(p, disc, cover);
  });
}

std::vector<float> MakeRidge(int width, std::uint32_t seed, float baseY, float amplitude, float wavelength,
                             int octaves, float ridgedness) {
  const Noise n(seed);
  std::vector<float> top(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    const float u = x / wavelength;
    const float smooth = n.Fbm1(u, octaves, 0.5f);
    const float sharp = n.Ridged1(u * 0.7f + 5.0f, octaves, 0.5f) * 2.0f - 1.0f;
    top[static_cast<std::size_t>(x)] = baseY - amplitude * ((1 - ridgedness) * smooth + ridgedness * sharp);
  }
  return top;
}

void PaintMountain(Canvas& c, const std::vector<float>& top, float bottom, const MountainStyle& s) {
  const Noise n(s.seed);
  const int w = c.width;
  // Surface orientation near the crest follows the ridge line; deeper down, gullies take over.
  std::vector<float> slopeNear(static_cast<std::size_t>(w)), slopeFar(static_cast<std::size_t>(w));
  auto at = [&](int x) { return top[static_cast<std::size_t>(std::clamp(x, 0, w - 1))]; };
  for (int x = 0; x < w; ++x) {
    slopeNear[static_cast<std::size_t>(x)] = (at(x + 10) - at(x - 10)) / 20.0f;
    slopeFar[static_cast<std::size_t>(x)] = (at(x + 120) - at(x - 120)) / 240.0f;
  }
  const float minTop = *std::min_element(top.begin(), top.end());
  const float det = s.detail;
  auto want = [&](int x, int y) { return y + 1.0f > top[static_cast<std::size_t>(x)] && y < bottom; };
  // The face is a relief: ribs and couloirs running down from the crest (a ridged field stretched
  // along the fall line) crossed by ledges of layered rock. Its slope across gives the lit and
  // shadowed faces; snow lies in the couloirs and on the ledges, and the steep sides of the ribs and
  // the bands between the ledges are bare rock, streaked along the fall line.
  auto field = [&](float x, float y) -> std::array<float, 4> {
    const float fx = x / (130.0f * det), fy = y / (420.0f * det);
    const float e = 0.05f;
    const float r0 = n.Ridged2(fx - e, fy, 4), r1 = n.Ridged2(fx + e, fy, 4);
    // Ledges: thin bands that dip and wander across the face, each with its own strength.
    const float warp = n.Fbm2(x / (500.0f * det) + 20.0f, y / (700.0f * det), 3);
    const float strata = n.Fbm1(y / (38.0f * det) + warp * 9.0f + (r0 + r1) * 2.5f + 300.0f, 3) *
                         Smooth(-0.2f, 0.3f, n.Fbm2(x / (260.0f * det) + 70.0f, y / (200.0f * det), 2));
    return {(r1 - r0) / (2 * e), 0.5f * (r0 + r1), n.Fbm2(x / (22.0f * det) + 50.0f, y / (300.0f * det), 3), strata};
  };
  ForPixelRowsCoarse<4>(c, static_cast<int>(minTop), static_cast<int>(std::ceil(bottom)), 2, want, field,
                        [&](int x, int y, Col& p, const std::array<float, 4>& v) {
    const float t = top[static_cast<std::size_t>(x)];
    const float cover = Clamp01(y + 1.0f - t);
    const float d = y - t;
    const float gully = v[0] * 0.35f;
    const float wNear = std::exp(-d / (60.0f * det)), wFar = std::exp(-d / (500.0f * det));
    const float ridgeFace = -(wNear * slopeNear[static_cast<std::size_t>(x)] * 2.0f +
                              wFar * slopeFar[static_cast<std::size_t>(x)] * 3.0f);
    const float shade = s.lightFromLeft * (ridgeFace + gully * (1.0f - 0.6f * wNear));
    const float lit = Smooth(-0.3f, 0.3f, shade);
    // Steep: the sides of the ribs (a strong slope across) and the ridge's own steep flanks.
    const float steep = std::fabs(gully) * 1.4f + std::fabs(slopeFar[static_cast<std::size_t>(x)]) * 0.4f;
    // Couloirs (low in the ridged field) fill with snow; ribs (high) stay bare where steep.
    const float couloir = Smooth(0.55f, 0.25f, v[1]);
    const float ledge = Smooth(0.15f, 0.45f, v[3]);
    // Rock follows the ribs (the crests of the ridged field), so it runs down the face in connected
    // aretes instead of lying in spots; steep flanks widen it.
    float rock = Smooth(0.64f, 0.72f, v[1] + 0.12f * v[2] + 0.5f * (s.rockAmount - 0.35f) + 0.25f * steep - 0.1f);
    rock *= 1.0f - 0.8f * ledge;
    rock *= Smooth(0.0f, 12.0f * det, d);  // the crest itself carries a cornice of snow
    Col snow = Lerp(s.snowShadow, s.snowLit, Clamp01(lit + 0.25f * ledge - 0.15f * couloir));
    // Rock: darker in the cracks along the fall line, lit faces catching the light warmly.
    Col stone = s.rock * ((0.45f + 0.55f * lit) * (0.75f + 0.35f * v[2]));
    Col col = Lerp(snow, stone, rock * 0.9f);
    float haze = s.hazeAmount;
    if (s.mistBottom > 0) haze = haze + (1.0f - haze) * Smooth(bottom - s.mistBottom, bottom, static_cast<float>(y));
    col = Lerp(col, s.haze, Clamp01(haze));
    p = Lerp(p, col, cover);
  });
}

namespace {

// One octave sum in ground-plane coordinates, dropping octaves whose features get smaller than a few pixels.
float GroundNoise(const Noise& n, float u, float v, float pixelsPerUnit, int octaves, float stretchV) {
  float sum = 0, amp = 1, freq = 1;
  for (int i = 0; i < octaves; ++i) {
    const float featurePx = pixelsPerUnit / freq;
    const float fade = Smooth(2.0f, 6.0f, featurePx);
    if (fade <= 0) break;
    sum += amp * fade * n.Noise2(u * freq, v * freq * stretchV);
    amp *= 0.5f;
    freq *= 2.0f;
    u += 13.7f;
    v += 7.3f;
  }
  return sum;
}

}  // namespace

float SnowShade(const Noise& n, const SnowStyle& s, float x, float y, int width) {
  // Ground-plane coordinates of a camera looking at the horizon: across = x / depth, along = focal / depth.
  const float dy = std::max(1.0f, y - s.horizon);
  const float a = 3.0f / s.worldScale;
  const float focal = static_cast<float>(width);
  const float u = (x - width * 0.5f) / dy * a;
  const float v = focal / dy * a;
  const float pxPerUnit = std::min(dy / a, dy * dy / (focal * a));
  auto height = [&](float uu, float vv) {
    const float drifts = GroundNoise(n, uu * 0.15f, vv * 0.15f, pxPerUnit / 0.15f, 6, 0.6f);
    const float ripples = GroundNoise(n, uu * 3.0f + 40.0f, vv * 2.0f, pxPerUnit / 3.0f, 4, 1.0f);
    return s.drift * 3.0f * drifts + s.ripple * 0.25f * ripples;
  };
  const float e = 0.03f;
  const float h0 = height(u, v);
  const float h1 = height(u + e * s.lightX, v + e * s.lightZ);
  return (h1 - h0) / e * 0.5f;
}

void PaintSnowField(Canvas& c, const SnowStyle& s) {
  const Noise n(s.seed);
  float first = s.startY;
  if (!s.edge.empty()) first = *std::min_element(s.edge.begin(), s.edge.end());
  auto want = [&](int x, int y) { return s.edge.empty() || y + 1.0f > s.edge[static_cast<std::size_t>(x)]; };
  const Noise pool(s.seed + 101u);
  auto field = [&](float x, float y) -> std::array<float, 2> {
    float light = 0;
    if (s.pools > 0) {
      // On the ground plane, so pools flatten with distance like everything lying on it.
      const float dy = std::max(4.0f, y - s.horizon);
      const float u = (x - c.width * 0.5f) / dy, v = c.width / dy;
      light = pool.Fbm2(u / (2.5f * s.poolSize), v / (6.0f * s.poolSize), 3);
    }
    return {SnowShade(n, s, x + 0.5f, y + 0.5f, c.width), light};
  };
  ForPixelRowsCoarse<2>(c, static_cast<int>(first), static_cast<int>(std::min<float>(s.endY, c.height)), 2, want, field, [&](int x, int y, Col& p, const std::array<float, 2>& v) {
    float cover = 1.0f, fromEdge = 1e6f;
    if (!s.edge.empty()) {
      const float top = s.edge[static_cast<std::size_t>(x)];
      cover = Clamp01(y + 1.0f - top);
      fromEdge = y - top;
    }
    float shadow = Smooth(-0.5f, 1.3f, v[0]);
    // A soft shadow line just under the crest of a bank.
    if (fromEdge < 1e5f) shadow = std::max(shadow * 0.8f, 0.35f * std::exp(-fromEdge / (c.height * 0.01f)));
    const float dist = std::exp(-(y - s.horizon) / (c.height * 0.12f));
    Col col = Lerp(s.lit, s.shadow, shadow);
    if (s.pools > 0) col = col * Lerp(Col{1, 1, 1}, s.poolTint, Clamp01(0.5f + 0.5f * v[1]) * s.pools * 2.0f) * (1.0f + s.pools * v[1]);
    col = Lerp(col, s.far, Clamp01(dist));
    if (s.sparkle > 0 && shadow < 0.45f) {
      const float h = HashUnit(x, y, s.seed * 7u + 3u);
      const float threshold = 1.0f - 0.0025f * s.sparkle * (1.0f - dist);
      if (h > threshold) col = col + Col{1.2f, 1.2f, 1.3f} * ((h - threshold) / (1.0f - threshold));
    }
    p = Lerp(p, col, cover);
  });
}

void PaintRocks(Canvas& c, const std::vector<Rock>& rocks) {
  struct Placed {
    Box box;
    const Rock* rock;
  };
  std::vector<Placed> placed;
  for (const Rock& r : rocks)
    placed.push_back({Around(r.x, r.base - r.height * 0.3f, r.width * 0.9f, r.height * 0.9f), &r});
  const Noise n(rocks.empty() ? 1u : rocks.front().seed);
  PaintObjects(c, placed, [&](const Placed& pl, int px, int py, Col& p) {
    const Rock& r = *pl.rock;
    const float u = (px + 0.5f - r.x) / (r.width * 0.5f), v = (r.base - (py + 0.5f)) / r.height;  // v: 0 base, 1 top
    const float seed = static_cast<float>(r.seed & 255);
    // The contact shadow: a flattened, soft ellipse under and beside the stone.
    if (v < 0.12f) {
      const float e = u * u * 0.55f + ((v - 0.0f) / 0.12f) * ((v - 0.0f) / 0.12f);
      if (e < 1.0f) p = Lerp(p, p * r.shadow, (1.0f - e) * 0.8f);
    }
    // A lumpy dome: its outline wobbles with the angle around the stone's middle.
    const float ang = std::atan2(v, u);
    const float radius = 1.0f + 0.16f * n.Noise1(ang * 2.2f + seed) + 0.06f * n.Noise1(ang * 7.0f + seed * 3.0f);
    const float d = std::sqrt(u * u + v * v) / radius;
    // Half sunk in the snow: drifted snow climbs its foot unevenly, so no stone ends in a straight line.
    const float buried = 0.05f + 0.1f * (0.5f + 0.5f * n.Noise1(u * 3.0f + seed * 2.0f));
    if (v < buried || d > 1.0f) return;
    const float cover = Clamp01((1.0f - d) * r.width * 0.25f) * Clamp01((v - buried) * r.height * 0.5f);
    // Facing the light on one side, cracks and lichen in the stone, a snow cap on the upper part.
    const float face = Clamp01(0.5f + 0.6f * (-u * r.lightFromLeft) * 0.8f + 0.3f * v);
    const float crack = n.Fbm2(u * 3.0f + seed, v * 2.0f, 4);
    // Darker where it meets the snow, out of the sky's light.
    Col stone = r.stone * ((0.45f + 0.75f * face) * (0.8f + 0.3f * crack) * (0.55f + 0.45f * Smooth(buried, buried + 0.3f, v)));
    const float capLine = 0.45f + 0.2f * n.Fbm1(u * 2.5f + seed * 5.0f, 3) - 0.25f * std::fabs(u);
    const float snow = Smooth(capLine - 0.03f, capLine + 0.05f, v * (1.0f + 0.2f * crack));
    Col cap = Lerp(r.snowShadow, r.snowLit, Clamp01(face * 1.2f - 0.1f));
    p = Lerp(p, Lerp(stone, cap, snow), cover);
  });
}

void PaintTrack(Canvas& c, const Track& t) {
  // The path as a chain of steps; the step length and the print size follow the depth, which is
  // proportional to the distance below the horizon.
  struct Print {
    Box box;
    float x, y, rx, ry, across;
  };
  std::vector<Print> prints;
  const float nearDepth = std::max(1.0f, t.nearY - t.horizon);
  Rng rng(t.seed);
  auto along = [&](float s) {
    const float x = t.farX + (t.nearX - t.farX) * s + t.bend * std::sin(s * 3.14159f) * (0.6f + 0.4f * s);
    // Ground distance is even along s: the screen row moves as 1 / depth.
    const float invFar = 1.0f / std::max(1.0f, t.farY - t.horizon), invNear = 1.0f / nearDepth;
    const float y = t.horizon + 1.0f / (invFar + (invNear - invFar) * s);
    return std::pair{x, y};
  };
  if (t.ski) {
    // Two grooves: chains of small prints, each placed about half its length past the last one so
    // that overlaps (which darken twice) stay few.
    float lastX = -1e9f, lastY = -1e9f;
    for (int i = 0; i <= 20000; ++i) {
      const float s = i / 20000.0f;
      const auto [x, y] = along(s);
      const float k = (y - t.horizon) / nearDepth;
      const float reach = std::max(0.8f, 2.5f * k * t.width / 40.0f) * 0.6f;
      if ((x - lastX) * (x - lastX) + (y - lastY) * (y - lastY) < reach * reach) continue;
      lastX = x;
      lastY = y;
      for (int side = -1; side <= 1; side += 2) {
        const float px = x + side * t.width * 0.5f * k;
        prints.push_back({Around(px, y, 3.0f * k * t.width / 40.0f + 1, 2.0f * k * t.width / 40.0f + 1), px, y,
                          std::max(0.8f, 2.5f * k * t.width / 40.0f), std::max(0.6f, 1.5f * k * t.width / 40.0f), 0.0f});
      }
    }
  } else {
    float s = 0;
    int foot = 0;
    while (s < 1.0f) {
      const auto [x, y] = along(s);
      const float k = (y - t.horizon) / nearDepth;
      const float px = x + (foot % 2 ? 0.5f : -0.5f) * t.width * k + static_cast<float>(rng.Range(-0.1, 0.1)) * t.width * k;
      const float rx = 0.2f * t.width * k, ry = 0.3f * t.width * k * (0.25f + 0.25f * k);
      prints.push_back({Around(px, y, rx + 2, ry + 2), px, y, std::max(0.8f, rx), std::max(0.6f, ry), 1.0f});
      // The next step: a fixed stride on the ground, so shorter on screen far away.
      s += 0.02f * (0.9f + 0.2f * static_cast<float>(rng.Uniform()));
      ++foot;
    }
  }
  PaintObjects(c, prints, [&](const Print& pr, int x, int y, Col& p) {
    const float dx = (x + 0.5f - pr.x) / pr.rx, dy = (y + 0.5f - pr.y) / pr.ry;
    const float d = dx * dx + dy * dy;
    if (d > 1.0f) return;
    // Shadowed on the upper rim (the far wall of the hollow), a lighter lip at the near edge.
    const float wall = Smooth(0.3f, -0.6f, dy);
    const Col shaded = p * Lerp(Col{1, 1, 1}, t.shadow, t.ski ? 0.35f : 0.3f + 0.5f * wall);
    p = Lerp(p, shaded, Smooth(1.0f, 0.6f, d));
  });
}

void PaintWater(Canvas& c, const WaterStyle& s) {
  const Noise n(s.seed);
  const float cx = c.width * 0.5f;
  auto field = [&](float x, float y) -> std::array<float, 4> {
    const float dy = std::max(1.0f, y + 0.5f - s.horizon);
    const float u = (x - cx) / dy, v = 300.0f / dy;
    std::array<float, 4> out{n.Fbm2(u * 3.0f, v * 6.0f, 4), n.Fbm2(u * 1.5f + 20.0f, v * 9.0f, 3), 0.0f, 0.0f};
    if (s.ice > 0) {
      out[2] = n.Ridged2(u * 2.0f + 7.0f, v * 4.0f, 3);
      out[3] = Smooth(0.0f, 0.45f, n.Fbm2(u * 1.2f / s.patchSize + 3.0f, v * 2.0f / s.patchSize, 5));
    }
    return out;
  };
  ForPixelRowsCoarse<4>(c, static_cast<int>(s.y0), static_cast<int>(s.y1), 2, [&](int x, int) { return x >= s.x0 && x < s.x1; }, field,
                        [&](int x, int y, Col& p, const std::array<float, 4>& f) {
    const float dy = std::max(1.0f, y + 0.5f - s.horizon);
    const float ox = s.ripple * f[0] * dy * 0.05f;
    const float oy = s.ripple * f[1] * dy * 0.10f;
    const float sy = std::min(s.horizon - 1.0f, s.horizon - dy - std::fabs(oy));
    Col refl = c.Sample(x + ox, sy) * s.tint;
    const float fresnel = 0.6f + 0.4f * std::exp(-dy / (c.height * 0.15f));
    Col col = Lerp(s.water, refl, fresnel * (1.0f - s.mix));
    if (s.ice > 0) {
      Col iceCol = Lerp(col, Col{0.55f, 0.65f, 0.78f} * (0.5f + 0.5f * Luma(col) * 2.0f), 0.25f * s.ice);
      iceCol = Lerp(iceCol, iceCol * 1.8f + Col{0.05f, 0.06f, 0.08f}, Smooth(0.82f, 0.97f, f[2]) * s.ice);
      col = Lerp(iceCol, s.water * 1.5f + Col{0.25f, 0.28f, 0.33f} * Luma(refl), f[3] * s.ice * 0.85f);
    }
    p = col;
  });
}

Tree MakeTree(float x, float base, float height, std::uint32_t seed) {
  Tree t;
  t.x = x;
  t.base = base;
  t.height = height;
  t.halfWidth = height * 0.24f;
  t.seed = seed;
  t.tiers = 6 + static_cast<int>(seed % 4);
  t.dark = Srgb(18, 38, 40);
  t.lit = Srgb(46, 72, 62);
  t.snowLit = Srgb(236, 240, 250);
  t.snowShadow = Srgb(150, 170, 205);
  t.hazeCol = Srgb(180, 190, 210);
  t.box = Around(x, base - height * 0.5f, t.halfWidth * 1.2f + 2, height * 0.5f + 2);
  return t;
}

void StyleTrees(std::vector<Tree>& trees, const FirStyle& style) {
  for (Tree& t : trees) {
    t.style = style;
    t.halfWidth = t.height * style.slender;
    t.tiers = style.tiersMin + static_cast<int>(t.seed % static_cast<std::uint32_t>(std::max(1, style.tiersRange)));
    // Room for the lean and for edges wavier than the common fir's.
    const float extra = std::fabs(style.lean) + std::max(0.0f, style.lobes + style.lobesFine + style.fringe - 0.24f);
    t.box = Around(t.x, t.base - t.height * 0.5f, t.halfWidth * (1.2f + extra) + 2, t.height * 0.5f + 2);
  }
}

void PaintTrees(Canvas& c, const std::vector<Tree>& trees) {
  const std::uint32_t noiseSeed = trees.empty() ? 1u : trees.front().seed;
  const Noise n(noiseSeed);
  PaintObjects(c, trees, [&](const Tree& t, int x, int y, Col& p) {
    const FirStyle& st = t.style;
    const float hw = std::max(1.0f, t.halfWidth);
    float dx = x + 0.5f - t.x;
    if (st.lean != 0) dx -= st.lean * hw * Clamp01((t.base - (y + 0.5f)) / t.height);
    const float adx = std::fabs(dx);
    // Branch tips droop: the farther out, the lower the tier's edge hangs.
    const float droop = st.droop * (adx / hw) * (adx / hw);
    const float v = (t.base - (y + 0.5f)) / t.height + droop;
    if (v < 0.0f || v > 1.0f) return;
    const float trunkW = std::max(0.6f, hw * st.trunk);
    const float v0 = st.trunkHeight;
    if (v < v0 + 0.02f) {
      const float cover = Clamp01(trunkW - adx + 0.5f);
      Col bark = t.dark * 0.6f;
      if (st.barkMix > 0) bark = Lerp(bark, st.bark * (0.7f + 0.5f * Smooth(1.0f, -1.0f, dx / trunkW * t.lightFromLeft)), st.barkMix);
      if (cover > 0) p = Lerp(p, Lerp(bark, t.hazeCol, t.haze), cover);
      if (v < v0) return;
    }
    const float vv = (v - v0) / (1.0f - v0);
    const float tf = vv * t.tiers;
    const int k = std::min(static_cast<int>(tf), t.tiers - 1);
    const float tt = tf - k;
    float envelope = hw * (1.0f - static_cast<float>(k) / t.tiers);
    if (st.taper != 1) envelope = hw * std::pow(1.0f - static_cast<float>(k) / t.tiers, st.taper);
    // Ragged tips: noise along the tier edge, different on each side. It depends only on the row,
    // the side and the values in the key, so each thread keeps the last row's two values; the key
    // holds everything they depend on, so what a thread saw before never changes a result.
    struct RowJag {
      std::uint32_t noiseSeed = 0, seed = 0;
      float base = 0, height = 0, lobes = 0, lobesFine = 0, lobeLength = 0;
      int y = -1;
      float jag[2] = {1, 1};
    };
    thread_local RowJag cache;
    if (cache.y != y || cache.seed != t.seed || cache.noiseSeed != noiseSeed || cache.base != t.base || cache.height != t.height ||
        cache.lobes != st.lobes || cache.lobesFine != st.lobesFine || cache.lobeLength != st.lobeLength) {
      cache.noiseSeed = noiseSeed;
      cache.seed = t.seed;
      cache.base = t.base;
      cache.height = t.height;
      cache.lobes = st.lobes;
      cache.lobesFine = st.lobesFine;
      cache.lobeLength = st.lobeLength;
      cache.y = y;
      const float jagScale = std::max(2.0f, t.height * st.lobeLength);
      for (int k2 = 0; k2 < 2; ++k2) {
        const float side = k2 == 0 ? 0.0f : 37.0f;
        // Smooth lobes of branches along the tier's edge (no sawtooth: that reads as sliced rows).
        const float along = (t.base - y) / jagScale;
        cache.jag[k2] = 1.0f + st.lobes * n.Noise2(along * 0.35f + side, static_cast<float>(t.seed & 1023) * 0.37f) +
                        st.lobesFine * n.Noise2(along * 1.1f + side + 11.0f, 5.0f);
      }
    }
    const float jag = cache.jag[dx < 0 ? 0 : 1];
    float width = envelope * (1.0f - st.tierNarrow * (st.tierCurve != 1 ? std::pow(tt, st.tierCurve) : tt)) * jag;
    if (k == t.tiers - 1) width *= (1.0f - tt * 0.7f);
    // A feathery fringe of needle tufts along the edge, in two dimensions.
    const float tuft = n.Noise2(x / std::max(1.0f, hw * 0.05f) + 31.0f, y / std::max(1.0f, hw * 0.035f));
    width *= 1.0f + st.fringe * tuft * Smooth(0.6f, 1.0f, adx / std::max(1.0f, width));
    const float cover = Clamp01(width - adx + 0.5f);
    if (cover <= 0) return;
    const float across = dx / std::max(1.0f, width);  // -1 left edge, +1 right edge
    const float litSide = Smooth(-0.3f, 0.9f, -across * t.lightFromLeft);
    const float needle = (1.0f - st.needleContrast) + st.needleContrast * n.Noise2(x / std::max(1.0f, hw * 0.05f), y / std::max(1.0f, hw * 0.025f));
    Col needles = Lerp(t.dark, t.lit, litSide * 0.7f) * (needle * (0.55f + 0.45f * Smooth(0.0f, 0.35f, tt)));
    // Snow on the upper faces: a band along the slanted edge of each tier, clumps over it.
    const float cell = std::max(1.5f, hw * 0.12f);
    const float clump = 0.5f + 0.5f * n.Noise2(x / cell + (t.seed & 255), y / (cell * 0.6f));
    const float edgeDist = (width - adx) / hw;
    const float band = (0.1f + 0.22f * clump) * t.snow * st.snowBand;
    float snowy = Smooth(band, band * 0.4f, edgeDist) * Smooth(0.0f, 0.25f, tt);
    snowy = std::max(snowy, Smooth(0.78f - 0.3f * t.snow, 0.9f, clump) * t.snow * st.snowClumps * Smooth(0.9f, 0.5f, tt));
    snowy *= 0.5f + 0.5f * Smooth(0.9f, 0.2f, std::fabs(across) * 0.0f + tt);
    Col snow = Lerp(t.snowShadow, t.snowLit, Clamp01(litSide * 0.8f + 0.3f * clump));
    Col col = Lerp(needles, snow, Clamp01(snowy * 1.2f));
    col = Lerp(col, t.hazeCol, t.haze);
    p = Lerp(p, col, cover);
  });
}

void PaintBareTree(Canvas& c, Rng& rng, float x, float base, float height, float width, Col bark, Col snow) {
  std::vector<Segment> segs;
  struct Todo {
    float x, y, angle, length, radius;
    int depth;
  };
  std::vector<Todo> todo{{x, base, -1.5708f, height * 0.32f, width * 0.5f, 0}};
  while (!todo.empty()) {
    const Todo b = todo.back();
    todo.pop_back();
    const float ex = b.x + std::cos(b.angle) * b.length, ey = b.y + std::sin(b.angle) * b.length;
    const float r1 = b.radius * 0.7f;
    const float m = b.radius + 2;
    Segment s{{static_cast<int>(std::min(b.x, ex) - m), static_cast<int>(std::min(b.y, ey) - m),
               static_cast<int>(std::max(b.x, ex) + m + 1), static_cast<int>(std::max(b.y, ey) + m + 1)},
              b.x, b.y, ex, ey, b.radius, r1, static_cast<float>(rng.Range(0.4, 1.0))};
    segs.push_back(s);
    if (b.depth >= 6 || r1 < 0.6f) continue;
    const int kids = b.depth < 1 ? 3 : 2;
    for (int i = 0; i < kids; ++i) {
      const float spread = static_cast<float>(rng.Range(0.25, 0.7)) * (i % 2 ? 1.0f : -1.0f);
      todo.push_back({ex, ey, b.angle + spread + static_cast<float>(rng.Range(-0.15, 0.15)),
                      b.length * static_cast<float>(rng.Range(0.62, 0.8)), r1 * static_cast<float>(rng.Range(0.7, 0.9)),
                      b.depth + 1});
    }
  }
  PaintObjects(c, segs, [&](const Segment& s, int px, int py, Col& p) {
    const float fx = px + 0.5f, fy = py + 0.5f;
    const float vx = s.bx - s.ax, vy = s.by - s.ay;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? Clamp01(((fx - s.ax) * vx + (fy - s.ay) * vy) / len2) : 0.0f;
    const float cx = s.ax + vx * t, cy = s.ay + vy * t;
    const float r = s.r0 + (s.r1 - s.r0) * t;
    const float d = std::sqrt((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy));
    const float cover = Clamp01(r - d + 0.5f);
    if (cover <= 0) return;
    // Snow sits on the upper side of the branch.
    const float above = (cy - fy) / std::max(0.5f, r);
    const float horizontal = len2 > 0 ? std::fabs(vx) / std::sqrt(len2) : 0.0f;
    const float snowy = Smooth(0.1f, 0.6f, above) * Smooth(0.2f, 0.6f, horizontal + 0.3f) * s.snow;
    p = Lerp(p, Lerp(bark, snow, snowy), cover);
  });
}

void FinishHouse(House& h) {
  const float m = h.overhang + 4;
  h.box = {static_cast<int>(h.left - m), static_cast<int>(h.base - h.wallHeight - h.roofHeight - h.roofHeight * 0.6f - 4),
           static_cast<int>(h.right + m + 1), static_cast<int>(h.base + 2)};
}

namespace {

struct WindowRect {
  float x0, y0, x1, y1;
  bool lit;
};

std::vector<WindowRect> HouseWindows(const House& h) {
  std::vector<WindowRect> out;
  const float floorH = h.wallHeight / h.floors;
  const float ww = std::min(floorH * 0.42f, (h.right - h.left) / (h.windowsPerFloor * 2.2f));
  const float wh = floorH * 0.5f;
  for (int f = 0; f < h.floors; ++f)
    for (int i = 0; i < h.windowsPerFloor; ++i) {
      const float cx = h.left + (h.right - h.left) * (i + 0.5f) / h.windowsPerFloor;
      const float cy = h.base - floorH * (f + 0.55f);
      const bool lit = HashUnit(f, i, h.seed) < h.lit;
      out.push_back({cx - ww / 2, cy - wh / 2, cx + ww / 2, cy + wh / 2, lit});
    }
  return out;
}

}  // namespace

void PaintHouses(Canvas& c, const std::vector<House>& houses) {
  const Noise n(houses.empty() ? 1u : houses.front().seed);
  PaintObjects(c, houses, [&](const House& h, int x, int y, Col& p) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    const float eave = h.base - h.wallHeight;
    const float cx = (h.left + h.right) * 0.5f;
    const float halfRoof = (h.right - h.left) * 0.5f + h.overhang;
    const float snowDepth = h.roofHeight * 0.22f;
    Col col = p;
    bool hit = false;
    // Chimney behind the roof's snow.
    if (h.chimney) {
      const float chx = ChimneyX(h), chw = (h.right - h.left) * 0.04f;
      const float chTop = ChimneyTop(h);
      if (fx > chx - chw && fx < chx + chw && fy > chTop && fy < eave) {
        col = (fy < chTop + chw * 0.7f) ? h.snowLit : h.wallShadow * 0.7f;
        hit = true;
      }
    }
    const float rt = (eave - fy) / h.roofHeight;  // 0 at the eave, 1 at the ridge
    if (h.gable && rt >= 0.0f && rt <= 1.12f) {
      // Gable end: a wooden triangle under two thick bands of snow along the roof's edges.
      const float halfWall = (h.right - h.left) * 0.5f;
      const float edge = (halfWall + h.overhang) * (1.0f - rt);
      const float inner = halfWall * (1.0f - rt) - snowDepth * 0.4f;
      const float ax = std::fabs(fx - cx);
      if (ax < edge + snowDepth * 0.5f && rt <= 1.0f + snowDepth / h.roofHeight) {
        const float lumps = n.Noise2(fx / std::max(2.0f, snowDepth), fy / std::max(2.0f, snowDepth));
        const float above = (rt - 1.0f + ax / (halfWall + h.overhang)) * h.roofHeight;  // distance above the slant
        if (ax < inner && rt < 1.0f - snowDepth * 1.3f / h.roofHeight) {
          const float plank = std::fmod(fx - h.left, std::max(3.0f, (h.right - h.left) / 16.0f)) < 1.5f ? 0.75f : 1.0f;
          col = h.wallShadow * plank;
          const float wy = eave - h.roofHeight * 0.35f;
          if (std::fabs(fx - cx) < h.roofHeight * 0.09f && std::fabs(fy - wy) < h.roofHeight * 0.12f)
            col = h.lit > 0.5f ? h.window * 0.8f : h.frame;
          hit = true;
        } else if (above > -snowDepth * (1.1f + 0.3f * lumps) && rt >= 0.0f) {
          col = Lerp(h.snowShadow, h.snowLit, Clamp01(0.6f + 0.4f * lumps + (fx < cx ? 0.15f : -0.15f)));
          hit = true;
        }
      }
    } else if (!h.gable && rt >= -0.08f && rt <= 1.0f) {
      // Roof seen from the eave side: a trapezoid of snow with a dark edge at the bottom.
      const float half = halfRoof * (1.0f - 0.25f * Clamp01(rt));
      const float topLine = eave - h.roofHeight - snowDepth * (0.6f + 0.4f * HashUnit(static_cast<int>(fx / 6), 0, h.seed));
      if (std::fabs(fx - cx) < half && fy > topLine) {
        if (rt < 0.0f) {
          // Under the eave: the dark fascia, then icicles hanging in front of the wall.
          const float below = -rt * h.roofHeight, fascia = h.roofHeight * 0.035f;
          const float ic = HashUnit(static_cast<int>(fx / 5), 1, h.seed);
          const float across = std::fmod(fx, 5.0f) / 5.0f;
          if (below < fascia) {
            col = h.roofEdge;
            hit = true;
          } else if (ic > 0.55f && below < fascia + ic * h.roofHeight * 0.05f * (1.0f - 2.0f * std::fabs(across - 0.5f))) {
            col = Lerp(h.snowShadow, h.snowLit, 0.6f);
            hit = true;
          }
        } else {
          // Wind-shaped snow: soft lumps and streaks down the slope, brighter towards the eave.
          const float scale = std::max(2.0f, h.roofHeight * 0.12f);
          const float lumps = n.Fbm2(fx / (scale * 2.5f) + (h.seed & 127), fy / scale, 4);
          const float lightT = 0.35f + 0.45f * (1.0f - rt) + 0.8f * lumps;
          col = Lerp(h.snowShadow, h.snowLit, Clamp01(lightT));
          hit = true;
        }
      }
    }
    if (!hit && fy >= eave && fy < h.base && fx > h.left && fx < h.right) {
      // Planked wall, lighter towards the top where snow light falls on it.
      const float plankH = std::max(3.0f, h.wallHeight / 14.0f);
      const float groove = std::fmod(h.base - fy, plankH) < plankH * 0.15f ? 0.7f : 1.0f;
      const float grain = 0.92f + 0.08f * HashUnit(static_cast<int>(fx / 9), static_cast<int>((h.base - fy) / plankH), h.seed);
      col = h.wall * (h.planks > 0 ? groove * grain : 1.0f);
      col = Lerp(col, h.wallShadow, Smooth(eave + h.wallHeight * 0.25f, eave, fy) * 0.6f);
      for (const WindowRect& w : HouseWindows(h)) {
        const float fr = (w.x1 - w.x0) * 0.12f;
        if (fx > w.x0 - fr && fx < w.x1 + fr && fy > w.y0 - fr && fy < w.y1 + fr) {
          col = h.frame;
          if (fx > w.x0 && fx < w.x1 && fy > w.y0 && fy < w.y1) {
            const float mx = (w.x0 + w.x1) * 0.5f, my = (w.y0 + w.y1) * 0.5f;
            const bool bar = std::fabs(fx - mx) < fr * 0.45f || std::fabs(fy - my) < fr * 0.45f;
            if (bar) {
              col = h.frame;
            } else if (w.lit) {
              const float cxn = (fx - mx) / (w.x1 - w.x0), cyn = (fy - my) / (w.y1 - w.y0);
              col = h.window * (1.0f - 0.6f * (cxn * cxn + cyn * cyn));
            } else {
              col = Lerp(Srgb(20, 28, 48), Srgb(60, 74, 104), Clamp01((w.y1 - fy) / (w.y1 - w.y0)));
            }
          }
          // A snow sill under each window.
          if (fy > w.y1 + fr * 0.2f && fy < w.y1 + fr * 1.4f) col = h.snowLit * 0.9f;
        }
      }
      hit = true;
    }
    if (!hit) return;
    if (h.haze > 0) col = Lerp(col, h.hazeCol, h.haze);
    p = col;
  });
}

void HouseGlows(const House& h, std::vector<Glow>& out, float radius, float strength) {
  for (const WindowRect& w : HouseWindows(h))
    if (w.lit) out.push_back(MakeGlow((w.x0 + w.x1) * 0.5f, (w.y0 + w.y1) * 0.5f, radius, h.window * strength));
}

void Blur(Canvas& c, float radius) {
  constexpr int scale = 4;
  const Canvas small = ShrinkBlurred(c, scale, radius, [](Col p) { return p; });
  ForPixels(c, [&](int x, int y, Col& p) { p = small.Sample((x + 0.5f) / scale - 0.5f, (y + 0.5f) / scale - 0.5f); });
}

void PaintSnowfall(Canvas& c, Rng& rng, int count, float minR, float maxR, Col colour, float opacity) {
  std::vector<Flake> flakes;
  flakes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float depth = std::pow(static_cast<float>(rng.Uniform()), 2.5f);  // mostly far and small
    const float r = minR + (maxR - minR) * depth;
    const float x = static_cast<float>(rng.Range(-r, c.width + r)), y = static_cast<float>(rng.Range(-r, c.height + r));
    const float soft = 0.3f + 0.6f * depth * depth;  // near flakes are out of focus
    const float alpha = opacity * (0.45f + 0.55f * static_cast<float>(rng.Uniform())) * (1.0f - 0.4f * depth * depth);
    flakes.push_back({Around(x, y, r + 1, r + 1), x, y, r, soft, alpha});
  }
  PaintObjects(c, flakes, [&](const Flake& f, int x, int y, Col& p) {
    const float dx = x + 0.5f - f.x, dy = y + 0.5f - f.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = f.alpha * Smooth(f.r, f.r * (1.0f - f.soft), d);
    if (a > 0) p = Lerp(p, colour, a);
  });
}

void PaintSmoke(Canvas& c, float x, float y, float height, float width, float drift, Col colour, float opacity,
                std::uint32_t seed) {
  const Noise n(seed);
  const int y0 = static_cast<int>(y - height), y1 = static_cast<int>(y);
  ForPixelRows(c, y0, y1, [&](int px, int py, Col& p) {
    const float t = (y - py) / height;  // 0 at the chimney, 1 at the top
    const float centre = x + drift * std::pow(t, 1.6f) + width * 0.6f * n.Fbm1(t * 3.0f, 3);
    const float w = width * (0.4f + 1.8f * t);
    const float dx = (px - centre) / w;
    if (std::fabs(dx) > 2.5f) return;
    const float body = std::exp(-dx * dx * 1.5f);
    const float puff = Smooth(-0.3f, 0.6f, n.Fbm2(px / (width * 0.8f), (py + t * 40.0f) / (width * 0.8f), 4));
    const float a = opacity * body * (0.35f + 0.65f * puff) * Smooth(0.0f, 0.04f, t) * (1.0f - Smooth(0.5f, 1.0f, t));
    if (a > 0) p = Lerp(p, colour, a);
  });
}

std::vector<float> Scatter(Rng& rng, float x0, float x1, float spacing, float jitter) {
  std::vector<float> xs;
  for (float x = x0 + static_cast<float>(rng.Range(0, spacing)); x < x1;
       x += spacing * static_cast<float>(1.0 + rng.Range(-jitter, jitter)))
    xs.push_back(x);
  return xs;
}

void PaintTreeShadows(Canvas& c, const std::vector<Tree>& trees, float dirX, float dirY, Col shade, float strength) {
  struct Cast {
    Box box;
    const Tree* tree;
    float ex, ey;  // the shadow's far end
  };
  std::vector<Cast> casts;
  // The shadow lies on the ground, so seen from our low viewpoint its breadth across the picture's
  // rows is squashed: the cone is measured with rows stretched by 1 / squash.
  constexpr float squash = 0.22f;
  for (const Tree& t : trees) {
    const float ex = t.x + dirX * t.height, ey = t.base + dirY * t.height;
    const float m = t.halfWidth * 1.2f;
    casts.push_back({{static_cast<int>(std::min(t.x, ex) - m), static_cast<int>(std::min(t.base, ey) - m * squash),
                      static_cast<int>(std::max(t.x, ex) + m + 1), static_cast<int>(std::max(t.base, ey) + m * squash + 1)},
                     &t, ex, ey});
  }
  PaintObjects(c, casts, [&](const Cast& k, int x, int y, Col& p) {
    const Tree& t = *k.tree;
    const float vx = k.ex - t.x, vy = (k.ey - t.base) / squash;
    const float len2 = vx * vx + vy * vy;
    if (len2 < 1) return;
    const float fx = x + 0.5f - t.x, fy = (y + 0.5f - t.base) / squash;
    const float along = (fx * vx + fy * vy) / len2;  // 0 at the trunk, 1 at the tip's shadow
    if (along < 0 || along > 1) return;
    const float across = std::fabs(fx * vy - fy * vx) / std::sqrt(len2);
    // A cone outline like the tree's own: widest near the foot, tapering to the tip.
    const float half = t.halfWidth * (1.0f - along) * (0.75f + 0.25f * std::sin(along * t.tiers * 3.14159f));
    const float cover = Clamp01((half - across) / std::max(1.0f, t.halfWidth * (0.05f + 0.4f * along)));
    if (cover <= 0) return;
    p = Lerp(p, p * shade, cover * strength * (1.0f - 0.5f * along) * (1.0f - t.haze));
  });
}

void SortTrees(std::vector<Tree>& trees) {
  std::stable_sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.base < b.base; });
}

void TintTrees(std::vector<Tree>& trees, Col dark, Col lit, Col snowLit, Col snowShadow) {
  for (Tree& t : trees) {
    t.dark = dark;
    t.lit = lit;
    t.snowLit = snowLit;
    t.snowShadow = snowShadow;
  }
}

}  // namespace assetgen::pictures
