// The rules of a game in play: picks, the swap they wait for, undo and redo, the tile cursor.
#include "puzzle/play.h"

#include <algorithm>
#include <utility>

namespace puzzle {

// Keeps one game's tiles, picks and swap history, changing the arrangement only in Step. Click,
// Hint, Undo and Redo merely mark a pair of cells, and a full pair blocks them all until Step
// swaps it. Step also records the player's swaps and hints, but not those that came from the
// history.
Arrangement SolvedArrangement(Grid grid) {
  Arrangement a(static_cast<std::size_t>(std::max(grid.Cells(), 0)));
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<int>(k);
  return a;
}

Play::Play() : Play(kClassicGrid, SolvedArrangement(kClassicGrid)) {}

Play::Play(Grid grid, Arrangement arrangement) : grid_(grid), arrangement_(std::move(arrangement)) {}

int Play::CellsAtHome() const {
  int count = 0;
  for (int k = 0; k < Cells(); ++k)
    if (TileAt(k) == k) ++count;
  return count;
}

Play::PickResult Play::Click(int cell) {
  if (picks_ >= 2 || cell < 0 || cell >= Cells()) return PickResult::Ignored;
  // Tested before the home lock, so a tile picked before the lock was turned on can still be
  // unpicked.
  if (IsPicked(cell)) {
    picks_ = 0;
    return PickResult::Unpicked;
  }
  if (lockHome_ && AtHome(cell)) return PickResult::Ignored;
  (picks_ == 0 ? first_ : second_) = cell;
  ++picks_;
  return PickResult::Picked;
}

bool Play::Cancel() {
  if (picks_ != 1) return false;
  picks_ = 0;
  return true;
}

// The history moves at once; the tiles follow at the next Step, as after two picks.
void Play::MarkFromHistory(SwapRecord swap) {
  first_ = swap.first;
  second_ = swap.second;
  picks_ = 2;
  pendingFromHistory_ = true;
}

bool Play::Hint(int cell) {
  if (SwapPending()) return false;
  if (cell == -1) {
    for (int y = 0; y < grid_.rows && cell < 0; ++y)
      for (int x = 0; x < grid_.columns && cell < 0; ++x)
        if (!AtHome(grid_.rows * x + y)) cell = grid_.rows * x + y;
  }
  if (cell < 0 || cell >= Cells() || AtHome(cell)) return false;
  // Finds the cell where the wanted tile lies now. The search succeeds because the arrangement
  // holds each index once: if tile 5 lies in cell 20, a hint for cell 5 marks 5 and 20.
  const auto from = std::find(arrangement_.begin(), arrangement_.end(), cell);
  first_ = cell;
  second_ = static_cast<int>(from - arrangement_.begin());
  picks_ = 2;
  pendingFromHistory_ = false;
  return true;
}

bool Play::Undo() {
  if (SwapPending() || done_ == 0) return false;
  // done_ counts the swaps in force, so Undo steps back before reading and Redo reads before
  // stepping on.
  MarkFromHistory(history_[--done_]);
  return true;
}

bool Play::Redo() {
  if (SwapPending() || done_ == history_.size()) return false;
  MarkFromHistory(history_[done_++]);
  return true;
}

Play::StepResult Play::Step() {
  if (!SwapPending()) return {};
  StepResult result;
  result.swap = {first_, second_};
  result.fromHistory = pendingFromHistory_;
  std::swap(arrangement_[static_cast<std::size_t>(first_)], arrangement_[static_cast<std::size_t>(second_)]);
  picks_ = 0;
  pendingFromHistory_ = false;
  if (!result.fromHistory) {
    // Cuts off the undone swaps: with three recorded and two undone, done_ is 1, and the new swap
    // becomes the second and last.
    history_.resize(done_);
    history_.push_back(result.swap);
    ++done_;
  }
  result.outcome = Outcome::Swapped;
  if (Solved()) {
    history_.clear();
    done_ = 0;
    result.outcome = Outcome::Solved;
  }
  return result;
}

void Play::MoveCursor(Arrow arrow) {
  TileCursor& c = cursor_;
  switch (arrow) {
    case Arrow::Up: c.y = std::max(0, c.y - 1); break;
    case Arrow::Down: c.y = std::min(grid_.rows - 1, c.y + 1); break;
    case Arrow::Left: c.x = std::max(0, c.x - 1); break;
    case Arrow::Right: c.x = std::min(grid_.columns - 1, c.x + 1); break;
  }
}

}  // namespace puzzle
