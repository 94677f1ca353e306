// Every entry the game loads from the pack: present once, of its kind, within its buffer, and
// decodable at the size or proportion the layout expects.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "assets/generated.h"
#include "common/text.h"
#include "formats/asset_manifest.h"

namespace {

using assets_test::Entry;

namespace manifest = formats::manifest;
using manifest::Alpha;
using manifest::Kind;
using Expected = manifest::Entry;

// Shaped like fread, as libvorbisfile expects: source is a pair of the byte vector and the offset
// already read, and the return value counts whole items, not bytes. With 10 bytes left, size 4 and
// count 5, n is min(5, 2) = 2, so 8 bytes are copied and the offset moves by 8. Zero tells the
// library the data has ended; a zero size takes that path too instead of dividing by it.
std::size_t MemoryRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* cursor = static_cast<std::pair<const std::vector<std::uint8_t>*, std::size_t>*>(source);
  const std::size_t left = cursor->first->size() - cursor->second;
  const std::size_t n = size == 0 ? 0 : std::min(count, left / size);
  std::memcpy(out, cursor->first->data() + cursor->second, n * size);
  cursor->second += n * size;
  return n;
}

// Opens the stream and decodes its first packets: a valid 44.1 kHz stereo Vorbis stream.
::testing::AssertionResult DecodesAsVorbis(const std::vector<std::uint8_t>& bytes) {
  // The library keeps this pointer and reads through it again in ov_read, so the cursor has to
  // live until ov_clear.
  std::pair<const std::vector<std::uint8_t>*, std::size_t> cursor{&bytes, 0};
  OggVorbis_File file;
  // The empty slots are seek, close and tell: the stream is read forwards only, and ov_clear has
  // nothing to close, so the bytes stay the caller's.
  const ov_callbacks callbacks{MemoryRead, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) return ::testing::AssertionFailure() << "not Vorbis";
  const vorbis_info* info = ov_info(&file, -1);
  // Worked out before ov_clear, because info points into data that the call frees.
  const bool format = info && info->rate == 44100 && info->channels == 2;
  char pcm[4096];
  int section = 0;
  // Asks for little-endian, 16-bit, signed samples. The result is a byte count, 0 at the end of
  // the stream or negative on an error, so one test for <= 0 below covers both silence and damage.
  const long first = ov_read(&file, pcm, sizeof pcm, 0, 2, 1, &section);
  ov_clear(&file);
  if (!format) return ::testing::AssertionFailure() << "not 44.1 kHz stereo";
  if (first <= 0) return ::testing::AssertionFailure() << "no audio";
  return ::testing::AssertionSuccess();
}

class PackEntryTest : public ::testing::TestWithParam<Expected> {};

TEST_P(PackEntryTest, IsPresentOnceWithinItsLimitAndDecodes) {
  const Expected& e = GetParam();
  ASSERT_NE(assets_test::Pack(), nullptr) << "no pack in " << assets_test::DataDir();
  std::size_t copies = 0;
  // Each match adds 1, so a doubled name gives 2. Find below returns a single entry and could not
  // show that.
  for (const formats::PackEntry& entry : assets_test::Pack()->Entries()) copies += entry.name == e.name;
  EXPECT_EQ(copies, 1u);
  const std::string name(e.name);
  {
    const formats::PackEntry* entry = assets_test::Pack()->Find(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->size, 0u);
    EXPECT_LE(entry->size, e.limit);
    const auto bytes = Entry(name);
    ASSERT_TRUE(bytes.has_value()) << "does not unpack";
    switch (e.kind) {
      case Kind::Font: {
        const auto font = assetgen::TextFont::FromBytes(*bytes);
        ASSERT_NE(font, nullptr);
        // The game asks for its faces by family.
        EXPECT_EQ(font->FamilyName(), e.name == formats::manifest::kBodyFont.name ? "Noto Sans" : "Bebas Neue");
        break;
      }
      case Kind::Sound:
        EXPECT_TRUE(DecodesAsVorbis(*bytes));
        break;
      case Kind::Jpeg: {
        const auto jpeg = assets_test::DecodeJpeg(*bytes);
        ASSERT_TRUE(jpeg.has_value());
        EXPECT_EQ(jpeg->width, e.width);
        EXPECT_EQ(jpeg->height, e.height);
        EXPECT_EQ(jpeg->components, 3);
        break;
      }
      case Kind::Png: {
        const auto png = assets_test::DecodePng(*bytes);
        ASSERT_TRUE(png.has_value());
        // A width of zero in the manifest means no exact size is asked for; the ratio below is
        // skipped the same way.
        if (e.width) {
          EXPECT_EQ(png->width, e.width);
          EXPECT_EQ(png->height, e.height);
        }
        if (e.ratioWidth) {
          // Cross-multiplied so that no division rounds: for 16:9, 1920x1080 gives 17280 on both
          // sides, while 1921x1080 gives 17289 against 17280 and fails.
          EXPECT_EQ(png->width * e.ratioHeight, png->height * e.ratioWidth) << png->width << "x" << png->height;
        }
        int clear = 0, solid = 0, between = 0;
        // The nested conditional picks one of the three counters and increments it, so a pixel is
        // counted exactly once.
        for (const assets_test::Pixel& p : png->pixels) (p.a == 0 ? clear : p.a == 255 ? solid : between)++;
        if (e.alpha == Alpha::Cutout) {
          EXPECT_GT(clear, 0) << "no transparent pixel";
          EXPECT_GT(solid + between, 0) << "nothing visible";
        }
        if (e.alpha == Alpha::Veil) {
          EXPECT_EQ(clear + solid, 0) << "a veil is translucent everywhere";
        }
        break;
      }
    }
  }
}

// GoogleTest takes only letters, digits and underscores in these names, and they must be unique.
// "a-b.png" becomes "a_b_png", so two entries differing only in punctuation would clash.
std::string TestName(const ::testing::TestParamInfo<Expected>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Pack, PackEntryTest, ::testing::ValuesIn(manifest::Entries()), TestName);

// A pack made elsewhere (a prebuilt asset folder) is held to the same list: nothing unlisted.
TEST(Pack, HoldsNothingTheManifestDoesNotList) {
  ASSERT_NE(assets_test::Pack(), nullptr) << "no pack in " << assets_test::DataDir();
  // The reverse of the test above, which starts from the manifest and so never meets an extra
  // entry.
  for (const formats::PackEntry& entry : assets_test::Pack()->Entries())
    EXPECT_NE(manifest::Find(entry.name), nullptr) << entry.name;
}

}  // namespace
