// The keyboard and gamepad focus, the click latches of the full-screen mouse.
#pragma once

namespace state {

struct InputState {
  // The keyboard or a gamepad has the focus: the hover pass waits until the pointer moves away
  // from where it was then. focus is the focused button's number on the screen focusState (0,
  // or any other screen: nothing focused yet); the board's cursor is shown while keyFocus.
  bool keyFocus = false;
  int keyFocusX = -1, keyFocusY = -1;
  int focusState = -1, focus = 0;
  // 1: the button has been seen up since its last counted press.
  int LeftLatch = 1, MiddleLatch = 1, RightLatch = 1;
  // The volume row whose bar the left button holds and drags (0: none).
  int draggedBar = 0;
  // The track the inactive-screen pass paused, to resume when the screen is back; -1 none.
  int pausedWhileInactive = -1;
};

}  // namespace state
