// Entering the main menu from the screens that lead back to it.
#include "screens/navigation.h"

#include "frame/game.h"
#include "presentation/menu_sprites.h"

namespace screens {

void EnterTable(frame::Game& game, int& hover, void (*highlight)(frame::Game&, int), frame::ScreenState state) {
  hover = 0;
  highlight(game, 0);
  game.State = state;
}

void GoToMainMenu(frame::Game& game) {
  EnterTable(game, game.input.MainMenuHover, presentation::HighlightMainMenu, frame::ScreenState::MainMenu);
}

}  // namespace screens
