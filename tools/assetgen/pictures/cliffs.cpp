#include "pictures/cliffs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/noise.h"

namespace assetgen::pictures {

void PaintCliff(Canvas& c, const std::vector<float>& top, float bottom, const CliffStyle& s) {
  const Noise n(s.seed);
  const float k = s.scale;
  // The relief, in units of about a rib's width; ledges step it outwards going down.
  auto height = [&](float x, float y) {
    const float ribs = n.Ridged2(x / (170.0f * k), y / (650.0f * k), 4);
    const float buttress = n.Fbm2(x / (520.0f * k) + 30.0f, y / (700.0f * k), 3);
    // Ledges tilt a little and break off: each runs for a few ribs, then the rock closes over it.
    const float t = y / (175.0f * k) + x / (1400.0f * k) + 1.6f * n.Fbm2(x / (800.0f * k) + 9.0f, y / (900.0f * k), 2) + 0.3f * ribs;
    const float f = t - std::floor(t);
    const float ledge = std::floor(t) + Smooth(0.7f, 1.0f, f);
    // (Varying along the ledge, hardly down the face, so its ends do not read as snow.)
    const float strength = Smooth(-0.4f, 0.3f, n.Fbm2(x / (380.0f * k) + 70.0f, y / (1600.0f * k), 3));
    return ribs * 1.1f + buttress * 1.4f + ledge * 0.35f * strength;
  };
  auto field = [&](float x, float y) -> std::array<float, 4> {
    const float e = 2.0f * k;
    const float h0 = height(x, y);
    const float dx = (height(x + e, y) - h0) / e, dy = (height(x, y + e) - h0) / e;
    // Then cracks and grain in the stone, and broad patches where the snow holds or not.
    return {dx * 60.0f * k, dy * 60.0f * k, 0.6f * n.Fbm2(x / (30.0f * k) + 50.0f, y / (90.0f * k), 3) + 0.4f * n.Fbm2(x / (9.0f * k), y / (24.0f * k), 2),
            n.Fbm2(x / (260.0f * k) + 90.0f, y / (180.0f * k), 3)};
  };
  const float minTop = *std::min_element(top.begin(), top.end());
  const float ll = std::sqrt(s.lightX * s.lightX + s.lightY * s.lightY + s.lightZ * s.lightZ);
  const float lx = s.lightX / ll, ly = s.lightY / ll, lz = s.lightZ / ll;
  auto want = [&](int x, int y) { return y + 1.0f > top[static_cast<std::size_t>(x)] && y < bottom; };
  ForPixelRowsCoarse<4>(c, static_cast<int>(minTop), static_cast<int>(std::ceil(bottom)), 2, want, field,
                        [&](int x, int y, Col& p, const std::array<float, 4>& v) {
    const float t = top[static_cast<std::size_t>(x)];
    const float cover = Clamp01(y + 1.0f - t);
    const float d = y - t;
    // The normal: the wall's own facing, bent by the relief.
    float nx = s.facing * 0.6f - v[0], ny = -v[1], nz = 0.8f;
    const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl;
    ny /= nl;
    nz /= nl;
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Snow where the surface turns up (ny < 0), on the crest, thinning in patches.
    const float up = -ny;
    const float crest = Smooth(60.0f * k, 0.0f, d);
    const float snow = Clamp01(Smooth(0.15f, 0.4f, up + 0.12f * v[2] + 0.12f * v[3]) * s.snow + crest * Smooth(-0.3f, 0.2f, v[3]));
    const Col stone = s.rock * (0.75f + 0.8f * v[2]) * (0.25f + 1.6f * diffuse) + s.ambient * (0.5f + 0.5f * nz);
    const Col white = Lerp(s.snowShadow, s.snowLit, Smooth(0.05f, 0.6f, diffuse)) + s.ambient * 0.5f;
    Col col = Lerp(stone, white, snow);
    const float far = Clamp01((x - s.nearX) / (s.farX - s.nearX));
    col = Lerp(col, s.haze, Clamp01(s.hazeNear + (s.hazeFar - s.hazeNear) * far));
    p = Lerp(p, col, cover);
  });
}

}  // namespace assetgen::pictures
