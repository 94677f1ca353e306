// Reading and writing the own-games file's bytes; the cells are the saved-games file's.
#include "formats/own_games.h"

#include <algorithm>
#include <set>
#include <utility>

namespace formats {
namespace {

// Turns a list of games into flat bytes and back. Decoding checks the header, then each record's
// lengths, id, board size and cells, and gives all the records or one failure, never part of a
// list. Encoding checks nothing and relies on its caller to pass records that fit.
constexpr std::uint8_t kMagic[4] = {'F', 'K', 'O', 'G'};
constexpr std::size_t kHeader = 7;
constexpr int kSmallestSide = 2;

Failure Damaged(const std::string& what) { return Failure{.reason = "damaged own games: " + what}; }

}  // namespace

bool IsOwnPictureId(std::string_view id) {
  return id.size() == kOwnPictureIdLength &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::size_t MaxOwnGamesBytes(const OwnGamesLimits& limits) {
  // With the default limits a record takes at most 1 + 16 + 2 + 8192 = 8211 bytes, so 4096 of them
  // and the header make 33,632,263.
  return kHeader + limits.records * (1 + kOwnPictureIdLength + 2 + 2 * limits.cells);
}

Result<std::vector<OwnGame>> DecodeOwnGames(std::span<const std::uint8_t> bytes, const OwnGamesLimits& limits) {
  if (bytes.size() < kHeader) return Damaged("too short");
  if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return Damaged("not an own-games file");
  if (bytes[4] != kOwnGamesVersion) return Damaged("version " + std::to_string(bytes[4]));
  // Low byte first: the bytes 2, 1 mean 258 records.
  const std::size_t count = bytes[5] | static_cast<std::size_t>(bytes[6]) << 8;
  if (count > limits.records) return Damaged("too many records");
  std::vector<OwnGame> games;
  std::set<std::pair<std::string_view, std::pair<int, int>>> seen;
  std::size_t at = kHeader;
  for (std::size_t r = 0; r < count; ++r) {
    const std::string record = "record " + std::to_string(r + 1);
    if (at >= bytes.size()) return Damaged(record + " cut short");
    const std::size_t idLength = bytes[at++];
    // at has moved at most to the end, so the subtraction cannot wrap. The two extra bytes are the
    // columns and rows, read below together with the id.
    if (bytes.size() - at < idLength + 2) return Damaged(record + " cut short");
    OwnGame game{.id = std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + idLength)),
                 .size = {bytes[at + idLength], bytes[at + idLength + 1]},
                 .arrangement = {}};
    at += idLength + 2;
    if (!IsOwnPictureId(game.id)) return Damaged(record + " names no picture");
    // Each side came from one byte, so the product is at most 255 x 255 = 65,025 and fits an int.
    if (game.size.columns < kSmallestSide || game.size.rows < kSmallestSide ||
        static_cast<std::size_t>(game.size.columns * game.size.rows) > limits.cells)
      return Damaged("board " + std::to_string(game.size.columns) + " x " + std::to_string(game.size.rows));
    // The next record and the check for trailing bytes both need at to stand just after the cells
    // once this returns.
    const BoardRead board = ReadBoardCells(bytes, at, game.size, game.arrangement);
    if (board == BoardRead::CutShort) return Damaged(record + " cut short");
    if (board == BoardRead::NotABoard) return Damaged(record + " is no board");
    games.push_back(std::move(game));
  }
  // Checked once all are read, so the set's views point into games that no longer move.
  for (const OwnGame& game : games)
    if (!seen.insert({game.id, {game.size.columns, game.size.rows}}).second) return Damaged("a board stored twice");
  if (at != bytes.size()) return Damaged("bytes after the last record");
  return games;
}

std::vector<std::uint8_t> EncodeOwnGames(std::span<const OwnGame> games) {
  std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.push_back(kOwnGamesVersion);
  bytes.push_back(static_cast<std::uint8_t>(games.size() & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(games.size() >> 8));
  for (const OwnGame& game : games) {
    bytes.push_back(static_cast<std::uint8_t>(game.id.size()));
    bytes.insert(bytes.end(), game.id.begin(), game.id.end());
    bytes.push_back(static_cast<std::uint8_t>(game.size.columns));
    bytes.push_back(static_cast<std::uint8_t>(game.size.rows));
    // No cell count is written. The decoder works it out from columns x rows, so the arrangement
    // must hold exactly that many cells or the following records are misread.
    AppendBoardCells(bytes, game.arrangement);
  }
  return bytes;
}

}  // namespace formats
