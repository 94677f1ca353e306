// Fuzzes the progress file reader: any bytes decode without leaving the buffer, every saved board
// that comes out is a permutation, and encoding what was read reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "puzzle/progress_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const puzzle::Progress progress = puzzle::DecodeProgress(std::span<const std::uint8_t>(data, size));
  for (const puzzle::SavedGame& record : progress)
    if (record.savedGame != 0 && !puzzle::IsPermutation(record.arrangement)) std::abort();
  const auto bytes = puzzle::EncodeProgress(progress);
  if (puzzle::DecodeProgress(bytes) != progress) std::abort();
  return 0;
}
