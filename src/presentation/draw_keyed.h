// Drawing the keyed panel and button art, shared by the front end and the puzzle screens.
#pragma once

#include <array>
#include <cstddef>

#include "media/media.h"
#include "state/button_row.h"
#include "state/layout.h"

namespace presentation {

// Panels and buttons are keyed: black outside their shapes. Drawn blended, the key is honoured
// and the art's rounded edges show what lies beneath instead of black corners; pixels inside
// the shapes are opaque, so this costs no more than a copy there.
inline void DrawKeyed(media::Media& m, int sprite, int x, int y) { m.DisplayTransparentSprite(sprite, x, y); }

// Rows 1 to N - 1 of a button table, each at its draw position.
template <std::size_t N>
void DrawKeyedRows(media::Media& m, const std::array<state::ButtonRow, N>& table) {
  for (std::size_t i = 1; i < N; ++i) DrawKeyed(m, table[i].sprite, table[i].x, table[i].y);
}

// A panel at its place with the rows of its button table over it.
template <std::size_t N>
void DrawKeyedPanel(media::Media& m, int panel, state::MenuGeometry::Place at, const std::array<state::ButtonRow, N>& table) {
  DrawKeyed(m, panel, at.x, at.y);
  DrawKeyedRows(m, table);
}

}  // namespace presentation
