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

namespace {

using assets_test::Entry;

enum class Kind { Font, Sound, Png, Jpeg };
// How a PNG's alpha is used by the game.
enum class Alpha { Any, Cutout, Veil };

constexpr std::uint64_t SoundLimit = 15728640, BackLimit = 4194304, PictureLimit = 4000000, UiLimit = 204800;

struct Expected {
  std::string name;
  Kind kind;
  std::uint64_t limit;
  int width = 0, height = 0;            // exact size, 0 for free
  int ratioWidth = 0, ratioHeight = 0;  // proportion, 0 for free
  Alpha alpha = Alpha::Any;
};

void PrintTo(const Expected& e, std::ostream* out) { *out << e.name; }

std::vector<Expected> ExpectedEntries() {
  std::vector<Expected> e = {
      {"BebasNeue-Regular.ttf", Kind::Font, SoundLimit},
      {"music_menu.ogg", Kind::Sound, SoundLimit},
      {"music_ingame.ogg", Kind::Sound, SoundLimit},
      {"music_complete.ogg", Kind::Sound, SoundLimit},
      {"ui_menu_popup_02.ogg", Kind::Sound, SoundLimit},
      {"chimes_magic_bell_ding_1.ogg", Kind::Sound, SoundLimit},
      {"shadow.png", Kind::Png, UiLimit, 0, 0, 0, 0, Alpha::Veil},
      {"pointer.png", Kind::Png, UiLimit, 0, 0, 1, 1, Alpha::Cutout},
      {"logo.png", Kind::Png, UiLimit, 0, 0, 0, 0, Alpha::Cutout},
      {"credits.png", Kind::Png, UiLimit, 1280, 1200},
      {"quit.png", Kind::Png, UiLimit, 640, 520},
      {"mainmenu.png", Kind::Png, UiLimit, 640, 1060},
      {"ingame_menu.png", Kind::Png, UiLimit, 640, 700},
      {"settings.png", Kind::Png, UiLimit, 1280, 860},
      {"button.png", Kind::Png, UiLimit, 520, 140},
      {"button_active.png", Kind::Png, UiLimit, 520, 140},
      {"longbar.png", Kind::Png, UiLimit, 0, 0, 1285, 75, Alpha::Cutout},
      {"grid.png", Kind::Png, UiLimit, 0, 0, 1, 1, Alpha::Cutout},
      {"selected.png", Kind::Png, UiLimit, 0, 0, 1, 1},  // tints the whole tile
      {"snowflake.png", Kind::Png, UiLimit, 0, 0, 1, 1, Alpha::Cutout},
  };
  for (const char* icon : {"gui_home", "gui_pause", "gui_grid", "gui_help"}) {
    for (const char* look : {"", "_active"}) {
      e.push_back({std::string(icon) + look + ".png", Kind::Png, UiLimit, 0, 0, 128, 84, Alpha::Cutout});
    }
  }
  const struct {
    const char* ratio;
    int height;
    bool background;
  } classes[] = {{"3x2", 2560, true}, {"4x3", 2880, true}, {"5x4", 3072, true},
                 {"16x9", 2160, true}, {"16x10", 2400, true}, {"17x9", 2032, false},
                 {"21x9", 1620, true}};
  for (const auto& c : classes) {
    e.push_back({std::string("dusk_") + c.ratio + ".png", Kind::Png, BackLimit, 3840, c.height});
    // The same splash in a form that decodes fast.
    e.push_back({"dusk_3840x" + std::to_string(c.height) + ".jpg", Kind::Jpeg, BackLimit, 3840, c.height});
    if (c.background) e.push_back({std::string("menuback_") + c.ratio + ".jpg", Kind::Jpeg, BackLimit, 3840, c.height});
  }
  // And at the two most common screen sizes below 3840 wide.
  e.push_back({"dusk_1920x1080.jpg", Kind::Jpeg, BackLimit, 1920, 1080});
  e.push_back({"dusk_1920x1200.jpg", Kind::Jpeg, BackLimit, 1920, 1200});
  for (int slot = 1; slot <= 16; ++slot) {
    char name[16];
    std::snprintf(name, sizeof name, "image%02d.jpg", slot);
    e.push_back({name, Kind::Jpeg, PictureLimit, 3840, 2160});
  }
  return e;
}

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
  std::pair<const std::vector<std::uint8_t>*, std::size_t> cursor{&bytes, 0};
  OggVorbis_File file;
  const ov_callbacks callbacks{MemoryRead, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) return ::testing::AssertionFailure() << "not Vorbis";
  const vorbis_info* info = ov_info(&file, -1);
  const bool format = info && info->rate == 44100 && info->channels == 2;
  char pcm[4096];
  int section = 0;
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
  for (const formats::PackEntry& entry : assets_test::Pack()->Entries()) copies += entry.name == e.name;
  EXPECT_EQ(copies, 1u);
  {
    const formats::PackEntry* entry = assets_test::Pack()->Find(e.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->size, 0u);
    EXPECT_LE(entry->size, e.limit);
    const auto bytes = Entry(e.name);
    ASSERT_TRUE(bytes.has_value()) << "does not unpack";
    switch (e.kind) {
      case Kind::Font: {
        const auto font = assetgen::TextFont::FromBytes(*bytes);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FamilyName(), "Bebas Neue");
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
        if (e.width) {
          EXPECT_EQ(png->width, e.width);
          EXPECT_EQ(png->height, e.height);
        }
        if (e.ratioWidth) {
          EXPECT_EQ(png->width * e.ratioHeight, png->height * e.ratioWidth) << png->width << "x" << png->height;
        }
        int clear = 0, solid = 0, between = 0;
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

std::string TestName(const ::testing::TestParamInfo<Expected>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Pack, PackEntryTest, ::testing::ValuesIn(ExpectedEntries()), TestName);

}  // namespace
