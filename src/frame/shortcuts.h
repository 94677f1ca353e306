// The keyboard shortcuts, the volume keys and screenshots.
#pragma once

namespace state { struct Game; }

namespace frame {

// Reads the keyboard once and handles F2, M, N, the current screen's keys, Escape, the
// gamepad's Start and the volume keys, in that order.
void HandleKeys(state::Game& game);
// Saves the frame drawn so far as a BMP in SaveTo; logs the result.
bool TakeScreenshot(state::Game& game);

}  // namespace frame
