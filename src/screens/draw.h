// Drawing shared by several screens: the selection grid, the board with its bar, the preview.
#pragma once

#include <array>
#include <cstddef>

#include "presentation/draw_keyed.h"
#include "state/game.h"

namespace screens {

// The background, the bottom bar, the home button and the sixteen thumbnails; the hovered one
// enlarged about its centre when asked.
void DrawSelection(state::Game& game, bool enlargeHovered);
// The background, the bottom bar with its three buttons, and the board (during the reveal, the
// cells shown so far).
void DrawBoardScreen(state::Game& game, bool revealing);
// The shadow with the current picture's preview over it, and how to go back to the tiles.
void DrawShadowAndPreview(state::Game& game);
// The finished picture alone: no bar, no buttons, no marks.
void DrawFinishedBoard(state::Game& game);
// The finished picture's banner where the bar stood, saying how to go on.
void DrawFinishBanner(state::Game& game);

}  // namespace screens
