// Whole games without the mouse, by the keyboard alone and by a virtual game controller; the
// focus on the menus, the settings values, the picture grid, the mouse taking over again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "play_helpers.h"
#include "presentation/menu_screens.h"
#include "screens/board_screen.h"
#include "puzzle/play.h"

namespace play_test {
namespace {

namespace key = media::key;
namespace pad = media::pad;

GameOptions Small() {
  GameOptions o;
  o.resolution = 0;  // 1024 x 576 keeps the frames cheap
  return o;
}

// One way of giving the game its controls: the keyboard, or a plugged-in gamepad.
struct Controls {
  const char* name;
  bool gamepad;
  int up, down, left, right, press, back;
};

void PrintTo(const Controls& c, std::ostream* os) { *os << c.name; }

class Played : public testing::TestWithParam<Controls> {
 protected:
  void SetUp() override {
    StartAtMainMenu(f);
    if (GetParam().gamepad) {
      pad_ = g().media.AttachVirtualGamepad();
      ASSERT_NE(pad_, media::kNone);
      f.StepFrames(1);
      ASSERT_EQ(g().media.GamepadCount(), 1);
    }
  }
  state::Game& g() { return f.game(); }
  void Tap(int code) {
    Set(code, true);
    f.StepFrames(1);
    Set(code, false);
    f.StepFrames(1);
  }
  void Set(int code, bool down) {
    if (GetParam().gamepad) g().media.InjectGamepadControl(pad_, code, down);
    else g().media.InjectKey(code, down);
  }
  void Taps(int code, int times) {
    for (int i = 0; i < times; ++i) Tap(code);
  }
  // Moves the cursor to a cell by single steps.
  void CursorTo(int cell) {
    const int rows = g().puzzle.play.Rows();
    const puzzle::TileCursor to{cell / rows, cell % rows};
    const auto at = [&] { return g().puzzle.play.Cursor(); };
    const Controls& c = GetParam();
    while (at().x < to.x) Tap(c.right);
    while (at().x > to.x) Tap(c.left);
    while (at().y < to.y) Tap(c.down);
    while (at().y > to.y) Tap(c.up);
  }
  // Brings each cell's tile home in reading order by the cursor and the press; the swaps made.
  int SolveByControls() {
    const Controls& c = GetParam();
    int swaps = 0;
    for (int k = 0; k < g().puzzle.play.Cells() && g().State == ScreenState::Playing; ++k) {
      const auto board = screens::ReadArrangement(g());
      if (board[static_cast<std::size_t>(k)] == k) continue;
      int from = k + 1;
      while (board[static_cast<std::size_t>(from)] != k) ++from;
      CursorTo(k);
      Tap(c.press);
      CursorTo(from);
      Tap(c.press);
      ++swaps;
      const bool home = screens::ReadArrangement(g())[static_cast<std::size_t>(k)] == k;
      EXPECT_TRUE(home) << "swap " << swaps << " left cell " << k << " without its tile";
      if (!home) break;
    }
    return swaps;
  }
  GameFixture f{Small()};
  int pad_ = media::kNone;
};

TEST_P(Played, FromTheMenuToTheFinishedPictureAndBackWithoutTheMouse) {
  const Controls& c = GetParam();
  Tap(c.down);  // the first step lights the first button in reading order: START
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 1);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::PictureSelect);

  Tap(c.down);
  EXPECT_EQ(g().puzzle.PictureSlots[1].hovered, 1);
  Tap(c.right);
  EXPECT_EQ(g().puzzle.PictureSlots[1].hovered, 0);
  EXPECT_EQ(g().puzzle.PictureSlots[2].hovered, 1);  // the focused picture grows like a hovered one
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::StartPopup);
  Tap(c.down);  // past CONTINUE, which has nothing to continue, to START
  EXPECT_EQ(g().menus[state::ScreenState::StartPopup].hover, presentation::start_row::kStartAnew);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::Reveal);
  for (int i = 0; i < 200 && g().State == ScreenState::Reveal; ++i) f.StepFrames(1);
  ASSERT_EQ(g().State, ScreenState::Preview);
  Tap(c.press);  // closes the whole picture, as a click does
  ASSERT_EQ(g().State, ScreenState::Playing);

  // Come by the keys, the board shows the cursor on the top-left tile at once; each swap is then
  // two picks.
  ASSERT_TRUE(g().input.keyFocus);
  EXPECT_EQ(g().puzzle.play.Cursor(), (puzzle::TileCursor{0, 0}));
  Tap(c.right);
  EXPECT_EQ(g().puzzle.play.Cursor(), (puzzle::TileCursor{1, 0}));
  const int swaps = SolveByControls();
  ASSERT_EQ(g().State, ScreenState::Completed);
  EXPECT_GT(swaps, 100);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::MainMenu);
  Tap(c.back);  // Escape, or B: on the main menu it ends the run
  EXPECT_EQ(g().QuitFlag, 1);
}

// The start popup's size row comes after START ANEW in reading order; Left and Right change it,
// CONTINUE is passed over where that size has no saved game, and the small board is played to
// the end.
TEST_P(Played, TheSizeRowByTheControlsAndAWholeGameAtEightByFive) {
  const Controls& c = GetParam();
  g().puzzle.PictureSlots[2].savedGame = 1;  // a classic game kept: the picture opens the popup
  Tap(c.down);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::PictureSelect);
  Tap(c.down);
  Tap(c.right);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::StartPopup);
  Taps(c.down, 3);  // CONTINUE, START ANEW, the size row
  EXPECT_EQ(g().menus[state::ScreenState::StartPopup].hover, presentation::start_row::kGridSize);
  Tap(c.left);
  Tap(c.left);
  EXPECT_EQ(g().settings.GridSize, 0);
  Taps(c.up, 2);  // START ANEW, then round past CONTINUE, which has no 8 x 5 game, to BACK
  EXPECT_EQ(g().menus[state::ScreenState::StartPopup].hover, presentation::start_row::kBack);
  Tap(c.down);
  EXPECT_EQ(g().menus[state::ScreenState::StartPopup].hover, presentation::start_row::kStartAnew);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::Reveal);
  for (int i = 0; i < 200 && g().State == ScreenState::Reveal; ++i) f.StepFrames(1);
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::Playing);
  ASSERT_EQ(g().puzzle.play.Size(), (puzzle::Grid{8, 5}));
  screens::StoreBoard(g());  // kept mid-game, as the close box would: finishing clears it
  ASSERT_TRUE(g().puzzle.HasSavedGame(2, {8, 5}));

  const int swaps = SolveByControls();
  ASSERT_EQ(g().State, ScreenState::Completed);
  EXPECT_GT(swaps, 20);
  EXPECT_FALSE(g().puzzle.HasSavedGame(2, {8, 5})) << "a finished game was kept";
  EXPECT_TRUE(g().puzzle.HasSavedGame(2, puzzle::kClassicGrid));
  EXPECT_EQ(g().puzzle.PictureSlots[2].savedGame, 1) << "the classic game is kept";
  Tap(c.press);
  ASSERT_EQ(g().State, ScreenState::MainMenu);
}

INSTANTIATE_TEST_SUITE_P(
    ByEither, Played,
    testing::Values(Controls{"Keyboard", false, key::kUp, key::kDown, key::kLeft, key::kRight, key::kReturn, key::kEscape},
                    Controls{"Gamepad", true, pad::kUp, pad::kDown, pad::kLeft, pad::kRight, pad::kA, pad::kB}),
    [](const testing::TestParamInfo<Controls>& info) { return std::string(info.param.name); });

class Keyboard : public testing::Test {
 protected:
  void SetUp() override { StartAtMainMenu(f); }
  state::Game& g() { return f.game(); }
  void Shifted(int k) {
    g().media.InjectKey(key::kLeftShift, true);
    f.Press(k);
    g().media.InjectKey(key::kLeftShift, false);
    f.StepFrames(1);
  }
  GameFixture f{Small()};
};

TEST_F(Keyboard, TabAndTheArrowsGoThroughTheButtonsInReadingOrderAndWrap) {
  struct Step {
    int key;
    bool shift;
    int hover;
  };
  const Step steps[] = {
      {key::kTab, true, 5},  {key::kTab, false, 1}, {key::kDown, false, 2}, {key::kRight, false, 3},
      {key::kUp, false, 2},  {key::kLeft, false, 1}, {key::kUp, false, 5},  {key::kDown, false, 1},
  };
  for (const Step& s : steps) {
    if (s.shift) Shifted(s.key);
    else f.Press(s.key);
    EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, s.hover) << s.key << (s.shift ? " shifted" : "");
  }
  // Space presses as Enter does; the quit question opens with nothing lit.
  f.Press(key::kUp);
  ASSERT_EQ(g().menus[state::ScreenState::MainMenu].hover, 5);
  f.Press(key::kSpace);
  ASSERT_EQ(g().State, ScreenState::QuitConfirm);
  EXPECT_EQ(g().menus[state::ScreenState::QuitConfirm].hover, 0);
  f.Press(key::kRight);  // Right steps on as Down does: the harmless NO first
  EXPECT_EQ(g().menus[state::ScreenState::QuitConfirm].hover, 2);
  f.Press(key::kRight);
  EXPECT_EQ(g().menus[state::ScreenState::QuitConfirm].hover, 1);
  f.Press(key::kRight);
  EXPECT_EQ(g().menus[state::ScreenState::QuitConfirm].hover, 2);
  f.Press(key::kReturn);
  EXPECT_EQ(g().State, ScreenState::MainMenu);
  EXPECT_EQ(g().QuitFlag, 0);
}

// Over the board too, the first step either way lights NO, and Enter on it keeps playing.
TEST_F(Keyboard, TheQuitQuestionOverTheBoardStartsOnNo) {
  StartPicture(f, 1);
  for (const int first : {key::kDown, key::kUp}) {
    f.Press(key::kEscape);
    ASSERT_EQ(g().State, ScreenState::InGameMenu);
    ClickRow(f, g().menus[state::ScreenState::InGameMenu].buttons[3]);
    ASSERT_EQ(g().State, ScreenState::InGameQuitConfirm);
    f.Press(first);
    EXPECT_EQ(g().menus[state::ScreenState::InGameQuitConfirm].hover, 2) << first;
    f.Press(key::kReturn);
    ASSERT_EQ(g().State, ScreenState::InGameMenu);
    f.Press(key::kEscape);
    ASSERT_EQ(g().State, ScreenState::Playing);
  }
}

TEST_F(Keyboard, LeftAndRightChangeTheFocusedSettingAndTheResolutionIsSkippedOutsideAWindow) {
  f.Press(key::kDown);
  f.Press(key::kDown);
  f.Press(key::kReturn);
  ASSERT_EQ(g().State, ScreenState::Settings);
  const state::Settings& s = g().settings;
  ASSERT_EQ(s.pending.GameScreen, state::DisplayMode::Windowed);
  const int resolution = s.pending.Resolution;
  f.Press(key::kDown);
  f.Press(key::kDown);  // music
  ASSERT_EQ(g().menus[state::ScreenState::Settings].hover, 2);
  const int music = s.pending.Music;
  f.Press(key::kRight);
  EXPECT_EQ(s.pending.Music, 1 - music);
  EXPECT_EQ(g().menus[state::ScreenState::Settings].hover, 2);  // the row keeps the focus with its new value
  f.Press(key::kLeft);
  EXPECT_EQ(s.pending.Music, music);
  f.Press(key::kDown);
  f.Press(key::kDown);  // screen mode
  f.Press(key::kLeft);
  EXPECT_EQ(s.pending.GameScreen, state::DisplayMode::FullScreen);
  f.Press(key::kLeft);
  EXPECT_EQ(s.pending.GameScreen, state::DisplayMode::Borderless);
  f.Press(key::kDown);  // borderless: the resolution cannot be chosen, the comfort page's row comes next
  EXPECT_EQ(g().menus[state::ScreenState::Settings].hover, 8);
  f.Press(key::kDown);
  EXPECT_EQ(g().menus[state::ScreenState::Settings].hover, 6);
  f.Press(key::kUp);
  f.Press(key::kUp);
  f.Press(key::kRight);
  f.Press(key::kRight);
  ASSERT_EQ(s.pending.GameScreen, state::DisplayMode::Windowed);
  f.Press(key::kDown);
  ASSERT_EQ(g().menus[state::ScreenState::Settings].hover, 5);
  f.Press(key::kLeft);
  EXPECT_EQ(s.pending.Resolution, resolution == 0 ? 8 : resolution - 1);
  f.Press(key::kDown);
  f.Press(key::kDown);
  f.Press(key::kDown);  // CANCEL: nothing of it is applied
  ASSERT_EQ(g().menus[state::ScreenState::Settings].hover, 7);
  f.Press(key::kReturn);
  EXPECT_EQ(g().State, ScreenState::MainMenu);
  EXPECT_EQ(s.GameScreen, state::DisplayMode::Windowed);
  EXPECT_EQ(s.Resolution, resolution);
}

TEST_F(Keyboard, TheMouseTakesOverWhenItMovesAndAClickNeverPressesWhatTheKeysLit) {
  const auto& start = g().menus[state::ScreenState::MainMenu].buttons[1];
  f.MoveTo(5, 5);  // over no button
  f.Press(key::kDown);
  ASSERT_EQ(g().menus[state::ScreenState::MainMenu].hover, 1);
  f.StepFrames(3);  // a pointer at rest leaves the focus alone
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 1);
  f.Click(5, 5);    // ...but a click acts where the pointer is: on nothing
  EXPECT_EQ(g().State, ScreenState::MainMenu);
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 0);
  f.Press(key::kDown);  // the focus starts again from the first button
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 1);
  f.MoveTo(6, 6);
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 0);
  EXPECT_FALSE(g().input.keyFocus);
  f.MoveTo((start.left + start.right) / 2, (start.top + start.bottom) / 2);
  EXPECT_EQ(g().menus[state::ScreenState::MainMenu].hover, 1);

  // On the pictures, the home button has the last place and lights as under the pointer.
  f.Click((start.left + start.right) / 2, (start.top + start.bottom) / 2);
  ASSERT_EQ(g().State, ScreenState::PictureSelect);
  f.Press(key::kUp);
  EXPECT_EQ(g().puzzle.PictureSlots[0].buttonSprite, state::sprite::kHomeActive);
  f.Press(key::kReturn);
  EXPECT_EQ(g().State, ScreenState::MainMenu);
}

// A picked tile under the tile cursor: the cursor's frame covers the pick's ring at the tile's
// rim, so the pick shows inside the frame; the marks nest and neither hides the other.
TEST_F(Keyboard, ThePickShowsInsideTheCursorOnTheSameTile) {
  StartPicture(f, 1);
  f.Press(key::kRight);  // the cursor shows on the first tile
  ASSERT_TRUE(g().input.keyFocus);
  const puzzle::Rect r = g().puzzle.CellOnScreen(g().puzzle.play.CursorCell());
  const int edge = g().media.SpriteWidth(state::sprite::kCursorLeft);
  // Pixels of the pick ring's orange inside the cursor's frame.
  const auto ringInside = [&] {
    const media::Pixels shot = g().media.ScreenPixels();
    int n = 0;
    for (int y = r.top + edge; y < r.bottom - edge; ++y)
      for (int x = r.left + edge; x < r.right - edge; ++x) {
        const std::uint32_t p = shot.argb[static_cast<std::size_t>(y) * shot.width + x];
        const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        n += red > 200 && green > 100 && green < 200 && red - blue > 90;  // the warm ring, however resampled
      }
    return n;
  };
  const int before = ringInside();
  f.Press(key::kSpace);
  ASSERT_EQ(g().puzzle.play.PickCount(), 1);
  f.StepFrames(1);
  EXPECT_GT(ringInside() - before, 2 * (r.right - r.left - 2 * edge)) << "the pick's ring is hidden";
}

// On the board Tab goes through the bar's three buttons and back to the tiles; Enter presses the
// lit one; an arrow gives the focus back to the tiles.
TEST_F(Keyboard, TabReachesTheBarsButtonsOnTheBoard) {
  namespace sp = state::sprite;
  StartPicture(f, 2);
  const auto looks = [&] {
    const auto& p = g().puzzle;
    return std::vector<int>{p.GridLook, p.PauseLook, p.PreviewLook};
  };
  const bool grid = g().puzzle.gridShown;
  f.Press(key::kTab);
  EXPECT_EQ(looks(), (std::vector<int>{sp::kGridActive, sp::kPause, sp::kPreview}));
  f.Press(key::kReturn);
  EXPECT_EQ(g().puzzle.gridShown, !grid);
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);  // the button pressed, no tile picked
  f.Press(key::kTab);
  EXPECT_EQ(looks(), (std::vector<int>{sp::kGrid, sp::kPauseActive, sp::kPreview}));
  f.Press(key::kTab);
  EXPECT_EQ(looks(), (std::vector<int>{sp::kGrid, sp::kPause, sp::kPreviewActive}));
  f.Press(key::kTab);  // back to the tiles
  EXPECT_EQ(looks(), (std::vector<int>{sp::kGrid, sp::kPause, sp::kPreview}));
  Shifted(key::kTab);  // and backwards, to the last button
  EXPECT_EQ(looks(), (std::vector<int>{sp::kGrid, sp::kPause, sp::kPreviewActive}));
  const puzzle::TileCursor cursor = g().puzzle.play.Cursor();
  f.Press(key::kRight);  // the arrows take the focus back to the tiles and do not move yet
  EXPECT_EQ(looks(), (std::vector<int>{sp::kGrid, sp::kPause, sp::kPreview}));
  EXPECT_EQ(g().puzzle.play.Cursor(), cursor);
  Shifted(key::kTab);
  f.Press(key::kReturn);
  EXPECT_EQ(g().State, ScreenState::Preview);
}

TEST_F(Keyboard, OnABoardReachedByTheMouseTheFirstKeyShowsTheCursorWhereItStands) {
  StartPicture(f, 6);
  ASSERT_FALSE(g().input.keyFocus);
  const auto dealt = screens::ReadArrangement(g());
  f.Press(key::kReturn);  // shows the cursor; picks nothing yet
  EXPECT_TRUE(g().input.keyFocus);
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);
  f.Press(key::kRight);
  EXPECT_EQ(g().puzzle.play.Cursor(), (puzzle::TileCursor{1, 0}));
  f.Press(key::kSpace);
  EXPECT_EQ(g().puzzle.play.PickCount(), 1);
  f.Press(key::kSpace);  // the picked tile put back
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);
  EXPECT_EQ(screens::ReadArrangement(g()), dealt);
  // The pointer moving over the board hides the cursor; clicks pick again.
  f.MoveTo(g().display.ScreenWidth / 3, g().display.ScreenHeight / 3);
  EXPECT_FALSE(g().input.keyFocus);
}

}  // namespace
}  // namespace play_test
