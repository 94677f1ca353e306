// Aspect classes, resolutions, layout values and the artwork variant chosen for a screen.
#include <gtest/gtest.h>

#include <array>

#include "formats/pack.h"
#include "presentation/assets.h"
#include "presentation/screen.h"
#include "state/game.h"

namespace {

// The class numbers are the ones the artwork variants are chosen by, so they must not shift.
// 1366x768 is a little wider than exact 16:9 and still has to land in class 3, while 1280x768
// (1.67) and an empty 0x0 screen fall to 7, the class for no known shape.
TEST(Screen, AspectClasses) {
  struct Case {
    int w, h, aspect;
  };
  const Case cases[] = {
      {1366, 768, 3}, {1920, 1080, 3}, {1024, 576, 3}, {1280, 720, 3}, {3840, 2160, 3},
      {2560, 1080, 6}, {3440, 1440, 6}, {4096, 2160, 5}, {1280, 768, 7}, {1440, 960, 0},
      {1024, 768, 1}, {1280, 1024, 2}, {1920, 1200, 4}, {1280, 800, 4}, {0, 0, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(puzzle::ClassifyAspectRatio(c.w, c.h), c.aspect) << c.w << "x" << c.h;
  // Each resolution in the list must parse and be 16:9. The parse is an ASSERT because a failure
  // would leave w and h without a meaningful size to classify.
  for (const auto text : state::kResolutions) {
    int w = 0, h = 0;
    ASSERT_TRUE(presentation::ParseResolution(std::string(text), w, h)) << text;
    EXPECT_EQ(puzzle::ClassifyAspectRatio(w, h), 3) << text;
  }
}

TEST(Screen, ParseResolution) {
  int w = 0, h = 0;
  ASSERT_TRUE(presentation::ParseResolution("1366x768", w, h));
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  // A number missing on either side, a letter among the digits and a width too large for a 32-bit
  // int must all be refused.
  for (const char* bad : {"", "x", "1280", "1280x", "x720", "12a0x720", "99999999999x1"})
    EXPECT_FALSE(presentation::ParseResolution(bad, w, h)) << bad;
}

TEST(Layout, ValuesAtEveryScreenSize) {
  struct Case {
    int w, h, splashStep, barW, barH, iconH, iconW, centreX;
  };
  // The 1366 row pins the rounding: the menu centre is three quarters of the width, 1024.5, and
  // comes out as 1025, while the splash step, 768 / 25 = 30.72, comes out as 30.
  const Case cases[] = {
      {1920, 1080, 43, 642, 37, 41, 62, 1440},
      {1024, 576, 23, 342, 19, 21, 32, 768},
      {1366, 768, 30, 457, 26, 29, 44, 1025},
      {3840, 2160, 86, 1285, 75, 84, 128, 2880},
  };
  for (const Case& c : cases) {
    auto game = std::make_unique<state::Game>();
    // ComputeLayout reads the screen size from the game, so both fields are set before the call.
    game->screen.ScreenWidth = c.w;
    game->screen.ScreenHeight = c.h;
    presentation::ComputeLayout(*game);
    const state::Layout& l = game->layout;
    EXPECT_EQ(l.SplashStep, c.splashStep) << c.w;
    EXPECT_EQ(l.BarWidth, c.barW) << c.w;
    EXPECT_EQ(l.BarHeight, c.barH) << c.w;
    EXPECT_EQ(l.IconHeight, c.iconH) << c.w;
    EXPECT_EQ(l.IconWidth, c.iconW) << c.w;
    EXPECT_EQ(l.MenuCentreX, c.centreX) << c.w;
  }
}

TEST(Layout, MenusOfWideScreensAreSizedForTheirHeight) {
  // Beyond 16:9 the height decides: 1080 * 16 / 9 = 1920 for a 2560 wide screen. 1366 must stay
  // 1366, although 768 * 16 / 9 is only 1365.3.
  const std::array<std::array<int, 3>, 7> cases = {{
      {1920, 1080, 1920}, {1024, 768, 1024}, {1366, 768, 1366}, {1280, 768, 1280}, {2560, 1080, 1920},
      {3440, 1440, 2560}, {4096, 2160, 3840}}};
  for (const auto& [w, h, menu] : cases) EXPECT_EQ(puzzle::MenuWidth(w, h), menu) << w << "x" << h;
}

TEST(Assets, VariantOfEveryClassAndTheNearestWhereThereIsNone) {
  EXPECT_EQ(presentation::VariantEntry("dusk", 0), "dusk_3x2.png");
  EXPECT_EQ(presentation::VariantEntry("menuback", 4), "menuback_16x10.jpg");
  EXPECT_EQ(presentation::VariantEntry("dusk", 5), "dusk_17x9.png");
  // Variants differ by stem: the same class 5 that gives dusk a 17x9 file gives menuback an empty
  // name, meaning it has none.
  EXPECT_EQ(presentation::VariantEntry("menuback", 5), "");
  EXPECT_EQ(presentation::VariantEntry("dusk", 6), "");
  EXPECT_EQ(presentation::VariantEntry("menuback", 7), "menuback_16x9.jpg");

  const std::uint8_t byte = 0;
  std::vector<formats::PackInput> inputs;
  for (const char* name : {"dusk_4x3.png", "dusk_16x9.png", "dusk_17x9.png", "menuback_16x10.jpg",
                           "menuback_16x9.jpg", "menuback_4x3.jpg"})
    inputs.push_back({name, {&byte, 1}});
  auto pack = formats::PackReader::FromBytes(formats::BuildPack(inputs, 8));
  ASSERT_TRUE(pack);
  struct Case {
    const char* stem;
    int aspect;
    double ratio;
    const char* chosen;
  };
  // Where the class has no file in the pack, the nearest shape by ratio wins. For dusk at 1.50,
  // 4x3 (1.33) is 0.17 away and 16x9 (1.78) is 0.28, so 4x3 is chosen.
  const Case cases[] = {
      {"dusk", 6, 2.37, "dusk_17x9.png"},       {"menuback", 6, 2.37, "menuback_16x9.jpg"},
      {"menuback", 5, 1.90, "menuback_16x9.jpg"}, {"dusk", 1, 1.33, "dusk_4x3.png"},
      {"dusk", 0, 1.50, "dusk_4x3.png"},  // its own variant is missing from this pack
      {"menuback", 4, 1.60, "menuback_16x10.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(presentation::ChooseVariant(*pack, c.stem, c.aspect, c.ratio), c.chosen) << c.stem << c.aspect;
}

}  // namespace
