// Keyboard and gamepad focus as plain values: buttons in reading order and the picture grid's
// arrows (the tile cursor on the board is the play's, puzzle/play.h).
#pragma once

#include <span>
#include <vector>

#include "puzzle/geometry.h"

namespace puzzle {

// The numbers of the given buttons in reading order: rows from the top, a button starting a new
// row when it lies wholly below the first button of the row before, left to right in a row.
struct FocusTarget {
  int number = 0;  // the screen's own number for it (a table row, a picture slot); never 0
  Rect rect;
};
std::vector<int> ReadingOrder(std::span<const FocusTarget> targets);

// One step of the focus along `order`: from no focus (0, or a number not in it) forward gives
// the first, back the last; past either end it wraps. 0 when the order is empty.
int StepFocus(std::span<const int> order, int current, bool forward);

enum class Arrow { Up, Down, Left, Right };

// The picture grid: pictures 1 to 16 four to a row, the home button (0) below them. Left and
// Right go through the reading order 1 .. 16, home, and wrap; Up and Down go by rows, Down from
// the bottom row to home and Up from home to the bottom row's second picture. From no focus
// (kNoPicture) Down and Right give picture 1, Up and Left the home button.
inline constexpr int kNoPicture = -1;
int StepPictureFocus(int current, Arrow arrow);

}  // namespace puzzle
