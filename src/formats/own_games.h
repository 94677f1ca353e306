// The own-games file's bytes: the games kept on the player's own pictures, at any board size.
// "FKOG", a version byte, a record count (2 bytes, low first), then each record: the picture's id
// (a length byte and that many letters), the columns and the rows (a byte each) and columns x rows
// cells, each the home index of the tile in it (2 bytes, low first), in the board's cell order,
// as the saved-games file stores them.
// Depends on nothing but the standard library, so it can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result.h"
#include "formats/saved_games.h"

namespace formats {

inline constexpr std::uint8_t kOwnGamesVersion = 1;

// A stored picture's id: 16 lowercase hexadecimal digits, the first 8 the second it was added
// (so ids sort in the order pictures were added), the rest random.
inline constexpr std::size_t kOwnPictureIdLength = 16;
bool IsOwnPictureId(std::string_view id);

struct OwnGame {
  std::string id;
  BoardSize size;
  std::vector<std::uint16_t> arrangement;  // columns x rows, a permutation
  friend bool operator==(const OwnGame&, const OwnGame&) = default;
};

// What a file may hold: at most this many records and this many cells a board (any columns and
// rows from 2 to 255 within it), each id and size at most once.
struct OwnGamesLimits {
  std::size_t records = 4096;
  std::size_t cells = 64 * 64;
};

// The longest file the limits allow.
std::size_t MaxOwnGamesBytes(const OwnGamesLimits& limits);
// The records in file order, or why the bytes are not such a file (every length checked against
// the bytes and the limits; trailing bytes are damage).
Result<std::vector<OwnGame>> DecodeOwnGames(std::span<const std::uint8_t> bytes, const OwnGamesLimits& limits = {});
// The bytes of the records, in the order given (each must fit the format: a valid id, sizes
// below 256, cells below 65,536, at most 65,535 records).
std::vector<std::uint8_t> EncodeOwnGames(std::span<const OwnGame> games);

}  // namespace formats
