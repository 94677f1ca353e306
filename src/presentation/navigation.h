// Entering menu screens, the way back to the main menu, and the hover rule of a menu's buttons.
#pragma once

#include "state/screen_state.h"

namespace state { struct Game; }

namespace presentation {

// Enters state `to` with the menu's hover index 0 and no row lit, so a row lit on an earlier
// visit does not show when the menu opens again.
void EnterMenu(state::Game& game, state::ScreenState menu, state::ScreenState to);
inline void EnterMenu(state::Game& game, state::ScreenState menu) { EnterMenu(game, menu, menu); }

// The main menu with its hover 0 and its normal look.
void GoToMainMenu(state::Game& game);

// The first button under the pointer becomes the menu's hover index (0 where the screen cannot
// light it now); the highlight runs only on a change.
void HoverMenu(state::Game& game, state::ScreenState menu, int x, int y,
               bool (*usable)(const state::Game&, int row) = nullptr);

}  // namespace presentation
