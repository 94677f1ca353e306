// The comfort page: the two volumes apart, their samples, OK and CANCEL, and the volume keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "media/mixer.h"
#include "presentation/menu_sprites.h"
#include "play_helpers.h"

namespace play_test {
namespace {

namespace key = media::key;
namespace row = state::comfort_row;

class Comfort : public testing::Test {
 protected:
  void SetUp() override {
    StartAtMainMenu(f);
    EnterPage();
  }
  void EnterPage() {
    if (g().State == ScreenState::MainMenu) ClickRow(f, g().menus[ScreenState::MainMenu].buttons[2]);
    ASSERT_EQ(g().State, ScreenState::Settings);
    ClickRow(f, g().menus[ScreenState::Settings].buttons[state::settings_row::kComfort]);
    ASSERT_EQ(g().State, ScreenState::Comfort);
  }
  void Click(int r) { ClickRow(f, g().menus[ScreenState::Comfort].buttons[static_cast<std::size_t>(r)]); }
  double Gain(int sound) { return g().media.SoundGain(sound); }
  state::Game& g() { return f.game(); }
  GameFixture f{Windowed()};
};

TEST_F(Comfort, EachVolumeSoundsItsSampleAndCancelPutsBothBack) {
  const state::Settings& s = g().settings;
  ASSERT_EQ(s.MusicVolume, 60);
  ASSERT_EQ(s.EffectsVolume, 60);
  Click(row::kEffectsVolume);
  EXPECT_EQ(s.pending.EffectsVolume, 70);
  EXPECT_DOUBLE_EQ(Gain(sound::kClick), media::VolumeGain(70));       // the sample at the new volume
  EXPECT_DOUBLE_EQ(Gain(sound::kMenuMusic), media::VolumeGain(60));   // the music left alone
  Click(row::kMusicVolume);
  Click(row::kMusicVolume);
  EXPECT_EQ(s.pending.MusicVolume, 80);
  EXPECT_DOUBLE_EQ(Gain(sound::kMenuMusic), media::VolumeGain(80));   // the music is its own sample
  Click(row::kReducedMotion);
  Click(row::kStrongMarks);
  EXPECT_EQ(s.pending.ReducedMotion, 1);
  EXPECT_EQ(s.pending.StrongMarks, 1);

  Click(row::kCancel);
  EXPECT_EQ(g().State, ScreenState::Settings);
  EXPECT_EQ(s.Values(), s.asSaved);
  EXPECT_DOUBLE_EQ(Gain(sound::kMenuMusic), media::VolumeGain(60));
  EXPECT_FALSE(g().saves.settingsToSave);
}

TEST_F(Comfort, OkKeepsThePageAndTheVolumeKeysMoveOnlyTheMusic) {
  const state::Settings& s = g().settings;
  Click(row::kEffectsVolume);  // 70
  Click(row::kReducedMotion);
  f.Press(key::kDown);  // the keys from the first row: music volume
  ASSERT_EQ(g().menus[ScreenState::Comfort].hover, row::kMusicVolume);
  f.Press(key::kLeft);
  f.Press(key::kLeft);
  EXPECT_EQ(s.pending.MusicVolume, 40);
  Click(row::kOk);
  EXPECT_EQ(g().State, ScreenState::Settings);
  EXPECT_EQ(s.MusicVolume, 40);
  EXPECT_EQ(s.EffectsVolume, 70);
  EXPECT_EQ(s.ReducedMotion, 1);
  EXPECT_EQ(s.StrongMarks, 0);
  EXPECT_EQ(s.pending.Music, s.Music);  // the settings screen's rows are untouched

  ClickRow(f, g().menus[ScreenState::Settings].buttons[state::settings_row::kCancel]);
  ASSERT_EQ(g().State, ScreenState::MainMenu);
  EXPECT_EQ(s.EffectsVolume, 70);  // the settings screen's CANCEL drops only its own rows
  f.Press(key::kPadPlus);
  EXPECT_EQ(s.MusicVolume, 41);
  EXPECT_EQ(s.EffectsVolume, 70);
  EXPECT_DOUBLE_EQ(Gain(sound::kMenuMusic), media::VolumeGain(41));
  ClickRow(f, g().menus[ScreenState::MainMenu].buttons[2]);  // a click sound at the effects' volume
  EXPECT_DOUBLE_EQ(Gain(sound::kClick), media::VolumeGain(70));
}

TEST_F(Comfort, ArrowsStopAtTheEndsAndAClickGoesRound) {
  const state::Settings& s = g().settings;
  f.Press(key::kDown);
  for (int i = 0; i < 6; ++i) f.Press(key::kRight);
  EXPECT_EQ(s.pending.MusicVolume, 100);
  Click(row::kMusicVolume);
  EXPECT_EQ(s.pending.MusicVolume, 0);
  f.Press(key::kLeft);
  EXPECT_EQ(s.pending.MusicVolume, 0);
  f.Press(key::kEscape);  // Escape is CANCEL
  EXPECT_EQ(g().State, ScreenState::Settings);
  EXPECT_EQ(s.MusicVolume, 60);
}

// A volume's bar: a click takes the level under the pointer, a drag follows it, and the
// release that ends a drag presses nothing, wherever it is.
TEST_F(Comfort, ABarTakesTheLevelUnderThePointer) {
  const state::Settings& s = g().settings;
  const auto bar = [&](int r) {
    const state::ButtonRow& b = g().menus[ScreenState::Comfort].buttons[static_cast<std::size_t>(r)];
    const presentation::VolumeBar v = presentation::VolumeBarOf(b.right - b.left, b.bottom - b.top);
    return std::pair{b.left + v.left, b.left + v.right};
  };
  const auto y = [&](int r) {
    const state::ButtonRow& b = g().menus[ScreenState::Comfort].buttons[static_cast<std::size_t>(r)];
    return (b.top + b.bottom) / 2;
  };
  const auto [left, right] = bar(row::kEffectsVolume);
  f.Click(left + (right - left) * 3 / 10, y(row::kEffectsVolume));
  EXPECT_EQ(s.pending.EffectsVolume, 30);
  EXPECT_DOUBLE_EQ(Gain(sound::kClick), media::VolumeGain(30));
  f.Click(left - 2, y(row::kEffectsVolume));  // just before its start, on the knob's half
  EXPECT_EQ(s.pending.EffectsVolume, 0);

  // Dragged from 20 % past the end and let go over CANCEL: 100, and the page stays open.
  const auto [musicLeft, musicRight] = bar(row::kMusicVolume);
  f.MoveTo(musicLeft + (musicRight - musicLeft) / 5, y(row::kMusicVolume));
  g().media.InjectMouseButton(media::MouseButton::Left, true);
  f.StepFrames(1);
  EXPECT_EQ(s.pending.MusicVolume, 20);
  f.MoveTo(musicRight + 200, y(row::kMusicVolume) + 5);
  EXPECT_EQ(s.pending.MusicVolume, 100);
  const state::ButtonRow& cancel = g().menus[ScreenState::Comfort].buttons[row::kCancel];
  ASSERT_GT(cancel.right - 5, musicRight);
  f.MoveTo(cancel.right - 5, (cancel.top + cancel.bottom) / 2);
  g().media.InjectMouseButton(media::MouseButton::Left, false);
  f.StepFrames(2);
  EXPECT_EQ(g().State, ScreenState::Comfort);
  EXPECT_EQ(s.pending.MusicVolume, 100);
  EXPECT_EQ(s.MusicVolume, 60);
  // The label is no bar: a click there still steps the level round.
  const state::ButtonRow& label = g().menus[ScreenState::Comfort].buttons[row::kMusicVolume];
  f.Click(label.left + 10, y(row::kMusicVolume));
  EXPECT_EQ(s.pending.MusicVolume, 0);
}

// In full screen a click acts on its press: the bar takes the level there all the same.
TEST(ComfortFullScreen, ABarTakesTheLevelOnThePress) {
  GameFixture f{FullScreen()};
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[ScreenState::MainMenu].buttons[2]);
  ClickRow(f, g.menus[ScreenState::Settings].buttons[state::settings_row::kComfort]);
  ASSERT_EQ(g.State, ScreenState::Comfort);
  const state::ButtonRow& b = g.menus[ScreenState::Comfort].buttons[row::kEffectsVolume];
  const presentation::VolumeBar v = presentation::VolumeBarOf(b.right - b.left, b.bottom - b.top);
  f.Click(b.left + v.left + (v.right - v.left) * 7 / 10, (b.top + b.bottom) / 2);
  EXPECT_EQ(g.settings.pending.EffectsVolume, 70);
  EXPECT_EQ(g.State, ScreenState::Comfort);
}

// The text size goes round 100, 125 and 150 %; OK builds the menus at it, CANCEL leaves them.
TEST_F(Comfort, TextSizeTakesEffectOnOk) {
  const state::Settings& s = g().settings;
  const int panel = g().menus.PanelW;
  Click(row::kTextSize);
  EXPECT_EQ(s.pending.TextSize, 1);
  EXPECT_EQ(g().menus[ScreenState::Comfort].buttons[row::kTextSize].sprite, state::sprite::kTextSizeRow + 2 + 1);
  Click(row::kCancel);
  EXPECT_EQ(s.TextSize, 0);
  EXPECT_EQ(g().menus.PanelW, panel);

  EnterPage();
  Click(row::kTextSize);
  Click(row::kTextSize);
  Click(row::kOk);
  EXPECT_EQ(s.TextSize, 2);
  EXPECT_EQ(g().menus.PanelW, panel * 3 / 2);
  EXPECT_EQ(g().media.SpriteWidth(state::sprite::kSettingsPanel), 2 * g().menus.PanelW);
  std::ifstream in(f.UserDir() + "Frostkeld.prefs", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("TextSize = 2\r\n"), std::string::npos) << saved;
  // The page comes back at its new size, its rows where its panel now is.
  EnterPage();
  const state::ButtonRow& ok = g().menus[ScreenState::Comfort].buttons[row::kOk];
  EXPECT_GE(ok.left, g().menus[ScreenState::Comfort].place.x);
  Click(row::kTextSize);
  EXPECT_EQ(s.pending.TextSize, 0);  // round to the start
}

}  // namespace
}  // namespace play_test
