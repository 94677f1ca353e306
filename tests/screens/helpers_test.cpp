// The quiet helpers: their page beside the comfort page, and each one on the board: the glint of
// a tile come home, tiles at home locked and dimmed, the hint key, and the count in the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "play_helpers.h"
#include "presentation/menu_sprites.h"

namespace play_test {
namespace {

namespace key = media::key;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
namespace row = state::helpers_row;

// No tile at home, so every swap is told apart by what it puts home.
puzzle::Arrangement Reversed(puzzle::Grid grid) {
  puzzle::Arrangement a = puzzle::SolvedArrangement(grid);
  std::reverse(a.begin(), a.end());
  return a;
}

class Helpers : public testing::Test {
 protected:
  void SetUp() override { StartAtMainMenu(f); }
  // A classic game with no tile at home, in play.
  void Play() {
    StartPicture(f, 3);
    g().puzzle.play = puzzle::Play(puzzle::kClassicGrid, Reversed(puzzle::kClassicGrid));
  }
  void Swap(int a, int b) {
    ClickCell(f, a);
    ClickCell(f, b);
    f.StepFrames(1);
  }
  void Tap(int code) { f.Press(code); }
  state::Game& g() { return f.game(); }
  GameFixture f{GameOptions{.resolution = 0}};
};

TEST_F(Helpers, ThePageSwitchesEachHelperAndOnlyOkKeepsThem) {
  ClickRow(f, g().menus[ScreenState::MainMenu].buttons[2]);
  ClickRow(f, g().menus[ScreenState::Settings].buttons[state::settings_row::kComfort]);
  ClickRow(f, g().menus[ScreenState::Comfort].buttons[state::comfort_row::kHelpers]);
  ASSERT_EQ(g().State, ScreenState::Helpers);
  const auto& rows = g().menus[ScreenState::Helpers].buttons;
  // On by default: only the cue of a tile come home.
  EXPECT_EQ(rows[row::kHomeCue].sprite, state::sprite::kHelperRows);
  EXPECT_EQ(rows[row::kLockHome].sprite, state::sprite::kHelperRows + 4 + 2);
  for (const int r : {row::kHomeCue, row::kLockHome, row::kShowHome, row::kHints, row::kInPlaceCount})
    ClickRow(f, rows[static_cast<std::size_t>(r)]);
  EXPECT_EQ(rows[row::kLockHome].sprite, state::sprite::kHelperRows + 4);
  EXPECT_EQ(g().settings.LockHome, 0) << "switched before OK";
  ClickRow(f, rows[row::kOk]);
  ASSERT_EQ(g().State, ScreenState::Comfort);
  const state::Settings& s = g().settings;
  EXPECT_EQ((std::array{s.HomeCue, s.LockHome, s.ShowHome, s.Hints, s.InPlaceCount}), (std::array{0, 1, 1, 1, 1}));
  EXPECT_NE(ReadText(f.UserDir() + "Frostkeld.prefs").find("\r\nLockHome = 1\r\n"), std::string::npos);

  // Escape is CANCEL: what was switched is dropped.
  ClickRow(f, g().menus[ScreenState::Comfort].buttons[state::comfort_row::kHelpers]);
  ClickRow(f, rows[row::kHints]);
  Tap(key::kEscape);
  EXPECT_EQ(g().State, ScreenState::Comfort);
  EXPECT_EQ(g().settings.Hints, 1);
  EXPECT_EQ(g().settings.pending.Hints, 1);
}

// A swap that puts a tile home glints there a moment, one that puts none home does not, and none
// glints with the cue off.
TEST_F(Helpers, ATileComeHomeGlintsAMomentAndOnlyThen) {
  Play();
  state::PuzzleState& p = g().puzzle;
  Swap(1, 2);
  EXPECT_EQ(p.glintFrames, 0);
  Swap(0, 143);  // both tiles home
  EXPECT_GT(p.glintFrames, 0);
  EXPECT_EQ(p.glintCells, (std::array{0, 143}));
  const media::Pixels before = f.Pixels();
  for (int i = 0; i < 40 && p.glintFrames > 0; ++i) f.StepFrames(1);
  EXPECT_EQ(p.glintFrames, 0);
  EXPECT_NE(f.Pixels().argb, before.argb) << "the glint was not drawn";
  g().settings.HomeCue = 0;
  Swap(5, 138);  // both home again
  EXPECT_TRUE(p.play.AtHome(138));
  EXPECT_EQ(p.glintFrames, 0);
}

// Locked, a tile at home takes no pick, by the mouse or the cursor; shown, it is drawn dimmer
// than its own sprite.
TEST_F(Helpers, TilesAtHomeLockedAndShown) {
  Play();
  state::PuzzleState& p = g().puzzle;
  Swap(0, 143);
  g().settings.LockHome = 1;
  ClickCell(f, 0);
  EXPECT_EQ(p.play.PickCount(), 0);
  Tap(key::kReturn);  // the cursor on the top-left tile, then Enter on it
  Tap(key::kReturn);
  EXPECT_EQ(p.play.PickCount(), 0);
  ClickCell(f, 1);
  EXPECT_EQ(p.play.PickCount(), 1);
  ClickCell(f, 1);

  const puzzle::Rect r = p.CellOnScreen(143);
  const auto brightness = [&](const media::Pixels& px) {
    long long sum = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.right - 2; ++x) {
        const std::uint32_t c = px.argb[static_cast<std::size_t>(y * px.width + x)];
        sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
      }
    return sum;
  };
  p.gridShown = false;
  f.StepFrames(30);
  const long long plain = brightness(f.Pixels());
  g().settings.ShowHome = 1;
  f.StepFrames(2);
  EXPECT_LT(brightness(f.Pixels()), plain * 9 / 10);
}

// The hint key puts the right tile under the cursor, or into the first cell out of place while
// the pointer plays, by one swap that Ctrl+Z takes back; with hints off it does nothing.
TEST_F(Helpers, TheHintKeyPutsTheRightTileHomeAndIsUndone) {
  Play();
  state::PuzzleState& p = g().puzzle;
  const puzzle::Arrangement dealt = p.play.arrangement();
  Tap(key::kT);
  f.StepFrames(1);
  EXPECT_EQ(p.play.arrangement(), dealt) << "hints are off by default";
  g().settings.Hints = 1;
  Tap(key::kT);  // the pointer had the board: the first cell out of place, cell 0
  f.StepFrames(1);
  EXPECT_TRUE(p.play.AtHome(0));
  EXPECT_EQ(p.play.CellsAtHome(), 2);
  Tap(key::kRight);  // the cursor shown, then one column on: cell 9
  Tap(key::kRight);
  Tap(key::kT);
  f.StepFrames(1);
  EXPECT_TRUE(p.play.AtHome(9));
  EXPECT_EQ(p.play.CellsAtHome(), 4);
  g().media.InjectKey(key::kLeftCtrl, true);
  f.Press(key::kZ);
  g().media.InjectKey(key::kLeftCtrl, false);
  f.StepFrames(1);
  EXPECT_FALSE(p.play.AtHome(9));
  EXPECT_EQ(p.play.CellsAtHome(), 2);
  // A gamepad's Back is the same key.
  const int pad = g().media.AttachVirtualGamepad();
  ASSERT_NE(pad, media::kNone);
  f.StepFrames(1);
  g().media.InjectGamepadControl(pad, media::pad::kBack, true);
  f.StepFrames(1);
  g().media.InjectGamepadControl(pad, media::pad::kBack, false);
  f.StepFrames(2);
  EXPECT_TRUE(p.play.AtHome(9));
}

// The in-game menu says how many tiles are home when the player asks for it, in the plural form
// of the language.
TEST_F(Helpers, TheMenuCountsTheTilesHomeInTheLanguagesPluralForms) {
  Play();
  Swap(0, 143);
  g().settings.InPlaceCount = 1;
  Tap(key::kEscape);
  ASSERT_EQ(g().State, ScreenState::InGameMenu);
  EXPECT_EQ(presentation::InPlaceText(g(), g().puzzle.play.CellsAtHome(), 144), "2 tiles of 144 in place");
  EXPECT_EQ(presentation::InPlaceText(g(), 1, 40), "1 tile of 40 in place");
  EXPECT_TRUE(g().media.IsSprite(state::sprite::kInPlaceText));
  f.StepFrames(1);
  const state::MenuState& menu = g().menus[ScreenState::InGameMenu];
  const int below = menu.place.y + g().media.SpriteHeight(state::sprite::kInGameMenuPanel) +
                    g().media.SpriteHeight(state::sprite::kInPlaceText) / 2;
  const media::Pixels shown = f.Pixels();
  g().settings.InPlaceCount = 0;
  f.StepFrames(1);
  const media::Pixels without = f.Pixels();
  int differ = 0;
  for (int x = 0; x < shown.width; ++x)
    differ += shown.argb[static_cast<std::size_t>(below * shown.width + x)] !=
              without.argb[static_cast<std::size_t>(below * shown.width + x)];
  EXPECT_GT(differ, 50) << "no count under the menu";
}

}  // namespace
}  // namespace play_test
