// Calm water as a mirror: each column reflects the scene about its own waterline (the foot of what
// stands behind it), broken by small waves that grow with nearness.
#pragma once

#include <cstdint>
#include <vector>

#include "common/colour.h"
#include "common/noise.h"
#include "pictures/canvas.h"

namespace assetgen::pictures {

struct MirrorStyle {
  std::vector<float> line{};   // per column, the waterline row: the water starts there and mirrors what is above it
  // Optional, per column: the top of what stands on `line` (a quay and its houses). Above it the
  // water mirrors far things (hills, sky) about farLine, the far shore's waterline.
  std::vector<float> reach{};
  float farLine = 0;
  float horizon = 0;           // the vanishing row, where waves shrink to nothing
  float y1 = 0;                // the last row painted (exclusive)
  Col tint{1, 1, 1};           // colour of the reflected light
  Col water{};                 // the water's own colour, seen where it reflects little (near us)
  float nearMix = 0.4f;        // share of the water's own colour at the bottom of the picture
  float ripple = 1;            // wave strength: sideways wobble and the stretch of the reflection
  float waveScale = 1;         // size of the waves
  float streaks = 0.3f;        // bright lines along the wave crests, reflecting the sky higher up
  std::uint32_t seed = 1;
};
void PaintMirror(Canvas& c, const MirrorStyle& style);

// The wave offset PaintMirror uses at (x, y), for objects that paint their own reflection in the same
// water (a boat's hull): sideways and upwards, in pixels.
struct MirrorWaves {
  explicit MirrorWaves(const MirrorStyle& style, int width);
  void Offset(float x, float y, float& dx, float& up) const;

 private:
  const MirrorStyle& s_;
  float width_;
  Noise n_;
};

}  // namespace assetgen::pictures
