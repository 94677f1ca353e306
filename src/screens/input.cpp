// The hover pass and the click dispatch of every screen, and the full-screen mouse with its latches.
#include "screens/input.h"

#include "frame/game.h"
#include "presentation/menu_sprites.h"
#include "puzzle/board.h"
#include "puzzle/puzzle_input.h"
#include "screens/focus_keys.h"
#include "screens/music.h"
#include "screens/navigation.h"
#include "screens/settings_screen.h"

namespace screens {
namespace {

using frame::ScreenState;
namespace sound = presentation::sound;

// Where the pointer is at the moment of a click, in the coordinates of the current input path.
void PointerPosition(frame::Game& game, int& x, int& y) {
  if (game.screen.mode == 0) {
    x = game.media.MouseX();
    y = game.media.MouseY();
  } else {
    game.media.WindowMousePosition(x, y);
  }
}

void ClickMainMenu(frame::Game& game) {
  const int row = game.input.MainMenuHover;
  if (row < 1 || row > 5) return;
  PlayEffect(game, sound::kClick);
  game.input.MainMenuHover = 0;
  switch (row) {
    case 1:
      puzzle::ResetHomeButton(game);
      game.State = ScreenState::PictureSelect;
      break;
    case 2:
      frame::EnterSettingsScreen(game);
      break;
    case 3:
      EnterTable(game, game.input.HelpHover, presentation::HighlightHelp, ScreenState::Help);
      break;
    case 4:
      EnterTable(game, game.input.CreditsHover, presentation::HighlightCredits, ScreenState::Credits);
      break;
    case 5:
      EnterTable(game, game.input.QuitHover, presentation::HighlightQuit, ScreenState::QuitConfirm);
      break;
  }
}

void ClickBack(frame::Game& game, int hover) {
  if (hover != 1) return;
  PlayEffect(game, sound::kClick);
  GoToMainMenu(game);
}

void ClickQuit(frame::Game& game) {
  const int row = game.input.QuitHover;
  if (row == 1) {
    PlayEffect(game, sound::kClick);
    game.QuitFlag = 1;
  } else if (row == 2) {
    PlayEffect(game, sound::kClick);
    GoToMainMenu(game);
  }
}

void ClickSettings(frame::Game& game) {
  const int row = game.input.SettingsHover;
  if (row < 1 || row > 7) return;
  PlayEffect(game, sound::kClick);
  ClickSettingsRow(game, row);
}

void HoverSingle(frame::Game& game, const presentation::ButtonRow& back, int& flag,
                 void (*setter)(frame::Game&, int), int x, int y) {
  const int hit = presentation::Hit(back, x, y) ? 1 : 0;
  if (hit != flag) {
    flag = hit;
    setter(game, hit);
  }
}

}  // namespace

void ClickDispatch(frame::Game& game) {
  switch (game.State) {
    case ScreenState::MainMenu: ClickMainMenu(game); break;
    case ScreenState::Help: ClickBack(game, game.input.HelpHover); break;
    case ScreenState::Credits: ClickBack(game, game.input.CreditsHover); break;
    case ScreenState::Settings: ClickSettings(game); break;
    case ScreenState::QuitConfirm: ClickQuit(game); break;
    case ScreenState::PictureSelect:
    case ScreenState::Playing: {
      int x = -1, y = -1;
      PointerPosition(game, x, y);
      if (game.State == ScreenState::PictureSelect)
        puzzle::ClickPictureSelect(game, x, y);
      else
        puzzle::ClickPlaying(game, x, y);
      break;
    }
    case ScreenState::StartPopup: puzzle::ClickStartPopup(game); break;
    case ScreenState::Preview: puzzle::ClickPreview(game); break;
    case ScreenState::InGameMenu: puzzle::ClickInGameMenu(game); break;
    case ScreenState::InGameQuitConfirm: puzzle::ClickInGameQuit(game); break;
    case ScreenState::Completed: puzzle::LeaveCompleted(game); break;
    case ScreenState::Splash:
    case ScreenState::MenuIntro:
    case ScreenState::Reveal:
      break;
  }
}

void RightClick(frame::Game& game) { puzzle::CancelSelection(game); }

void MiddleClick(frame::Game& game) { puzzle::SwitchPreview(game); }

void HoverPass(frame::Game& game, int x, int y) {
  auto& in = game.input;
  auto& b = game.buttons;
  switch (game.State) {
    case ScreenState::MainMenu:
      HoverTable(game, b.MainMenuButtons, in.MainMenuHover, presentation::HighlightMainMenu, x, y);
      break;
    case ScreenState::QuitConfirm:
      HoverTable(game, b.QuitButtons, in.QuitHover, presentation::HighlightQuit, x, y);
      break;
    case ScreenState::Help:
      HoverSingle(game, b.HelpButtons[1], in.HelpHover, presentation::HighlightHelp, x, y);
      break;
    case ScreenState::Credits:
      HoverSingle(game, b.CreditsButtons[1], in.CreditsHover, presentation::HighlightCredits, x, y);
      break;
    case ScreenState::Settings: HoverSettings(game, x, y); break;
    case ScreenState::PictureSelect: puzzle::HoverPictureSelect(game, x, y); break;
    case ScreenState::StartPopup: puzzle::HoverStartPopup(game, x, y); break;
    case ScreenState::Playing: puzzle::HoverPlaying(game, x, y); break;
    case ScreenState::InGameMenu: puzzle::HoverInGameMenu(game, x, y); break;
    case ScreenState::InGameQuitConfirm: puzzle::HoverInGameQuit(game, x, y); break;
    default: break;
  }
}

void FullScreenMouse(frame::Game& game) {
  auto& in = game.input;
  game.media.ExamineMouse();
  PointerHover(game, game.media.MouseX(), game.media.MouseY());
  // One latch per button: a press counts once, and only after the button was seen up.
  struct Latch { media::MouseButton button; int& latch; void (*action)(frame::Game&); };
  const Latch latches[] = {
      {media::MouseButton::Left, in.LeftLatch, PointerClick},
      {media::MouseButton::Middle, in.MiddleLatch, MiddleClick},
      {media::MouseButton::Right, in.RightLatch, RightClick},
  };
  for (const Latch& l : latches) {
    if (!game.media.MouseButtonDown(l.button)) {
      l.latch = 1;
    } else if (l.latch == 1) {
      l.latch = 0;
      l.action(game);
    }
  }
}

}  // namespace screens
