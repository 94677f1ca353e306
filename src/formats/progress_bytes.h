// The progress file's bytes: 16 records of a saved-game byte and a 144-byte arrangement.
// Depends on nothing but the standard library, so it can be fuzzed on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace formats {

inline constexpr std::size_t kProgressRecord = 145;
inline constexpr std::size_t kProgressBytes = 16 * kProgressRecord;  // 2,320

struct SavedGame {
  std::uint8_t savedGame = 0;
  std::array<std::uint8_t, 144> arrangement{};
  friend bool operator==(const SavedGame&, const SavedGame&) = default;
};
using Progress = std::array<SavedGame, 16>;

// True when the arrangement holds each of 0 to 143 exactly once.
bool IsPermutation(std::span<const std::uint8_t, 144> arrangement);

// Reads at most kProgressBytes of bytes; missing bytes read as 0, extra bytes are ignored. A record
// whose arrangement is not a permutation gets savedGame 0 (its bytes are kept as read).
Progress DecodeProgress(std::span<const std::uint8_t> bytes);
// Exactly kProgressBytes bytes, picture 1 first.
std::array<std::uint8_t, kProgressBytes> EncodeProgress(const Progress& progress);

}  // namespace formats
