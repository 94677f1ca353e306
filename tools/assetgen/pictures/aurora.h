// Aurora curtains drawn along a path through the sky: a sheet hanging from a lower edge that swings,
// folds back on itself and fades in and out, its rays leaning towards a point overhead.
#pragma once

#include <cstdint>
#include <vector>

#include "common/colour.h"
#include "pictures/canvas.h"

namespace assetgen::pictures {

struct Curtain {
  struct Point {
    float x = 0, y = 0;
  };
  std::vector<Point> path{};   // the lower edge's course, through these points (at least two)
  float height = 300;          // typical height of the rays above the edge
  float folds = 4;             // small folds along the whole path
  float foldDepth = 0;         // their sideways swing in pixels
  float vanishX = 0, vanishY = -2000;  // the rays lean towards this point
  Col hem{}, low{}, high{};    // the thin lower hem, the body just above it, the tops of the rays
  float strength = 1;
  float glow = 0.15f;          // share of the light spread as a wide haze around the curtain
  std::uint32_t seed = 1;
};
void PaintCurtain(Canvas& c, const Curtain& curtain);

}  // namespace assetgen::pictures
