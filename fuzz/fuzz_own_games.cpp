// Fuzzes the own-games file reader: any bytes decode or fail with a reason, every board read is a
// permutation of its size named by a picture id, and encoding what was read gives the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/own_games.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const formats::OwnGamesLimits limits{.records = 64, .cells = 24 * 14};
  const auto games = formats::DecodeOwnGames(bytes, limits);
  if (!games) {
    if (games.Reason().empty()) std::abort();
    return 0;
  }
  for (const formats::OwnGame& g : *games) {
    if (!formats::IsOwnPictureId(g.id)) std::abort();
    std::vector<std::uint16_t> sorted = g.arrangement;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() != static_cast<std::size_t>(g.size.columns * g.size.rows) || sorted.size() > limits.cells)
      std::abort();
    for (std::size_t k = 0; k < sorted.size(); ++k)
      if (sorted[k] != k) std::abort();
  }
  const std::vector<std::uint8_t> again = formats::EncodeOwnGames(*games);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  if (size > formats::MaxOwnGamesBytes(limits)) std::abort();
  return 0;
}
