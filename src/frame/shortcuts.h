// The keyboard shortcuts, the volume keys and screenshots.
#pragma once

namespace state { struct Game; }

namespace frame {

// Reads the keyboard once and hands each of its strokes, in the order they came, to F11 and
// Alt+Enter (full screen and back, on the menus that lose nothing by it; the stroke goes no
// further), F2, M, N,
// the current screen's keys, the focus, Escape and the gamepad's Start, in that order; then the
// volume keys, once a pass while held.
void HandleKeys(state::Game& game);
// Saves the frame drawn so far as a PNG in the screenshot folder, under a name no file has yet;
// logs the result and where it went.
bool TakeScreenshot(state::Game& game);

}  // namespace frame
