// The upper-case table generated at build time from Unicode's case data.
#pragma once

#include <cstddef>

namespace presentation::detail {

struct UpperCaseEntry {
  char32_t lower;     // any character that has an upper case
  char32_t upper[3];  // its full upper case, padded with 0
};

// Sorted by lower.
extern const UpperCaseEntry kUpperCaseTable[];
extern const std::size_t kUpperCaseTableSize;

}  // namespace presentation::detail
