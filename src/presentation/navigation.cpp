// Entering the main menu from the screens that lead back to it.
#include "presentation/navigation.h"

#include "presentation/assets.h"
#include "presentation/menu_sprites.h"
#include "state/game.h"

namespace presentation {

void EnterTable(state::Game& game, int& hover, void (*highlight)(state::Game&, int), state::ScreenState state) {
  hover = 0;
  highlight(game, 0);
  game.State = state;
}

void GoToMainMenu(state::Game& game) {
  if (!RestoreMenuBackground(game)) return;
  EnterTable(game, game.input.MainMenuHover, presentation::HighlightMainMenu, state::ScreenState::MainMenu);
}

}  // namespace presentation
