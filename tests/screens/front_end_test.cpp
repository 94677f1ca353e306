// Scripted games on the front-end screens: transitions in both input paths, hover edges, settings.
#include <gtest/gtest.h>

#include "play_helpers.h"
#include "presentation/menu_sprites.h"

namespace play_test {
namespace {

// Runs its tests once per input path. The parameter picks the fixture's options, 0 for full screen
// and anything else for a window, and SetUp leaves the game on the main menu, so a test can click
// a row at once. g() and b() return references into the running game, so a value read after a
// click is the current one.
class FrontEnd : public testing::TestWithParam<int> {
 protected:
  FrontEnd() : f(GetParam() == 0 ? FullScreen() : Windowed()) {}
  void SetUp() override { StartAtMainMenu(f); }
  state::Game& g() { return f.game(); }
  const state::Menus& b() { return f.game().menus; }
  GameFixture f;
};

TEST_P(FrontEnd, EveryMenuTransitionWithTheMenuTrackPlaying) {
  // The steps form one chain: a step's menu is the screen the step before it ended on, since the
  // click goes to that menu's rectangle whatever screen is showing. Rows count from 1, which
  // leaves 0 free to mean the picture slots. The last step stays on the quit question for the YES
  // below.
  struct Step { const char* what; ScreenState menu; int row; ScreenState to; };  // row 0: none
  const Step steps[] = {
      {"HELP", ScreenState::MainMenu, 3, ScreenState::Help},
      {"BACK", ScreenState::Help, 1, ScreenState::MainMenu},
      {"CREDITS", ScreenState::MainMenu, 4, ScreenState::Credits},
      {"BACK", ScreenState::Credits, 1, ScreenState::MainMenu},
      {"SETTINGS", ScreenState::MainMenu, 2, ScreenState::Settings},
      {"CANCEL", ScreenState::Settings, 7, ScreenState::MainMenu},
      {"START", ScreenState::MainMenu, 1, ScreenState::PictureSelect},
      {"home", ScreenState::PictureSelect, 0, ScreenState::MainMenu},  // the home button of the picture slots
      {"QUIT", ScreenState::MainMenu, 5, ScreenState::QuitConfirm},
      {"NO", ScreenState::QuitConfirm, 2, ScreenState::MainMenu},
      {"QUIT", ScreenState::MainMenu, 5, ScreenState::QuitConfirm},
  };
  EXPECT_EQ(Track(g(), sound::kMenuMusic), media::SoundStatus::Playing);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.row != 0) {
      ClickRow(f, b()[s.menu].buttons[static_cast<std::size_t>(s.row)]);
    } else {
      const state::PictureSlot& home = g().puzzle.PictureSlots[0];
      f.Click((home.left + home.right) / 2, (home.top + home.bottom) / 2);
    }
    // Stops here on a wrong screen, because the remaining steps would click rectangles of menus
    // that are not showing.
    ASSERT_EQ(g().State, s.to);
    EXPECT_EQ(Track(g(), sound::kMenuMusic), media::SoundStatus::Playing);
  }
  // The question has been opened twice and answered NO once by now; none of that may end the run.
  EXPECT_EQ(g().QuitFlag, 0);
  ClickRow(f, b()[ScreenState::QuitConfirm].buttons[1]);  // YES
  EXPECT_EQ(g().QuitFlag, 1);
}

TEST_P(FrontEnd, APointerOnAnEdgeDoesNothingAndOnePixelInsideActs) {
  // The row's rectangle is exclusive on all four sides: a hit needs left < x < right and top < y <
  // bottom. Each edge point takes the middle of the other axis, so a failure points to one side.
  const state::ButtonRow row = b()[ScreenState::MainMenu].buttons[3];
  const int midX = (row.left + row.right) / 2, midY = (row.top + row.bottom) / 2;
  const struct { int x, y; } edges[] = {{row.left, midY}, {row.right, midY}, {midX, row.top}, {midX, row.bottom}};
  for (const auto& e : edges) {
    f.Click(e.x, e.y);
    EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 0) << e.x << "," << e.y;
    EXPECT_EQ(g().State, ScreenState::MainMenu) << e.x << "," << e.y;
  }
  // Two opposite inner corners cover the first and the last pixel that count on both axes.
  f.MoveTo(row.left + 1, row.top + 1);
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 3);
  f.MoveTo(row.right - 1, row.bottom - 1);
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 3);
  f.Click(row.right - 1, row.bottom - 1);
  EXPECT_EQ(g().State, ScreenState::Help);
}

// Looks at the press and the release apart, on a row that flips between 0 and 1. With music at 1
// before, full screen shows 0 while the button is held and still 0 after the release; a window
// shows 1 while held and 0 after it.
TEST_P(FrontEnd, ClicksCountOnReleaseInAWindowAndOncePerPressInFullScreen) {
  ClickRow(f, b()[ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g().State, ScreenState::Settings);
  const state::ButtonRow music = b()[ScreenState::Settings].buttons[2];
  const int before = g().settings.pending.Music;
  // The pointer is put on the row beforehand, because in a window a release acts on the hover of
  // the frame before.
  f.MoveTo((music.left + music.right) / 2, (music.top + music.bottom) / 2);
  g().media.InjectMouseButton(media::MouseButton::Left, true);
  f.StepFrames(5);
  const bool fullScreen = GetParam() == 0;
  EXPECT_EQ(g().settings.pending.Music, fullScreen ? 1 - before : before);
  g().media.InjectMouseButton(media::MouseButton::Left, false);
  f.StepFrames(2);
  EXPECT_EQ(g().settings.pending.Music, 1 - before);
}

// Opens the five screens from the main menu by mouse and leaves them by Escape. On the quit
// question Escape therefore counts as NO, and the flag is set just by the Escape pressed on the
// main menu itself.
TEST_P(FrontEnd, EscapeStepsBackAndEndsTheRunOnTheMainMenu) {
  const struct { int row; ScreenState state; } screens[] = {
      {1, ScreenState::PictureSelect}, {2, ScreenState::Settings}, {3, ScreenState::Help},
      {4, ScreenState::Credits}, {5, ScreenState::QuitConfirm}};
  for (const auto& s : screens) {
    ClickRow(f, b()[ScreenState::MainMenu].buttons[static_cast<std::size_t>(s.row)]);
    ASSERT_EQ(g().State, s.state);
    f.Press(media::key::kEscape);
    EXPECT_EQ(g().State, ScreenState::MainMenu) << s.row;
  }
  EXPECT_EQ(g().QuitFlag, 0);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g().QuitFlag, 1);
}

// The names given here must agree with the constructor's reading of the parameter, where 0 is full
// screen; they become the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(BothInputPaths, FrontEnd, testing::Values(1, 0),
                         [](const auto& info) { return info.param == 0 ? "FullScreen" : "Windowed"; });

TEST(FrontEndWindowed, AReleaseActsOnTheHoverOfThePreviousFrame) {
  GameFixture f(Windowed());
  // Started by hand, since the splash has to be seen before the main menu is reached.
  ASSERT_TRUE(f.Start());
  state::Game& g = f.game();
  g.media.SetFrameRate(100000);
  // The menu track plays from the splash on, and a click there presses no button of the menu
  // under it: it only brings the menu.
  f.StepFrames(1);
  ASSERT_EQ(g.State, ScreenState::Splash);
  EXPECT_EQ(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);
  // Row 5 is QUIT, so a click leaking through the splash would end on the quit question instead of
  // the main menu, and would sound.
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[5]);
  ASSERT_EQ(g.State, ScreenState::MainMenu);
  EXPECT_EQ(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), media::SoundStatus::Stopped);
  // Clears the hover, so that the frame before the coming release has no button lit.
  f.MoveTo(5, 5);
  ASSERT_EQ(g.menus[state::ScreenState::MainMenu].hover, 0);
  const state::ButtonRow start = g.menus[state::ScreenState::MainMenu].buttons[1];
  // The pointer arrives on START and the button comes up in the same frame.
  g.media.InjectMouseMove((start.left + start.right) / 2, (start.top + start.bottom) / 2);
  // Both events are queued before a single frame runs. The release finds the old hover, 0, and
  // opens nothing; the same frame then lights row 1.
  g.media.InjectMouseButton(media::MouseButton::Left, true);
  g.media.InjectMouseButton(media::MouseButton::Left, false);
  f.StepFrames(1);
  EXPECT_EQ(g.State, ScreenState::MainMenu);
  EXPECT_EQ(g.menus[state::ScreenState::MainMenu].hover, 1);

  // Between two buttons of the panel: no action and no sound.
  const state::ButtonRow next = g.menus[state::ScreenState::MainMenu].buttons[2];
  f.Click((start.left + start.right) / 2, (start.bottom + next.top) / 2);
  EXPECT_EQ(g.State, ScreenState::MainMenu);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), media::SoundStatus::Stopped);
  // The same sound check turned round: a real hit is heard, which gives the silent checks above
  // their meaning.
  f.ClickRow(start);
  EXPECT_EQ(g.State, ScreenState::PictureSelect);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), media::SoundStatus::Playing);
}

TEST(SettingsScreen, RowsStepTheirValuesAndTheResolutionOnlyCountsForAWindow) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  const auto& rows = g.menus[state::ScreenState::Settings].buttons;
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g.State, ScreenState::Settings);
  EXPECT_EQ(g.settings.pending.Resolution, 3);

  ClickRow(f, rows[3]);
  EXPECT_EQ(g.settings.pending.Sounds, 0);
  EXPECT_EQ(g.settings.Sounds, 1);  // nothing applies before OK
  ClickRow(f, rows[3]);
  EXPECT_EQ(g.settings.pending.Sounds, 1);

  // Nine sizes, 0 to 8, starting from 3 and wrapping after 8. The full round ends on 3 again,
  // which the mode checks below rely on.
  const int resolutions[] = {4, 5, 6, 7, 8, 0, 1, 2, 3};
  for (int expected : resolutions) {
    ClickRow(f, rows[5]);
    EXPECT_EQ(g.settings.pending.Resolution, expected);
    EXPECT_EQ(g.menus[state::ScreenState::Settings].hover, 5);
  }

  using state::DisplayMode;
  // The mode goes round from Windowed and comes back to it, so the resolution row is live again at
  // the end.
  for (DisplayMode expected : {DisplayMode::Borderless, DisplayMode::FullScreen, DisplayMode::Windowed}) {
    ClickRow(f, rows[4]);
    EXPECT_EQ(g.settings.pending.GameScreen, expected);
    if (expected != DisplayMode::Windowed) {
      // Straight from the mode row onto the resolution row: nothing lit, nothing clicked.
      ClickRow(f, rows[5]);
      // A hover left at 4 would make this click step the mode once more, and the next round would
      // then fail too.
      EXPECT_EQ(g.menus[state::ScreenState::Settings].hover, 0);
      EXPECT_EQ(g.settings.pending.Resolution, 3);
    }
  }

  ClickRow(f, rows[2]);
  EXPECT_EQ(g.settings.pending.Music, 0);
  ClickRow(f, rows[7]);  // CANCEL drops it all
  EXPECT_EQ(g.State, ScreenState::MainMenu);
  EXPECT_EQ(g.settings.Music, 1);
  EXPECT_EQ(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);

  // Opening the screen again must refill the pending values from the applied ones.
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[2]);
  EXPECT_EQ(g.settings.pending.Music, 1);  // the applied value, not the abandoned one
}

// Twenty languages are a long way round by one button: the right one steps back, past the first
// to the last.
TEST(SettingsScreen, TheLeftButtonStepsTheLanguageOnAndTheRightBack) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  const auto& list = g.languages.LanguageList;
  const int n = static_cast<int>(list.size());
  // With two languages a step on and a step back would land on the same entry, and the directions
  // could not be told apart.
  ASSERT_GE(n, 3);
  ClickRow(f, g.menus[ScreenState::MainMenu].buttons[2]);
  const auto& rows = g.menus[ScreenState::Settings].buttons;
  const int start = g.languages.current;
  ASSERT_EQ(list[static_cast<std::size_t>(start)].id, "en_GB");
  ClickRow(f, rows[1]);
  EXPECT_EQ(g.languages.current, (start + 1) % n);
  const auto rightClick = [&](const state::ButtonRow& row) {
    f.Click((row.left + row.right) / 2, (row.top + row.bottom) / 2, media::MouseButton::Right);
  };
  // With start at 4 of 20 the left click gives 5; six right clicks then give 4, 3, 2, 1, 0 and 19.
  const int steps = start + 2;  // back to the start, past the first entry, onto the last
  for (int i = 0; i < steps; ++i) rightClick(rows[1]);
  EXPECT_EQ(g.languages.current, n - 1);
  EXPECT_EQ(g.settings.pending.Language, list.back().id);
  EXPECT_EQ(rows[1].sprite, g.rows.language.back().active);  // the row shows it, lit
  EXPECT_EQ(g.settings.Language, "en_GB");                     // applied only by OK
  rightClick(rows[6]);  // OK has no value to step: the right button leaves it alone
  EXPECT_EQ(g.State, ScreenState::Settings);
  EXPECT_EQ(g.languages.current, n - 1);
}

TEST(SettingsScreen, WindowSizesThatDoNotFitTheDesktopAreNotOffered) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  const auto& rows = g.menus[state::ScreenState::Settings].buttons;
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g.State, ScreenState::Settings);
  // A 1920 x 1080 desktop: from 1920 x 1080 up nothing fits once framed.
  for (int r = 3; r < state::kResolutionCount; ++r) g.display.windowFits[r] = false;
  // The fit flags were changed behind the screen's back, so the rows have to choose their sprites
  // again; 0 means no row is lit.
  presentation::HighlightSettings(g, 0);
  EXPECT_EQ(rows[5].sprite, g.rows.resolution[3].disabled);  // shown as unavailable
  ClickRow(f, rows[5]);
  EXPECT_EQ(g.settings.pending.Resolution, 3);  // and not clickable

  // Set directly, because the row takes no clicks while it stands on a size that does not fit.
  g.settings.pending.Resolution = 1;
  presentation::HighlightSettings(g, 0);
  EXPECT_EQ(rows[5].sprite, g.rows.resolution[1].normal);
  // From 1 the row goes to 2, passes over 3 to 8, wraps to 0 and carries on.
  const int offered[] = {2, 0, 1, 2};
  for (int expected : offered) {
    ClickRow(f, rows[5]);
    EXPECT_EQ(g.settings.pending.Resolution, expected);
  }
}

// Two rounds through OK. A change of music alone applies in place and goes straight to the main
// menu; a new resolution also rebuilds the display, and the tile size with it.
TEST(SettingsScreen, OkAppliesWithoutAReopenOrReopensForANewResolution) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  const auto& rows = g.menus[state::ScreenState::Settings].buttons;

  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[2]);
  ClickRow(f, rows[2]);  // music off
  ClickRow(f, rows[6]);
  EXPECT_EQ(g.State, ScreenState::MainMenu);  // no reopen, no intro
  EXPECT_EQ(g.settings.Music, 0);
  EXPECT_NE(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);
  EXPECT_EQ(g.display.ScreenWidth, 1920);

  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[2]);
  ClickRow(f, rows[2]);  // music on again
  ClickRow(f, rows[5]);  // 1920x1080 -> 2048x1152
  ClickRow(f, rows[5]);
  ClickRow(f, rows[5]);
  ClickRow(f, rows[5]);
  ClickRow(f, rows[5]);
  ClickRow(f, rows[5]);  // ... -> 1024x576
  // Six clicks from 3 give 4, 5, 6, 7, 8 and 0. A miscount would make the width checks below
  // misleading, so it stops here.
  ASSERT_EQ(g.settings.pending.Resolution, 0);
  ClickRow(f, rows[6]);
  EXPECT_EQ(g.settings.Music, 1);
  EXPECT_EQ(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);
  EXPECT_EQ(g.display.ScreenWidth, 1024);
  // Sixteen by nine tiles of 61 make 976 x 549, which fits in 1024 x 576.
  EXPECT_EQ(g.puzzle.TileSize, 61);
  // The reopen may still be showing the intro, so both screens are accepted before the test goes
  // on to the menu.
  EXPECT_TRUE(g.State == ScreenState::MenuIntro || g.State == ScreenState::MainMenu);
  ASSERT_TRUE(f.ReachMainMenu());
  // The new tables answer at the new size.
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[3]);
  EXPECT_EQ(g.State, ScreenState::Help);
}

}  // namespace
}  // namespace play_test
