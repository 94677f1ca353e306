// The screensaver: allowed by default, held off only while playing with recent input.
#include <gtest/gtest.h>

#include <cstdlib>

#include "media/media.h"

namespace media_test {
namespace {

namespace pad = media::pad;

class Screensaver : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(m.InitSprites());
    ASSERT_TRUE(m.InitKeyboard());
    ASSERT_TRUE(m.OpenWindow(160, 90, "Test", false));
    ASSERT_TRUE(m.OpenWindowedScreen(160, 90));
    m.ShowWindow();
  }
  media::Media m;
};

TEST_F(Screensaver, AllowedUntilAGamepadPlaysAndAgainWhenPlayStopsOrGoesIdle) {
  m.ExamineKeyboard();
  EXPECT_FALSE(m.ScreensaverHeldOff());  // SDL would block it from the start
  m.HoldOffScreensaver(true);
  EXPECT_FALSE(m.ScreensaverHeldOff()) << "held off although nobody touched anything";

  const int id = m.AttachVirtualGamepad();
  ASSERT_NE(id, media::kNone);
  m.ExamineKeyboard();
  m.InjectGamepadStick(id, 2000, -3000);  // a stick resting off centre is no player
  m.ExamineKeyboard();
  m.HoldOffScreensaver(true);
  EXPECT_FALSE(m.ScreensaverHeldOff());

  m.InjectGamepadControl(id, pad::kA, true);
  m.ExamineKeyboard();
  m.HoldOffScreensaver(false);  // a menu, not a board
  EXPECT_FALSE(m.ScreensaverHeldOff());
  m.HoldOffScreensaver(true);
  EXPECT_TRUE(m.ScreensaverHeldOff());
  m.HoldOffScreensaver(true, 0);  // the player has been idle longer than allowed
  EXPECT_FALSE(m.ScreensaverHeldOff());
  m.HoldOffScreensaver(true);
  EXPECT_TRUE(m.ScreensaverHeldOff());
  m.HoldOffScreensaver(false);
  EXPECT_FALSE(m.ScreensaverHeldOff());
  m.DetachVirtualGamepad(id);
}

}  // namespace
}  // namespace media_test
