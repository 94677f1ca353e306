// The progress file's bytes: layout, short and long files, and boards that name no tile.
#include "formats/progress_bytes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace formats {
namespace {

// Checks how the game's progress turns into 2320 bytes and back: 16 records of 145 bytes, a saved
// byte and then 144 tile numbers, column by column. EncodeProgress writes the fields as they are,
// while DecodeProgress also clears the saved byte of a record whose tiles are not a permutation of
// 0 to 143. The tests therefore fill in a full permutation, such as the one made here, wherever a
// saved game has to survive.
std::array<std::uint8_t, 144> Reversed() {
  std::array<std::uint8_t, 144> a{};
  for (int i = 0; i < 144; ++i) a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(143 - i);
  return a;
}

TEST(ProgressBytes, OnlyPictureThreeSavedLandsAtItsOffsets) {
  Progress progress{};
  progress[2].savedGame = 1;
  progress[2].arrangement = Reversed();
  const auto bytes = EncodeProgress(progress);
  ASSERT_EQ(bytes.size(), 2320u);
  // The third record starts at 2 x 145 = 290, and its tiles follow at 291. With nine rows to a
  // column, column 1 begins at 291 + 9 = 300 and holds 143 - 9 = 134.
  EXPECT_EQ(bytes[290], 1);
  EXPECT_EQ(bytes[291], 143);  // column 0 row 0
  EXPECT_EQ(bytes[292], 142);  // column 0 row 1
  EXPECT_EQ(bytes[300], 134);  // column 1 row 0
  EXPECT_EQ(bytes[434], 0);    // column 15 row 8
  for (int n = 0; n < 16; ++n)
    if (n != 2) {
      EXPECT_EQ(bytes[static_cast<std::size_t>(n) * 145], 0) << n;
    }

  const Progress back = DecodeProgress(bytes);
  EXPECT_EQ(back[2].savedGame, 1);
  EXPECT_EQ(back[2].arrangement, progress[2].arrangement);
  EXPECT_EQ(back[0].savedGame, 0);
}

TEST(ProgressBytes, AnyNonZeroSavedByteIsKeptAsItIs) {
  std::vector<std::uint8_t> bytes(2320, 0);
  bytes[0] = 7;
  // The tiles must form a permutation, or decoding would clear the 7.
  for (int i = 0; i < 144; ++i) bytes[1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const Progress p = DecodeProgress(bytes);
  EXPECT_EQ(p[0].savedGame, 7);
  EXPECT_EQ(EncodeProgress(p)[0], 7);
}

TEST(ProgressBytes, ShortEmptyAndLongFiles) {
  EXPECT_EQ(DecodeProgress({}), Progress{});

  // A long file's tail is ignored.
  Progress saved{};
  saved[15].savedGame = 1;
  std::iota(saved[15].arrangement.begin(), saved[15].arrangement.end(), 0);
  const auto exact = EncodeProgress(saved);
  std::vector<std::uint8_t> longer(exact.begin(), exact.end());
  longer.resize(5000, 0xFF);
  EXPECT_EQ(DecodeProgress(longer), saved);

  // A record cut short reads zeros, names tile 0 many times and so counts as no saved game.
  std::vector<std::uint8_t> cut(exact.begin(), exact.end() - 10);
  const Progress p = DecodeProgress(cut);
  EXPECT_EQ(p[15].savedGame, 0);
  EXPECT_EQ(p[15].arrangement[133], 133);
  EXPECT_EQ(p[15].arrangement[134], 0);
}

TEST(ProgressBytes, BoardsThatAreNoPermutationCountAsNoSavedGame) {
  struct Case { const char* what; std::size_t at; std::uint8_t value; };
  // In the last case position 5 repeats the 6 of position 6, so tile 5 is missing.
  const Case cases[] = {
      {"index above 143", 10, 144},
      {"index 255", 143, 255},
      {"tile named twice", 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress progress{};
    for (auto& record : progress) {
      record.savedGame = 1;
      std::iota(record.arrangement.begin(), record.arrangement.end(), 0);
    }
    progress[4].arrangement[c.at] = c.value;
    const Progress back = DecodeProgress(EncodeProgress(progress));
    EXPECT_EQ(back[4].savedGame, 0);
    EXPECT_EQ(back[4].arrangement[c.at], c.value);  // bytes left as read
    for (int n = 0; n < 16; ++n)
      if (n != 4) {
        EXPECT_EQ(back[static_cast<std::size_t>(n)].savedGame, 1) << n;
      }
  }
}

TEST(ProgressBytes, UnsavedRecordsKeepTheirBytesWhateverTheyHold) {
  std::vector<std::uint8_t> bytes(2320, 200);
  // Byte 145 is the second record's saved byte.
  bytes[145] = 0;
  const Progress p = DecodeProgress(bytes);
  EXPECT_EQ(p[1].savedGame, 0);
  EXPECT_EQ(p[1].arrangement[0], 200);
  EXPECT_EQ(p[0].savedGame, 0);  // 200 everywhere is no permutation
  const auto again = EncodeProgress(p);
  EXPECT_EQ(again[146], 200);
}

}  // namespace
}  // namespace formats
