// One button of a screen and the button tables of every screen (indexed from 1; entry 0 unused).
#pragma once

#include <array>
#include <cstdint>

namespace state {

struct ButtonRow {
  std::int32_t sprite = 0;
  std::int32_t x = 0, y = 0;                               // draw position
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // strict hit rectangle
};

// Strict on all four edges: left < x < right, top < y < bottom.
inline bool Hit(const ButtonRow& row, int px, int py) {
  return row.left < px && px < row.right && row.top < py && py < row.bottom;
}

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
    if (Hit(table[i], px, py)) return static_cast<int>(i);
  return 0;
}

}  // namespace state
