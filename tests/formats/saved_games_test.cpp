// The saved-games file's bytes: a round trip of two sizes, and damaged files refused with a reason.
#include "formats/saved_games.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace formats {
namespace {

// Pins the byte layout of a saved-games file from both directions: boards built by a helper are
// encoded and read back, and an encoded file is damaged in one way at a time and must be refused.
// The layout checked is a 7-byte header (four letters, a version, a two-byte count), then per
// board a picture number, columns, rows and two bytes per cell, low byte first. The decoder is
// also handed the limits declared here, so a well-formed board can still be refused for its
// picture or size.
constexpr std::array<BoardSize, 3> kSizes = {{{8, 5}, {12, 7}, {24, 14}}};
constexpr SavedGamesLimits kLimits{.pictures = 16, .sizes = kSizes};

// Fills the cells from the back, so the last holds 0 and cell 0 holds the highest tile: 39 for 8 x
// 5. The result is a valid arrangement whose first cell is easy to predict in the bytes.
SizedGame Reversed(int slot, BoardSize size) {
  SizedGame g{.slot = slot, .size = size, .arrangement = {}};
  g.arrangement.resize(static_cast<std::size_t>(size.columns * size.rows));
  std::iota(g.arrangement.rbegin(), g.arrangement.rend(), std::uint16_t{0});
  return g;
}

TEST(SavedGames, TwoSizesOfOnePictureRoundTripAndLandWhereTheFormatSays) {
  const std::vector<SizedGame> games = {Reversed(3, {8, 5}), Reversed(3, {24, 14}), Reversed(16, {12, 7})};
  const std::vector<std::uint8_t> bytes = EncodeSavedGames(games);
  // Header 7, three record heads of 3, and two bytes for each of 40, 336 and 84 cells: 936 in all.
  ASSERT_EQ(bytes.size(), 7u + 3 * 3 + 2 * (40 + 336 + 84));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10),
            (std::vector<std::uint8_t>{'F', 'K', 'S', 'G', 1, 3, 0, 3, 8, 5}));
  EXPECT_EQ(bytes[10], 39);  // cell 0 of the 8 x 5 board, low byte first
  EXPECT_EQ(bytes[11], 0);
  // The first record's cells start at 10 and take 80 bytes, and 3 more skip the second head. 335
  // needs both bytes (1 * 256 + 79), so a swapped byte order would show here.
  const std::size_t big = 10 + 80 + 3;  // cell 0 of the 24 x 14 board: 335
  EXPECT_EQ(bytes[big], 335 & 0xff);
  EXPECT_EQ(bytes[big + 1], 335 >> 8);
  EXPECT_LE(bytes.size(), MaxSavedGamesBytes(kLimits));

  const auto back = DecodeSavedGames(bytes, kLimits);
  ASSERT_TRUE(back) << back.Reason();
  EXPECT_EQ(*back, games);
  const auto none = DecodeSavedGames(EncodeSavedGames({}), kLimits);
  ASSERT_TRUE(none) << none.Reason();
  EXPECT_TRUE(none->empty());
}

TEST(SavedGames, DamagedBytesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> good =
      EncodeSavedGames(std::vector<SizedGame>{Reversed(2, {8, 5}), Reversed(2, {12, 7})});
  struct Case {
    const char* what;
    std::size_t keep;                                       // bytes kept of the good file
    std::vector<std::pair<std::size_t, std::uint8_t>> set;  // then these bytes changed
    std::vector<std::uint8_t> append{};
  };
  // Offset 90, just behind the first board's cells. Keeping two bytes more cuts the second head
  // before its rows.
  const std::size_t second = 7 + 3 + 80;  // the second record's head
  // Swapping columns and rows keeps the cell count at 40, so only the list of sizes can refuse it.
  // Writing 0 at offset 10 repeats the tile of the last cell, and 1 at offset 11 turns tile 39
  // into 295.
  const std::vector<Case> cases = {
      {"empty", 0, {}},
      {"header cut", 6, {}},
      {"magic", good.size(), {{0, 'X'}}},
      {"version", good.size(), {{4, 2}}},
      {"count beyond the records", good.size(), {{5, 3}}},
      {"count beyond what the limits allow", good.size(), {{5, 0xff}, {6, 0xff}}},
      {"record head cut", second + 2, {}},
      {"cells cut", good.size() - 1, {}},
      {"picture 0", good.size(), {{7, 0}}},
      {"picture 17", good.size(), {{7, 17}}},
      {"a size not offered", good.size(), {{8, 9}}},
      {"columns and rows swapped", good.size(), {{8, 5}, {9, 8}}},
      {"a tile twice", good.size(), {{10, 0}}},
      {"a tile beyond the board", good.size(), {{11, 1}}},
      {"bytes after the last record", good.size(), {}, {0}},
      {"count one short", good.size(), {{5, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.keep));
    // The bytes are changed after the cut, and at() throws if a case names an offset that the cut
    // removed.
    for (const auto& [at, value] : c.set) bytes.at(at) = value;
    bytes.insert(bytes.end(), c.append.begin(), c.append.end());
    const auto read = DecodeSavedGames(bytes, kLimits);
    EXPECT_FALSE(read) << c.what;
    EXPECT_FALSE(read.Reason().empty()) << c.what;
  }
  // Each of the two records is valid by itself; the refusal comes from the same picture and size
  // appearing twice.
  const auto twice = DecodeSavedGames(EncodeSavedGames(std::vector<SizedGame>(2, Reversed(2, {8, 5}))), kLimits);
  EXPECT_FALSE(twice) << "the same board twice";
}

}  // namespace
}  // namespace formats
