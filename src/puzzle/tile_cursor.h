// The tile cursor of the keyboard and the gamepad: the board cell it frames.
#pragma once

namespace puzzle {

struct TileCursor {
  int x = 0, y = 0;  // column and row; the top-left tile when a board is dealt or continued
  friend bool operator==(const TileCursor&, const TileCursor&) = default;
};

}  // namespace puzzle
