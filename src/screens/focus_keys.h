// The keyboard and gamepad focus on every screen, and the pointer taking over from it.
#pragma once

namespace state { struct Game; }

namespace screens {

// Once per pass after the shortcut keys: Tab, Shift+Tab, the arrows and the d-pad move the focus
// (the tile cursor on the board), Enter, Space and A press what has it; Ctrl+Z, Ctrl+Y,
// Ctrl+Shift+Z and the shoulder buttons undo and redo swaps.
void FocusKeys(state::Game& game);
// The hover pass with the pointer, unless the keys hold the focus and the pointer has not moved
// since they took it; a pointer that moved takes over.
void PointerHover(state::Game& game, int x, int y);
// A left click: acts on what is under the pointer, taking over from the keys first.
void PointerClick(state::Game& game);

}  // namespace screens
