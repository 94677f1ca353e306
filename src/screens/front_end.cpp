// The front end: the splash, the intro slide, the main menu, help, credits and the quit question.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "screens/settings_screen.h"
#include "state/game.h"

namespace screens {
namespace {

using state::Game;
using state::ScreenState;
namespace sprite = state::sprite;
namespace sound = state::sound;

void DrawMainMenu(Game& game) {
  DrawMenuScreen(game, sprite::kMainMenuPanel, game.menus.mainMenu, game.buttons.MainMenuButtons);
}

// The intro slides the splash down off the main menu.
void StepMenuIntro(Game& game) {
  if (++game.IntroCounter > 24) {
    game.IntroCounter = 0;
    game.State = ScreenState::MainMenu;
    game.media.FreeSprite(sprite::kSplash);
  } else {
    game.SplashOffset += game.layout.SplashStep;
  }
}

// The splash for 101 frames, and for as long as the artwork behind it is still loading; the
// frame that ends it is already the intro's first.
void StepSplash(Game& game) {
  if (game.IntroCounter <= 100) ++game.IntroCounter;
  if (game.IntroCounter <= 100 || game.loading) return;
  game.State = ScreenState::MenuIntro;
  game.IntroCounter = 0;
  StepMenuIntro(game);
}

void ClickMainMenu(Game& game, int, int) {
  const int row = game.input.MainMenuHover;
  if (row < 1 || row > 5) return;
  presentation::PlayEffect(game, sound::kClick);
  game.input.MainMenuHover = 0;
  switch (row) {
    case 1:
      ResetHomeButton(game);
      game.State = ScreenState::PictureSelect;
      break;
    case 2:
      EnterSettingsScreen(game);
      break;
    case 3:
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

// Help and credits have one button, BACK.
void ClickBack(Game& game, int hover) {
  if (hover != 1) return;
  presentation::PlayEffect(game, sound::kClick);
  presentation::GoToMainMenu(game);
}

void HoverBack(Game& game, const state::ButtonRow& back, int& hover, void (*highlight)(Game&, int), int x,
               int y) {
  const int hit = puzzle::Inside(back, x, y) ? 1 : 0;
  if (hit != hover) {
    hover = hit;
    highlight(game, hit);
  }
}

void ClickQuit(Game& game, int, int) {
  const int row = game.input.QuitHover;
  if (row == 1) {
    presentation::PlayEffect(game, sound::kClick);
    game.QuitFlag = 1;
  } else if (row == 2) {
    presentation::PlayEffect(game, sound::kClick);
    presentation::GoToMainMenu(game);
  }
}

void Quit(Game& game) { game.QuitFlag = 1; }

constexpr ScreenMusic kMenuMusic{.track = sound::kMenuMusic};

}  // namespace

const Screen kSplash = {
    .draw = [](Game& game) { game.media.DisplaySprite(sprite::kSplash, 0, 0); },
    .step = StepSplash,
    .busy = Animated,
    .music = kMenuMusic,
    .pointer = false,
};

const Screen kMenuIntro = {
    .draw =
        [](Game& game) {
          DrawMainMenu(game);
          game.media.DisplaySprite(sprite::kSplash, 0, game.SplashOffset);
        },
    .step = StepMenuIntro,
    .busy = Animated,
    .music = kMenuMusic,
    .pointer = false,
};

const Screen kMainMenu = {
    .draw = DrawMainMenu,
    .hover =
        [](Game& game, int x, int y) {
          presentation::HoverTable(game, game.buttons.MainMenuButtons, game.input.MainMenuHover,
                                   presentation::HighlightMainMenu, x, y);
        },
    .click = ClickMainMenu,
    .escape = Quit,
    .focus = [](const Game& game) { return ButtonTargets(game.buttons.MainMenuButtons); },
    .music = kMenuMusic,
};

const Screen kHelp = {
    .draw =
        [](Game& game) {
          DrawMenuScreen(game, sprite::kHelpPanel, game.menus.help, game.buttons.HelpButtons);
        },
    .hover =
        [](Game& game, int x, int y) {
          HoverBack(game, game.buttons.HelpButtons[1], game.input.HelpHover, presentation::HighlightHelp, x, y);
        },
    .click = [](Game& game, int, int) { ClickBack(game, game.input.HelpHover); },
    .escape = presentation::GoToMainMenu,
    .focus = [](const Game& game) { return ButtonTargets(game.buttons.HelpButtons); },
    .music = kMenuMusic,
};

const Screen kCredits = {
    .draw =
        [](Game& game) {
          DrawMenuScreen(game, sprite::kCreditsPanel, game.menus.credits, game.buttons.CreditsButtons);
        },
    .hover =
        [](Game& game, int x, int y) {
          HoverBack(game, game.buttons.CreditsButtons[1], game.input.CreditsHover, presentation::HighlightCredits,
                    x, y);
        },
    .click = [](Game& game, int, int) { ClickBack(game, game.input.CreditsHover); },
    .escape = presentation::GoToMainMenu,
    .focus = [](const Game& game) { return ButtonTargets(game.buttons.CreditsButtons); },
    .music = kMenuMusic,
};

const Screen kQuitConfirm = {
    .draw =
        [](Game& game) {
          DrawMenuScreen(game, sprite::kQuitPanel, game.menus.quitFront, game.buttons.QuitButtons);
        },
    .hover =
        [](Game& game, int x, int y) {
          presentation::HoverTable(game, game.buttons.QuitButtons, game.input.QuitHover, presentation::HighlightQuit,
                                   x, y);
        },
    .click = ClickQuit,
    .escape = presentation::GoToMainMenu,
    .focus = [](const Game& game) { return ButtonTargets(game.buttons.QuitButtons); },
    .music = kMenuMusic,
};

}  // namespace screens
