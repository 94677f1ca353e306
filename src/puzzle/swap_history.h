// The swaps of one game, for undo and redo: a plain value, never stored.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "puzzle/board.h"

namespace puzzle {

class SwapHistory {
 public:
  // A swap the player made: it can be undone; what was undone before can no longer be redone.
  void Record(SwapRecord swap);
  // The swap that takes back the last one made (or redone), which then counts as undone;
  // nothing when none is left.
  std::optional<SwapRecord> Undo();
  // The swap last undone, made again; nothing when none is waiting.
  std::optional<SwapRecord> Redo();
  void Clear();
  std::size_t Done() const { return done_; }
  std::size_t Undone() const { return swaps_.size() - done_; }

 private:
  std::vector<SwapRecord> swaps_;
  std::size_t done_ = 0;  // swaps_[0 .. done_) are made, the rest undone
};

}  // namespace puzzle
