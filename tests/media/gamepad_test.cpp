// Gamepads and held keys: a virtual game controller plugged in and out, its buttons and stick
// read as codes, the repeat of a held control, and a hang-up asking the program to end.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "media/media.h"

namespace media_test {
namespace {

namespace pad = media::pad;
namespace key = media::key;

class Gamepad : public ::testing::Test {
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
  // Plugs a controller in and lets the layer see it.
  int Plug() {
    const int id = m.AttachVirtualGamepad();
    m.ExamineKeyboard();
    return id;
  }
  void Set(int id, int code, bool down) {
    m.InjectGamepadControl(id, code, down);
    m.ExamineKeyboard();
  }
  // A stroke of this code at the last examination: pressed or repeating, or let go.
  bool Typed(int code) const {
    for (const media::KeyStroke& s : m.KeyStrokes())
      if (s.Typed(code)) return true;
    return false;
  }
  bool Released(int code) const {
    for (const media::KeyStroke& s : m.KeyStrokes())
      if (s.Released(code)) return true;
    return false;
  }
  media::Media m;
};

TEST_F(Gamepad, PluggedInButtonsReadAsTheirCodesAndUnplugLetsGoWithoutARelease) {
  ASSERT_EQ(m.GamepadCount(), 0);
  const int id = Plug();
  ASSERT_NE(id, media::kNone);
  ASSERT_EQ(m.GamepadCount(), 1);

  const int codes[] = {pad::kUp,   pad::kDown,  pad::kLeft,         pad::kRight,
                       pad::kA,    pad::kB,     pad::kX,            pad::kY,
                       pad::kBack, pad::kStart, pad::kLeftShoulder, pad::kRightShoulder};
  for (int code : codes) {
    Set(id, code, true);
    EXPECT_TRUE(m.KeyboardPushed(code)) << code;
    EXPECT_TRUE(Typed(code)) << code;
    for (int other : codes) {
      if (other == code) continue;
      EXPECT_FALSE(m.KeyboardPushed(other)) << code << " " << other;
    }
    Set(id, code, false);
    EXPECT_TRUE(Released(code)) << code;
    EXPECT_FALSE(m.KeyboardPushed(code)) << code;
  }

  // A button held while the pad is pulled out is let go without a release: no action.
  Set(id, pad::kA, true);
  ASSERT_TRUE(m.KeyboardPushed(pad::kA));
  m.DetachVirtualGamepad(id);
  m.ExamineKeyboard();
  EXPECT_EQ(m.GamepadCount(), 0);
  EXPECT_FALSE(m.KeyboardPushed(pad::kA));
  EXPECT_FALSE(Released(pad::kA));

  // Plugged in again, it works again.
  const int again = Plug();
  ASSERT_EQ(m.GamepadCount(), 1);
  Set(again, pad::kB, true);
  EXPECT_TRUE(m.KeyboardPushed(pad::kB));
}

TEST_F(Gamepad, TheLeftStickIsTheDpadPastHalfItsTravelWithoutFlickerNearIt) {
  const int id = Plug();
  ASSERT_NE(id, media::kNone);
  struct Step {
    int x, y;
    bool left, right, up, down;
    const char* why;
  };
  const Step steps[] = {
      {-10000, 0, false, false, false, false, "a third of the way: nothing yet"},
      {-20000, 0, true, false, false, false, "past half: left"},
      {-12000, 0, true, false, false, false, "eased back, still beyond a third: still left"},
      {-8000, 0, false, false, false, false, "inside a third: let go"},
      {32767, 32767, false, true, false, true, "a diagonal holds both"},
      {-32768, 32767, true, false, false, true, "straight across: right gives way to left"},
      {0, -32768, false, false, true, false, "up"},
      {0, 0, false, false, false, false, "centred"},
  };
  for (const Step& s : steps) {
    m.InjectGamepadStick(id, s.x, s.y);
    m.ExamineKeyboard();
    EXPECT_EQ(m.KeyboardPushed(pad::kLeft), s.left) << s.why;
    EXPECT_EQ(m.KeyboardPushed(pad::kRight), s.right) << s.why;
    EXPECT_EQ(m.KeyboardPushed(pad::kUp), s.up) << s.why;
    EXPECT_EQ(m.KeyboardPushed(pad::kDown), s.down) << s.why;
  }
  // The stick and the d-pad together: the direction lasts until both let go.
  m.InjectGamepadStick(id, 32767, 0);
  Set(id, pad::kRight, true);
  m.InjectGamepadStick(id, 0, 0);
  m.ExamineKeyboard();
  EXPECT_TRUE(m.KeyboardPushed(pad::kRight));
  Set(id, pad::kRight, false);
  EXPECT_TRUE(Released(pad::kRight));
}

TEST_F(Gamepad, AHeldKeyOrControlRepeatsAfterTheDelayAtItsPeriod) {
  const int id = Plug();
  ASSERT_NE(id, media::kNone);
  m.InjectKey(key::kDown, true);
  m.InjectGamepadControl(id, pad::kDown, true);
  std::vector<int> keyTyped, padTyped;
  for (int exam = 1; exam <= media::kRepeatDelay + 3 * media::kRepeatPeriod + 1; ++exam) {
    m.ExamineKeyboard();
    if (Typed(key::kDown)) keyTyped.push_back(exam);
    if (Typed(pad::kDown)) padTyped.push_back(exam);
  }
  const int d = media::kRepeatDelay, p = media::kRepeatPeriod;
  const std::vector<int> expected = {1, d + 1, d + 1 + p, d + 1 + 2 * p, d + 1 + 3 * p};
  EXPECT_EQ(keyTyped, expected);
  EXPECT_EQ(padTyped, expected);
  // Let go and pressed again: typed at once.
  m.InjectKey(key::kDown, false);
  m.ExamineKeyboard();
  EXPECT_FALSE(Typed(key::kDown));
  m.InjectKey(key::kDown, true);
  m.ExamineKeyboard();
  EXPECT_TRUE(Typed(key::kDown));
  // A tap between two readings is typed once.
  m.InjectKey(key::kTab, true);
  m.InjectKey(key::kTab, false);
  m.ExamineKeyboard();
  EXPECT_TRUE(Typed(key::kTab));
  m.ExamineKeyboard();
  EXPECT_FALSE(Typed(key::kTab));
}

TEST_F(Gamepad, ControlsChangedWhileTheScreenIsAwayDoNotActWhenItIsBack) {
  const int id = Plug();
  Set(id, pad::kA, true);
  m.InjectWindowEvent(media::WindowEvent::Deactivated);
  EXPECT_FALSE(m.ScreenActive());
  m.InjectGamepadControl(id, pad::kA, false);
  EXPECT_FALSE(m.ScreenActive());  // a pass in the background sees the release
  m.InjectWindowEvent(media::WindowEvent::Activated);
  ASSERT_TRUE(m.ScreenActive());
  m.ExamineKeyboard();
  EXPECT_FALSE(Released(pad::kA));
}

// A still screen's wait with a pad plugged in reads the pad itself: it sleeps while nothing
// happens, and a press ends it and is read as usual afterwards.
TEST_F(Gamepad, AStillScreensWaitEndsAtAPressAndOnlyThen) {
  using Clock = std::chrono::steady_clock;
  m.SetFrameRate(60);
  const int id = Plug();
  auto waited = [&](int ms) {
    const auto from = Clock::now();
    m.WaitForInput(ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
  };
  EXPECT_GE(waited(200), 150);
  m.ExamineKeyboard();
  EXPECT_FALSE(m.KeyboardPushed(pad::kA));
  m.InjectGamepadControl(id, pad::kA, true);
  EXPECT_LT(waited(10000), 5000);
  m.ExamineKeyboard();
  EXPECT_TRUE(m.KeyboardPushed(pad::kA));
}

TEST_F(Gamepad, AHangUpAsksTheProgramToEnd) {
  EXPECT_FALSE(m.QuitRequested());
  std::raise(SIGHUP);
  EXPECT_TRUE(m.QuitRequested());
}

}  // namespace
}  // namespace media_test
