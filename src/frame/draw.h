// Drawing the current screen state from its prepared sprites.
#pragma once

namespace frame {

struct Game;

// Draws the current state, back to front (the puzzle states through the puzzle).
void DrawState(Game& game);

}  // namespace frame
