// Pure layout arithmetic: the aspect class, the picture grid, the board and the bottom-bar buttons.
#pragma once

namespace puzzle {

inline constexpr int kPictures = 16;

// A board's size in tiles; its cells are counted down each column, column by column.
struct Grid {
  int columns = 0, rows = 0;
  constexpr int Cells() const { return columns * rows; }
  friend constexpr bool operator==(const Grid&, const Grid&) = default;
};
// The board every game is dealt on, and the one size the progress file holds.
inline constexpr Grid kClassicGrid{16, 9};

// The aspect class 0 to 7 of a width and height.
int ClassifyAspectRatio(int width, int height);
// The width the logo and the front-end panels are sized from: the screen's width, or for a
// screen wider than 16:9 the width of a 16:9 screen of its height, so that the menus still fit
// its height.
int MenuWidth(int screenWidth, int screenHeight);

struct PictureGrid {
  int ThumbWidth = 0, ThumbHeight = 0, FrameWidth = 0, SlotWidth = 0, SlotHeight = 0;
  int HoverWidth = 0, HoverHeight = 0, HoverShiftX = 0, HoverShiftY = 0;
  int GapX = 0, GapY = 0, GridCentreX = 0, GridCentreY = 0;
  int PreviewWidth = 0, PreviewHeight = 0, PreviewLeft = 0, PreviewTop = 0;
};

struct BoardGeometry {
  int TileSize = 0, BoardLeft = 0, BoardTop = 0;
};

// The one rectangle type: buttons and picture slots are rectangles too.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The one hit test, strict on all four edges.
inline bool Inside(const Rect& r, int x, int y) {
  return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// The bottom bar and its icons. They are sized from the menus' width, so a screen wider than 16:9
// has the bar of a 16:9 screen of its height; on the 3:2, 4:3, 5:4 and 16:10 screens, whose board
// spans the width and leaves room below it, the icons are at least kSmallestIconHeight high
// (never taller than that room), so they stay easy to hit.
inline constexpr int kSmallestIconHeight = 40;
struct BarGeometry {
  int BarWidth = 0, BarHeight = 0, IconWidth = 0, IconHeight = 0;
};
BarGeometry ComputeBar(int screenWidth, int screenHeight);
// The bottom-bar icon height of ComputeBar.
int IconHeightFor(int screenWidth, int screenHeight);

// The board's place on the screen: the classic board's by the aspect class's rule (centred
// across the screen, and in it or in the room above the bar), and a board of another grid
// centred in that place with the largest square tiles that fit.
BoardGeometry ComputeBoard(int screenWidth, int screenHeight, int aspectClass, int iconHeight, Grid grid);
// Grid values, the thumbnails sized from the menus' width so that wide screens fit their height
// (and smaller where that would still bring the grid within a row gap of the top or the bar);
// the preview values need the tile size.
PictureGrid ComputePictureGrid(int screenWidth, int screenHeight, int iconHeight, int tileSize);
// Rectangle of picture n (1 to 16) on the selection screen.
Rect SlotRect(const PictureGrid& grid, int n);
// Rectangle of cell k (column k / rows, row k % rows) of a board of the grid placed by g; the
// grid has at least one row.
Rect CellRect(const BoardGeometry& g, Grid grid, int cell);
// The cell whose rectangle holds (x, y), or -1: a point on the line between two cells is in
// neither, like every hit test of the game.
int CellAt(const BoardGeometry& g, Grid grid, int x, int y);

enum class BarButton { Grid, Pause, Preview };
Rect BarButtonRect(int screenWidth, int screenHeight, int iconWidth, int iconHeight, BarButton button);

}  // namespace puzzle
