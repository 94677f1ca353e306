// Reflections of objects standing on ice or still water: what was painted over `before` above a
// base line is mirrored below it.
#pragma once

#include "common/colour.h"
#include "pictures/canvas.h"

namespace assetgen::pictures {

// For columns [x0, x1): the rows above `base` where c differs from `before` are mirrored into the
// `depth` rows below it, tinted and fading with distance from the base, at most `strength` opaque.
void MirrorChanges(Canvas& c, const Canvas& before, int x0, int x1, float base, float depth, Col tint, float strength);

}  // namespace assetgen::pictures
