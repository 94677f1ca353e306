// Reading and writing the saved-games file's bytes.
#include "formats/saved_games.h"

#include <algorithm>
#include <string>

namespace formats {
namespace {

// Turns a list of sized games into one byte stream and back. DecodeSavedGames checks the header,
// then walks the records with a single offset that ReadBoardCells moves on, and returns a Failure
// at the first thing that does not fit. EncodeSavedGames makes no such checks, so its callers must
// pass values that fit the fields. ReadBoardCells and AppendBoardCells hold the two-byte cell
// format for both directions.
constexpr std::uint8_t kMagic[4] = {'F', 'K', 'S', 'G'};
constexpr std::size_t kRecordHead = 3;

// There are as many cells as allowed values, so if all are in range and none repeats, each value
// occurs exactly once and no final count is needed.
bool IsPermutation(std::span<const std::uint16_t> cells) {
  std::vector<bool> seen(cells.size(), false);
  for (const std::uint16_t v : cells) {
    if (v >= cells.size() || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

Failure Damaged(const std::string& what) { return Failure{.reason = "damaged saved games: " + what}; }

}  // namespace

// One 4 x 3 size and 2 pictures give 7 + 2 * (3 + 24) = 61. A negative picture count is taken as
// 0, because the cast to size_t would otherwise make it huge.
std::size_t MaxSavedGamesBytes(const SavedGamesLimits& limits) {
  std::size_t perSlot = 0;
  for (const BoardSize& s : limits.sizes)
    perSlot += kRecordHead + 2 * static_cast<std::size_t>(s.columns) * static_cast<std::size_t>(s.rows);
  return kSavedGamesHeader + static_cast<std::size_t>(std::max(limits.pictures, 0)) * perSlot;
}

Result<std::vector<SizedGame>> DecodeSavedGames(std::span<const std::uint8_t> bytes, const SavedGamesLimits& limits) {
  if (bytes.size() < kSavedGamesHeader) return Damaged("too short");
  if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return Damaged("not a saved-games file");
  if (bytes[4] != kSavedGamesVersion) return Damaged("version " + std::to_string(bytes[4]));
  // Low byte first: 0x2C 0x01 is 44 + 256 = 300.
  const std::size_t count = bytes[5] | static_cast<std::size_t>(bytes[6]) << 8;
  if (count > static_cast<std::size_t>(std::max(limits.pictures, 0)) * limits.sizes.size())
    return Damaged("too many records");
  std::vector<SizedGame> games;
  std::size_t at = kSavedGamesHeader;
  for (std::size_t r = 0; r < count; ++r) {
    // The header check and ReadBoardCells keep at within the bytes, so this subtraction cannot
    // wrap.
    if (bytes.size() - at < kRecordHead) return Damaged("record " + std::to_string(r + 1) + " cut short");
    SizedGame game{.slot = bytes[at], .size = {bytes[at + 1], bytes[at + 2]}, .arrangement = {}};
    at += kRecordHead;
    if (game.slot < 1 || game.slot > limits.pictures) return Damaged("picture " + std::to_string(game.slot));
    // The size must be a listed one before its product decides how many cells are read.
    if (std::find(limits.sizes.begin(), limits.sizes.end(), game.size) == limits.sizes.end())
      return Damaged("board " + std::to_string(game.size.columns) + " x " + std::to_string(game.size.rows));
    for (const SizedGame& earlier : games)
      if (earlier.slot == game.slot && earlier.size == game.size) return Damaged("a board stored twice");
    const BoardRead board = ReadBoardCells(bytes, at, game.size, game.arrangement);
    if (board == BoardRead::CutShort) return Damaged("record " + std::to_string(r + 1) + " cut short");
    if (board == BoardRead::NotABoard) return Damaged("record " + std::to_string(r + 1) + " is no board");
    games.push_back(std::move(game));
  }
  if (at != bytes.size()) return Damaged("bytes after the last record");
  return games;
}

std::vector<std::uint8_t> EncodeSavedGames(std::span<const SizedGame> games) {
  std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.push_back(kSavedGamesVersion);
  bytes.push_back(static_cast<std::uint8_t>(games.size() & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(games.size() >> 8));
  for (const SizedGame& game : games) {
    bytes.push_back(static_cast<std::uint8_t>(game.slot));
    bytes.push_back(static_cast<std::uint8_t>(game.size.columns));
    bytes.push_back(static_cast<std::uint8_t>(game.size.rows));
    AppendBoardCells(bytes, game.arrangement);
  }
  return bytes;
}

// On CutShort both at and cells are left as they were; on NotABoard the cells have been filled and
// at has moved past them.
BoardRead ReadBoardCells(std::span<const std::uint8_t> bytes, std::size_t& at, const BoardSize& size,
                         std::vector<std::uint16_t>& cells) {
  const std::size_t count = static_cast<std::size_t>(size.columns) * static_cast<std::size_t>(size.rows);
  // Halving the bytes left avoids doubling count, which could overflow. With 23 bytes left 11
  // cells fit, so a count of 12 is cut short. The test of at comes first to keep the subtraction
  // from wrapping.
  if (at > bytes.size() || (bytes.size() - at) / 2 < count) return BoardRead::CutShort;
  cells.resize(count);
  for (std::size_t k = 0; k < count; ++k, at += 2) cells[k] = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
  return IsPermutation(cells) ? BoardRead::Board : BoardRead::NotABoard;
}

void AppendBoardCells(std::vector<std::uint8_t>& bytes, std::span<const std::uint16_t> cells) {
  for (const std::uint16_t v : cells) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
}

}  // namespace formats
