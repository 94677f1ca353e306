// The board's rules on a game with no screen: deal, restore, picking, swap, completion, reveal, snow.
#include "screens/board_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "frame/input.h"
#include "frame/screen_table.h"
#include "presentation/pictures.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

using state::Snowflake;
constexpr int kCells = puzzle::kClassicGrid.Cells();
using state::ScreenState;

class BoardTest : public testing::Test {
 protected:
  // The geometry is set by hand because no screen is opened to work it out. At 115 pixels a tile,
  // 16 columns reach from x = 40 to 1880 and 9 rows from y = 2 to 1037, so the board fits in 1920
  // x 1080. The fixed seed makes each test's deal repeatable.
  void SetUp() override {
    game.random.Seed(12345);
    game.settings.Music = 0;
    game.settings.Sounds = 0;
    game.display.ScreenWidth = 1920;
    game.display.ScreenHeight = 1080;
    game.puzzle.TileSize = 115;
    game.puzzle.BoardLeft = 40;
    game.puzzle.BoardTop = 2;
  }
  // The finished picture: cell i holds tile i.
  puzzle::Arrangement Identity() {
    puzzle::Arrangement a(static_cast<std::size_t>(kCells));
    std::iota(a.begin(), a.end(), 0);
    return a;
  }
  // Call it before BuildBoard for the same slot, which then deals this arrangement instead of a
  // shuffled one. The arrangement must not be longer than the slot's own array, as the copy checks
  // no bounds.
  void Save(int slot, const puzzle::Arrangement& arrangement) {
    state::PictureSlot& s = game.puzzle.PictureSlots[static_cast<std::size_t>(slot)];
    s.savedGame = 1;
    std::copy(arrangement.begin(), arrangement.end(), s.arrangement.begin());
  }
  // Centre of cell (x, y).
  void ClickCell(int x, int y) { ClickBoard(game, 40 + x * 115 + 57, 2 + y * 115 + 57); }
  // The current screen's step, as the main loop runs it.
  void Step() {
    // A screen may have no step, so the entry is tested before it is called.
    if (const auto step = frame::CurrentScreen(game).step) step(game);
  }

  state::Game game;
};

TEST_F(BoardTest, FreshDealIsASeededPermutationOnPositionedCells) {
  BuildBoard(game, 1);
  const auto first = ReadArrangement(game);
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Identity());
  EXPECT_NE(first, Identity());
  // Cells are numbered down the columns, 9 to a column: column 3, row 4 is cell 31, whose corner
  // lies at x = 40 + 345 = 385 and y = 2 + 460 = 462.
  const puzzle::Rect cell = game.puzzle.CellOnScreen(9 * 3 + 4);  // column 3, row 4
  EXPECT_EQ(cell.left, 40 + 3 * 115);
  EXPECT_EQ(cell.top, 2 + 4 * 115);
  EXPECT_EQ(cell.right, cell.left + 115);
  EXPECT_EQ(cell.bottom, cell.top + 115);
  EXPECT_FALSE(game.puzzle.gridShown);
  EXPECT_EQ(game.puzzle.TileSet.size(), 144u);
  EXPECT_EQ(game.puzzle.TileSet[77].tileIndex, 77);

  // The same seed must repeat the deal exactly. The build after that does not seed again, so it
  // draws further along the sequence and has to come out different.
  game.random.Seed(12345);
  BuildBoard(game, 1);
  EXPECT_EQ(ReadArrangement(game), first);
  BuildBoard(game, 1);
  EXPECT_NE(ReadArrangement(game), first);
}

TEST_F(BoardTest, SavedArrangementIsDealtCellForCell) {
  puzzle::Arrangement saved(static_cast<std::size_t>(kCells));
  // 5 and 144 have no common factor, so each tile turns up exactly once: i = 28 gives 140, i = 29
  // gives 145 % 144 = 1.
  for (int i = 0; i < kCells; ++i) saved[static_cast<std::size_t>(i)] = (i * 5) % 144;
  Save(2, saved);
  BuildBoard(game, 2);
  EXPECT_EQ(ReadArrangement(game), saved);
}

TEST_F(BoardTest, PickingIsStrictAndAPickedCellUnpicks) {
  game.State = ScreenState::Playing;
  BuildBoard(game, 1);
  // 40 + 115 = 155 and 2 + 115 = 117 are the grid lines themselves, and a click on a line belongs
  // to neither neighbour.
  ClickBoard(game, 155, 50);  // the line between columns 0 and 1
  ClickBoard(game, 100, 117);  // the line between rows 0 and 1
  EXPECT_EQ(game.puzzle.play.PickCount(), 0);
  // One pixel past the line is column 1, row 0, which is cell 9 * 1 + 0 = 9.
  ClickBoard(game, 156, 50);
  EXPECT_EQ(game.puzzle.play.PickCount(), 1);
  EXPECT_TRUE(game.puzzle.play.IsPicked(9));
  ClickBoard(game, 200, 60);  // same cell again
  EXPECT_EQ(game.puzzle.play.PickCount(), 0);
  EXPECT_FALSE(game.puzzle.play.IsPicked(9));
  ClickBoard(game, 30, 500);  // left of the board
  EXPECT_EQ(game.puzzle.play.PickCount(), 0);
}

TEST_F(BoardTest, TwoPicksSwapOnTheNextStepAndClear) {
  game.State = ScreenState::Playing;
  BuildBoard(game, 1);
  const auto before = ReadArrangement(game);
  ClickCell(0, 0);
  ClickCell(15, 8);
  EXPECT_EQ(game.puzzle.play.PickCount(), 2);
  // With two picks waiting, a further click must not pick cell 50, or the coming swap would have
  // three cells to choose from.
  ClickCell(5, 5);  // a third click waits for the swap
  EXPECT_FALSE(game.puzzle.play.IsPicked(9 * 5 + 5));
  StepSwap(game);
  const auto after = ReadArrangement(game);
  // Column 15, row 8 is cell 9 * 15 + 8 = 143, the last one, so this swap joins the two ends of
  // the arrangement.
  EXPECT_EQ(after[0], before[143]);
  EXPECT_EQ(after[143], before[0]);
  EXPECT_EQ(game.puzzle.play.PickCount(), 0);
  EXPECT_FALSE(game.puzzle.play.IsPicked(0) || game.puzzle.play.IsPicked(143));
  EXPECT_EQ(std::count(after.begin(), after.end(), before[5]), 1);
}

TEST_F(BoardTest, RightClickCancelsOnlyASinglePickWhilePlaying) {
  BuildBoard(game, 1);
  game.State = ScreenState::Preview;
  // ClickBoard is called directly, so the pick lands in Preview too; what is tested is that the
  // right click leaves it alone there.
  ClickCell(2, 2);
  frame::RightClick(game);
  EXPECT_EQ(game.puzzle.play.PickCount(), 1);
  game.State = ScreenState::Playing;
  frame::RightClick(game);
  EXPECT_EQ(game.puzzle.play.PickCount(), 0);
  EXPECT_FALSE(game.puzzle.play.IsPicked(9 * 2 + 2));
  // Two picks are already a swap in waiting, which a right click must not break up.
  ClickCell(2, 2);
  ClickCell(3, 3);
  frame::RightClick(game);
  EXPECT_EQ(game.puzzle.play.PickCount(), 2);
}

TEST_F(BoardTest, TheSwapThatPutsTheLastTileHomeCompletes) {
  auto nearly = Identity();
  // Tiles 10 and 20 in each other's place leave 142 of 144 at home, so a single swap finishes the
  // picture.
  std::swap(nearly[10], nearly[20]);
  Save(4, nearly);
  game.puzzle.currentPicture = 4;
  BuildBoard(game, 4);
  game.puzzle.gridShown = true;
  game.State = ScreenState::Playing;
  EXPECT_EQ(game.puzzle.play.CellsAtHome(), 142);
  ClickBoard(game, 40 + 1 * 115 + 10, 2 + 1 * 115 + 10);  // cell 10: column 1, row 1
  ClickBoard(game, 40 + 2 * 115 + 10, 2 + 2 * 115 + 10);  // cell 20: column 2, row 2
  StepSwap(game);
  EXPECT_EQ(game.State, ScreenState::Completed);
  EXPECT_FALSE(game.puzzle.gridShown);
  EXPECT_EQ(game.puzzle.PictureSlots[4].savedGame, 0);
}

TEST_F(BoardTest, ABoardDealtCompleteWaitsForASwap) {
  Save(1, Identity());
  BuildBoard(game, 1);
  game.State = ScreenState::Playing;
  // No pair is picked, so this step swaps nothing, and a board that is already whole must not
  // count as completed by it.
  StepSwap(game);
  EXPECT_EQ(game.State, ScreenState::Playing);
  ClickCell(0, 0);
  // Cells 0 and 1 trade their tiles, which takes both from home: 144 - 2 = 142.
  ClickCell(0, 1);
  StepSwap(game);
  EXPECT_EQ(game.State, ScreenState::Playing);
  EXPECT_EQ(game.puzzle.play.CellsAtHome(), 142);
}

TEST_F(BoardTest, RevealShowsOneCellPerStepInBoardOrderThenPreview) {
  BuildBoard(game, 1);
  game.State = ScreenState::Reveal;
  // 144 steps show the 144 cells and the state is still Reveal after the last of them; it takes a
  // 145th step to go on to Preview and turn the grid on.
  for (int k = 0; k < kCells; ++k) {
    StepReveal(game);
    ASSERT_EQ(game.puzzle.revealedCells, k + 1);  // cell k shown, cell k + 1 not yet
    ASSERT_EQ(game.State, ScreenState::Reveal);
  }
  EXPECT_FALSE(game.puzzle.gridShown);
  StepReveal(game);
  EXPECT_EQ(game.State, ScreenState::Preview);
  EXPECT_TRUE(game.puzzle.gridShown);
}

TEST_F(BoardTest, SnowStartsHighAndFastThenRespawnsSlowOnlyPastTheBottom) {
  presentation::PlaceSnowflakes(game);
  for (const Snowflake& f : game.puzzle.Snowflakes) {
    EXPECT_EQ(f.y, -32);
    EXPECT_GE(f.x, 0);
    EXPECT_LE(f.x, 1920);
    EXPECT_GE(f.speed, 1);
    EXPECT_LE(f.speed, 50);
  }
  // At least one flake must be faster than 5, the limit after a respawn; otherwise the first fall
  // could be using the slow range unnoticed.
  EXPECT_GT(std::count_if(game.puzzle.Snowflakes.begin(), game.puzzle.Snowflakes.end(),
                          [](const Snowflake& f) { return f.speed > 5; }),
            0);

  Step();  // outside Completed nothing moves
  EXPECT_EQ(game.puzzle.Snowflakes[0].y, -32);

  game.State = ScreenState::Completed;
  Snowflake& f = game.puzzle.Snowflakes[0];
  // Placed one step above the edge: 1040 + 40 = 1080 is not yet past the bottom, and only the
  // following step sends the flake back to -32.
  f = {700, 1080 - 40, 40};
  StepSnow(game);
  EXPECT_EQ(f.y, 1080);  // exactly on the bottom edge: stays one more frame
  EXPECT_EQ(f.x, 700);
  StepSnow(game);
  EXPECT_EQ(f.y, -32);
  EXPECT_GE(f.speed, 1);
  EXPECT_LE(f.speed, 5);
  // Even a flake of speed 1 needs just 1113 steps from -32 to 1081, so after 2000 each has
  // respawned at least once and none keeps a speed from the first range.
  for (int frame = 0; frame < 2000; ++frame) StepSnow(game);
  for (const Snowflake& s : game.puzzle.Snowflakes) {
    EXPECT_LE(s.speed, 5);
    EXPECT_LE(s.y, 1080);
  }
}

}  // namespace
}  // namespace screens
