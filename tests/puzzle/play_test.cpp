// A game in play as a value: picks, the swap they wait for, undo and redo with a pick or a swap
// pending, what a step reports, the tile cursor, and all of it on grids other than the classic.
#include "puzzle/play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace puzzle {
namespace {

using Outcome = Play::Outcome;

// No tile at home, so a swap never solves it by chance.
Arrangement Reversed(Grid grid) {
  Arrangement a = SolvedArrangement(grid);
  std::reverse(a.begin(), a.end());
  return a;
}

Arrangement Swapped(Arrangement a, const std::vector<SwapRecord>& swaps) {
  for (const SwapRecord& s : swaps) std::swap(a[static_cast<std::size_t>(s.first)], a[static_cast<std::size_t>(s.second)]);
  return a;
}

std::set<int> Picked(const Play& play) {
  std::set<int> cells;
  for (int k = 0; k < play.Cells(); ++k)
    if (play.IsPicked(k)) cells.insert(k);
  return cells;
}

// Plays the moves, separated by spaces: a number clicks that cell, x cancels, u undoes, r redoes
// and s steps. Returns the moves that were refused (nothing happened), in order.
std::string PlayMoves(Play& play, const std::string& moves) {
  std::istringstream in(moves);
  std::string refused;
  for (std::string move; in >> move;) {
    bool done = false;
    if (move == "x") done = play.Cancel();
    else if (move == "u") done = play.Undo();
    else if (move == "r") done = play.Redo();
    else if (move == "s") done = play.Step().outcome != Outcome::None;
    else done = play.Click(std::stoi(move)) != Play::PickResult::Ignored;
    if (!done) refused += (refused.empty() ? "" : " ") + move;
  }
  return refused;
}

struct Case {
  const char* name;
  std::vector<SwapRecord> made;   // swaps made by two picks and a step each, before the moves
  std::string moves;
  std::vector<SwapRecord> board;  // the board after: the dealt one with these swaps made
  std::set<int> picked;
  std::size_t undoable, redoable;
  std::string refused;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const Arrangement dealt = Reversed(kClassicGrid);
  Play play(kClassicGrid, dealt);
  for (const SwapRecord& s : c.made) {
    ASSERT_EQ(PlayMoves(play, std::to_string(s.first) + " " + std::to_string(s.second) + " s"), "");
  }
  EXPECT_EQ(PlayMoves(play, c.moves), c.refused);
  EXPECT_EQ(play.arrangement(), Swapped(dealt, c.board));
  EXPECT_EQ(Picked(play), c.picked);
  EXPECT_EQ(play.Undoable(), c.undoable);
  EXPECT_EQ(play.Redoable(), c.redoable);
}

TEST(Play, PicksUnpickAndTwoWaitForTheirStep) {
  const Case cases[] = {
      {"a click picks", {}, "5", {}, {5}, 0, 0, ""},
      {"outside the board nothing is picked", {}, "-1 144", {}, {}, 0, 0, "-1 144"},
      {"the picked cell again unpicks", {}, "5 5", {}, {}, 0, 0, ""},
      {"two picks wait: nothing moves", {}, "5 143", {}, {5, 143}, 0, 0, ""},
      {"two picks refuse a third, and either again", {}, "5 143 7 5 143", {}, {5, 143}, 0, 0, "7 5 143"},
      {"the step swaps them and clears the picks", {}, "5 143 s", {{5, 143}}, {}, 1, 0, ""},
      {"a step with nothing pending does nothing", {}, "s 5 s", {}, {5}, 0, 0, "s s"},
      {"cancel drops a single pick", {}, "5 x", {}, {}, 0, 0, ""},
      {"cancel with nothing picked", {}, "x", {}, {}, 0, 0, "x"},
      {"cancel leaves two picks waiting", {}, "5 6 x", {}, {5, 6}, 0, 0, "x"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Play, UndoAndRedoWalkTheBoardsSeen) {
  const std::vector<SwapRecord> many = {{0, 143}, {5, 9}, {5, 77}, {9, 10}, {0, 1}, {143, 0}};
  const auto first = [&](std::size_t n) { return std::vector<SwapRecord>(many.begin(), many.begin() + static_cast<std::ptrdiff_t>(n)); };
  const Case cases[] = {
      {"at the start there is nothing to take back", {}, "u r", {}, {}, 0, 0, "u r"},
      {"one swap undone", {{3, 4}}, "u s", {}, {}, 0, 1, ""},
      {"one swap undone and redone", {{3, 4}}, "u s r s", {{3, 4}}, {}, 1, 0, ""},
      {"undo past the start stops there", {{3, 4}}, "u s u u", {}, {}, 0, 1, "u u"},
      {"many undone two by two", many, "u s u s", first(4), {}, 4, 2, ""},
      {"every swap undone, the same cell twice included", many, "u s u s u s u s u s u s", {}, {}, 0, 6, ""},
      {"redo past the end stops there", many, "u s u s r s r s r", many, {}, 6, 0, "r"},
      {"undo, redo, undo", many, "u s r s u s", first(5), {}, 5, 1, ""},
      {"a new swap drops what could be redone", {{1, 2}, {3, 4}}, "u s 5 6 s r", {{1, 2}, {5, 6}}, {}, 2, 0, "r"},
      // Shown as a swap is: the pair marked until the step exchanges it.
      {"an undo marks its two cells and waits", {{3, 50}}, "u", {{3, 50}}, {3, 50}, 0, 1, ""},
      {"a redo marks its two cells and waits", {{3, 50}}, "u s r", {}, {3, 50}, 1, 0, ""},
      {"an undo waiting refuses picks, cancel and more undo", {{3, 50}, {4, 5}}, "u 9 4 x u r", {{3, 50}, {4, 5}}, {4, 5}, 1, 1, "9 4 x u r"},
      {"an undo drops a single pick", {{3, 50}}, "70 u", {{3, 50}}, {3, 50}, 0, 1, ""},
      {"an undo's step is not a swap to undo", {{3, 50}}, "70 u s", {}, {}, 0, 1, ""},
      {"with nothing to undo the single pick stays", {}, "70 u r", {}, {70}, 0, 0, "u r"},
      {"two picks waiting refuse undo and redo", {{3, 4}}, "u s 10 11 u r", {}, {10, 11}, 0, 1, "u r"},
      {"and once swapped the redo is gone", {{3, 4}}, "u s 10 11 u r s r", {{10, 11}}, {}, 1, 0, "u r r"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Play, TheStepReportsTheSwapWhereItCameFromAndTheSolvedBoard) {
  Arrangement dealt = SolvedArrangement(kClassicGrid);
  std::swap(dealt[10], dealt[20]);
  Play play(kClassicGrid, dealt);
  EXPECT_EQ(play.CellsAtHome(), 142);
  EXPECT_FALSE(play.Solved());
  EXPECT_EQ(play.Step(), Play::StepResult{});

  struct Step {
    std::string moves;  // before the step
    Play::StepResult result;
  };
  const Step steps[] = {
      {"0 1", {Outcome::Swapped, {0, 1}, false}},
      {"u", {Outcome::Swapped, {0, 1}, true}},
      {"r", {Outcome::Swapped, {0, 1}, true}},
      {"u", {Outcome::Swapped, {0, 1}, true}},
      {"20 10", {Outcome::Solved, {20, 10}, false}},
  };
  for (const Step& s : steps) {
    ASSERT_EQ(PlayMoves(play, s.moves), "") << s.moves;
    EXPECT_EQ(play.Step(), s.result) << s.moves;
  }
  // The solving swap forgets the history: nothing to take back.
  EXPECT_TRUE(play.Solved());
  EXPECT_EQ(PlayMoves(play, "u r"), "u r");

  // A board dealt whole solves again when an undo takes back the swap that spoilt it.
  Play whole(kClassicGrid, SolvedArrangement(kClassicGrid));
  ASSERT_EQ(PlayMoves(whole, "0 1"), "");
  EXPECT_EQ(whole.Step().outcome, Outcome::Swapped);
  ASSERT_TRUE(whole.Undo());
  EXPECT_EQ(whole.Step(), (Play::StepResult{Outcome::Solved, {0, 1}, true}));
}

TEST(Play, TheTileCursorStopsAtTheEdgesOfItsGrid) {
  struct Case {
    Grid grid;
    std::vector<Arrow> arrows;  // from the top-left cell
    TileCursor to;
    int cell;
  };
  const std::vector<Arrow> far(30, Arrow::Right), down(30, Arrow::Down);
  std::vector<Arrow> corner = far;
  corner.insert(corner.end(), down.begin(), down.end());
  const Case cases[] = {
      {kClassicGrid, {Arrow::Up, Arrow::Left}, {0, 0}, 0},
      {kClassicGrid, {Arrow::Right}, {1, 0}, 9},
      {kClassicGrid, {Arrow::Down}, {0, 1}, 1},
      {kClassicGrid, corner, {15, 8}, 143},
      {kClassicGrid, [&] { auto a = corner; a.push_back(Arrow::Left); a.push_back(Arrow::Up); return a; }(), {14, 7}, 133},
      {{8, 5}, {Arrow::Right}, {1, 0}, 5},
      {{8, 5}, corner, {7, 4}, 39},
      {{24, 14}, corner, {23, 13}, 335},
  };
  for (const Case& c : cases) {
    Play play(c.grid, SolvedArrangement(c.grid));
    EXPECT_EQ(play.Cursor(), (TileCursor{0, 0}));
    for (Arrow a : c.arrows) play.MoveCursor(a);
    EXPECT_EQ(play.Cursor(), c.to) << c.grid.columns << "x" << c.grid.rows;
    EXPECT_EQ(play.CursorCell(), c.cell) << c.grid.columns << "x" << c.grid.rows;
  }
}

// The grid is the play's own: the last cell, its tile and the edge of the picks follow it, and
// a board of more than 255 tiles keeps every home index.
TEST(Play, EveryGridHasItsOwnCellsTilesAndEdges) {
  for (const Grid grid : {Grid{8, 5}, Grid{12, 7}, kClassicGrid, Grid{24, 14}}) {
    SCOPED_TRACE(testing::Message() << grid.columns << "x" << grid.rows);
    const int last = grid.Cells() - 1;
    Play play(grid, SolvedArrangement(grid));
    EXPECT_EQ(play.Columns(), grid.columns);
    EXPECT_EQ(play.Rows(), grid.rows);
    ASSERT_EQ(play.arrangement().size(), static_cast<std::size_t>(grid.Cells()));
    EXPECT_EQ(play.TileAt(last), last);
    EXPECT_TRUE(play.Solved());
    EXPECT_EQ(PlayMoves(play, std::to_string(grid.Cells()) + " 0 " + std::to_string(last) + " s"), std::to_string(grid.Cells()));
    EXPECT_EQ(play.TileAt(0), last);
    EXPECT_EQ(play.CellsAtHome(), grid.Cells() - 2);
    ASSERT_TRUE(play.Undo());
    EXPECT_EQ(play.Step().outcome, Outcome::Solved);
  }
}


// Locked tiles at home refuse a pick, and a pick made before the lock can still be let go; an
// undo takes a locking swap back all the same.
TEST(Play, ALockedTileAtHomeIsNeverPickedButUndoStillMovesIt) {
  for (const Grid grid : {Grid{8, 5}, kClassicGrid, Grid{24, 14}}) {
    SCOPED_TRACE(testing::Message() << grid.columns << "x" << grid.rows);
    Arrangement a = Reversed(grid);
    const int last = grid.Cells() - 1;
    Play play(grid, a);  // tile `last` in cell 0, tile 0 in cell `last`
    play.LockHome(true);
    EXPECT_EQ(PlayMoves(play, "0 " + std::to_string(last) + " s"), "");
    ASSERT_TRUE(play.AtHome(0) && play.AtHome(last));
    EXPECT_EQ(PlayMoves(play, "0 " + std::to_string(last) + " 1"), "0 " + std::to_string(last));
    EXPECT_EQ(Picked(play), (std::set<int>{1}));
    EXPECT_EQ(PlayMoves(play, "1 u s"), "");  // the pick let go, the locking swap undone
    EXPECT_EQ(play.arrangement(), a);
    EXPECT_EQ(PlayMoves(play, "r s"), "");
    EXPECT_TRUE(play.AtHome(0));
    play.LockHome(false);
    EXPECT_EQ(PlayMoves(play, "0"), "");
  }
}

// A hint brings the right tile into the cell asked for (or the first one out of place in
// reading order) by one swap of the player's own: one or two more tiles home, undone as a swap.
TEST(Play, AHintPutsTheRightTileHomeByOneUndoableSwap) {
  for (const Grid grid : {Grid{8, 5}, Grid{12, 7}, kClassicGrid, Grid{24, 14}}) {
    SCOPED_TRACE(testing::Message() << grid.columns << "x" << grid.rows);
    Arrangement a = SolvedArrangement(grid);
    // Row 0 is home; the first cell out of place in reading order is column 0 of row 1 (cell 1).
    for (int x = 0; x < grid.columns; ++x) std::swap(a[static_cast<std::size_t>(grid.rows * x + 1)], a[static_cast<std::size_t>(grid.rows * x + 2)]);
    std::swap(a[2], a[static_cast<std::size_t>(grid.Cells() - 1)]);  // tile 1 far away: a one-sided hint
    Play play(grid, a);
    const int home = play.CellsAtHome();
    ASSERT_TRUE(play.Hint(-1));
    EXPECT_EQ(Picked(play), (std::set<int>{1, grid.Cells() - 1}));
    EXPECT_FALSE(play.Hint(2)) << "a hint waits for the swap pending";
    EXPECT_EQ(play.Step().outcome, Outcome::Swapped);
    EXPECT_TRUE(play.AtHome(1));
    EXPECT_EQ(play.CellsAtHome(), home + 1);
    // Cells 2 and 1 of each column swapped: the hint on cell 2 of column 1 puts both home.
    const int cell = grid.rows + 2;
    ASSERT_TRUE(play.Hint(cell));
    EXPECT_EQ(play.Step().outcome, Outcome::Swapped);
    EXPECT_EQ(play.CellsAtHome(), home + 3);
    EXPECT_FALSE(play.Hint(cell)) << "its tile is home already";
    EXPECT_FALSE(play.Hint(grid.Cells()));
    // Each hint is one swap to undo.
    EXPECT_EQ(play.Undoable(), 2u);
    EXPECT_EQ(PlayMoves(play, "u s u s"), "");
    EXPECT_EQ(play.arrangement(), a);
    // A single pick is dropped by a hint, and hints alone solve the board.
    EXPECT_EQ(PlayMoves(play, "0"), "");
    int hints = 0;
    while (!play.Solved() && play.Hint(-1)) {
      ++hints;
      if (play.Step().outcome == Outcome::Solved) break;
    }
    EXPECT_TRUE(play.Solved());
    EXPECT_LE(hints, grid.Cells());
  }
}

}  // namespace
}  // namespace puzzle
