// The mouse of both input paths, handed to the current screen's handlers.
#pragma once

namespace state { struct Game; }

namespace frame {

// A left click at the pointer (windowed: on release; full screen: on press).
void LeftClick(state::Game& game);
void RightClick(state::Game& game);
void MiddleClick(state::Game& game);
// The hover pass of the current screen with the pointer at (x, y).
void HoverPass(state::Game& game, int x, int y);
// Full-screen mode: poll the mouse, hover pass, then the three latches.
void FullScreenMouse(state::Game& game);

}  // namespace frame
