// A game played with a virtual game controller, plugged in during the game and pulled out again.
#include <gtest/gtest.h>

#include "play_helpers.h"

namespace play_test {
namespace {

namespace pad = media::pad;

class Gamepad : public testing::Test {
 protected:
  void SetUp() override {
    GameOptions o;
    o.resolution = 0;
    f = std::make_unique<GameFixture>(o);
    StartAtMainMenu(*f);
  }
  state::Game& g() { return f->game(); }
  void Press(int id, int code) {
    g().media.InjectGamepadControl(id, code, true);
    f->StepFrames(1);
    g().media.InjectGamepadControl(id, code, false);
    f->StepFrames(1);
  }
  std::unique_ptr<GameFixture> f;
};

TEST_F(Gamepad, PluggedInMidGameXYBAndStartDoWhatTheirKeysDoAndUnpluggingLosesNothing) {
  StartPicture(*f, 2);
  const int id = g().media.AttachVirtualGamepad();
  ASSERT_NE(id, media::kNone);
  f->StepFrames(1);
  ASSERT_EQ(g().media.GamepadCount(), 1);
  ClickCell(*f, 7);  // a pick that must survive the trip through the menus

  const bool grid = g().puzzle.gridShown;
  Press(id, pad::kX);
  EXPECT_NE(g().puzzle.gridShown, grid);
  Press(id, pad::kX);
  EXPECT_EQ(g().puzzle.gridShown, grid);

  struct Step {
    int code;
    ScreenState to;
  };
  const Step steps[] = {
      {pad::kY, ScreenState::Preview},         {pad::kY, ScreenState::Playing},
      {pad::kStart, ScreenState::InGameMenu},  {pad::kStart, ScreenState::Playing},
      {pad::kY, ScreenState::Preview},         {pad::kStart, ScreenState::InGameMenu},
      {pad::kB, ScreenState::Playing},         {pad::kB, ScreenState::InGameMenu},
      {pad::kY, ScreenState::InGameMenu},      {pad::kB, ScreenState::Playing},
  };
  for (const Step& s : steps) {
    Press(id, s.code);
    EXPECT_EQ(g().State, s.to) << "after control " << s.code;
  }
  EXPECT_EQ(g().puzzle.play.PickCount(), 1);

  // Pulled out while B is held: no Escape, and the board plays on with the mouse.
  g().media.InjectGamepadControl(id, pad::kB, true);
  f->StepFrames(1);
  g().media.DetachVirtualGamepad(id);
  f->StepFrames(2);
  EXPECT_EQ(g().media.GamepadCount(), 0);
  EXPECT_EQ(g().State, ScreenState::Playing);
  EXPECT_EQ(g().puzzle.play.PickCount(), 1);
}

}  // namespace
}  // namespace play_test
