// The board as a value: which tile lies in each cell and which cells are picked. It knows nothing
// of sprites, sounds, music or screens; the board screen turns its results into those.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "puzzle/geometry.h"

namespace puzzle {

// Element k is the home index of the tile in cell k; cell 9 x + y is column x, row y, as the
// progress file stores it.
using Arrangement = std::array<std::uint8_t, kCells>;

// The identity: every tile at home.
Arrangement SolvedArrangement();

// A swap of the tiles in two cells. Applying it again puts them back, so a list of these is a
// board's history to undo and redo.
struct SwapRecord {
  int first = 0, second = 0;
  friend bool operator==(const SwapRecord&, const SwapRecord&) = default;
};

class Board {
 public:
  enum class PickResult { Ignored, Picked, Unpicked };

  Board() : arrangement_(SolvedArrangement()) {}
  explicit Board(const Arrangement& arrangement) : arrangement_(arrangement) {}

  const Arrangement& arrangement() const { return arrangement_; }
  int TileAt(int cell) const { return arrangement_[static_cast<std::size_t>(cell)]; }
  bool IsPicked(int cell) const { return picks_ > 0 && (first_ == cell || (picks_ == 2 && second_ == cell)); }
  int PickCount() const { return picks_; }

  // A cell picked again is unpicked (with it every pick goes); with two picks waiting for their
  // swap, or a cell outside the board, nothing happens.
  PickResult Pick(int cell);
  // Drops a single pick; false (nothing changes) unless exactly one cell is picked.
  bool CancelPick();
  // Swaps the tiles of the two picked cells and clears the picks; nothing without two picks.
  std::optional<SwapRecord> Swap();
  // Swaps the tiles of the record's cells; the picks are not touched.
  void Apply(const SwapRecord& swap);
  void ClearPicks() { picks_ = 0; }

  int CellsAtHome() const;
  bool Solved() const { return CellsAtHome() == kCells; }

 private:
  Arrangement arrangement_;
  int picks_ = 0;
  int first_ = 0, second_ = 0;
};

}  // namespace puzzle
