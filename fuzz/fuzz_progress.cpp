// Fuzzes the progress file reader: any bytes decode without leaving the buffer, every saved board
// that comes out is a permutation, and encoding what was read reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/progress_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::Progress progress = formats::DecodeProgress(std::span<const std::uint8_t>(data, size));
  for (const formats::SavedGame& record : progress)
    if (record.savedGame != 0 && !formats::IsPermutation(record.arrangement)) std::abort();
  const auto bytes = formats::EncodeProgress(progress);
  if (formats::DecodeProgress(bytes) != progress) std::abort();
  return 0;
}
