// Entering screens that several places lead to, and the hover rule of the button tables.
#pragma once

#include "frame/screen_state.h"
#include "presentation/button_row.h"

namespace frame { struct Game; }

namespace screens {

// Enters state with its table's hover index 0 and no row lit, so a row lit on an earlier visit
// does not show when the screen opens again.
void EnterTable(frame::Game& game, int& hover, void (*highlight)(frame::Game&, int), frame::ScreenState state);

// MainMenuHover 0, the main menu's normal look, state MainMenu.
void GoToMainMenu(frame::Game& game);

// The first row under the pointer becomes the hover index; the setter runs only on a change.
template <typename Table, typename Setter>
void HoverTable(frame::Game& game, const Table& table, int& hover, Setter setter, int x, int y) {
  const int hit = presentation::FirstHit(table, x, y);
  if (hit != hover) {
    hover = hit;
    setter(game, hit);
  }
}

}  // namespace screens
