// Calm mirror water.
#include "pictures/calm_water.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/noise.h"

namespace assetgen::pictures {

namespace {

// Noise on the water plane at (u, v), each octave faded out where its waves get shorter than a few
// pixels on screen (far off they blur into a smooth mirror instead of flickering row by row).
float PlaneNoise(const Noise& n, float u, float v, float pxPerU, float pxPerV, int octaves) {
  float sum = 0, amp = 1, freq = 1;
  for (int i = 0; i < octaves; ++i) {
    const float period = std::min(pxPerU, pxPerV) / freq;
    const float fade = Smooth(3.0f, 9.0f, period);
    if (fade <= 0) break;
    sum += amp * fade * n.Noise2(u * freq, v * freq);
    amp *= 0.5f;
    freq *= 2.0f;
    u += 17.3f;
    v += 5.9f;
  }
  return sum;
}

// Waves on the water plane seen in perspective: long along the shore, short towards us. Returns the
// sideways wobble and the upward stretch (both in units of the depth below the horizon) and a crest value.
std::array<float, 3> Waves(const Noise& n, const MirrorStyle& s, float x, float y, float width) {
  const float dz = std::max(1.0f, y - s.horizon);
  const float k = 1.0f / s.waveScale;
  const float u = (x - width * 0.5f) / dz * k, v = width / dz * k;
  // Screen pixels per unit of u and of v at this depth.
  const float pxU = dz / k, pxV = dz * dz / (width * k);
  const float wobble = PlaneNoise(n, u * 1.2f, v * 5.0f, pxU / 1.2f, pxV / 5.0f, 3);
  const float tilt = 0.5f + 0.5f * PlaneNoise(n, u * 0.8f + 31.0f, v * 6.0f, pxU / 0.8f, pxV / 6.0f, 3);
  const float crest = PlaneNoise(n, u * 0.6f + 57.0f, v * 9.0f, pxU / 0.6f, pxV / 9.0f, 2);
  return {wobble, tilt, crest};
}

}  // namespace

MirrorWaves::MirrorWaves(const MirrorStyle& style, int width) : s_(style), width_(static_cast<float>(width)), n_(style.seed) {}

void MirrorWaves::Offset(float x, float y, float& dx, float& up) const {
  const auto w = Waves(n_, s_, x, y, width_);
  const float dz = std::max(1.0f, y - s_.horizon);
  dx = s_.ripple * w[0] * dz * 0.012f;
  up = s_.ripple * w[1] * dz * 0.05f;
}

void PaintMirror(Canvas& c, const MirrorStyle& s) {
  const Noise n(s.seed);
  const float top = *std::min_element(s.line.begin(), s.line.end());
  const float w = static_cast<float>(c.width);
  // The canvas above the water is only read, the rows below only written, so rows run in parallel;
  // reads come from a copy of the rows above the lowest waterline.
  const float lowest = *std::max_element(s.line.begin(), s.line.end());
  Canvas above(c.width, std::max(2, static_cast<int>(std::ceil(lowest)) + 1));
  std::copy(c.px.begin(), c.px.begin() + static_cast<std::ptrdiff_t>(above.px.size()), above.px.begin());
  auto want = [&](int x, int y) { return y + 1.0f > s.line[static_cast<std::size_t>(x)]; };
  auto field = [&](float x, float y) { return Waves(n, s, x, y, w); };
  ForPixelRowsCoarse<3>(c, static_cast<int>(top), static_cast<int>(s.y1), 2, want, field,
                        [&](int x, int y, Col& p, const std::array<float, 3>& v) {
    const float line = s.line[static_cast<std::size_t>(x)];
    const float cover = Clamp01(y + 1.0f - line);
    const float below = y + 0.5f - line;
    const float dz = std::max(1.0f, y + 0.5f - s.horizon);
    const float ox = s.ripple * v[0] * dz * 0.012f;
    const float up = s.ripple * v[1] * dz * 0.05f;
    // A facet tilted towards us reflects from higher up; three samples along the stretch soften it.
    Col refl{};
    const float reach = s.reach.empty() ? -1e9f : s.reach[static_cast<std::size_t>(x)];
    for (int k = 0; k < 3; ++k) {
      float sy = std::min(line - 1.0f, line - below - up * (0.4f + 0.5f * k));
      if (sy < reach) sy = std::min(s.farLine - 1.0f, 2.0f * s.farLine - (y + 0.5f) - up * (0.4f + 0.5f * k));
      refl += above.Sample(x + 0.5f + ox, sy);
    }
    refl = refl * (1.0f / 3.0f) * s.tint;
    // Crests catching the sky: thin bright lines, more of them farther off.
    const float crest = Smooth(0.35f, 0.7f, v[2]) * s.streaks;
    refl = Lerp(refl, above.Sample(x + 0.5f, std::max(0.0f, line - below * 2.5f - up * 3.0f)) * s.tint * 1.15f, crest);
    // Near us the water shows more of its own colour; the reflection darkens (the Fresnel term).
    const float nearness = Clamp01((y - s.horizon) / std::max(1.0f, c.height - s.horizon));
    const Col col = Lerp(refl, s.water, s.nearMix * nearness * nearness);
    p = Lerp(p, col, cover);
  });
}

}  // namespace assetgen::pictures
