// Fuzzes the saved-games file reader: any bytes decode or fail without leaving the buffer, every
// board that comes out is a permutation of its size, and encoding what was read gives the bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/saved_games.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<formats::BoardSize, 4> kSizes = {{{8, 5}, {12, 7}, {16, 9}, {24, 14}}};
  const formats::SavedGamesLimits limits{.pictures = 16, .sizes = kSizes};
  const std::span<const std::uint8_t> bytes(data, size);
  const auto games = formats::DecodeSavedGames(bytes, limits);
  if (!games) {
    if (games.Reason().empty()) std::abort();
    return 0;
  }
  for (const formats::SizedGame& g : *games) {
    std::vector<std::uint16_t> sorted = g.arrangement;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() != static_cast<std::size_t>(g.size.columns * g.size.rows)) std::abort();
    for (std::size_t k = 0; k < sorted.size(); ++k)
      if (sorted[k] != k) std::abort();
  }
  const std::vector<std::uint8_t> again = formats::EncodeSavedGames(*games);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  if (size > formats::MaxSavedGamesBytes(limits)) std::abort();
  return 0;
}
