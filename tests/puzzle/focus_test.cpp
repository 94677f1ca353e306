// Focus as values: reading order of a screen's buttons, focus steps with wrapping and the picture
// grid's arrows.
#include "puzzle/focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using puzzle::Arrow;
using puzzle::FocusTarget;

TEST(Focus, ReadingOrderGoesByRowsThenLeftToRight) {
  // A column of rows given out of order, and a row of two side by side (YES, NO; OK, CANCEL).
  const std::vector<FocusTarget> column = {{3, {100, 300, 400, 350}}, {1, {100, 100, 400, 150}},
                                           {2, {100, 200, 400, 250}}};
  EXPECT_EQ(puzzle::ReadingOrder(column), (std::vector<int>{1, 2, 3}));
  const std::vector<FocusTarget> settings = {
      {7, {520, 610, 700, 660}}, {6, {300, 612, 480, 662}},  // CANCEL right of OK, a little higher
      {1, {300, 100, 700, 150}}, {5, {300, 500, 700, 550}}};
  EXPECT_EQ(puzzle::ReadingOrder(settings), (std::vector<int>{1, 5, 6, 7}));
  EXPECT_TRUE(puzzle::ReadingOrder({}).empty());
}

TEST(Focus, StepsStartAtEitherEndAndWrap) {
  const std::vector<int> order = {1, 2, 3, 6};
  struct Case {
    int from;
    bool forward;
    int to;
  };
  const Case cases[] = {
      {0, true, 1}, {0, false, 6}, {1, true, 2}, {3, true, 6}, {6, true, 1},
      {1, false, 6}, {6, false, 3}, {5, true, 1}, {5, false, 6},  // 5: not focusable now
  };
  for (const Case& c : cases) EXPECT_EQ(puzzle::StepFocus(order, c.from, c.forward), c.to) << c.from << c.forward;
  EXPECT_EQ(puzzle::StepFocus({}, 0, true), 0);
  const std::vector<int> one = {1};
  EXPECT_EQ(puzzle::StepFocus(one, 1, true), 1);
}

TEST(Focus, PictureGridArrows) {
  struct Case {
    int from;
    Arrow arrow;
    int to;
  };
  const int none = puzzle::kNoPicture;
  const Case cases[] = {
      {none, Arrow::Down, 1}, {none, Arrow::Right, 1}, {none, Arrow::Up, 0}, {none, Arrow::Left, 0},
      {1, Arrow::Right, 2},   {4, Arrow::Right, 5},    {16, Arrow::Right, 0}, {0, Arrow::Right, 1},
      {1, Arrow::Left, 0},    {0, Arrow::Left, 16},    {5, Arrow::Left, 4},
      {2, Arrow::Down, 6},    {14, Arrow::Down, 0},    {0, Arrow::Down, 0},
      {6, Arrow::Up, 2},      {3, Arrow::Up, 3},       {0, Arrow::Up, 14},
  };
  for (const Case& c : cases)
    EXPECT_EQ(puzzle::StepPictureFocus(c.from, c.arrow), c.to) << c.from << " " << static_cast<int>(c.arrow);
}

}  // namespace
