// The crop step's frame: where it starts for each shape of picture, and how keys and drags move
// it, always whole inside the picture.
#include "puzzle/crop_frame.h"

#include <gtest/gtest.h>

namespace puzzle {

bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}"; }

namespace {

struct Start {
  int width, height;
  Rect frame;
  bool crop;
};

TEST(CropFrame, StartsAsLargeAsFitsCentredAndOverAPortraitsUpperMiddle) {
  const Start cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}, false},
      {1366, 768, {0, 0, 1365, 768}, false},   // a 16:9 screenshot a pixel off: no crop step
      {4000, 3000, {0, 375, 4000, 2625}, true},  // 4:3, centred
      {6000, 1000, {2111, 0, 3888, 1000}, true},  // a panorama, centred
      {3000, 4000, {0, 490, 3000, 2177}, true},  // portrait: its centre a third of the way down
      {1000, 1000, {0, 219, 1000, 781}, true},   // square: centred
      {720, 6000, {0, 1798, 720, 2203}, true},   // a tall strip
      {1, 1, {0, 0, 1, 1}, false},
      {0, 500, {0, 0, 0, 0}, false},
  };
  for (const Start& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(StartCropFrame(c.width, c.height), c.frame);
    EXPECT_EQ(NeedsCrop(c.width, c.height), c.crop);
  }
}

struct Move {
  const char* what;
  int width, height;
  int stepsX, stepsY;  // key steps, or
  int dragX, dragY;    // a drag on the screen, the picture shown at half its size
  Rect frame;
};

TEST(CropFrame, KeysAndDragsMoveItAlongTheFreeSideAndNeverOutOfThePicture) {
  const Move cases[] = {
      {"4:3 down a step", 4000, 3000, 0, 1, 0, 0, {0, 575, 4000, 2825}},  // a step is 4000 / 20
      {"4:3 across: no room", 4000, 3000, 5, 0, 0, 0, {0, 375, 4000, 2625}},
      {"4:3 up past the top", 4000, 3000, 0, -3, 0, 0, {0, 0, 4000, 2250}},
      {"4:3 far down", 4000, 3000, 0, 1000000, 0, 0, {0, 750, 4000, 3000}},
      {"panorama right", 6000, 1000, 2, 0, 0, 0, {2711, 0, 4488, 1000}},
      {"panorama far left", 6000, 1000, -2147483647, 0, 0, 0, {0, 0, 1777, 1000}},
      {"tiny picture, a pixel a step", 16, 12, 0, 1, 0, 0, {0, 2, 16, 11}},
      {"4:3 dragged down", 4000, 3000, 0, 0, 0, 50, {0, 475, 4000, 2725}},
      {"4:3 dragged up and across", 4000, 3000, 0, 0, 300, -100, {0, 175, 4000, 2425}},
      {"portrait dragged past the bottom", 3000, 4000, 0, 0, 0, 5000, {0, 2313, 3000, 4000}},
      {"panorama dragged left", 6000, 1000, 0, 0, -99, 0, {1913, 0, 3690, 1000}},
  };
  for (const Move& c : cases) {
    SCOPED_TRACE(c.what);
    Rect frame = StartCropFrame(c.width, c.height);
    if (c.stepsX || c.stepsY) frame = StepCropFrame(frame, c.width, c.height, c.stepsX, c.stepsY);
    const int shownWidth = c.width / 2, shownHeight = c.height / 2;
    frame = MoveCropFrame(frame, c.width, c.height, DragToPicture(c.dragX, shownWidth, c.width),
                          DragToPicture(c.dragY, shownHeight, c.height));
    EXPECT_EQ(frame, c.frame);
  }
}

TEST(CropFrame, ADragScalesFromTheScreenToThePictureAndRoundsEvenly) {
  EXPECT_EQ(DragToPicture(10, 500, 4000), 80);
  EXPECT_EQ(DragToPicture(-10, 500, 4000), -80);
  EXPECT_EQ(DragToPicture(1, 3, 2), 1);    // 2/3 rounds to 1
  EXPECT_EQ(DragToPicture(-1, 3, 2), -1);  // and its mirror alike
  EXPECT_EQ(DragToPicture(1, 4, 1), 0);
  EXPECT_EQ(DragToPicture(7, 0, 4000), 0);  // nothing shown: no move
}

}  // namespace
}  // namespace puzzle
