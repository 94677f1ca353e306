// Entering the main menu from the screens that lead back to it.
#include "screens/navigation.h"

#include "frame/game.h"
#include "presentation/menu_sprites.h"

namespace screens {

void GoToMainMenu(frame::Game& game) {
  game.input.MainMenuHover = 0;
  presentation::HighlightMainMenu(game, 0);
  game.State = frame::ScreenState::MainMenu;
}

}  // namespace screens
