// One game in play as a value: the tiles in their cells, the picks, the swaps to undo and redo,
// and the tile cursor. It knows nothing of sprites, sounds, music or screens; the board screen
// turns what its steps report into those.
#pragma once

#include <cstddef>
#include <vector>

#include "puzzle/focus.h"
#include "puzzle/geometry.h"

namespace puzzle {

// Element k is the home index of the tile in cell k; cell rows x + y is column x, row y (on the
// classic grid cell 9 x + y, as the progress file stores it).
using Arrangement = std::vector<int>;

// Every tile of the grid at home.
Arrangement SolvedArrangement(Grid grid);

// A swap of the tiles in two cells. Made again it puts them back, so a list of these is a game's
// history to undo and redo.
struct SwapRecord {
  int first = 0, second = 0;
  friend bool operator==(const SwapRecord&, const SwapRecord&) = default;
};

// The cell the keyboard's and the gamepad's cursor frames.
struct TileCursor {
  int x = 0, y = 0;  // column and row; the top-left tile when a game is dealt or continued
  friend bool operator==(const TileCursor&, const TileCursor&) = default;
};

class Play {
 public:
  enum class PickResult { Ignored, Picked, Unpicked };
  enum class Outcome { None, Swapped, Solved };
  // What one step did: a swap made (Solved when it put the last tile home) of which cells, and
  // whether it was an undo or a redo rather than the player's own two picks.
  struct StepResult {
    Outcome outcome = Outcome::None;
    SwapRecord swap;
    bool fromHistory = false;
    friend bool operator==(const StepResult&, const StepResult&) = default;
  };

  // The classic grid with every tile at home.
  Play();
  // A game dealt or continued: `arrangement` holds each of 0 .. grid.Cells() - 1 once. No picks,
  // nothing to undo, the cursor on the top-left tile.
  Play(Grid grid, Arrangement arrangement);

  Grid Size() const { return grid_; }
  int Columns() const { return grid_.columns; }
  int Rows() const { return grid_.rows; }
  int Cells() const { return grid_.Cells(); }
  const Arrangement& arrangement() const { return arrangement_; }
  int TileAt(int cell) const { return arrangement_[static_cast<std::size_t>(cell)]; }
  int CellsAtHome() const;
  bool Solved() const { return CellsAtHome() == Cells(); }

  bool IsPicked(int cell) const { return picks_ > 0 && (first_ == cell || (picks_ == 2 && second_ == cell)); }
  int PickCount() const { return picks_; }
  // Two cells are marked and swap at the next Step; until then every pick, cancel, undo and redo
  // is refused.
  bool SwapPending() const { return picks_ == 2; }

  // Picks a cell, or unpicks the one picked. Ignored with a swap pending, for a cell outside the
  // board, and for a tile at home while those are locked.
  PickResult Click(int cell);
  // While on, a tile in its home cell cannot be picked; an undo or a redo still moves it.
  void LockHome(bool on) { lockHome_ = on; }
  bool AtHome(int cell) const { return TileAt(cell) == cell; }
  // A hint: the tile that belongs in cell marked to swap into it, made by the next Step as the
  // player's own swap is (and undone as one). Cell -1 takes the first cell in reading order (row
  // by row) whose tile is not at home. Drops a single pick; false, and nothing changes, with a
  // swap pending, a cell outside the board, or its tile at home already.
  bool Hint(int cell);
  // Drops a single pick; false (nothing changes) unless exactly one cell is picked.
  bool Cancel();
  // The last swap made (or redone) marked to be taken back, the last one taken back marked to be
  // made again; either drops a single pick and is made by the next Step as a swap is. False,
  // and nothing changes, with a swap pending or nothing to undo or redo.
  bool Undo();
  bool Redo();
  std::size_t Undoable() const { return done_; }
  std::size_t Redoable() const { return history_.size() - done_; }

  // The two marked cells exchanged: a swap of the player's own is kept to be undone (and what
  // was undone before can no longer be redone); the one that solves the board forgets the
  // history. Outcome None when no swap is pending.
  StepResult Step();

  TileCursor Cursor() const { return cursor_; }
  int CursorCell() const { return grid_.rows * cursor_.x + cursor_.y; }
  // One cell along the arrow, stopping at the board's edges.
  void MoveCursor(Arrow arrow);

 private:
  void MarkFromHistory(SwapRecord swap);

  Grid grid_;
  Arrangement arrangement_;
  int picks_ = 0;
  int first_ = 0, second_ = 0;
  bool pendingFromHistory_ = false;  // the marked pair is an undo or a redo
  bool lockHome_ = false;
  std::vector<SwapRecord> history_;
  std::size_t done_ = 0;             // history_[0 .. done_) made, the rest undone
  TileCursor cursor_;
};

}  // namespace puzzle
