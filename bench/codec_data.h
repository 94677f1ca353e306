// Sample data for the codec benchmark: text, a JPEG, a smooth noisy raw image, long runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Sample {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Each sample is exactly size bytes (the JPEG is repeated to fill it).
std::vector<Sample> MakeSamples(std::size_t size);

}  // namespace bench
