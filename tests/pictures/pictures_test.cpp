// The puzzle pictures and menu backgrounds in the generated pack: sizes, byte limits, and tiles a
// player can tell apart; and the painter giving the same picture on every run.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "formats/asset_manifest.h"
#include "formats/pack.h"
#include "pictures/coarse_tiles.h"
#include "pictures/scenes.h"
#include "pictures/tile_distance.h"

namespace {

using pictures_test::Rgb8;

formats::PackReader* Pack() {
  static std::optional<formats::PackReader> pack =
      formats::PackReader::Open(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data").Optional();
  return pack ? &*pack : nullptr;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

std::optional<Rgb8> DecodeRgb(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  Rgb8 out;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.data.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.data[static_cast<std::size_t>(info.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

// Two tiles closer than this, in mean 8-bit levels per channel after the 2 x 2 average, look the
// same to a player on a 1920 x 1080 screen. Never loosen it.
constexpr double kIndistinguishable = 6.0;

// At a glance (4 x 4 cells of mean colour per tile), two tiles nearer than kGlanceAlike look alike
// and nearer than kGlanceNear are easy to mix up; a picture may have at most kMaxGlanceTwins tiles
// with an alike twin and kMaxGlanceNear with a near one, and no two tiles nearer than kGlanceSame.
// Each picture passes with a margin: raise the limits as the pictures improve, never loosen them.
constexpr double kGlanceAlike = 8.0;
constexpr int kMaxGlanceTwins = 8;
constexpr double kGlanceNear = 12.0;
constexpr int kMaxGlanceNear = 30;
constexpr double kGlanceSame = 5.5;

// As a player sorts tiles on the board: 6 x 6 cells of mean colour, two tiles alike when their cells
// differ by less than kPlayerAlike levels per channel on average. The aim is at most kMaxPlayerTwins
// tiles with such a twin in every picture; a picture not there yet is held to the count it has
// reached (picture 1 first). These bounds only ever go down, to kMaxPlayerTwins.
constexpr int kPlayerCells = 6;
constexpr double kPlayerAlike = 10.0;
constexpr int kMaxPlayerTwins = 8;
constexpr std::array<int, 16> kPlayerTwinBound = {8, 10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 10, 8, 8, 8};
static_assert(std::all_of(kPlayerTwinBound.begin(), kPlayerTwinBound.end(), [](int b) { return b >= kMaxPlayerTwins; }));

class PuzzlePicture : public ::testing::TestWithParam<int> {};

TEST_P(PuzzlePicture, FitsItsLimitAndEveryTileIsDistinct) {
  const formats::manifest::Entry& listed = formats::manifest::kPictures[static_cast<std::size_t>(GetParam()) - 1];
  const std::string name(listed.name);
  ASSERT_NE(Pack(), nullptr) << "no pack in " << FROSTKELD_DATA_DIR;
  const formats::PackEntry* entry = Pack()->Find(name);
  ASSERT_NE(entry, nullptr) << name;
  EXPECT_LE(entry->size, listed.limit) << name;
  const auto bytes = Pack()->Read(name);
  ASSERT_TRUE(bytes) << name;
  const std::optional<Rgb8> picture = DecodeRgb(*bytes);
  ASSERT_TRUE(picture) << name << " does not decode";
  ASSERT_EQ(picture->width, listed.width);
  ASSERT_EQ(picture->height, listed.height);
  // As the board shows it on a 1920 x 1080 screen: 115-pixel tiles.
  const pictures_test::TilePair closest = pictures_test::ClosestTiles(pictures_test::AreaResize(*picture, 1840, 1035));
  std::printf("%s: %zu bytes, closest tiles %d and %d (column, row %d,%d and %d,%d) at %.2f\n", name.c_str(), bytes->size(),
              closest.a, closest.b, closest.a % 16, closest.a / 16, closest.b % 16, closest.b / 16, closest.distance);
  EXPECT_GE(closest.distance, kIndistinguishable) << name;
  const pictures_test::CoarseTiles glance = pictures_test::CompareCoarse(*picture);
  const int twins = glance.TwinsBelow(kGlanceAlike);
  const int near = glance.TwinsBelow(kGlanceNear);
  std::printf("%s: at a glance, closest tiles %d,%d and %d,%d at %.2f; %d tiles with a twin below %.0f, %d below %.0f\n",
              name.c_str(), glance.a % 16, glance.a / 16, glance.b % 16, glance.b / 16, glance.closest, twins, kGlanceAlike,
              near, kGlanceNear);
  EXPECT_GE(glance.closest, kGlanceSame) << name;
  EXPECT_LE(twins, kMaxGlanceTwins) << name;
  EXPECT_LE(near, kMaxGlanceNear) << name;
  const pictures_test::CoarseTiles board = pictures_test::CompareCoarse(*picture, 16, 9, kPlayerCells,
                                                                        pictures_test::CellDistance::ChannelMean);
  const int boardTwins = board.TwinsBelow(kPlayerAlike);
  const int bound = kPlayerTwinBound[static_cast<std::size_t>(GetParam()) - 1];
  std::printf("%s: on the board, %d tiles with a twin below %.0f per channel (closest %d,%d and %d,%d at %.2f), held to %d\n",
              name.c_str(), boardTwins, kPlayerAlike, board.a % 16, board.a / 16, board.b % 16, board.b / 16, board.closest,
              bound);
  EXPECT_LE(boardTwins, bound) << name;
}

INSTANTIATE_TEST_SUITE_P(Pack, PuzzlePicture,
                         ::testing::Range(1, static_cast<int>(formats::manifest::kPictures.size()) + 1));

TEST(MenuBackground, EveryProportionIsPresentAtItsSizeAndLimit) {
  ASSERT_NE(Pack(), nullptr);
  int proportions = 0;
  for (const formats::manifest::Shape& shape : formats::manifest::kShapes) {
    if (!shape.background) continue;
    ++proportions;
    const formats::manifest::Entry& c = shape.menuBackground;
    const std::string name(c.name);
    const auto bytes = Pack()->Read(name);
    ASSERT_TRUE(bytes) << name;
    EXPECT_LE(bytes->size(), c.limit) << name;
    const std::optional<Rgb8> picture = DecodeRgb(*bytes);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width, c.width) << name;
    EXPECT_EQ(picture->height, c.height) << name;
  }
  EXPECT_EQ(proportions, 6);
}

// The measure itself: a picture with one tile repeated elsewhere, and one whose tiles differ only by
// grain, are both caught; a picture of clearly different tiles passes.
TEST(TileDistance, CatchesRepeatsAndGrainOnlyDifferences) {
  const int w = 160, h = 90;  // 16 x 9 tiles of 10 pixels
  auto make = [&](auto value) {
    Rgb8 p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) p.data[(static_cast<std::size_t>(y) * w + x) * 3 + k] = value(x, y, k);
    return p;
  };
  // Distinct: each tile its own flat colour; neighbours in a row differ by 15 in red and blue, in a
  // column by 25 in green (mean differences of 10 and 8.3).
  const Rgb8 distinct = make([](int x, int y, int k) {
    return static_cast<std::uint8_t>(k == 1 ? 10 + y / 10 * 25 : 10 + x / 10 * 15);
  });
  EXPECT_GE(pictures_test::ClosestTiles(distinct).distance, 6.0);
  // The tile in column 3, row 2 copied into column 11, row 6.
  Rgb8 repeated = distinct;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      for (int k = 0; k < 3; ++k)
        repeated.data[(static_cast<std::size_t>(60 + y) * w + 110 + x) * 3 + k] =
            distinct.data[(static_cast<std::size_t>(20 + y) * w + 30 + x) * 3 + k];
  const pictures_test::TilePair pair = pictures_test::ClosestTiles(repeated);
  EXPECT_EQ(pair.distance, 0.0);
  EXPECT_EQ(pair.a, 2 * 16 + 3);
  EXPECT_EQ(pair.b, 6 * 16 + 11);
  // One grey with a checkerboard grain of +-8: the 2 x 2 average removes it, so the tiles are the same.
  const Rgb8 grain = make([](int x, int y, int) { return static_cast<std::uint8_t>(128 + ((x + y) % 2 ? 8 : -8)); });
  EXPECT_LT(pictures_test::ClosestTiles(grain).distance, 1.0);
}

// The glance measure sees through texture to the coarse look: tiles of one texture at one mean colour
// are twins however much their pixels differ, one broad shape across them tells them apart, and a
// copied tile is found as the closest pair.
TEST(GlanceDistance, SeesLargeUniformAreasThroughTheirTexture) {
  const int w = 320, h = 180;  // 16 x 9 tiles of 20 pixels, cells of 5
  auto make = [&](auto value) {
    Rgb8 p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) p.data[(static_cast<std::size_t>(y) * w + x) * 3 + k] = value(x, y, k);
    return p;
  };
  // A strong pixel texture (a hash of +-40) over one flat snow colour: the 2 x 2 measure sees tiles
  // apart, the glance measure sees every tile as a twin.
  auto texture = [](int x, int y) {
    std::uint32_t v = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    return static_cast<int>(v % 81) - 40;
  };
  const Rgb8 snowfield = make([&](int x, int y, int k) { return static_cast<std::uint8_t>(150 + 20 * k + texture(x, y)); });
  EXPECT_GE(pictures_test::ClosestTiles(snowfield).distance, 6.0);
  const pictures_test::CoarseTiles flat = pictures_test::CompareCoarse(snowfield);
  EXPECT_EQ(flat.TwinsBelow(12.0), 144);
  // The same texture under a broad light that turns across the frame and down it: no twins.
  const Rgb8 lit = make([&](int x, int y, int k) {
    const int light = k == 0 ? x * 255 / w : k == 1 ? y * 255 / h : 128;
    return static_cast<std::uint8_t>(std::clamp(light + texture(x, y) / 4, 0, 255));
  });
  const pictures_test::CoarseTiles shaded = pictures_test::CompareCoarse(lit);
  EXPECT_EQ(shaded.TwinsBelow(12.0), 0);
  EXPECT_GE(shaded.closest, 12.0);
  // One tile of that picture copied over another: the copy is the closest pair, at zero.
  Rgb8 copied = lit;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      for (int k = 0; k < 3; ++k)
        copied.data[(static_cast<std::size_t>(140 + y) * w + 260 + x) * 3 + k] =
            lit.data[(static_cast<std::size_t>(20 + y) * w + 40 + x) * 3 + k];
  const pictures_test::CoarseTiles twin = pictures_test::CompareCoarse(copied);
  EXPECT_EQ(twin.closest, 0.0);
  EXPECT_EQ(twin.a, 1 * 16 + 2);
  EXPECT_EQ(twin.b, 7 * 16 + 13);
  EXPECT_EQ(twin.TwinsBelow(12.0), 2);
  // Neighbours in a row 9 levels apart in red and green, in a column 27 in blue: 12.7 apart by the
  // Euclidean distance, but twins by the channels' mean, as an eye sees such small even shifts.
  const Rgb8 steps = make([](int x, int y, int k) { return static_cast<std::uint8_t>(k < 2 ? 20 + x / 20 * 9 : 20 + y / 20 * 27); });
  EXPECT_EQ(pictures_test::CompareCoarse(steps, 16, 9, 6).TwinsBelow(10.0), 0);
  EXPECT_EQ(pictures_test::CompareCoarse(steps, 16, 9, 6, pictures_test::CellDistance::ChannelMean).TwinsBelow(10.0), 144);
}

// Painting is spread over threads; the bytes must not depend on their schedule.
TEST(Painter, SameSeedGivesTheSameBytes) {
  using namespace assetgen;
  auto render = [](pictures::Canvas (*scene)(int, int, Rng&)) {
    Rng rng(7);
    return pictures::Finish(scene(384, 216, rng), 3, 1.5f).pixels;
  };
  for (auto scene : {pictures::AuroraLake, pictures::SnowHarbour, pictures::IceCave, pictures::ForestSnowfall}) {
    const std::vector<Rgba> a = render(scene), b = render(scene);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), [](const Rgba& p, const Rgba& q) {
      return p.r == q.r && p.g == q.g && p.b == q.b;
    }));
  }
}

}  // namespace
