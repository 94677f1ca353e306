// A click, a key or a gamepad button skips the splash and the intro, but never before the
// artwork behind the splash has loaded.
#include <gtest/gtest.h>

#include <chrono>

#include "play_helpers.h"

namespace play_test {
namespace {

enum class Phase { SplashLoading, SplashLoaded, Intro };
enum class Input { Click, Key, Pad };

struct Case {
  Phase phase;
  Input input;
};

class Skip : public testing::TestWithParam<Case> {
 protected:
  state::Game& g() { return f.game(); }
  void Give(Input input) {
    media::Media& m = g().media;
    switch (input) {
      case Input::Click:
        m.InjectMouseButton(media::MouseButton::Left, true);
        m.InjectMouseButton(media::MouseButton::Left, false);
        break;
      case Input::Key:
        m.InjectKey(media::key::kA, true);
        m.InjectKey(media::key::kA, false);
        break;
      case Input::Pad:
        m.InjectGamepadControl(pad_, media::pad::kA, true);
        break;
    }
  }
  GameFixture f{Windowed()};
  int pad_ = media::kNone;
};

std::string CaseName(const Case& c) {
  static const char* const phases[] = {"SplashLoading", "SplashLoaded", "Intro"};
  static const char* const inputs[] = {"Click", "Key", "Pad"};
  return std::string(phases[static_cast<int>(c.phase)]) + inputs[static_cast<int>(c.input)];
}

TEST_P(Skip, GoesStraightToTheMenuOnceLoaded) {
  const Case c = GetParam();
  if (c.phase == Phase::SplashLoading) {
    ASSERT_TRUE(f.StartUpOnly());
    ASSERT_TRUE(g().loading);
  } else {
    ASSERT_TRUE(f.Start());
  }
  if (c.input == Input::Pad) {
    pad_ = g().media.AttachVirtualGamepad();
    ASSERT_NE(pad_, media::kNone);
    f.StepFrames(1);  // the pad opens
  }
  if (c.phase == Phase::Intro) {
    for (int i = 0; i < 400 && g().State != ScreenState::MenuIntro; ++i) f.StepFrames(1);
    f.StepFrames(1);  // past the intro's first frame, which may hold the input that opened it
    ASSERT_EQ(g().State, ScreenState::MenuIntro);
  }
  Give(c.input);
  int frames = 0;
  // The loading behind the splash takes its time, however many frames that is: on a busy machine
  // its workers may need seconds, which a frame count alone would not allow for.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (; g().State != ScreenState::MainMenu && std::chrono::steady_clock::now() < until; ++frames) {
    const bool loading = static_cast<bool>(g().loading);
    f.StepFrames(1);
    EXPECT_NE(g().State, ScreenState::MenuIntro);  // no slide once asked for the menu
    if (loading && g().loading) {
      EXPECT_EQ(g().State, ScreenState::Splash);  // none while loading
    }
  }
  ASSERT_EQ(g().State, ScreenState::MainMenu);
  if (c.phase != Phase::SplashLoading) {
    EXPECT_LE(frames, 2);
  }
  EXPECT_FALSE(g().introSkipped);
  EXPECT_EQ(g().IntroCounter, 0);
  // The menu takes clicks as usual.
  ClickRow(f, g().menus[ScreenState::MainMenu].buttons[3]);
  EXPECT_EQ(g().State, ScreenState::Help);
}

INSTANTIATE_TEST_SUITE_P(
    EachPhaseAndInput, Skip,
    testing::Values(Case{Phase::SplashLoading, Input::Click}, Case{Phase::SplashLoading, Input::Key},
                    Case{Phase::SplashLoaded, Input::Click}, Case{Phase::SplashLoaded, Input::Pad},
                    Case{Phase::Intro, Input::Key}, Case{Phase::Intro, Input::Pad},
                    Case{Phase::Intro, Input::Click}),
    [](const auto& info) { return CaseName(info.param); });

// Without input the splash and the intro play in full.
TEST(Skip, WithoutInputTheIntroSlides) {
  GameFixture f{Windowed()};
  ASSERT_TRUE(f.Start());
  int splash = 0, intro = 0;
  for (int i = 0; i < 400 && f.game().State != ScreenState::MainMenu; ++i) {
    splash += f.game().State == ScreenState::Splash;
    intro += f.game().State == ScreenState::MenuIntro;
    f.StepFrames(1);
  }
  EXPECT_GT(splash, 100);
  EXPECT_EQ(intro, 24);
}

}  // namespace
}  // namespace play_test
