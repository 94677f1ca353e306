// The cursor file reader: .cur with DIB or PNG images, .ani sequences, damaged files.
#include "media/cursor_file.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace media_test {
namespace {

media::Pixels Arrow() {
  media::Pixels p = Solid(4, 3, 0x00000000u);
  p.argb[0] = 0xFFFFFFFFu;
  p.argb[5] = 0x80FF0000u;
  p.argb[11] = 0xFF0000FFu;
  return p;
}

TEST(Cursor, StillCursorsWithDibOrPngImages) {
  for (const Bytes& file : {CursorWithDib(Arrow(), 1, 2), CursorWithPng(Arrow(), 1, 2)}) {
    const auto frames = media::ReadCursorFile(file);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].image.width, 4);
    EXPECT_EQ(frames[0].image.height, 3);
    EXPECT_EQ(frames[0].image.argb, Arrow().argb);
    EXPECT_EQ(frames[0].hotX, 1);
    EXPECT_EQ(frames[0].hotY, 2);
    EXPECT_EQ(frames[0].durationMs, 0);
  }
}

TEST(Cursor, AndMaskMakesTransparencyFor24BitImages) {
  Bytes dib;
  Put32(dib, 40);
  Put32(dib, 2);
  Put32(dib, 4);  // 2 x 2, doubled for the mask
  Put16(dib, 1);
  Put16(dib, 24);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (int row = 0; row < 2; ++row) {  // bottom row first, 6 bytes + 2 padding
    for (int px = 0; px < 2; ++px) dib.insert(dib.end(), {0x10, 0x20, 0x30});
    dib.insert(dib.end(), {0, 0});
  }
  dib.insert(dib.end(), 8, 0);  // AND mask rows: nothing masked
  Bytes file;
  Put16(file, 0);
  Put16(file, 2);
  Put16(file, 1);
  file.insert(file.end(), {2, 2, 0, 0});
  Put16(file, 0);
  Put16(file, 0);
  Put32(file, static_cast<std::uint32_t>(dib.size()));
  Put32(file, 22);
  file.insert(file.end(), dib.begin(), dib.end());
  const auto frames = media::ReadCursorFile(file);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].image.argb, (std::vector<std::uint32_t>{0xFF302010u, 0xFF302010u, 0xFF302010u, 0xFF302010u}));
  // Bit 7 of the mask's first byte is the bottom row's left pixel.
  const Bytes masked = [&] {
    Bytes f = file;
    f[22 + 40 + 16] = 0x80;
    return f;
  }();
  const auto m = media::ReadCursorFile(masked);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].image.argb[2], 0u);  // bottom-left is transparent
  EXPECT_EQ(m[0].image.argb[3], 0xFF302010u);
}

TEST(Cursor, AnimationFollowsItsSequenceAndRates) {
  media::Pixels red = Solid(2, 2, 0xFFFF0000u), blue = Solid(2, 2, 0xFF0000FFu);
  const Bytes ani = Animation({CursorWithDib(red, 0, 0), CursorWithPng(blue, 1, 1)}, {6, 12, 30}, {1, 0, 1});
  const auto frames = media::ReadCursorFile(ani);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].image.argb[0], 0xFF0000FFu);
  EXPECT_EQ(frames[1].image.argb[0], 0xFFFF0000u);
  EXPECT_EQ(frames[2].hotX, 1);
  EXPECT_EQ(frames[0].durationMs, 100);
  EXPECT_EQ(frames[1].durationMs, 200);
  EXPECT_EQ(frames[2].durationMs, 500);
  // Without rate or sequence chunks: frames in order at the header's rate (10 jiffies).
  const auto plain = media::ReadCursorFile(Animation({CursorWithDib(red, 0, 0), CursorWithDib(blue, 0, 0)}, {}, {}));
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].durationMs, 166);
}

TEST(Cursor, DamagedFilesGiveNoCursor) {
  const Bytes cur = CursorWithDib(Arrow(), 0, 0);
  const Bytes ani = Animation({cur}, {}, {});
  std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"directory only", Bytes(cur.begin(), cur.begin() + 6)},
      {"image cut", Bytes(cur.begin(), cur.end() - 20)},
      {"ani cut", Bytes(ani.begin(), ani.begin() + 40)},
      {"ani sequence past the frames", Animation({cur}, {}, {0, 3})},
  };
  Bytes many = cur;
  many[4] = 0xFF;  // 255 entries that do not fit in the file
  cases.push_back({"count too large", many});
  Bytes huge = CursorWithDib(Arrow(), 0, 0);
  huge[22 + 4] = 0;  // width 65,536: far beyond any cursor
  huge[22 + 6] = 1;
  cases.push_back({"huge image", huge});
  for (const auto& [what, bytes] : cases) EXPECT_TRUE(media::ReadCursorFile(bytes).empty()) << what;
}

}  // namespace
}  // namespace media_test
