// Pixel work: blending, resampling quality and the screenshot BMP's exact bytes.
#include "media/raster.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace media_test {
namespace {

TEST(Raster, BlendIsSourceOverAndOpaqueCopyIgnoresAlpha) {
  media::Pixels dst = Solid(2, 1, 0xFF000000u);
  const media::Pixels src = Solid(1, 1, 0x80FFFFFFu);
  media::BlendPixels(dst, src, 0, 0, {0, 0, 2, 1});
  EXPECT_EQ(dst.argb[0], 0xFF808080u);
  EXPECT_EQ(dst.argb[1], 0xFF000000u);
  media::CopyPixels(dst, src, 1, 0, {0, 0, 2, 1});
  EXPECT_EQ(dst.argb[1], 0xFFFFFFFFu);
  // Placed partly outside, and clipped: nothing is written out of bounds.
  media::Pixels big = Solid(4, 4, 0xFF123456u);
  media::CopyPixels(dst, big, -3, -2, {0, 0, 2, 1});
  EXPECT_EQ(dst.argb[0], 0xFF123456u);
  EXPECT_EQ(dst.argb[1], 0xFFFFFFFFu);
}

TEST(Raster, ShrinkingAveragesAreasAndKeepsFlatColours) {
  // A 1-pixel checkerboard shrunk 4 times becomes even grey, where point sampling would keep
  // black or white.
  media::Pixels checker = Solid(64, 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker.argb[static_cast<std::size_t>(y * 64 + x)] = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
  const media::Pixels small = media::Resample(checker, 16, 16, true);
  for (std::uint32_t v : small.argb) EXPECT_NEAR(static_cast<int>(v & 0xFF), 128, 1);
  // Odd factors too: 3840 -> 7 keeps a flat colour exactly.
  const media::Pixels flat = media::Resample(Solid(3840, 3, 0xFF4080C0u), 7, 2, true);
  for (std::uint32_t v : flat.argb) EXPECT_EQ(v, 0xFF4080C0u);
  // Big enough to be split between threads: every band is there and seamless.
  const media::Pixels banded = media::Resample(Solid(2400, 1400, 0xFF4080C0u), 1000, 600, true);
  for (std::uint32_t v : banded.argb) ASSERT_EQ(v, 0xFF4080C0u);
  const media::Pixels up = media::Resample(Solid(3, 3, 0xFF4080C0u), 10, 10, true);
  for (std::uint32_t v : up.argb) EXPECT_EQ(v, 0xFF4080C0u);
  EXPECT_TRUE(media::Resample(checker, 0, 5, true).argb.empty());
}

TEST(Raster, TransparentNeighboursDoNotDarkenEdges) {
  // Red next to fully transparent black: the averaged pixel is half-transparent red, not a dark
  // fringe.
  media::Pixels p = Solid(2, 1, 0x00000000u);
  p.argb[0] = 0xFFFF0000u;
  const media::Pixels one = media::Resample(p, 1, 1, true);
  EXPECT_NEAR(static_cast<int>(one.argb[0] >> 24), 128, 1);
  EXPECT_EQ((one.argb[0] >> 16) & 0xFF, 0xFFu);
  EXPECT_EQ(one.argb[0] & 0xFFFF, 0u);
}

TEST(Raster, BmpBytesAreExactlyTheScreenshotFormat) {
  media::Pixels p = Solid(2, 2, 0);
  p.argb = {0xFF010203u, 0xFF040506u, 0x7F070809u, 0xFF0A0B0Cu};  // top row, then bottom row
  const Bytes expected = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 54 + 16
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 16, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      9, 8, 7, 0, 12, 11, 10, 0,  // bottom row first, blue green red 0
      3, 2, 1, 0, 6, 5, 4, 0,
  };
  EXPECT_EQ(media::EncodeBmp(p), expected);
}

}  // namespace
}  // namespace media_test
