// Steep rock walls lit as relief: vertical ribs, buttresses and wandering ledges form a height
// field over the face; its normals take the light from one direction, and snow lies where the
// surface turns upwards (the ledges) and along the crest.
#pragma once

#include <cstdint>
#include <vector>

#include "common/colour.h"
#include "pictures/canvas.h"

namespace assetgen::pictures {

struct CliffStyle {
  Col rock{}, snowLit{}, snowShadow{}, ambient{};  // ambient: the sky's light on faces turned from the light
  Col haze{};
  float hazeNear = 0, hazeFar = 0.5f;      // haze at the near and the far end of the wall
  float nearX = 0, farX = 1;               // columns of the wall's near and far ends
  float lightX = 0.7f, lightY = -0.45f, lightZ = -0.3f;  // towards the light (x right, y down, z to us)
  float facing = 0.5f;                     // which way the wall as a whole faces: +1 right, -1 left
  float scale = 1;                         // size of the relief (1 for a wall close by)
  float snow = 1;                          // how much snow the ledges hold
  std::uint32_t seed = 1;
};
// Paints the wall under `top` (one row per column) down to row `bottom`.
void PaintCliff(Canvas& c, const std::vector<float>& top, float bottom, const CliffStyle& style);

}  // namespace assetgen::pictures
