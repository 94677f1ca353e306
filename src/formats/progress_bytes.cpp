// Decoding and encoding of the progress file's records.
#include "formats/progress_bytes.h"

namespace formats {

// Converts between sixteen records in memory and a flat layout in which record n starts at n *
// 145, its flag byte first and its 144 tile bytes after. Decoding reports no error: a flagged
// record whose tiles fail IsPermutation just loses its flag, and an unflagged one is not checked
// at all.
bool IsPermutation(std::span<const std::uint8_t, 144> arrangement) {
  std::array<bool, 144> seen{};
  for (std::uint8_t index : arrangement) {
    // The range test has to come first, since a byte can reach 255 and would index past the end of
    // seen.
    if (index >= 144 || seen[index]) return false;
    seen[index] = true;
  }
  return true;
}

Progress DecodeProgress(std::span<const std::uint8_t> bytes) {
  auto at = [&](std::size_t offset) -> std::uint8_t {
    return offset < bytes.size() ? bytes[offset] : 0;
  };
  Progress progress{};
  for (std::size_t n = 0; n < progress.size(); ++n) {
    const std::size_t base = n * kProgressRecord;
    SavedGame& record = progress[n];
    record.savedGame = at(base);
    for (std::size_t i = 0; i < record.arrangement.size(); ++i) record.arrangement[i] = at(base + 1 + i);
    // A board that names a missing tile or one tile twice could never be completed.
    if (record.savedGame != 0 && !IsPermutation(record.arrangement)) record.savedGame = 0;
  }
  return progress;
}

std::array<std::uint8_t, kProgressBytes> EncodeProgress(const Progress& progress) {
  std::array<std::uint8_t, kProgressBytes> bytes{};
  for (std::size_t n = 0; n < progress.size(); ++n) {
    const std::size_t base = n * kProgressRecord;
    bytes[base] = progress[n].savedGame;
    for (std::size_t i = 0; i < 144; ++i) bytes[base + 1 + i] = progress[n].arrangement[i];
  }
  return bytes;
}

}  // namespace formats
