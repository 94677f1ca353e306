#include "pictures/mirror.h"

#include <cmath>

namespace assetgen::pictures {

void MirrorChanges(Canvas& c, const Canvas& before, int x0, int x1, float base, float depth, Col tint, float strength) {
  const int b = static_cast<int>(base);
  // Only rows below the base are written and only rows above it are read.
  ForBox(c, {x0, b, x1, static_cast<int>(base + depth)}, [&](int x, int y, Col& p) {
    const int sy = 2 * b - y - 1;
    if (sy < 0) return;
    const Col a = c.Row(sy)[x], o = before.Row(sy)[x];
    const float changed = Clamp01((std::fabs(a.r - o.r) + std::fabs(a.g - o.g) + std::fabs(a.b - o.b)) * 30.0f);
    const float fade = 1.0f - (y - b) / depth;
    p = Lerp(p, a * tint, changed * fade * strength);
  });
}

}  // namespace assetgen::pictures
