// Touch through SDL's own finger events: a tap is a left click where it lands, a long press the
// right button, and the mouse SDL makes from the same touch never acts a second time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "play_helpers.h"
#include "presentation/menu_sprites.h"

namespace play_test {
namespace {

class Touch : public testing::TestWithParam<int> {
 protected:
  Touch() : f(GetParam() == 0 ? FullScreen() : Windowed()) {}
  void SetUp() override { StartAtMainMenu(f); }
  state::Game& g() { return f.game(); }
  // A finger down and up in the middle of a rectangle, held for the time given.
  template <typename Rect>
  void Tap(const Rect& r, std::chrono::milliseconds held = std::chrono::milliseconds(0)) {
    const float x = static_cast<float>(r.left + r.right) / 2 / static_cast<float>(g().display.ScreenWidth);
    const float y = static_cast<float>(r.top + r.bottom) / 2 / static_cast<float>(g().display.ScreenHeight);
    g().media.InjectTouch(x, y, true);
    f.StepFrames(1);
    if (held.count() > 0) std::this_thread::sleep_for(held);
    g().media.InjectTouch(x, y, false);
    f.StepFrames(2);
  }
  GameFixture f;
};

TEST_P(Touch, ATapPressesWhatItLandsOnOnce) {
  // A double action would step the music row twice and leave it as it was.
  Tap(g().menus[ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g().State, ScreenState::Settings);
  const int music = g().settings.pending.Music;
  Tap(g().menus[ScreenState::Settings].buttons[state::settings_row::kMusic]);
  EXPECT_EQ(g().settings.pending.Music, 1 - music);
  Tap(g().menus[ScreenState::Settings].buttons[state::settings_row::kCancel]);
  EXPECT_EQ(g().State, ScreenState::MainMenu);
}

TEST_P(Touch, ALongPressOnTheBoardPutsThePickBack) {
  StartPicture(f, 3);
  const puzzle::Rect cell = g().puzzle.CellOnScreen(10);
  Tap(cell);
  ASSERT_TRUE(g().puzzle.play.IsPicked(10));
  EXPECT_EQ(g().puzzle.play.PickCount(), 1);  // picked once, not picked and put back
  Tap(g().puzzle.CellOnScreen(20), std::chrono::milliseconds(550));
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);  // the right button, not a second pick and a swap
  EXPECT_EQ(g().State, ScreenState::Playing);
}

// A finger drags a volume's bar as the mouse does, and lifting it over CANCEL after the drag
// presses nothing.
TEST_P(Touch, AFingerDragsAVolumeBar) {
  namespace row = state::comfort_row;
  Tap(g().menus[ScreenState::MainMenu].buttons[2]);
  Tap(g().menus[ScreenState::Settings].buttons[state::settings_row::kComfort]);
  ASSERT_EQ(g().State, ScreenState::Comfort);
  const state::ButtonRow& b = g().menus[ScreenState::Comfort].buttons[row::kMusicVolume];
  const presentation::VolumeBar v = presentation::VolumeBarOf(b.right - b.left, b.bottom - b.top);
  const auto at = [&](int x, int y) {
    return std::pair{static_cast<float>(x) / static_cast<float>(g().display.ScreenWidth),
                     static_cast<float>(y) / static_cast<float>(g().display.ScreenHeight)};
  };
  const int y = (b.top + b.bottom) / 2;
  const auto [x0, y0] = at(b.left + v.left + (v.right - v.left) / 5, y);
  g().media.InjectTouch(x0, y0, true);
  f.StepFrames(2);  // the finger lights the row, then holds it
  EXPECT_EQ(g().settings.pending.MusicVolume, 20);
  const auto [x1, y1] = at(b.left + v.right + 200, y + 5);
  g().media.InjectTouchMove(x1, y1);
  f.StepFrames(2);
  EXPECT_EQ(g().settings.pending.MusicVolume, 100);
  const state::ButtonRow& cancel = g().menus[ScreenState::Comfort].buttons[row::kCancel];
  const auto [x2, y2] = at(cancel.right - 5, (cancel.top + cancel.bottom) / 2);
  g().media.InjectTouchMove(x2, y2);
  f.StepFrames(2);
  g().media.InjectTouch(x2, y2, false);
  f.StepFrames(2);
  EXPECT_EQ(g().State, ScreenState::Comfort);
  EXPECT_EQ(g().settings.pending.MusicVolume, 100);
}

INSTANTIATE_TEST_SUITE_P(BothInputPaths, Touch, testing::Values(1, 0),
                         [](const auto& info) { return info.param == 0 ? "FullScreen" : "Windowed"; });

}  // namespace
}  // namespace play_test
