// The one place a ScreenState's handlers are looked up.
#pragma once

#include "screens/screen.h"
#include "state/screen_state.h"

namespace state { struct Game; }

namespace frame {

// The table entry of a state.
const screens::Screen& ScreenOf(state::ScreenState state);
// The entry of the game's current state.
const screens::Screen& CurrentScreen(const state::Game& game);

// A frame whose screen is not active pauses the current screen's track.
void PauseForInactiveScreen(state::Game& game);
// A run ending in the middle of a game (the close box, a signal) keeps the board as QUIT and YES
// would; a completed picture stays cleared. True when a board was kept.
bool StoreBoardInPlay(state::Game& game);

}  // namespace frame
