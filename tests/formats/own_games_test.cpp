// The own-games file's bytes: a round trip of boards of any size, and damaged files refused.
#include "formats/own_games.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes sets of games, checks the exact bytes and decodes them back, then damages a valid file
// in one way at a time and compares the reason given. The boards come from a helper that numbers
// tiles downwards from the first cell, so a board left in plain order would not pass for a decoded
// one. A last test checks which strings count as picture ids.
OwnGame Reversed(const std::string& id, BoardSize size) {
  OwnGame g{.id = id, .size = size, .arrangement = {}};
  g.arrangement.resize(static_cast<std::size_t>(size.columns * size.rows));
  std::iota(g.arrangement.rbegin(), g.arrangement.rend(), std::uint16_t{0});
  return g;
}

const std::string kA = "6795c0a1d00dfeed", kB = "6795c0a2000000ff";

TEST(OwnGames, BoardsOfAnySizeRoundTripAndLandWhereTheFormatSays) {
  // One id may appear with several sizes; it is the same id with the same size that the damage
  // table expects to be refused.
  const std::vector<OwnGame> games = {Reversed(kA, {16, 9}), Reversed(kA, {8, 5}), Reversed(kB, {64, 64}),
                                      Reversed(kB, {5, 3})};
  const Bytes bytes = EncodeOwnGames(games);
  // Seven header bytes, then per record an id length, 16 id characters and two sides, then two
  // bytes per cell: 7 + 76 + 8590 = 8673.
  ASSERT_EQ(bytes.size(), 7u + 4 * (1 + 16 + 2) + 2 * (144 + 40 + 4096 + 15));
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'F', 'K', 'O', 'G', 1, 4, 0, 16}));
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 24), kA);
  EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 28), (Bytes{16, 9, 143, 0}));  // cell 0 holds tile 143
  EXPECT_EQ(DecodeOwnGames(bytes), games);
  EXPECT_EQ(DecodeOwnGames(EncodeOwnGames({})), std::vector<OwnGame>{});
}

TEST(OwnGames, DamageIsRefusedWithItsReason) {
  const Bytes good = EncodeOwnGames(std::vector<OwnGame>{Reversed(kA, {8, 5}), Reversed(kB, {8, 5})});
  struct Damage {
    const char* reason;
    std::function<void(Bytes&)> change;
  };
  const std::size_t second = 7 + 19 + 80;  // where the second record starts
  const Damage cases[] = {
      {"too short", [](Bytes& b) { b.resize(6); }},
      {"not an own-games file", [](Bytes& b) { b[3] = 'S'; }},
      {"version 2", [](Bytes& b) { b[4] = 2; }},
      {"too many records", [](Bytes& b) { b[5] = 0x01, b[6] = 0x10; }},  // 4,097
      {"record 3 cut short", [](Bytes& b) { b[5] = 3; }},
      {"record 2 cut short", [](Bytes& b) { b.resize(second + 10); }},
      {"record 2 cut short", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"record 1 names no picture", [](Bytes& b) { b[8] = 'G'; }},
      {"record 1 names no picture", [](Bytes& b) { b[7] = 15; }},
      {"board 1 x 5", [](Bytes& b) { b[24] = 1; }},
      {"board 65 x 64", [=](Bytes& b) { b[24] = 65, b[25] = 64; }},
      {"record 2 is no board", [=](Bytes& b) { b[second + 19] = b[second + 21]; }},
      {"a board stored twice", [=](Bytes& b) { std::copy(b.begin() + 8, b.begin() + 24, b.begin() + second + 1); }},
      {"bytes after the last record", [](Bytes& b) { b.push_back(0); }},
  };
  // Copying the tile at second + 21 over the one at second + 19 turns cell 0 from 39 into 38, so
  // 38 appears twice and 39 is missing.
  for (const Damage& d : cases) {
    Bytes bytes = good;
    d.change(bytes);
    const auto read = DecodeOwnGames(bytes);
    ASSERT_FALSE(read) << d.reason;
    EXPECT_EQ(read.Reason(), std::string("damaged own games: ") + d.reason);
  }
  EXPECT_LE(good.size(), MaxOwnGamesBytes({}));
}

TEST(OwnGames, OnlyTheGamesOwnIdsNameAPicture) {
  EXPECT_TRUE(IsOwnPictureId("0123456789abcdef"));
  // The last string has the right 16 characters, so its slash alone must get it refused.
  for (const char* id : {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF", "../../etc/passwd", "0123456789abcde/"})
    EXPECT_FALSE(IsOwnPictureId(id)) << id;
}

}  // namespace
}  // namespace formats
