// The crop frame's start, its moves and the drag's scale.
#include "puzzle/crop_frame.h"

#include <algorithm>
#include <cstdint>

namespace puzzle {
namespace {

// Cuts a 16:9 frame from a picture and moves it by pixels or key steps. Each new position passes
// through Placed, which shifts the frame inside without resizing it. The frame must not exceed the
// picture, or the clamps' upper bounds would fall below 0.
Rect Placed(int left, int top, int frameWidth, int frameHeight, int width, int height) {
  left = std::clamp(left, 0, width - frameWidth);
  top = std::clamp(top, 0, height - frameHeight);
  return {left, top, left + frameWidth, top + frameHeight};
}

std::int64_t ClampedSum(int a, std::int64_t b) {
  // The sum is made in 64 bits, so a huge delta cannot overflow before it is limited to a range
  // that fits an int.
  return std::clamp<std::int64_t>(a + b, INT32_MIN / 2, INT32_MAX / 2);
}

}  // namespace

Rect StartCropFrame(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::int64_t w = width, h = height;
  int frameWidth, frameHeight;
  // Cross-multiplying compares the shapes without fractions: 1000 x 1000 gives 9000 < 16000, so
  // the frame is 1000 wide and 562 high.
  if (w * 9 >= h * 16) {
    frameHeight = height;
    frameWidth = static_cast<int>(std::max<std::int64_t>(1, h * 16 / 9));
  } else {
    frameWidth = width;
    frameHeight = static_cast<int>(std::max<std::int64_t>(1, w * 9 / 16));
  }
  const int top = height > width ? height / 3 - frameHeight / 2 : (height - frameHeight) / 2;
  return Placed((width - frameWidth) / 2, top, frameWidth, frameHeight, width, height);
}

bool NeedsCrop(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const Rect frame = StartCropFrame(width, height);
  const std::int64_t leftOutX = width - (frame.right - frame.left), leftOutY = height - (frame.bottom - frame.top);
  // Integer division can lose a pixel: 1366 x 768 gets a frame 1365 wide, and 1 * 100 is not over
  // 1366, so no crop is needed.
  return leftOutX * 100 > width || leftOutY * 100 > height;
}

Rect MoveCropFrame(const Rect& frame, int width, int height, int dx, int dy) {
  // Limits the size to the picture, as Placed requires.
  const int frameWidth = std::clamp(frame.right - frame.left, 0, std::max(width, 0));
  const int frameHeight = std::clamp(frame.bottom - frame.top, 0, std::max(height, 0));
  return Placed(static_cast<int>(ClampedSum(frame.left, dx)), static_cast<int>(ClampedSum(frame.top, dy)), frameWidth,
                frameHeight, width, height);
}

Rect StepCropFrame(const Rect& frame, int width, int height, int stepsX, int stepsY) {
  const std::int64_t step = std::max(1, std::max(width, height) / kCropStepsPerSide);
  const auto moved = [&](int steps) {
    return static_cast<int>(std::clamp<std::int64_t>(steps * step, INT32_MIN / 2, INT32_MAX / 2));
  };
  return MoveCropFrame(frame, width, height, moved(stepsX), moved(stepsY));
}

int DragToPicture(int screenDelta, int shownSize, int pictureSize) {
  if (shownSize <= 0 || pictureSize <= 0) return 0;
  const std::int64_t scaled = static_cast<std::int64_t>(screenDelta) * pictureSize;
  // Half the divisor is added away from zero because division truncates: 5 pixels at 400 shown for
  // 1000 give 5200 / 400 = 13, and -5 gives -13.
  const std::int64_t rounded = (scaled >= 0 ? scaled + shownSize / 2 : scaled - shownSize / 2) / shownSize;
  return static_cast<int>(std::clamp<std::int64_t>(rounded, INT32_MIN / 2, INT32_MAX / 2));
}

}  // namespace puzzle
