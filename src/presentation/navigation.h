// Entering screens that several places lead to, and the hover rule of the button tables.
#pragma once

#include "state/button_row.h"
#include "state/screen_state.h"

namespace state { struct Game; }

namespace presentation {

// Enters state with its table's hover index 0 and no row lit, so a row lit on an earlier visit
// does not show when the screen opens again.
void EnterTable(state::Game& game, int& hover, void (*highlight)(state::Game&, int), state::ScreenState state);

// MainMenuHover 0, the main menu's normal look, state MainMenu.
void GoToMainMenu(state::Game& game);

// The first row under the pointer becomes the hover index; the setter runs only on a change.
template <typename Table, typename Setter>
void HoverTable(state::Game& game, const Table& table, int& hover, Setter setter, int x, int y) {
  const int hit = state::FirstHit(table, x, y);
  if (hit != hover) {
    hover = hit;
    setter(game, hit);
  }
}

}  // namespace presentation
