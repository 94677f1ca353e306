// Undo and redo over a list of swaps and a position in it.
#include "puzzle/swap_history.h"

namespace puzzle {

void SwapHistory::Record(SwapRecord swap) {
  swaps_.resize(done_);
  swaps_.push_back(swap);
  ++done_;
}

std::optional<SwapRecord> SwapHistory::Undo() {
  if (done_ == 0) return std::nullopt;
  return swaps_[--done_];
}

std::optional<SwapRecord> SwapHistory::Redo() {
  if (done_ == swaps_.size()) return std::nullopt;
  return swaps_[done_++];
}

void SwapHistory::Clear() {
  swaps_.clear();
  done_ = 0;
}

}  // namespace puzzle
