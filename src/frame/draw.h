// Drawing the current screen state from its prepared sprites.
#pragma once

namespace state { struct Game; }

namespace frame {

// Draws the current state, back to front (the puzzle states through the puzzle).
void DrawState(state::Game& game);

}  // namespace frame
