// Opaque pictures take their own resampling path; it must give exactly what the general path
// gives for the same colours.
#include <gtest/gtest.h>

#include <random>

#include "fixtures.h"
#include "media/raster.h"

namespace media_test {
namespace {

TEST(Resample, OpaquePathMatchesTheGeneralPathPixelForPixel) {
  // The general path runs when one pixel is not opaque; it is placed in the top-left corner,
  // and only the outputs of the bottom-right quarter, far from it, are compared.
  struct Case {
    int fromW, fromH, toW, toH;
  };
  const Case cases[] = {
      {1920, 1080, 1840, 1035},  // the board: two taps per axis
      {1920, 1080, 1000, 600},   // three taps
      {1920, 1080, 380, 207},    // a thumbnail: six taps
      {1, 50, 40, 20},           // one tap across
      {90, 60, 250, 170},        // enlarging
      {2400, 1400, 1000, 600},   // four taps, and large enough to be split between threads
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " + std::to_string(c.toW) +
                 "x" + std::to_string(c.toH));
    media::Pixels opaque = Solid(c.fromW, c.fromH, 0);
    for (std::uint32_t& v : opaque.argb) v = 0xFF000000u | (random() & 0xFFFFFFu);
    media::Pixels general = opaque;
    general.argb[0] = 0x00000000u;
    ASSERT_EQ(media::ClassifyAlpha(opaque), media::AlphaClass::Opaque);
    ASSERT_NE(media::ClassifyAlpha(general), media::AlphaClass::Opaque);
    const media::Pixels a = media::Resample(opaque, c.toW, c.toH, true);
    const media::Pixels b = media::Resample(general, c.toW, c.toH, true);
    ASSERT_EQ(a.argb.size(), b.argb.size());
    int differing = 0;
    for (int y = c.toH / 2; y < c.toH; ++y)
      for (int x = c.toW / 2; x < c.toW; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * c.toW + x;
        differing += a.argb[i] != b.argb[i];
      }
    EXPECT_EQ(differing, 0);
    for (std::uint32_t v : a.argb) ASSERT_EQ(v >> 24, 0xFFu);
  }
}

}  // namespace
}  // namespace media_test
