// Layout arithmetic: integer maths truncating at every division, a product before its division.
#include "puzzle/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace puzzle {

int ClassifyAspectRatio(int width, int height) {
  if (width <= 0 || height <= 0) return 7;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(width) / height);
  auto is = [&](const char* t) { return std::strcmp(text, t) == 0; };
  if (is("1.50")) return 0;
  if (is("1.33")) return 1;
  if (is("1.25")) return 2;
  if (is("1.77") || is("1.78")) return 3;
  if (is("1.60")) return 4;
  if (is("1.89") || is("1.90")) return 5;
  if (is("2.37") || is("2.38") || is("2.39")) return 6;
  return 7;
}

int MenuWidth(int screenWidth, int screenHeight) {
  // Every screen up to 16:9 (1366 x 768 counts as 16:9) keeps its own width.
  if (ClassifyAspectRatio(screenWidth, screenHeight) <= 4) return screenWidth;
  const long long wide = static_cast<long long>(screenHeight) * 16 / 9;
  return screenWidth > wide ? static_cast<int>(wide) : screenWidth;
}

namespace {

BoardGeometry ClassicPlace(int screenWidth, int screenHeight, int aspectClass, int iconHeight) {
  const int widthLimited = screenWidth / kClassicGrid.columns;
  const int heightLimited = (screenHeight - iconHeight) / kClassicGrid.rows;
  int tile = 0;
  int centre2 = 0;  // twice the centre, so an odd height keeps its half until the rounding
  switch (aspectClass) {
    case 0: case 1: case 2: case 4:
      tile = widthLimited;
      centre2 = (screenHeight / 2) * 2;
      break;
    case 3:
      tile = heightLimited;
      centre2 = ((screenHeight - iconHeight) / 2) * 2;
      break;
    default:
      // Wide or unusual screens: whichever limit is tighter, centred in the room above the bar.
      tile = std::min(widthLimited, heightLimited);
      centre2 = ((screenHeight - iconHeight) / 2) * 2;
      break;
  }
  tile = std::max(tile, 1);
  BoardGeometry g;
  g.TileSize = tile;
  g.BoardLeft = screenWidth / 2 - tile * 8;
  // centre - 4.5 x tile, rounded to nearest with halves to even.
  g.BoardTop = static_cast<int>(std::nearbyint((centre2 - 9.0 * tile) / 2.0));
  return g;
}

}  // namespace

BarGeometry ComputeBar(int screenWidth, int screenHeight) {
  BarGeometry b;
  b.BarWidth = MenuWidth(screenWidth, screenHeight) * 1285 / 3840;
  b.BarHeight = b.BarWidth * 75 / 1285;
  b.IconHeight = b.BarHeight * 84 / 75;
  // On the shapes whose board spans the width, centred in the height, what lies below the board
  // is free for the bar.
  const int aspect = ClassifyAspectRatio(screenWidth, screenHeight);
  if (aspect == 0 || aspect == 1 || aspect == 2 || aspect == 4) {
    const BoardGeometry board = ClassicPlace(screenWidth, screenHeight, aspect, 0);
    const int below = screenHeight - (board.BoardTop + kClassicGrid.rows * board.TileSize);
    const int floor = std::min(kSmallestIconHeight, below);
    if (b.IconHeight < floor) {
      b.IconHeight = floor;
      b.BarHeight = b.IconHeight * 75 / 84;
      b.BarWidth = b.BarHeight * 1285 / 75;
    }
  }
  b.IconWidth = b.IconHeight * 128 / 84;
  return b;
}

int IconHeightFor(int screenWidth, int screenHeight) { return ComputeBar(screenWidth, screenHeight).IconHeight; }

BoardGeometry ComputeBoard(int screenWidth, int screenHeight, int aspectClass, int iconHeight, Grid grid) {
  const BoardGeometry classic = ClassicPlace(screenWidth, screenHeight, aspectClass, iconHeight);
  if (grid == kClassicGrid || grid.columns <= 0 || grid.rows <= 0) return classic;
  // The aspect classes' rules are made for the classic board's shape; another grid takes the
  // largest square tiles that fit in the classic board's place, centred in it.
  const int width = kClassicGrid.columns * classic.TileSize, height = kClassicGrid.rows * classic.TileSize;
  BoardGeometry g;
  g.TileSize = std::max(std::min(width / grid.columns, height / grid.rows), 1);
  g.BoardLeft = classic.BoardLeft + (width - grid.columns * g.TileSize) / 2;
  g.BoardTop = classic.BoardTop + (height - grid.rows * g.TileSize) / 2;
  return g;
}

PictureGrid ComputePictureGrid(int screenWidth, int screenHeight, int iconHeight, int tileSize) {
  PictureGrid g;
  // Sized from the width alone, the grid of a screen wider than 16:9 would run off its height;
  // such a screen takes the menus' width, that of a 16:9 screen of its height.
  const int menuWidth = MenuWidth(screenWidth, screenHeight);
  for (int unit = menuWidth / 100; unit >= 1; --unit) {
    g.ThumbWidth = unit * 20;
    g.ThumbHeight = (g.ThumbWidth / 16) * 9;
    g.FrameWidth = g.ThumbHeight / 25;
    g.SlotWidth = g.ThumbWidth + g.FrameWidth;
    g.SlotHeight = g.ThumbHeight + g.FrameWidth;
    // Up to 16:9 the thumbnails keep the width's own size; a wider screen, whose bar and grid are
    // those of a 16:9 screen of its height, keeps a row gap above the grid and below it.
    const int gap = g.ThumbHeight / 6;
    if (menuWidth == screenWidth || 4 * g.SlotHeight + 5 * gap <= screenHeight - iconHeight) break;
  }
  g.HoverWidth = g.SlotWidth + g.SlotWidth / 12;
  g.HoverHeight = g.SlotHeight + g.SlotHeight / 12;
  g.HoverShiftX = (g.HoverWidth - g.SlotWidth) / 2;
  g.HoverShiftY = (g.HoverHeight - g.SlotHeight) / 2;
  g.GapX = g.ThumbWidth / 8;
  g.GapY = g.ThumbHeight / 6;
  g.GridCentreX = screenWidth / 2;
  g.GridCentreY = (screenHeight - iconHeight) / 2;
  g.PreviewWidth = tileSize * 16 / 2;
  g.PreviewHeight = tileSize * 9 / 2;
  g.PreviewLeft = screenWidth / 2 - g.PreviewWidth / 2 - g.FrameWidth / 2;
  g.PreviewTop = screenHeight / 2 - g.PreviewHeight / 2 - g.FrameWidth / 2;
  return g;
}

Rect SlotRect(const PictureGrid& g, int n) {
  const int row = (n - 1) / 4, column = (n - 1) % 4;
  const int cx = g.GridCentreX, cy = g.GridCentreY;
  const int lefts[4] = {cx - 2 * g.SlotWidth - g.GapX - g.GapX / 2, cx - g.SlotWidth - g.GapX / 2,
                        cx + g.GapX / 2, cx + g.SlotWidth + g.GapX / 2 + g.GapX};
  const int tops[4] = {cy - g.GapY / 2 - g.GapY - 2 * g.SlotHeight, cy - g.GapY / 2 - g.SlotHeight,
                       cy + g.GapY / 2, cy + g.GapY / 2 + g.GapY + g.SlotHeight};
  Rect r;
  r.left = lefts[column];
  r.top = tops[row];
  r.right = r.left + g.SlotWidth;
  r.bottom = r.top + g.SlotHeight;
  return r;
}

Rect CellRect(const BoardGeometry& g, Grid grid, int cell) {
  const int t = g.TileSize;
  const int left = g.BoardLeft + (cell / grid.rows) * t, top = g.BoardTop + (cell % grid.rows) * t;
  return {left, top, left + t, top + t};
}

int CellAt(const BoardGeometry& g, Grid grid, int x, int y) {
  for (int k = 0; k < grid.Cells(); ++k)
    if (Inside(CellRect(g, grid, k), x, y)) return k;
  return -1;
}

Rect BarButtonRect(int screenWidth, int screenHeight, int iconWidth, int iconHeight, BarButton button) {
  Rect r;
  switch (button) {
    case BarButton::Grid: r.left = screenWidth / 2 - iconWidth / 2 - iconWidth / 4 - iconWidth; break;
    case BarButton::Pause: r.left = screenWidth / 2 - iconWidth / 2; break;
    case BarButton::Preview: r.left = screenWidth / 2 + iconWidth / 2 + iconWidth / 4; break;
  }
  r.top = screenHeight - iconHeight;
  r.right = r.left + iconWidth;
  r.bottom = r.top + iconHeight;
  return r;
}

}  // namespace puzzle
