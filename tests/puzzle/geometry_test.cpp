// Layout arithmetic of the board, the picture grid and the bottom bar against worked values.
#include "puzzle/geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace puzzle {
namespace {

struct BoardCase {
  int width, height, aspect, icon, tile, left, top;
};

TEST(Geometry, BoardMatchesWorkedValues) {
  const BoardCase cases[] = {
      {1024, 576, 3, 21, 61, 24, 2},   {1280, 720, 3, 26, 77, 24, 0},   {1920, 1080, 3, 41, 115, 40, 2},
      {3840, 2160, 3, 84, 230, 80, 3}, {1024, 768, 1, 40, 64, 0, 96},   {1280, 1024, 2, 40, 80, 0, 152},
      {1920, 1200, 4, 41, 120, 0, 60}, {1440, 960, 0, 40, 90, 0, 75},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(IconHeightFor(c.width, c.height), c.icon);
    const BoardGeometry g = ComputeBoard(c.width, c.height, c.aspect, c.icon, kClassicGrid);
    EXPECT_EQ(g.TileSize, c.tile);
    EXPECT_EQ(g.BoardLeft, c.left);
    EXPECT_EQ(g.BoardTop, c.top);
  }
}

TEST(Geometry, WideAndOddScreensFitAboveTheBarCentred) {
  struct Case { int width, height, aspect, tile, left, top; };
  const Case cases[] = {
      {2560, 1080, 6, 115, 360, 2},   // ultra-wide: height-limited, above a 16:9 screen's bar
      {2048, 1080, 5, 115, 104, 2},   // 1.89: height-limited
      {1000, 1000, 7, 62, 4, 210},    // square: width-limited, centred above the bar
      {3000, 800, 7, 85, 820, 2},     // very wide
      {5120, 1440, 7, 154, 1328, 0},  // 32:9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const int icon = IconHeightFor(c.width, c.height);
    const BoardGeometry g = ComputeBoard(c.width, c.height, c.aspect, icon, kClassicGrid);
    EXPECT_EQ(g.TileSize, c.tile);
    EXPECT_EQ(g.BoardLeft, c.left);
    EXPECT_EQ(g.BoardTop, c.top);
    EXPECT_GE(g.BoardLeft, 0);
    EXPECT_LE(g.BoardLeft + 16 * g.TileSize, c.width);
    EXPECT_GE(g.BoardTop, 0);
    EXPECT_LE(g.BoardTop + 9 * g.TileSize, c.height - icon);
  }
}

// A board of another grid lies in the classic board's place, centred, with the largest tiles
// that fit; its cells are counted down each column and hit strictly.
TEST(Geometry, BoardsOfOtherGridsFitAndCountTheirCellsByColumn) {
  struct Screen { int width, height, aspect; };
  const Screen screens[] = {{1024, 576, 3}, {1920, 1080, 3}, {3840, 2160, 3}, {1024, 768, 1}, {1280, 1024, 2},
                            {1920, 1200, 4}, {1440, 960, 0}, {2560, 1080, 6}, {1000, 1000, 7}};
  for (const Grid grid : {Grid{8, 5}, Grid{12, 7}, Grid{24, 14}}) {
    for (const Screen& s : screens) {
      SCOPED_TRACE(testing::Message() << grid.columns << "x" << grid.rows << " on " << s.width << "x" << s.height);
      const int icon = IconHeightFor(s.width, s.height);
      const BoardGeometry place = ComputeBoard(s.width, s.height, s.aspect, icon, kClassicGrid);
      const int width = 16 * place.TileSize, height = 9 * place.TileSize;
      const BoardGeometry g = ComputeBoard(s.width, s.height, s.aspect, icon, grid);
      const int w = grid.columns * g.TileSize, h = grid.rows * g.TileSize;
      EXPECT_TRUE(w <= width && h <= height);
      EXPECT_TRUE(w + grid.columns > width || h + grid.rows > height) << "a tile larger would fit";
      EXPECT_LE(std::abs((g.BoardLeft - place.BoardLeft) - (place.BoardLeft + width - g.BoardLeft - w)), 1);
      EXPECT_LE(std::abs((g.BoardTop - place.BoardTop) - (place.BoardTop + height - g.BoardTop - h)), 1);
    }
  }

  const Grid grid{8, 5};
  const BoardGeometry g{100, 10, 20};
  const Rect last = CellRect(g, grid, 39);  // column 7, row 4
  EXPECT_EQ(last.left, 10 + 7 * 100);
  EXPECT_EQ(last.top, 20 + 4 * 100);
  EXPECT_EQ(last.right, last.left + 100);
  EXPECT_EQ(last.bottom, last.top + 100);
  EXPECT_EQ(CellAt(g, grid, 10 + 150, 20 + 50), 5);    // column 1, row 0
  EXPECT_EQ(CellAt(g, grid, 10 + 750, 20 + 450), 39);
  EXPECT_EQ(CellAt(g, grid, 10 + 100, 20 + 50), -1);   // on the line between columns 0 and 1
  EXPECT_EQ(CellAt(g, grid, 10 + 850, 20 + 50), -1);   // right of the board
  EXPECT_EQ(CellAt(g, grid, 10 + 50, 20 + 550), -1);   // below it
}

TEST(Geometry, PictureGridAt1920x1080) {
  const PictureGrid g = ComputePictureGrid(1920, 1080, 41, 115);
  EXPECT_EQ(g.ThumbWidth, 380);
  EXPECT_EQ(g.ThumbHeight, 207);
  EXPECT_EQ(g.FrameWidth, 8);
  EXPECT_EQ(g.SlotWidth, 388);
  EXPECT_EQ(g.SlotHeight, 215);
  EXPECT_EQ(g.HoverWidth, 420);
  EXPECT_EQ(g.HoverHeight, 232);
  EXPECT_EQ(g.HoverShiftX, 16);
  EXPECT_EQ(g.HoverShiftY, 8);
  EXPECT_EQ(g.GapX, 47);
  EXPECT_EQ(g.GapY, 34);
  EXPECT_EQ(g.GridCentreX, 960);
  EXPECT_EQ(g.GridCentreY, 519);
  EXPECT_EQ(g.PreviewWidth, 920);
  EXPECT_EQ(g.PreviewHeight, 517);
  EXPECT_EQ(g.PreviewWidth + g.FrameWidth, 928);
  EXPECT_EQ(g.PreviewHeight + g.FrameWidth, 525);
  EXPECT_EQ(g.PreviewLeft, 496);
  EXPECT_EQ(g.PreviewTop, 278);

  const int lefts[4] = {114, 549, 983, 1418}, tops[4] = {38, 287, 536, 785};
  for (int n = 1; n <= 16; ++n) {
    const Rect r = SlotRect(g, n);
    EXPECT_EQ(r.left, lefts[(n - 1) % 4]) << n;
    EXPECT_EQ(r.top, tops[(n - 1) / 4]) << n;
    EXPECT_EQ(r.right - r.left, 388);
    EXPECT_EQ(r.bottom - r.top, 215);
  }
}

// Screens wider than 16:9 size the thumbnails as a 16:9 screen of their height, smaller where the
// grid would come within a row gap of the top or the bar; every slot, enlarged under the pointer
// too, stays on the screen and at least half a row gap off the top and the bottom bar.
TEST(Geometry, PictureGridFitsWideScreensAboveTheBar) {
  struct Case { int width, height, thumbWidth; };
  const Case cases[] = {
      {2560, 1080, 380}, {3440, 1440, 480}, {4096, 2160, 740}, {5120, 1440, 480},  // as a 16:9 screen's, or less
      {800, 600, 160},   {1024, 768, 200},  {1920, 1080, 380}, {3840, 2160, 760},  // up to 16:9 the width's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const int icon = IconHeightFor(c.width, c.height);
    const PictureGrid g = ComputePictureGrid(c.width, c.height, icon, 100);
    EXPECT_EQ(g.ThumbWidth, c.thumbWidth);
    EXPECT_EQ(g.GridCentreX, c.width / 2);
    for (int n = 1; n <= 16; ++n) {
      const Rect r = SlotRect(g, n);
      EXPECT_GE(r.left - g.HoverShiftX, 0) << n;
      EXPECT_LE(r.left - g.HoverShiftX + g.HoverWidth, c.width) << n;
      EXPECT_GE(r.top - g.HoverShiftY, g.GapY / 2) << n;
      EXPECT_LE(r.top - g.HoverShiftY + g.HoverHeight, c.height - icon - g.GapY / 2) << n;
    }
  }
}

// The bar from the menus' width: a 32:9 screen has the bar of a 16:9 screen of its height, and the
// small 4:3 screens icons of at least 40 pixels in the room the board leaves below it.
TEST(Geometry, BarAndIconsAtEveryShape) {
  struct Case { int width, height, barW, barH, iconH, iconW; };
  const Case cases[] = {
      {1920, 1080, 642, 37, 41, 62},  {1280, 720, 428, 24, 26, 39},  {3840, 2160, 1285, 75, 84, 128},
      {5120, 1440, 856, 49, 54, 82},  {2560, 1440, 856, 49, 54, 82}, {2560, 1080, 642, 37, 41, 62},
      {800, 600, 599, 35, 40, 60},    {1024, 768, 599, 35, 40, 60},  {1280, 1024, 599, 35, 40, 60},
      {1920, 1200, 642, 37, 41, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const BarGeometry b = ComputeBar(c.width, c.height);
    EXPECT_EQ(b.BarWidth, c.barW);
    EXPECT_EQ(b.BarHeight, c.barH);
    EXPECT_EQ(b.IconHeight, c.iconH);
    EXPECT_EQ(b.IconWidth, c.iconW);
    // The icons stay clear of the board and on the screen.
    const int aspect = ClassifyAspectRatio(c.width, c.height);
    const BoardGeometry board = ComputeBoard(c.width, c.height, aspect, b.IconHeight, kClassicGrid);
    for (BarButton button : {BarButton::Grid, BarButton::Pause, BarButton::Preview}) {
      const Rect r = BarButtonRect(c.width, c.height, b.IconWidth, b.IconHeight, button);
      EXPECT_GE(r.top, board.BoardTop + 9 * board.TileSize);
      EXPECT_GE(r.left, 0);
      EXPECT_LE(r.right, c.width);
    }
  }
  // A 4:3 screen too short for 40-pixel icons below its board keeps them inside that room.
  EXPECT_EQ(ComputeBar(640, 480).IconHeight, 40);
  const BarGeometry tiny = ComputeBar(320, 240);
  EXPECT_EQ(tiny.IconHeight, 30);  // 240 - (30 + 180) below a board of 20-pixel tiles
}

TEST(Geometry, BarButtonsAt1920x1080AndStrictEdges) {
  const Rect grid = BarButtonRect(1920, 1080, 62, 41, BarButton::Grid);
  const Rect pause = BarButtonRect(1920, 1080, 62, 41, BarButton::Pause);
  const Rect preview = BarButtonRect(1920, 1080, 62, 41, BarButton::Preview);
  EXPECT_EQ(grid.left, 852);
  EXPECT_EQ(pause.left, 929);
  EXPECT_EQ(preview.left, 1006);
  EXPECT_EQ(pause.top, 1039);
  EXPECT_EQ(pause.bottom, 1080);
  EXPECT_FALSE(Inside(pause, 929, 1050));
  EXPECT_TRUE(Inside(pause, 930, 1050));
  EXPECT_FALSE(Inside(pause, 991, 1050));
  EXPECT_TRUE(Inside(pause, 990, 1050));
  EXPECT_FALSE(Inside(pause, 950, 1039));
  EXPECT_TRUE(Inside(pause, 950, 1040));
}

}  // namespace
}  // namespace puzzle
