// The hover pass and the click dispatch of every screen, and the full-screen mouse with its latches.
#include "screens/input.h"

#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/board.h"
#include "screens/puzzle_input.h"
#include "screens/focus_keys.h"
#include "screens/settings_screen.h"
#include "state/game.h"

namespace screens {
namespace {

using state::ScreenState;
namespace sound = state::sound;

// Where the pointer is at the moment of a click, in the coordinates of the current input path.
void PointerPosition(state::Game& game, int& x, int& y) {
  // Mode 0 reads the polled mouse, the same source that FullScreenMouse hovers with, so hover and
  // click agree on the place. Any other mode asks the window.
  if (game.screen.mode == 0) {
    x = game.media.MouseX();
    y = game.media.MouseY();
  } else {
    game.media.WindowMousePosition(x, y);
  }
}

void ClickMainMenu(state::Game& game) {
  const int row = game.input.MainMenuHover;
  // Rows are 1 to 5 and 0 means none lit, so a click beside the buttons ends here without a sound.
  if (row < 1 || row > 5) return;
  presentation::PlayEffect(game, sound::kClick);
  // The row was copied above, so clearing the index here does not disturb the switch.
  game.input.MainMenuHover = 0;
  switch (row) {
    case 1:
      screens::ResetHomeButton(game);
      game.State = ScreenState::PictureSelect;
      break;
    case 2:
      screens::EnterSettingsScreen(game);
      break;
    case 3:
      // Help, Credits and Quit each pass their own hover index together with the highlighter of
      // the same screen; a mixed pair would reset one screen's index and change another's look.
      presentation::EnterTable(game, game.input.HelpHover, presentation::HighlightHelp, ScreenState::Help);
      break;
    case 4:
      presentation::EnterTable(game, game.input.CreditsHover, presentation::HighlightCredits, ScreenState::Credits);
      break;
    case 5:
      presentation::EnterTable(game, game.input.QuitHover, presentation::HighlightQuit, ScreenState::QuitConfirm);
      break;
  }
}

// Help and Credits share this because each has one button, whose hover is 0 or 1; the caller
// passes the index of its own screen.
void ClickBack(state::Game& game, int hover) {
  if (hover != 1) return;
  presentation::PlayEffect(game, sound::kClick);
  presentation::GoToMainMenu(game);
}

void ClickQuit(state::Game& game) {
  const int row = game.input.QuitHover;
  if (row == 1) {
    presentation::PlayEffect(game, sound::kClick);
    // This only raises a flag: State stays QuitConfirm and nothing is shut down in this call.
    game.QuitFlag = 1;
  } else if (row == 2) {
    presentation::PlayEffect(game, sound::kClick);
    presentation::GoToMainMenu(game);
  }
}

void ClickSettings(state::Game& game) {
  const int row = game.input.SettingsHover;
  // Stops silently when no row is lit, so ClickSettingsRow receives only 1 to 7 from here.
  if (row < 1 || row > 7) return;
  presentation::PlayEffect(game, sound::kClick);
  ClickSettingsRow(game, row);
}

void HoverSingle(state::Game& game, const state::ButtonRow& back, int& flag,
                 void (*setter)(state::Game&, int), int x, int y) {
  // Reduces the hit to 0 or 1 to compare it with the stored flag, so the setter runs only on a
  // change. Moving about inside the button gives 1 against 1 and no call.
  const int hit = state::Hit(back, x, y) ? 1 : 0;
  if (hit != flag) {
    flag = hit;
    setter(game, hit);
  }
}

}  // namespace

// Menu handlers act on the hover index and not on the pointer, so a hover pass at the click's
// position should have run before this.
void ClickDispatch(state::Game& game) {
  switch (game.State) {
    case ScreenState::MainMenu: ClickMainMenu(game); break;
    case ScreenState::Help: ClickBack(game, game.input.HelpHover); break;
    case ScreenState::Credits: ClickBack(game, game.input.CreditsHover); break;
    case ScreenState::Settings: ClickSettings(game); break;
    case ScreenState::QuitConfirm: ClickQuit(game); break;
    case ScreenState::PictureSelect:
    case ScreenState::Playing: {
      // These two screens test the click against rectangles themselves and so need the position.
      // The starting -1, -1 lies outside the screen.
      int x = -1, y = -1;
      PointerPosition(game, x, y);
      if (game.State == ScreenState::PictureSelect)
        screens::ClickPictureSelect(game, x, y);
      else
        screens::ClickPlaying(game, x, y);
      break;
    }
    case ScreenState::StartPopup: screens::ClickStartPopup(game); break;
    case ScreenState::Preview: screens::ClickPreview(game); break;
    case ScreenState::InGameMenu: screens::ClickInGameMenu(game); break;
    case ScreenState::InGameQuitConfirm: screens::ClickInGameQuit(game); break;
    case ScreenState::Completed: screens::LeaveCompleted(game); break;
    // Clicks do nothing in these states. They are listed instead of left to a default, so a
    // compiler that warns about unhandled enum values can point out a new state.
    case ScreenState::Splash:
    case ScreenState::MenuIntro:
    case ScreenState::Reveal:
      break;
  }
}

void RightClick(state::Game& game) { screens::CancelSelection(game); }

// Passed on in every state, since SwitchPreview itself ignores all but Playing and Preview.
void MiddleClick(state::Game& game) { screens::SwitchPreview(game); }

void HoverPass(state::Game& game, int x, int y) {
  auto& in = game.input;
  auto& b = game.buttons;
  switch (game.State) {
    case ScreenState::MainMenu:
      presentation::HoverTable(game, b.MainMenuButtons, in.MainMenuHover, presentation::HighlightMainMenu, x, y);
      break;
    case ScreenState::QuitConfirm:
      presentation::HoverTable(game, b.QuitButtons, in.QuitHover, presentation::HighlightQuit, x, y);
      break;
    case ScreenState::Help:
      // Entry 1 of the table is tested directly instead of searching the table with HoverTable,
      // which keeps HelpHover at 0 or 1, as ClickBack expects.
      HoverSingle(game, b.HelpButtons[1], in.HelpHover, presentation::HighlightHelp, x, y);
      break;
    case ScreenState::Credits:
      HoverSingle(game, b.CreditsButtons[1], in.CreditsHover, presentation::HighlightCredits, x, y);
      break;
    case ScreenState::Settings: HoverSettings(game, x, y); break;
    case ScreenState::PictureSelect: screens::HoverPictureSelect(game, x, y); break;
    case ScreenState::StartPopup: screens::HoverStartPopup(game, x, y); break;
    case ScreenState::Playing: screens::HoverPlaying(game, x, y); break;
    case ScreenState::InGameMenu: screens::HoverInGameMenu(game, x, y); break;
    case ScreenState::InGameQuitConfirm: screens::HoverInGameQuit(game, x, y); break;
    // States without a case, such as Preview and Reveal, leave the hover data as it was.
    default: break;
  }
}

void FullScreenMouse(state::Game& game) {
  auto& in = game.input;
  // The poll comes first because the position and buttons are read after it. The hover comes
  // before the latches, since menu clicks act on the row that it stores.
  game.media.ExamineMouse();
  PointerHover(game, game.media.MouseX(), game.media.MouseY());
  // One latch per button: a press counts once, and only after the button was seen up.
  struct Latch { media::MouseButton button; int& latch; void (*action)(state::Game&); };
  // The entries hold references, so setting a latch through the const table still changes
  // game.input, and the value lasts until the next call.
  const Latch latches[] = {
      {media::MouseButton::Left, in.LeftLatch, PointerClick},
      {media::MouseButton::Middle, in.MiddleLatch, MiddleClick},
      {media::MouseButton::Right, in.RightLatch, RightClick},
  };
  for (const Latch& l : latches) {
    // Up arms the latch and the next press spends it. For up, down, down, up, down the latch goes
    // 1, 0, 0, 1, 0, and the action runs on the first and the last down.
    if (!game.media.MouseButtonDown(l.button)) {
      l.latch = 1;
    } else if (l.latch == 1) {
      // Spent before the action runs, so a button held while the action changes screens does not
      // click again on the new one.
      l.latch = 0;
      l.action(game);
    }
  }
}

}  // namespace screens
