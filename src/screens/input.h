// The hover pass and the click dispatch of every screen, for both input paths.
#pragma once

namespace state { struct Game; }

namespace screens {

// A left click at the current hover indices (windowed: on release; full screen: on press).
void ClickDispatch(state::Game& game);
void RightClick(state::Game& game);   // cancels a single selected tile while Playing
void MiddleClick(state::Game& game);  // Playing <-> Preview
// The hover pass of the current state with the pointer at (x, y).
void HoverPass(state::Game& game, int x, int y);
// Full-screen mode: poll the mouse, hover pass, then the three latches.
void FullScreenMouse(state::Game& game);

}  // namespace screens
