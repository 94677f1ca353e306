// The board's rules: picking, the swap of two picks, and the solved test.
#include "puzzle/board.h"

#include <utility>

namespace puzzle {

// Holds a permutation of the tiles and up to two picked cells, where picks_ says how many of
// first_ and second_ count. Pick fills them, then Swap exchanges those tiles and returns a record.
// Apply makes the exchange for both Swap and a replayed record.
Arrangement SolvedArrangement() {
  Arrangement a{};
  for (int k = 0; k < kCells; ++k) a[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
  return a;
}

Board::PickResult Board::Pick(int cell) {
  // While two picks wait, even a picked cell is ignored rather than unpicked.
  if (picks_ >= 2 || cell < 0 || cell >= kCells) return PickResult::Ignored;
  if (IsPicked(cell)) {
    picks_ = 0;
    return PickResult::Unpicked;
  }
  (picks_ == 0 ? first_ : second_) = cell;
  ++picks_;
  return PickResult::Picked;
}

bool Board::CancelPick() {
  if (picks_ != 1) return false;
  picks_ = 0;
  return true;
}

std::optional<SwapRecord> Board::Swap() {
  if (picks_ != 2) return std::nullopt;
  const SwapRecord swap{first_, second_};
  Apply(swap);
  picks_ = 0;
  return swap;
}

void Board::Apply(const SwapRecord& swap) {
  std::swap(arrangement_[static_cast<std::size_t>(swap.first)], arrangement_[static_cast<std::size_t>(swap.second)]);
}

int Board::CellsAtHome() const {
  int count = 0;
  for (int k = 0; k < kCells; ++k)
    if (TileAt(k) == k) ++count;
  return count;
}

}  // namespace puzzle
