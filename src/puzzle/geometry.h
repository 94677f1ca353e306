// Pure layout arithmetic of the picture grid, the board and the bottom-bar buttons.
#pragma once

#include "puzzle/puzzle_state.h"

namespace puzzle {

struct BoardGeometry {
  int TileSize = 0, BoardLeft = 0, BoardTop = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Strict on all four edges, like every hit test of the game.
inline bool Inside(const Rect& r, int x, int y) {
  return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// The bottom-bar icon height as the layout computes it from the screen width.
int IconHeightFor(int screenWidth);

BoardGeometry ComputeBoard(int screenWidth, int screenHeight, int aspectClass, int iconHeight);
// Grid values, the thumbnails sized from the menus' width so that wide screens fit their height;
// the preview values need the tile size.
PictureGrid ComputePictureGrid(int screenWidth, int screenHeight, int iconHeight, int tileSize);
// Rectangle of picture n (1 to 16) on the selection screen.
Rect SlotRect(const PictureGrid& grid, int n);

enum class BarButton { Grid, Pause, Preview };
Rect BarButtonRect(int screenWidth, int screenHeight, int iconWidth, int iconHeight, BarButton button);

}  // namespace puzzle
