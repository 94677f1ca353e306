// Entering menu screens and the hover rule of their buttons.
#include "presentation/navigation.h"

#include "presentation/assets.h"
#include "presentation/menu_sprites.h"
#include "state/game.h"

namespace presentation {

void EnterMenu(state::Game& game, state::ScreenState menu, state::ScreenState to) {
  game.menus[menu].hover = 0;
  // Called directly because HoverMenu skips the highlight when the hover index has not changed.
  Highlight(game, menu, 0);
  game.State = to;
}

void GoToMainMenu(state::Game& game) {
  // If the background cannot be restored, the current screen stays.
  if (!RestoreMenuBackground(game)) return;
  EnterMenu(game, state::ScreenState::MainMenu);
}

void HoverMenu(state::Game& game, state::ScreenState menu, int x, int y,
               bool (*usable)(const state::Game&, int row)) {
  state::MenuState& m = game.menus[menu];
  int hit = state::FirstHit(m.buttons, x, y);
  // An unusable row counts as no hit; no button further down the list is tried.
  if (hit != 0 && usable != nullptr && !usable(game, hit)) hit = 0;
  if (hit != m.hover) {
    m.hover = hit;
    Highlight(game, menu, hit);
  }
}

}  // namespace presentation
