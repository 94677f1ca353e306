/*
 * Adds a glowing curtain of light to a canvas that already holds a picture. The curtain's path is
 * first walked into a list of steps, each with its own position, height and brightness. The rows
 * of a half-size canvas then gather light from those steps. That light is blurred, compressed and
 * copied into a wider haze, and both are enlarged and added to the picture.
 */
#include "pictures/aurora.h"

#include <algorithm>
#include <cmath>

#include "common/noise.h"

namespace assetgen::pictures {

namespace {

// Needs at least two points. With four, t = 0.5 gives f = 1.5, halfway between p[1] and p[2]; t =
// 1 stays in the last segment with u = 1 and so lands on the last point. At either end the missing
// neighbour is replaced by the end point itself.
Curtain::Point CatmullRom(const std::vector<Curtain::Point>& p, float t) {
  const int n = static_cast<int>(p.size());
  const float f = std::clamp(t, 0.0f, 1.0f) * (n - 1);
  const int i = std::min(static_cast<int>(f), n - 2);
  const float u = f - i;
  const Curtain::Point& a = p[static_cast<std::size_t>(std::max(0, i - 1))];
  const Curtain::Point& b = p[static_cast<std::size_t>(i)];
  const Curtain::Point& c = p[static_cast<std::size_t>(i + 1)];
  const Curtain::Point& d = p[static_cast<std::size_t>(std::min(n - 1, i + 2))];
  auto blend = [u](float p0, float p1, float p2, float p3) {
    return 0.5f * (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u + (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
  };
  return {blend(a.x, b.x, c.x, d.x), blend(a.y, b.y, c.y, d.y)};
}

}  // namespace

void PaintCurtain(Canvas& c, const Curtain& a) {
  const Noise n(a.seed);
  constexpr int scale = 2;
  const int gw = (c.width + scale - 1) / scale, gh = (c.height + scale - 1) / scale;
  // The edge as a dense walk; where the path turns back the steps crowd into the same columns and
  // the sheet, seen edge-on there, is brighter.
  std::vector<Curtain::Point> coarse;
  float length = 0;
  for (int i = 0; i <= 400; ++i) {
    coarse.push_back(CatmullRom(a.path, i / 400.0f));
    if (i > 0) length += std::hypot(coarse[i].x - coarse[i - 1].x, coarse[i].y - coarse[i - 1].y);
  }
  // A sideways swing of depth D travels about 4D per fold, so the folds lengthen the walk too.
  length += a.foldDepth * a.folds * 4.0f;
  // About one step per full-size pixel; at least two, as s divides by steps - 1.
  const int steps = std::max(2, static_cast<int>(length / scale * 2.0f));
  struct Step {
    float x, edge, height, light, lean, hem;
  };
  std::vector<Step> walk;
  walk.reserve(static_cast<std::size_t>(steps));
  float top = 1e9f, bottom = -1e9f;
  for (int i = 0; i < steps; ++i) {
    const float s = static_cast<float>(i) / (steps - 1);
    const Curtain::Point p = CatmullRom(a.path, s);
    const float phase = s * a.folds * 6.2831853f + 2.0f * n.Fbm1(s * 2.5f + 11.0f, 3);
    const float swing = a.foldDepth * (std::sin(phase) + 0.35f * n.Fbm1(s * 8.0f, 3));
    const float x = p.x + swing;
    const float edge = p.y + a.foldDepth * 0.25f * std::cos(phase) + a.height * 0.06f * n.Fbm1(s * 30.0f + 3.0f, 3);
    // Noise read by arc keeps its grain in pixels however long the path is; noise read by s
    // stretches with the path.
    const float arc = s * length;
    // Heights: broad swells, then ragged ray tops a few tens of pixels apart.
    const float swell = 0.35f + 0.85f * Smooth(-0.55f, 0.6f, n.Fbm1(s * 4.0f + 40.0f, 3));
    const float ragged = 0.7f + 0.5f * Smooth(-0.4f, 0.5f, n.Fbm1(arc / 70.0f + 5.0f, 2));
    const float height = a.height * swell * ragged;
    // Brightness: rays, and long stretches where the curtain fades almost away.
    const float rays = 0.45f + 0.55f * Smooth(-0.35f, 0.45f, n.Fbm1(arc / 34.0f + 71.0f, 3));
    const float fade = 0.04f + 0.96f * Smooth(-0.2f, 0.4f, n.Fbm1(s * 6.0f + 23.0f, 3));
    // The hem glows in its own colour only along some stretches.
    const float hem = Smooth(-0.1f, 0.5f, n.Fbm1(s * 7.0f + 90.0f, 2));
    const float ends = Smooth(0.0f, 0.07f, s) * Smooth(1.0f, 0.88f, s);
    // Sideways shift per pixel of height, aiming the rays at the vanishing point: 300 pixels aside
    // and 1000 above gives 0.3. The floor of 100 keeps the divisor positive.
    const float lean = (a.vanishX - x) / std::max(100.0f, edge - a.vanishY);
    walk.push_back({x, edge, height, rays * fade * ends, lean, hem});
    top = std::min(top, edge - height * 1.1f);
    bottom = std::max(bottom, edge + 40.0f);
  }
  // Each step carries its share of the length, so brightness does not depend on the step count.
  const float perStep = a.strength * (length / steps) / scale;
  const float hemSoft = std::max(4.0f, a.height * 0.025f);
  Canvas light(gw, gh);
  const int gy0 = std::max(0, static_cast<int>(top / scale)), gy1 = std::min(gh - 1, static_cast<int>(bottom / scale) + 1);
  // Each index writes only its own row and just reads the walk.
  ForEachIndex(gy1 - gy0 + 1, [&](int i) {
    const int gy = gy0 + i;
    const float y = (gy + 0.5f) * scale;
    Col* row = light.Row(gy);
    for (const Step& st : walk) {
      const float d = st.edge - y;  // height above the lower edge
      // At 1.1 heights the fade below reaches zero, and three hemSoft under the edge the glow is
      // down to exp(-9).
      if (d < -hemSoft * 3.0f || d > st.height * 1.1f || st.light <= 0.002f) continue;
      float fall;
      if (d < 0) {
        // Equals 1 at the edge, as the branch above does, so no seam shows.
        fall = std::exp(-(d * d) / (hemSoft * hemSoft));
      } else {
        const float v = d / st.height;
        fall = (0.3f + 0.7f * std::exp(-v * 4.0f)) * (1.0f - Smooth(0.45f, 1.1f, v));
      }
      const float v = std::max(0.0f, d) / st.height;
      const Col base = Lerp(a.low, a.hem, st.hem);
      Col col = v < 0.08f ? Lerp(base, a.low, Smooth(0.0f, 0.08f, v)) : Lerp(a.low, a.high, Smooth(0.2f, 0.95f, v));
      // Light is split between the two nearest columns by distance: x = 12 upright gives 5.5, half
      // each to columns 5 and 6.
      const float fx = (st.x + d * st.lean) / scale - 0.5f;
      const int gx = static_cast<int>(std::floor(fx));
      const float wx = fx - gx;
      const Col add = col * (fall * st.light * perStep);
      if (gx >= 0 && gx < gw) row[gx] += add * (1.0f - wx);
      if (gx + 1 >= 0 && gx + 1 < gw) row[gx + 1] += add * wx;
    }
  });
  BlurRowsAndColumns(light, 2);
  const float limit = 0.9f * a.strength;
  // Luma stays below the limit, and a luma equal to it is halved; scaling the whole colour keeps
  // its hue.
  ForPixels(light, [&](int, int, Col& p) { p = p * (1.0f / (1.0f + Luma(p) / limit)); });
  // A wide haze around the sheet: the sky near a bright curtain glows in its colour.
  Canvas haze = light;
  BlurRowsAndColumns(haze, std::max(4, static_cast<int>(a.height * 0.25f / scale)));
  const int y0 = std::max(0, static_cast<int>(top) - static_cast<int>(a.height * 0.5f));
  const int y1 = std::min(c.height, static_cast<int>(bottom) + static_cast<int>(a.height * 0.5f));
  ForPixelRows(c, y0, y1, [&](int x, int y, Col& p) {
    // The same half-pixel shift as when the light was laid down, so the sheet does not move when
    // enlarged.
    const float sx = (x + 0.5f) / scale - 0.5f, sy = (y + 0.5f) / scale - 0.5f;
    p += light.Sample(sx, sy) + haze.Sample(sx, sy) * a.glow;
  });
}

}  // namespace assetgen::pictures
