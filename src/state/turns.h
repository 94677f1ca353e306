// Sounds taken in turn, so that none is heard twice in a row and all are heard in a while.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "media/system.h"

namespace state {

// Each round takes every item once in a shuffled order; the first round opens with the first
// item, and no round opens with the item that closed the one before.
struct Turns {
  Turns() = default;
  explicit Turns(std::vector<int> all) : items(std::move(all)) {}

  std::vector<int> items;
  std::vector<int> round;  // this round's order
  std::size_t next = 0;
  int last = -1;  // the item taken last, -1 before any
  media::Random random;
};

}  // namespace state
