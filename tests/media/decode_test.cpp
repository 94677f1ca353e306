// Image decoders on tiny fixtures: exact pixels, alpha, keying, and clean failure on bad bytes.
#include "media/decode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "fixtures.h"

namespace media_test {
namespace {

media::Pixels Pattern() {
  media::Pixels p = Solid(5, 3, 0xFF000000u);
  const std::uint32_t colours[] = {0xFFFF0000u, 0x80FFFFFFu, 0x00000000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int i = 0; i < 15; ++i) p.argb[static_cast<std::size_t>(i)] = colours[i % 5] ^ (static_cast<std::uint32_t>(i) << 8 & 0xFF00u);
  return p;
}

TEST(Decode, PngKeepsEveryPixelAndItsAlpha) {
  const media::Pixels p = Pattern();
  media::Pixels out;
  ASSERT_TRUE(media::DecodeImage(EncodePng(p), out));
  EXPECT_EQ(out.width, 5);
  EXPECT_EQ(out.height, 3);
  EXPECT_EQ(out.argb, p.argb);
}

TEST(Decode, BmpRowsBottomUpWithPadding) {
  media::Pixels p = Pattern();
  for (auto& v : p.argb) v |= 0xFF000000u;  // 24-bit files have no alpha
  media::Pixels out;
  ASSERT_TRUE(media::DecodeImage(EncodeBmp24(p), out));
  EXPECT_EQ(out.argb, p.argb);
}

TEST(Decode, Bmp32TopDownWithUnusedFourthByteIsOpaque) {
  media::Pixels p = Pattern();
  for (auto& v : p.argb) v |= 0xFF000000u;
  Bytes bmp = {'B', 'M'};
  Put32(bmp, 54 + 60);
  Put32(bmp, 0);
  Put32(bmp, 54);
  Put32(bmp, 40);
  Put32(bmp, 5);
  Put32(bmp, static_cast<std::uint32_t>(-3));  // top-down
  Put16(bmp, 1);
  Put16(bmp, 32);
  for (int i = 0; i < 6; ++i) Put32(bmp, 0);
  for (auto v : p.argb) Put32(bmp, v & 0x00FFFFFFu);
  media::Pixels out;
  ASSERT_TRUE(media::DecodeImage(bmp, out));
  EXPECT_EQ(out.argb, p.argb);
}

TEST(Decode, JpegCloseToTheColoursAndScaledOnRequest) {
  const media::Pixels p = Solid(64, 32, 0xFF3080C0u);
  const Bytes jpeg = EncodeJpeg(p);
  media::Pixels out;
  ASSERT_TRUE(media::DecodeImage(jpeg, out));
  ASSERT_EQ(out.width, 64);
  ASSERT_EQ(out.height, 32);
  for (std::uint32_t v : out.argb) {
    EXPECT_EQ(v >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((v >> 16) & 0xFF), 0x30, 3);
    EXPECT_NEAR(static_cast<int>((v >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR(static_cast<int>(v & 0xFF), 0xC0, 3);
  }
  // Asked for at most 16 x 8, the decoder picks the 1/4 scale that still covers it.
  ASSERT_TRUE(media::DecodeImage(jpeg, out, 16, 8));
  EXPECT_EQ(out.width, 16);
  EXPECT_EQ(out.height, 8);
  ASSERT_TRUE(media::DecodeImage(jpeg, out, 20, 8));
  EXPECT_EQ(out.width, 24);  // 3/8 is the smallest scale at least 20 wide
  // A decode no longer wanted gives up, saying so; the flag clear, it decodes as before.
  std::atomic<bool> cancel{true};
  std::string reason;
  EXPECT_FALSE(media::DecodeJpeg(jpeg, out, 0, 0, nullptr, nullptr, &reason, &cancel));
  EXPECT_EQ(reason, "cancelled");
  EXPECT_TRUE(out.argb.empty());
  cancel = false;
  EXPECT_TRUE(media::DecodeJpeg(jpeg, out, 0, 0, nullptr, nullptr, &reason, &cancel));
  EXPECT_EQ(out.width, 64);
}

TEST(Decode, DamagedFilesFailCleanlyAndSayWhy) {
  const Bytes png = EncodePng(Pattern());
  const Bytes jpeg = EncodeJpeg(Solid(64, 32, 0xFF808080u));
  const Bytes bmp = EncodeBmp24(Solid(5, 3, 0xFF102030u));
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;  // a part of the reason given
  };
  std::vector<Case> cases = {
      {"empty", {}, "not a PNG, JPEG or BMP"},
      {"garbage", Bytes(100, 0x5A), "not a PNG, JPEG or BMP"},
      {"png cut in half", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "cut short"},
      {"png signature only", Bytes(png.begin(), png.begin() + 8), "cut short"},
      {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)), "end of JPEG"},
      {"jpeg marker only", {0xFF, 0xD8, 0xFF}, "not a JPEG"},
      {"bmp without its last row", Bytes(bmp.begin(), bmp.end() - 16), "pixel data cut short"},
      {"bmp header only", Bytes(bmp.begin(), bmp.begin() + 30), "outside the file"},
  };
  Bytes corrupt = png;
  corrupt[40] ^= 0xFF;  // inside the image data: the CRC no longer matches
  cases.push_back({"png with a bad CRC", corrupt, "chunk"});
  Bytes rle = bmp;
  rle[30] = 1;  // BI_RLE8
  cases.push_back({"bmp compressed", rle, "compressed"});
  for (const Case& c : cases) {
    media::Pixels out;
    std::string reason = "left from before";
    EXPECT_FALSE(media::DecodeImage(c.bytes, out, 0, 0, &reason)) << c.what;
    EXPECT_TRUE(out.argb.empty()) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << c.what;
  }
  std::string reason = "left from before";
  media::Pixels out;
  ASSERT_TRUE(media::DecodeImage(png, out, 0, 0, &reason));
  EXPECT_EQ(reason, "");
}

// Headers claiming a huge picture are refused before any pixel memory is taken, so this is fast
// and does not run out of memory even though the sides are allowed one by one.
TEST(Decode, ImageBombsAreRefusedBeforeAllocation) {
  Bytes png = EncodePng(Solid(1, 1, 0xFFFFFFFFu));
  // IHDR width and height at 16 and 20, big-endian; the CRC is then wrong, but the size check
  // must come first either way.
  auto setBig = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  setBig(16, 16000);
  setBig(20, 16000);
  Bytes bmp = EncodeBmp24(Solid(1, 1, 0xFFFFFFFFu));
  bmp[18] = 0x40;  // width 16,448
  bmp[19] = 0x40;
  bmp[22] = 0x40;
  bmp[23] = 0x40;
  media::Pixels out;
  EXPECT_FALSE(media::DecodeImage(png, out));
  EXPECT_FALSE(media::DecodeImage(bmp, out));
}

}  // namespace
}  // namespace media_test

namespace media_test {
namespace {

// The size read from the header alone agrees with the decoder, for each format; a cut header
// gives no size.
TEST(EncodedImageSize, ReadsEachFormatsHeaderAndRefusesACutOne) {
  const media::Pixels odd = Solid(37, 11, 0xFF102030u);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {{"png", EncodePng(odd)}, {"jpeg", EncodeJpeg(odd)}, {"bmp", EncodeBmp24(odd)}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    ASSERT_TRUE(media::EncodedImageSize(c.bytes, w, h)) << c.name;
    EXPECT_EQ(w, 37) << c.name;
    EXPECT_EQ(h, 11) << c.name;
    const Bytes cut(c.bytes.begin(), c.bytes.begin() + 12);
    EXPECT_FALSE(media::EncodedImageSize(cut, w, h)) << c.name;
  }
  int w = 0, h = 0;
  EXPECT_FALSE(media::EncodedImageSize(Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, w, h));
}

}  // namespace
}  // namespace media_test
