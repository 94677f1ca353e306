// Aspect classes, resolutions, layout values and the artwork variant chosen for a screen.
#include <gtest/gtest.h>

#include <array>

#include "formats/pack.h"
#include "media/window_place.h"
#include "presentation/assets.h"
#include "presentation/display.h"
#include "state/game.h"

namespace {

// These tests feed fixed tables of screen sizes, desktop areas and artwork names to the display,
// layout, window placement and artwork functions, and compare the results with worked-out numbers.
// No window is opened: a screen is a pair of numbers, and an artwork pack is built in memory from
// names with one-byte bodies. The window test chains the steps that depend on each other: parse a
// listed size, fall back to one that fits, shrink it if none does, then place it. The last artwork
// test does the same for class, variant and fit. Many expectations rely on state::kResolutions
// staying in its present order, because sizes are named by index.
TEST(Display, AspectClasses) {
  struct Case {
    int w, h, aspect;
  };
  // Classes tolerate rounding: 1366 / 768 is 1.7786, not quite 16:9, and still belongs to class 3.
  // Class 7 takes what matches no shape, such as 1280x768 at 1.667, and also 0x0, which must not
  // divide by zero.
  const Case cases[] = {
      {1366, 768, 3}, {1920, 1080, 3}, {1024, 576, 3}, {1280, 720, 3}, {3840, 2160, 3},
      {2560, 1080, 6}, {3440, 1440, 6}, {4096, 2160, 5}, {1280, 768, 7}, {1440, 960, 0},
      {1024, 768, 1}, {1280, 1024, 2}, {1920, 1200, 4}, {1280, 800, 4}, {0, 0, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(puzzle::ClassifyAspectRatio(c.w, c.h), c.aspect) << c.w << "x" << c.h;
  for (const auto text : state::kResolutions) {
    int w = 0, h = 0;
    // Stops the test on a failure, since w and h would still be 0 and the next line would report a
    // misleading class 7.
    ASSERT_TRUE(presentation::ParseResolution(std::string(text), w, h)) << text;
    EXPECT_EQ(puzzle::ClassifyAspectRatio(w, h), 3) << text;
  }
}

TEST(Display, ParseResolution) {
  int w = 0, h = 0;
  ASSERT_TRUE(presentation::ParseResolution("1366x768", w, h));
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  // One string for each way to be malformed: empty, no digits, no separator, either number
  // missing, a letter inside a number, and a width beyond the range of int.
  for (const char* bad : {"", "x", "1280", "1280x", "x720", "12a0x720", "99999999999x1"})
    EXPECT_FALSE(presentation::ParseResolution(bad, w, h)) << bad;
}

TEST(Layout, ValuesAtEveryScreenSize) {
  struct Case {
    int w, h, splashStep, barW, barH, iconH, iconW, centreX;
  };
  // The menu centre lies at three quarters of the width, a half rounded up: 1366 * 3 / 4 is 1024.5
  // and 1025 is expected.
  const Case cases[] = {
      {1920, 1080, 43, 642, 37, 41, 62, 1440},
      {1024, 576, 23, 342, 19, 21, 32, 768},
      {1366, 768, 30, 457, 26, 29, 44, 1025},
      {3840, 2160, 86, 1285, 75, 84, 128, 2880},
  };
  for (const Case& c : cases) {
    // A fresh Game for each size keeps a value of the previous layout from hiding one that was not
    // computed. The two screen fields are all that is set before ComputeLayout.
    auto game = std::make_unique<state::Game>();
    game->display.ScreenWidth = c.w;
    game->display.ScreenHeight = c.h;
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

TEST(Display, TheLargestWindowThatFitsTheDesktopFramed) {
  struct Case {
    int width, height;  // usable area
    // An index into state::kResolutions, which runs from the smallest size to the largest.
    int largest;
  };
  // A frame of 2 + 2 pixels across and a 23-pixel title bar over a 4-pixel border down.
  const Case cases[] = {
      {1920, 1080, 2},  // 1920 x 1080 framed is 1107 high
      {1920, 1040, 2},  // a panel takes 40 rows
      {1366, 768, 1},   {1280, 800, 0}, {2560, 1440, 4}, {3840, 2160, 7}, {4096, 2304, 8},
      {1024, 768, 0},   // nothing fits: the smallest
  };
  for (const Case& c : cases) {
    // The last two numbers are what the frame adds to the window's inside: 2 + 2 across and 23 + 4
    // down. On 1366 x 768, index 1 (1280 x 720) needs 1284 x 747 and fits, while 1366 x 768 itself
    // would need 1370 x 795.
    const presentation::DesktopRoom room{true, c.width, c.height, 4, 27};
    EXPECT_EQ(presentation::LargestFittingResolution(room), c.largest) << c.width << "x" << c.height;
  }
  // The limit is inclusive: 1366 + 4 and 768 + 27 fill 1370 x 795 exactly. The next two lines take
  // one pixel from each direction in turn, so both are shown to be checked.
  EXPECT_TRUE(presentation::WindowFits(1366, 768, {true, 1370, 795, 4, 27}));
  EXPECT_FALSE(presentation::WindowFits(1366, 768, {true, 1370, 794, 4, 27}));
  EXPECT_FALSE(presentation::WindowFits(1366, 768, {true, 1369, 795, 4, 27}));
  EXPECT_TRUE(presentation::WindowFits(3840, 2160, {}));  // no desktop to measure: every size
}

// A stored size falls back to the largest listed one that fits; on a desktop too small for
// every listed size the window is made smaller, still 16:9; and the framed window always lies
// inside the usable area, wherever that area starts.
TEST(Screen, EveryStoredWindowSizeEndsInsideTheUsableArea) {
  struct Case {
    media::Area usable;
    // An index into state::kResolutions, the form in which the chosen size is kept.
    int stored;
    int width, height;  // the window's inside
  };
  constexpr int kFrameWidth = 4, kFrameHeight = 27;
  // The shrunk sizes round down. 800 x 600 leaves 796 x 573 inside the frame, the width limits it,
  // and 796 * 9 / 16 = 447.75 gives 447. 1024 x 576 leaves 1020 x 549, the height limits it, and
  // 549 * 16 / 9 gives 976.
  const Case cases[] = {
      {{0, 0, 800, 600}, 0, 796, 447},         // no listed size fits
      {{0, 0, 800, 600}, 8, 796, 447},
      {{0, 0, 1024, 576}, 8, 976, 549},        // the smallest listed size only without its frame
      {{0, 0, 1024, 576}, 0, 976, 549},
      {{0, 0, 1024, 768}, 5, 1020, 573},       // the height is not what limits it
      {{0, 0, 1280, 800}, 0, 1024, 576},       // fits as it is
      {{0, 0, 1366, 768}, 3, 1280, 720},
      {{0, 0, 1920, 1080}, 4, 1366, 768},
      {{0, 0, 1920, 1080}, 2, 1366, 768},
      {{0, 0, 3840, 2160}, 8, 3200, 1800},
      {{64, 0, 736, 600}, 0, 732, 411},        // a panel down the left
      {{0, 32, 1920, 1048}, 3, 1366, 768},     // a panel along the top
      {{1920, 0, 1280, 1024}, 1, 1024, 576},   // the primary display right of another
  };
  for (const Case& c : cases) {
    const presentation::DesktopRoom room{true, c.usable.width, c.usable.height, kFrameWidth, kFrameHeight};
    int r = c.stored, width = 0, height = 0;
    const std::string entry(state::kResolutions[static_cast<std::size_t>(r)]);
    ASSERT_TRUE(presentation::ParseResolution(entry, width, height));
    // A size that fits is kept even when a larger one would fit too. The fallback returns index 0
    // when nothing fits, so its result may still be too large and has to pass through
    // FitWindowSize below.
    if (!presentation::WindowFits(width, height, room)) r = presentation::LargestFittingResolution(room);
    ASSERT_TRUE(presentation::ParseResolution(std::string(state::kResolutions[static_cast<std::size_t>(r)]), width, height));
    presentation::FitWindowSize(room, width, height);
    const std::string what = std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height) +
                             " size " + std::to_string(c.stored);
    EXPECT_EQ(width, c.width) << what;
    EXPECT_EQ(height, c.height) << what;
    // Rounding down moves the shape slightly off 16:9, for example 732 / 411 = 1.781, and the
    // class has to stay 3 so that the 16:9 layout and artwork still apply.
    EXPECT_EQ(puzzle::ClassifyAspectRatio(width, height), 3) << what;
    int x = 0, y = 0;
    // The position returned is the corner of the frame, not of the window's inside, so the checks
    // below add the frame once to the far edges. With a usable area starting at x = 1920, a
    // position counted from 0 would fail.
    media::PlaceFramedWindow(c.usable, width, height, kFrameWidth, kFrameHeight, x, y);
    EXPECT_GE(x, c.usable.x) << what;
    EXPECT_GE(y, c.usable.y) << what;
    EXPECT_LE(x + width + kFrameWidth, c.usable.x + c.usable.width) << what;
    EXPECT_LE(y + height + kFrameHeight, c.usable.y + c.usable.height) << what;
  }
  // Where the desktop cannot be measured every size stands.
  int width = 3840, height = 2160;
  presentation::FitWindowSize({}, width, height);
  EXPECT_EQ(width, 3840);
  // A window larger than the area keeps its title bar on it.
  int x = 0, y = 0;
  // The framed window needs 1028 x 603 in an area of 800 x 600. Centring it would put x at 10 +
  // (800 - 1028) / 2 = -104, so the position is held at the area's own corner.
  media::PlaceFramedWindow({10, 20, 800, 600}, 1024, 576, kFrameWidth, kFrameHeight, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST(Layout, MenusOfWideScreensAreSizedForTheirHeight) {
  // The menu is as wide as a 16:9 screen of the same height, or as the screen if that is narrower:
  // 1080 * 16 / 9 = 1920 for 2560 x 1080. 1366 x 768 must keep 1366, although 768 * 16 / 9 is only
  // 1365.3.
  const std::array<std::array<int, 3>, 7> cases = {{
      {1920, 1080, 1920}, {1024, 768, 1024}, {1366, 768, 1366}, {1280, 768, 1280}, {2560, 1080, 1920},
      {3440, 1440, 2560}, {4096, 2160, 3840}}};
  for (const auto& [w, h, menu] : cases) EXPECT_EQ(puzzle::MenuWidth(w, h), menu) << w << "x" << h;
}

TEST(Assets, VariantOfEveryClassAndTheNearestWhereThereIsNone) {
  EXPECT_EQ(presentation::VariantEntry("dusk", 0), "dusk_3x2.png");
  EXPECT_EQ(presentation::VariantEntry("menuback", 4), "menuback_16x10.jpg");
  EXPECT_EQ(presentation::VariantEntry("dusk", 5), "dusk_17x9.png");
  // An empty name means that this artwork has no variant for the class, which leaves the choice to
  // the ratio. Class 7, two lines down, has no shape of its own and uses the 16:9 name.
  EXPECT_EQ(presentation::VariantEntry("menuback", 5), "");
  EXPECT_EQ(presentation::VariantEntry("dusk", 6), "dusk_21x9.png");
  EXPECT_EQ(presentation::VariantEntry("menuback", 7), "menuback_16x9.jpg");

  // Only the entry names matter here, so all entries share this one byte. The inputs merely point
  // at it, and it has to live until BuildPack has run.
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
  // For class 0 the ratio 1.50 is nearer to 4:3 (1.33) than to 16:9 (1.78), yet 16:9 is chosen, so
  // distance alone does not decide. For 2.37 nothing is wide enough, and the widest variant
  // present is taken.
  const Case cases[] = {
      {"dusk", 6, 2.37, "dusk_17x9.png"},       {"menuback", 6, 2.37, "menuback_16x9.jpg"},
      {"menuback", 5, 1.90, "menuback_16x9.jpg"}, {"dusk", 1, 1.33, "dusk_4x3.png"},
      {"dusk", 0, 1.50, "dusk_16x9.png"},  // its own is missing: the 4:3 would leave bars, 16:9 covers
      {"menuback", 4, 1.60, "menuback_16x10.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(presentation::ChooseVariant(*pack, c.stem, c.aspect, c.ratio), c.chosen) << c.stem << c.aspect;
}

TEST(Assets, ASizedVariantServesEveryScreenOfItsShapeWithoutEnlarging) {
  const std::uint8_t byte = 0;
  std::vector<formats::PackInput> inputs;
  // Two names lack one of their numbers and must be passed over, not read as a size of zero.
  for (const char* name : {"dusk_16x9.png", "dusk_1920x1080.jpg", "dusk_3840x2160.jpg", "dusk_2560x1600.jpg",
                           "dusk_x1080.jpg", "dusk_1920x.jpg", "menuback_16x9.jpg", "menuback_16x10.jpg"})
    inputs.push_back({name, {&byte, 1}});
  auto pack = formats::PackReader::FromBytes(formats::BuildPack(inputs, 8));
  ASSERT_TRUE(pack);
  struct Case {
    const char* stem;
    int width, height;
    const char* chosen;
  };
  // The smallest file of the screen's shape that is at least as large as the screen wins: 2560 x
  // 1440 skips 1920x1080 and takes 3840x2160. When every file is smaller, as for 5120 x 2880, the
  // largest is taken. A shape without a sized file gives an empty name.
  const Case cases[] = {
      {"dusk", 1920, 1080, "dusk_1920x1080.jpg"}, {"dusk", 1366, 768, "dusk_1920x1080.jpg"},
      {"dusk", 2560, 1440, "dusk_3840x2160.jpg"}, {"dusk", 5120, 2880, "dusk_3840x2160.jpg"},
      {"dusk", 1280, 800, "dusk_2560x1600.jpg"},  {"dusk", 1024, 768, ""},
      {"dusk", 2000, 700, ""},                    // a custom shape
      {"menuback", 1920, 1080, ""},               // shape names are not sizes
      {"menuback", 1280, 800, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(presentation::SizedVariant(*pack, c.stem, c.width, c.height), c.chosen)
        << c.stem << " " << c.width << "x" << c.height;
}

TEST(Assets, EveryScreenShapeShowsTheLetteringWholeAndCropsLittleHeight) {
  const std::uint8_t byte = 0;
  std::vector<formats::PackInput> inputs;
  const std::vector<std::string> shipped = {"3x2", "4x3", "5x4", "16x9", "16x10", "17x9", "21x9"};
  std::vector<std::string> names;
  for (const std::string& v : shipped) {
    names.push_back("dusk_" + v + ".png");
    // The menu background has no 17x9 variant, so the 4096 x 2160 case below has to fall back to
    // the wider 21x9.
    if (v != "17x9") names.push_back("menuback_" + v + ".jpg");
  }
  for (const std::string& name : names) inputs.push_back({name, {&byte, 1}});
  auto pack = formats::PackReader::FromBytes(formats::BuildPack(inputs, 8));
  ASSERT_TRUE(pack);
  struct Case {
    int w, h;
    const char* splash;
    const char* background;
    bool bars;  // black left at the sides
  };
  const Case cases[] = {
      {1024, 768, "dusk_4x3.png", "menuback_4x3.jpg", false},
      {1920, 1200, "dusk_16x10.png", "menuback_16x10.jpg", false},
      {1920, 1080, "dusk_16x9.png", "menuback_16x9.jpg", false},
      {1366, 768, "dusk_16x9.png", "menuback_16x9.jpg", false},
      {4096, 2160, "dusk_17x9.png", "menuback_21x9.jpg", false},
      {2560, 1080, "dusk_21x9.png", "menuback_21x9.jpg", false},
      {3440, 1440, "dusk_21x9.png", "menuback_21x9.jpg", false},
      {5120, 1440, "dusk_21x9.png", "menuback_21x9.jpg", true},
  };
  // Image sizes of the shipped art, by proportion.
  const auto imageSize = [](const std::string& name) {
    // Every image is 3840 wide, so the height alone gives the proportion. 3x2 and 5x4 are absent
    // because no case selects them; a new case that does would get 0 x 0 and needs a row here.
    const std::pair<const char*, int> heights[] = {{"_4x3", 2880}, {"_16x10", 2400}, {"_16x9", 2160},
                                                   {"_17x9", 2032}, {"_21x9", 1620}};
    for (const auto& [v, h] : heights)
      if (name.find(v) != std::string::npos) return std::pair<int, int>{3840, h};
    return std::pair<int, int>{0, 0};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const int aspect = puzzle::ClassifyAspectRatio(c.w, c.h);
    const double ratio = static_cast<double>(c.w) / c.h;
    const std::string splash = presentation::ChooseVariant(*pack, "dusk", aspect, ratio);
    const std::string background = presentation::ChooseVariant(*pack, "menuback", aspect, ratio);
    EXPECT_EQ(splash, c.splash);
    EXPECT_EQ(background, c.background);
    for (const std::string& name : {splash, background}) {
      const auto [iw, ih] = imageSize(name);
      // On 4096 x 2160 the 21x9 background of 3840 x 1620 is scaled to 5120 x 2160, so 512 pixels
      // are lost on each side and nothing in height.
      const presentation::VariantFit fit = presentation::FitVariant(iw, ih, c.w, c.h);
      // Centred, at most 5% of the height cropped, the sides bare only where no art is wide enough.
      EXPECT_EQ(fit.x, (c.w - fit.width) / 2);
      EXPECT_EQ(fit.y, (c.h - fit.height) / 2);
      EXPECT_GE(fit.height, c.h);
      EXPECT_LE(fit.height - c.h, fit.height * presentation::kMostHeightCropped + 1);
      // At 5120 x 1440 filling the width would need a height of 2160 and crop a third of it. The
      // 5% limit stops at a height of about 1516, which is about 3593 wide, so bars remain.
      EXPECT_EQ(fit.width < c.w, c.bars) << name;
      // The splash's lettering stands in the middle fifth across and from 72% to 97% down.
      const double shownLeft = std::max(0.0, -fit.x / static_cast<double>(fit.width));
      // The image is centred, so as much is cut off below as above. A limit of 0.03 at the top
      // therefore also keeps the lettering's lower end at 97% in view.
      const double shownTop = -fit.y / static_cast<double>(fit.height);
      EXPECT_LE(shownLeft, 0.3) << name;
      EXPECT_LE(shownTop, 0.03) << name;
    }
    // The menu background covers every shape whole, centred, the logo's side of it included.
    const auto [bw, bh] = imageSize(background);
    // Whole drops the limit on cropping: at 5120 x 1440 the 21x9 art becomes 5120 x 2160 and loses
    // 360 rows at the top and at the bottom, but leaves no bars.
    const presentation::VariantFit cover = presentation::FitVariant(bw, bh, c.w, c.h, presentation::VariantCover::Whole);
    EXPECT_EQ(cover.x, (c.w - cover.width) / 2);
    EXPECT_EQ(cover.y, (c.h - cover.height) / 2);
    EXPECT_GE(cover.width, c.w);
    EXPECT_GE(cover.height, c.h);
    EXPECT_TRUE(cover.width == c.w || cover.height == c.h) << "covered with more than it needs";
  }
}

}  // namespace
