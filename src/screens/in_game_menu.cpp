// The in-game menu over the board (RESUME, RESTART, QUIT) and its quit question.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/board_screen.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

using state::Game;
using state::ScreenState;
namespace sprite = state::sprite;
namespace sound = state::sound;

void Resume(Game& game) {
  presentation::EnterTable(game, game.input.InGameMenuHover, presentation::HighlightInGameMenu, ScreenState::Playing);
}

void ClickInGameMenu(Game& game, int, int) {
  const int row = game.input.InGameMenuHover;
  if (row < 1 || row > 3) return;
  presentation::PlayEffect(game, sound::kClick);
  switch (row) {
    case 1:
      Resume(game);
      break;
    case 2: {
      game.input.InGameMenuHover = 0;
      game.input.InGameQuitHover = 0;
      DealBoard(game, game.puzzle.currentPicture);
      state::PuzzleState& p = game.puzzle;
      p.PauseLook = sprite::kPause;
      p.GridLook = sprite::kGrid;
      p.PreviewLook = sprite::kPreview;
      game.State = ScreenState::Playing;
      break;
    }
    case 3:
      presentation::EnterTable(game, game.input.InGameQuitHover, presentation::HighlightInGameQuit,
                               ScreenState::InGameQuitConfirm);
      break;
  }
}

void ClickInGameQuit(Game& game, int, int) {
  const int row = game.input.InGameQuitHover;
  if (row == 1) {
    presentation::PlayEffect(game, sound::kClick);
    StoreBoard(game);
    presentation::SwitchTrack(game, sound::kInGameMusic, sound::kMenuMusic);
    presentation::GoToMainMenu(game);
  } else if (row == 2) {
    presentation::PlayEffect(game, sound::kClick);
    OpenInGameMenu(game);
  }
}

constexpr ScreenMusic kInGameMusic{.track = sound::kInGameMusic};

}  // namespace

void OpenInGameMenu(Game& game) {
  presentation::EnterTable(game, game.input.InGameMenuHover, presentation::HighlightInGameMenu,
                           ScreenState::InGameMenu);
}

const Screen kInGameMenu = {
    .draw =
        [](Game& game) {
          DrawBoardScreen(game, false);
          DrawShadowedPanel(game.media, sprite::kInGameMenuPanel, game.menus.inGameMenu,
                            game.buttons.InGameMenuButtons);
        },
    .hover =
        [](Game& game, int x, int y) {
          presentation::HoverTable(game, game.buttons.InGameMenuButtons, game.input.InGameMenuHover,
                                   presentation::HighlightInGameMenu, x, y);
        },
    .click = ClickInGameMenu,
    .escape = Resume,
    .pause = Resume,
    .focus = [](const Game& game) { return ButtonTargets(game.buttons.InGameMenuButtons); },
    .music = kInGameMusic,
    .keepsBoard = true,
};

const Screen kInGameQuitConfirm = {
    .draw =
        [](Game& game) {
          DrawBoardScreen(game, false);
          DrawShadowedPanel(game.media, sprite::kQuitPanel, game.menus.quitInGame, game.buttons.InGameQuitButtons);
        },
    .hover =
        [](Game& game, int x, int y) {
          presentation::HoverTable(game, game.buttons.InGameQuitButtons, game.input.InGameQuitHover,
                                   presentation::HighlightInGameQuit, x, y);
        },
    .click = ClickInGameQuit,
    .escape = OpenInGameMenu,
    .focus = [](const Game& game) { return ButtonTargets(game.buttons.InGameQuitButtons); },
    .music = kInGameMusic,
    .keepsBoard = true,
};

}  // namespace screens
