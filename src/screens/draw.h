// Drawing shared by several screens: a front-end panel, the selection grid, the board with its
// bar, the preview and a popup over the shadow.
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
// The shadow with the current picture's preview over it.
void DrawShadowAndPreview(state::Game& game);

// A front-end panel with its buttons, over the background and logo every panel shares.
template <std::size_t N>
void DrawMenuScreen(state::Game& game, int panel, state::MenuGeometry::Place at,
                    const std::array<state::ButtonRow, N>& buttons) {
  game.media.DisplaySprite(state::sprite::kMenuBackground, 0, 0);
  game.media.DisplayTransparentSprite(state::sprite::kLogo, game.layout.LogoX, game.layout.LogoY);
  presentation::DrawKeyedPanel(game.media, panel, at, buttons);
}

// A popup panel and its buttons over the shadow that dims the screen beneath.
template <std::size_t N>
void DrawShadowedPanel(media::Media& m, int panel, state::MenuGeometry::Place at,
                       const std::array<state::ButtonRow, N>& buttons) {
  m.DisplayTransparentSprite(state::sprite::kShadow, 0, 0);
  presentation::DrawKeyedPanel(m, panel, at, buttons);
}

}  // namespace screens
