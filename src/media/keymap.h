// Keys: SDL scancodes to DirectInput scan codes and back.
#pragma once

namespace media {

// The DirectInput code of an SDL scancode, or 0 for keys without one.
int DirectInputFromScancode(int sdlScancode);
// The SDL scancode of a DirectInput code, or 0 (SDL_SCANCODE_UNKNOWN).
int ScancodeFromDirectInput(int directInputKey);

}  // namespace media
