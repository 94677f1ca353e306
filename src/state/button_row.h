// One button of a screen and the button tables of every screen (indexed from 1; entry 0 unused).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/geometry.h"

namespace state {

// The rectangle is where the button is hit (puzzle::Inside).
struct ButtonRow : puzzle::Rect {
  std::int32_t sprite = 0;
  std::int32_t x = 0, y = 0;  // draw position
};

struct ButtonTables {
  std::array<ButtonRow, 6> MainMenuButtons{};
  std::array<ButtonRow, 8> SettingsButtons{};
  std::array<ButtonRow, 2> HelpButtons{};
  std::array<ButtonRow, 2> CreditsButtons{};
  std::array<ButtonRow, 3> QuitButtons{};
  std::array<ButtonRow, 3> InGameQuitButtons{};
  std::array<ButtonRow, 4> StartPopupButtons{};
  std::array<ButtonRow, 4> InGameMenuButtons{};
};

// The first row from 1 to rows - 1 containing the point, or 0.
template <std::size_t N>
int FirstHit(const std::array<ButtonRow, N>& table, int px, int py) {
  for (std::size_t i = 1; i < N; ++i)
    if (puzzle::Inside(table[i], px, py)) return static_cast<int>(i);
  return 0;
}

}  // namespace state
