// The keyboard and gamepad focus: the keys that move it and press, the buttons of a screen in
// reading order, and the pointer taking over again when it moves or clicks.
//
// The focus works as a pointer resting on the focused button's centre would: the screen's own
// hover lights it (a thumbnail grows) and its own click presses it.
#pragma once

#include <array>
#include <vector>

#include "media/media.h"
#include "puzzle/focus.h"
#include "state/button_row.h"

namespace state { struct Game; }

namespace screens {

struct Screen;

// What one key or gamepad stroke does to a focus: move it or press.
struct FocusInput {
  bool next = false, previous = false;  // Tab, Shift+Tab
  std::array<bool, 4> arrows{};         // by puzzle::Arrow: the arrow keys, the d-pad, the stick
  bool press = false;                   // Enter, Space, A: on the press, never repeated
  bool undo = false, redo = false;      // Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z; the shoulder buttons
  bool Has(puzzle::Arrow a) const { return arrows[static_cast<std::size_t>(a)]; }
  bool AnyArrow() const { return arrows[0] || arrows[1] || arrows[2] || arrows[3]; }
};
// Held arrows and Tab repeat; Alt+Tab and Ctrl+Tab are the desktop's. The modifiers are the
// stroke's own.
FocusInput ReadFocusInput(const media::KeyStroke& stroke);

// Rows 1 on of a menu's buttons as focus targets.
inline std::vector<puzzle::FocusTarget> ButtonTargets(const std::vector<state::ButtonRow>& rows) {
  std::vector<puzzle::FocusTarget> targets;
  for (std::size_t row = 1; row < rows.size(); ++row) {
    const state::ButtonRow& r = rows[row];
    targets.push_back({static_cast<int>(row), {r.left, r.top, r.right, r.bottom}});
  }
  return targets;
}

// The focus a screen holds (its own number for the target, 0 for none); a screen entered anew
// starts with none.
int& FocusOf(state::Game& game);
// The keys take the focus from the pointer where it rests now.
void TakeFocus(state::Game& game);
// Lights a target as the pointer at its centre would.
void FocusOn(state::Game& game, const Screen& screen, const puzzle::Rect& target, int number);

// A screen with focus targets: Tab, Shift+Tab and the arrows go through them in reading order
// and wrap (from none, forward gives the first and back the last); Enter, Space and A press the
// focused one; Left and Right change the focused row's value where the screen has one.
void FocusButtons(state::Game& game, const Screen& screen, const FocusInput& input);

// True while the keys hold the focus and the pointer rests where it was when they took it; a
// pointer that moved takes over (the keys let go).
bool KeysHoldFocus(state::Game& game, int x, int y);
// A click of the pointer: the keys let go of the focus; true when they held it.
bool PointerTakesOver(state::Game& game);

}  // namespace screens
