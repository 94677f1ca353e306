// Drawing the keyed panel and button art, shared by the front end and the puzzle screens.
#pragma once

#include <cstddef>

#include "media/media.h"
#include "state/button_row.h"

namespace presentation {

// Panels and buttons are keyed: black outside their shapes. Drawn blended, the key is honoured
// and the art's rounded edges show what lies beneath instead of black corners; pixels inside
// the shapes are opaque, so this costs no more than a copy there.
inline void DrawKeyed(media::Media& m, int sprite, int x, int y) { m.DisplayTransparentSprite(sprite, x, y); }

// A menu's panel at its place with its buttons over it.
inline void DrawKeyedPanel(media::Media& m, int panel, const state::MenuState& menu) {
  DrawKeyed(m, panel, menu.place.x, menu.place.y);
  for (std::size_t i = 1; i < menu.buttons.size(); ++i)
    DrawKeyed(m, menu.buttons[i].sprite, menu.buttons[i].x, menu.buttons[i].y);
}

}  // namespace presentation
