// The interface art as the game's drawing relies on it: keyed shapes, the exact colours under
// every text, and the cursor file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/generated.h"

namespace {

using assets_test::Pixel;
using assets_test::Picture;

Picture Load(const std::string& name) {
  const auto bytes = assets_test::Entry(name);
  if (!bytes) return {};
  const auto picture = assets_test::DecodePng(*bytes);
  return picture ? *picture : Picture{};
}

bool Black(const Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

const char* const Keyed[] = {"button.png", "button_active.png", "mainmenu.png", "settings.png",
                             "credits.png", "quit.png",          "ingame_menu.png"};

// Pure black turns transparent, so black inside a shape would be a hole: every black pixel must be
// reachable from the image's border through black pixels.
TEST(InterfaceArt, KeyedShapesAreBlackOnlyOutside) {
  for (const char* name : Keyed) {
    SCOPED_TRACE(name);
    const Picture picture = Load(name);
    ASSERT_GT(picture.width, 0) << "missing or damaged";
    const int w = picture.width, h = picture.height;
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
      EXPECT_TRUE(Black(picture.at(x, y))) << "corner " << x << "," << y << " is not keyed out";
    }
    std::vector<char> reached(static_cast<std::size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> stack;
    const auto visit = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= w || y >= h) return;
      char& r = reached[static_cast<std::size_t>(y) * w + x];
      if (r || !Black(picture.at(x, y))) return;
      r = 1;
      stack.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    int holes = 0, inside = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (reached[static_cast<std::size_t>(y) * w + x]) continue;
        ++inside;
        if (Black(picture.at(x, y))) ++holes;
      }
    }
    EXPECT_EQ(holes, 0) << "pure black pixels inside the shape";
    EXPECT_GT(inside, w * h / 2) << "the shape covers too little of the image";
  }
}

struct Area {
  const char* image;
  int left, top, right, bottom;  // [left, right) x [top, bottom) in image pixels
  Pixel colour;
  const char* what;
};

constexpr Pixel Red{255, 0, 0, 255}, Blue{0, 153, 204, 255}, White{255, 255, 255, 255}, Body{191, 4, 0, 255};

// Texts are drawn with opaque back boxes: font 0 (80 px cells) centred on (260, 70) of a button,
// font 1 titles centred on y = 60, the settings rows, the credits lines and the help text.
const Area Areas[] = {
    {"button.png", 24, 30, 496, 110, Red, "button label"},
    {"button_active.png", 24, 30, 496, 110, Blue, "active button label"},
    {"mainmenu.png", 40, 20, 600, 100, White, "title"},
    {"settings.png", 40, 20, 1240, 100, White, "title"},
    {"credits.png", 40, 20, 1240, 100, White, "title"},
    {"quit.png", 40, 20, 600, 100, White, "title"},
    {"ingame_menu.png", 40, 20, 600, 100, White, "title"},
    {"settings.png", 40, 160, 1240, 620, Body, "settings rows"},
    {"credits.png", 40, 160, 1240, 1012, Body, "credits and help text"},
};

TEST(InterfaceArt, TextAreasHoldTheExactBackColour) {
  for (const Area& area : Areas) {
    SCOPED_TRACE(std::string(area.image) + ": " + area.what);
    const Picture picture = Load(area.image);
    ASSERT_GE(picture.width, area.right);
    ASSERT_GE(picture.height, area.bottom);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (picture.at(x, y) == area.colour) continue;
        if (wrong++ == 0) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(wrong, 0) << "first wrong pixel at " << firstX << "," << firstY;
  }
}

std::uint32_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

TEST(InterfaceArt, CursorFileIsAWindowsCursorWithItsHotspotOnThePointer) {
  const auto file = assets_test::ReadFile(assets_test::DataDir() / "Frostkeld.pointer");
  ASSERT_TRUE(file.has_value());
  const std::vector<std::uint8_t>& b = *file;
  ASSERT_GE(b.size(), 22u + 40u);
  EXPECT_EQ(Read16(b, 0), 0u);
  EXPECT_EQ(Read16(b, 2), 2u) << "not a cursor";
  ASSERT_EQ(Read16(b, 4), 1u);
  const int width = b[6] ? b[6] : 256, height = b[7] ? b[7] : 256;
  const std::uint32_t hotX = Read16(b, 10), hotY = Read16(b, 12);
  const std::uint32_t bytes = Read32(b, 14), offset = Read32(b, 18);
  ASSERT_LE(std::uint64_t{offset} + bytes, b.size());
  EXPECT_TRUE(width == 32 || width == 48);
  EXPECT_EQ(width, height);
  ASSERT_LT(hotX, static_cast<std::uint32_t>(width));
  ASSERT_LT(hotY, static_cast<std::uint32_t>(height));

  // A 32-bit bitmap of double height: colour rows bottom-up, then the AND mask.
  EXPECT_EQ(Read32(b, offset), 40u);
  EXPECT_EQ(static_cast<int>(Read32(b, offset + 4)), width);
  EXPECT_EQ(static_cast<int>(Read32(b, offset + 8)), 2 * height);
  EXPECT_EQ(Read16(b, offset + 14), 32u);
  const std::size_t maskRow = (width + 31) / 32 * 4;
  ASSERT_EQ(bytes, 40 + width * height * 4 + maskRow * height);
  const auto alphaAt = [&](int x, int y) { return b[offset + 40 + ((height - 1 - y) * width + x) * 4 + 3]; };
  const auto maskedAt = [&](int x, int y) {
    const std::size_t row = offset + 40 + width * height * 4 + (height - 1 - y) * maskRow;
    return (b[row + x / 8] >> (7 - x % 8)) & 1;
  };
  EXPECT_GT(alphaAt(hotX, hotY), 0) << "the hotspot is off the pointer";
  EXPECT_EQ(maskedAt(hotX, hotY), 0);
  EXPECT_EQ(alphaAt(width - 1, 0), 0);
  EXPECT_EQ(maskedAt(width - 1, 0), 1) << "the mask does not cut the transparent corner";
  // The full-screen pointer sprite is drawn with its top-left corner at the mouse: the tip is there.
  const Picture pointer = Load("pointer.png");
  ASSERT_GT(pointer.width, 2);
  EXPECT_GT(pointer.at(1, 1).a, 0);
  EXPECT_EQ(pointer.at(pointer.width - 1, 0).a, 0);
}

}  // namespace
