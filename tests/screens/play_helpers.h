// Helpers for scripted games: reaching screens, clicking rows and tiles, asking the mixer.
#pragma once

#include <gtest/gtest.h>

#include "presentation/menu_screens.h"
#include "puzzle/geometry.h"
#include "state/button_row.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace play_test {

using state::ScreenState;
using testing_support::GameFixture;
using testing_support::GameOptions;
namespace sound = state::sound;

inline GameOptions Windowed() { return GameOptions{}; }
inline GameOptions FullScreen() {
  GameOptions o;
  o.gameScreen = 0;
  return o;
}

// Starts the game and steps through the splash and the intro.
inline void StartAtMainMenu(GameFixture& f) {
  ASSERT_TRUE(f.Start());
  f.game().media.SetFrameRate(100000);  // scripted games need not wait for the display
  ASSERT_TRUE(f.ReachMainMenu());
}

inline void ClickRow(GameFixture& f, const state::ButtonRow& row) { f.ClickRow(row); }

// The in-game track sounds as its current piece.
inline media::SoundStatus Track(state::Game& g, int track) {
  return g.media.GetSoundStatus(track == sound::kInGameMusic ? g.inGameMusic.piece : track, g.MusicChannel);
}

inline puzzle::Rect BarRect(state::Game& g, puzzle::BarButton b) {
  return puzzle::BarButtonRect(g.display.ScreenWidth, g.display.ScreenHeight, g.layout.IconWidth,
                               g.layout.IconHeight, b);
}

inline void ClickRect(GameFixture& f, const puzzle::Rect& r) {
  f.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline void ClickSlot(GameFixture& f, int slot) {
  const state::PictureSlot& s = f.game().puzzle.PictureSlots[static_cast<std::size_t>(slot)];
  f.Click((s.left + s.right) / 2, (s.top + s.bottom) / 2);
}

inline void ClickCell(GameFixture& f, int cell) {
  const puzzle::Rect c = f.game().puzzle.CellOnScreen(cell);
  f.Click((c.left + c.right) / 2, (c.top + c.bottom) / 2);
}

// A slot's saved board as the play's arrangement, to compare with the board in play.
inline puzzle::Arrangement SavedBoard(const state::PictureSlot& slot) {
  return puzzle::Arrangement(slot.arrangement.begin(), slot.arrangement.end());
}

// On the start popup of a picture with no game of the chosen size: START, which the popup shows
// in place of START ANEW, and the reveal begins.
inline void PressStart(GameFixture& f) {
  state::Game& g = f.game();
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  const state::ButtonRow& start = g.menus[ScreenState::StartPopup].buttons[presentation::start_row::kStartAnew];
  ASSERT_EQ(start.sprite & ~state::sprite::kActive, state::sprite::kPopupStartButton);
  ClickRow(f, start);
  ASSERT_EQ(g.State, ScreenState::Reveal);
}

// A picture without a saved game clicked on the selection screen: its start popup, then START.
inline void ClickSlotAndStart(GameFixture& f, int slot) {
  ClickSlot(f, slot);
  PressStart(f);
}

// From the main menu: START, a picture without a saved game, the popup's START, the reveal, the
// preview, Playing.
inline void StartPicture(GameFixture& f, int slot) {
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ASSERT_EQ(g.State, ScreenState::PictureSelect);
  ClickSlotAndStart(f, slot);
  ASSERT_EQ(g.State, ScreenState::Reveal);
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  ASSERT_EQ(g.State, ScreenState::Preview);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, ScreenState::Playing);
}

// From Playing: Escape, QUIT and YES, which keep the board and open the main menu.
inline void SaveAndLeave(GameFixture& f) {
  state::Game& g = f.game();
  f.Press(media::key::kEscape);
  ClickRow(f, g.menus[state::ScreenState::InGameMenu].buttons[3]);
  ClickRow(f, g.menus[state::ScreenState::InGameQuitConfirm].buttons[1]);
}

}  // namespace play_test
