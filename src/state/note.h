// The on-screen note: a short line saying what a key just did.
#pragma once

namespace state {

struct Note {
  int framesLeft = 0;  // 0: none shown
  int x = 0, y = 0;    // its place on the screen
  int faded = -1;      // the opacity its faded copy was last made at (-1: none)
};

}  // namespace state
