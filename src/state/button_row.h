// One button of a screen, and what each menu screen holds while the game runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/geometry.h"
#include "state/layout.h"
#include "state/screen_state.h"

namespace state {

// The rectangle is where the button is hit (puzzle::Inside).
struct ButtonRow : puzzle::Rect {
  std::int32_t sprite = 0;
  std::int32_t x = 0, y = 0;  // draw position
};

// A menu screen as built: its panel's place and its buttons, numbered from 1 (row 0 is none, so
// a hover of 0 lights nothing); hover is the button under the pointer or the focus, 0 for none.
struct MenuState {
  MenuGeometry::Place place;
  std::vector<ButtonRow> buttons = std::vector<ButtonRow>(1);
  int hover = 0;
};

// The sizes all menus share, and each menu screen's state under its ScreenState (the screens
// that are no menu keep an empty one).
struct Menus : MenuGeometry {
  std::array<MenuState, kScreenStates> screens{};
  MenuState& operator[](ScreenState s) { return screens[static_cast<std::size_t>(ToInt(s))]; }
  const MenuState& operator[](ScreenState s) const { return screens[static_cast<std::size_t>(ToInt(s))]; }
};

// The first row from 1 on containing the point, or 0.
inline int FirstHit(const std::vector<ButtonRow>& rows, int px, int py) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (puzzle::Inside(rows[i], px, py)) return static_cast<int>(i);
  return 0;
}

}  // namespace state
