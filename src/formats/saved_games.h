// The saved-games file's bytes: the games kept at board sizes the progress file has no place for.
// "FKSG", a version byte, a record count (2 bytes, low first), then each record: the picture slot,
// the columns and the rows (a byte each) and columns x rows cells, each the home index of the tile
// in it (2 bytes, low first), cell by cell as the board numbers them.
// Depends on nothing but the standard library, so it can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/result.h"

namespace formats {

inline constexpr std::uint8_t kSavedGamesVersion = 1;
inline constexpr std::size_t kSavedGamesHeader = 7;

struct BoardSize {
  int columns = 0, rows = 0;
  friend bool operator==(const BoardSize&, const BoardSize&) = default;
};

struct SizedGame {
  int slot = 0;
  BoardSize size;
  std::vector<std::uint16_t> arrangement;  // columns x rows, a permutation
  friend bool operator==(const SizedGame&, const SizedGame&) = default;
};

// What a file may hold: slots 1 to pictures, the sizes listed, each pair at most once.
struct SavedGamesLimits {
  int pictures = 0;
  std::span<const BoardSize> sizes;
};

// The longest file the limits allow.
std::size_t MaxSavedGamesBytes(const SavedGamesLimits& limits);
// The records in file order, or why the bytes are not such a file (every length checked against
// the bytes and the limits; trailing bytes are damage).
Result<std::vector<SizedGame>> DecodeSavedGames(std::span<const std::uint8_t> bytes, const SavedGamesLimits& limits);
// The bytes of the records, in the order given (each must fit the format: a slot and sizes below
// 256, cells below 65,536).
std::vector<std::uint8_t> EncodeSavedGames(std::span<const SizedGame> games);

// A record's cells, shared with the own-games file: size's columns x rows cells from bytes[at],
// two bytes each, low first; at moves past them.
enum class BoardRead { Board, CutShort, NotABoard };
BoardRead ReadBoardCells(std::span<const std::uint8_t> bytes, std::size_t& at, const BoardSize& size,
                         std::vector<std::uint16_t>& cells);
void AppendBoardCells(std::vector<std::uint8_t>& bytes, std::span<const std::uint16_t> cells);

}  // namespace formats
