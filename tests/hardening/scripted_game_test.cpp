// One whole scripted game for the memory checkers (scripts/hygiene.sh runs it under the address
// sanitizer with leak checking and under valgrind): start, a settings change that reopens the
// screen, a picture solved, quit.
#include <gtest/gtest.h>

#include "hardening/support.h"
#include "screens/play_helpers.h"
#include "state/game.h"

namespace hardening {
namespace {

using state::ScreenState;

TEST(ScriptedGame, StartSettingsWithAReopenASolvedPictureAndQuit) {
  testing_support::GameOptions options;
  options.resolution = 0;  // 1024 x 576: small frames keep the checkers' run short
  testing_support::GameFixture f(options);
  play_test::StartAtMainMenu(f);
  state::Game& g = f.game();

  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g.State, ScreenState::Settings);
  f.ClickRow(g.menus[state::ScreenState::Settings].buttons[5]);  // 1024x576 -> 1280x720
  f.ClickRow(g.menus[state::ScreenState::Settings].buttons[6]);  // OK: a new window size reopens the screen
  ASSERT_TRUE(f.ReachMainMenu());
  ASSERT_EQ(g.display.ScreenWidth, 1280);

  play_test::StartPicture(f, 4);
  for (int k = 0; k < g.puzzle.play.Cells() && g.State == ScreenState::Playing; ++k) {
    if (g.puzzle.play.TileAt(k) == k) continue;
    int from = k + 1;
    while (g.puzzle.play.TileAt(from) != k) ++from;
    play_test::ClickCell(f, k);
    play_test::ClickCell(f, from);
  }
  ASSERT_EQ(g.State, ScreenState::Completed);
  f.StepFrames(30);  // some snow
  f.Click(100, 100);
  ASSERT_EQ(g.State, ScreenState::MainMenu);

  f.Press(media::key::kEscape);
  ASSERT_EQ(g.QuitFlag, 1);
  f.ShutDown();
  const auto settings = ReadBytes(f.UserDir() + "Frostkeld.prefs");
  ASSERT_TRUE(settings);
  EXPECT_NE(std::string(settings->begin(), settings->end()).find("Resolution = 1\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes(f.UserDir() + "Frostkeld.scores").value_or(Bytes{}).size(), 2320u);
}

}  // namespace
}  // namespace hardening
