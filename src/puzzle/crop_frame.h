// The crop step's arithmetic: the 16:9 frame cut out of a picture of another shape, in the
// picture's own pixels. The frame is the largest 16:9 rectangle inside the picture, so it spans
// the picture's whole width or whole height and moves along the other side only.
#pragma once

#include "puzzle/geometry.h"

namespace puzzle {

// Key presses (or d-pad steps) that move the frame one picture's larger side.
inline constexpr int kCropStepsPerSide = 20;

// The frame a picture starts with: centred, except that a portrait picture's stands over its
// upper middle (its centre a third of the way down), where faces usually are. Empty for a picture
// without pixels.
Rect StartCropFrame(int width, int height);
// False when the picture is 16:9 already (or has no pixels): its frame leaves at most 1% of either side out, so the
// crop step is skipped and StartCropFrame is used as it is.
bool NeedsCrop(int width, int height);
// The frame moved by dx, dy picture pixels, kept whole inside the picture.
Rect MoveCropFrame(const Rect& frame, int width, int height, int dx, int dy);
// The frame moved by key steps (-1, 0 or 1 each for the arrows; more for a held key's repeats):
// each step is 1 / kCropStepsPerSide of the larger side, at least one pixel, kept inside.
Rect StepCropFrame(const Rect& frame, int width, int height, int stepsX, int stepsY);
// A drag's distance on the screen in the picture's pixels, where the picture's pictureSize pixels
// are shown shownSize pixels long. Take the whole drag from where it began and move the frame it
// started with, so rounding never adds up over the drag.
int DragToPicture(int screenDelta, int shownSize, int pictureSize);

}  // namespace puzzle
