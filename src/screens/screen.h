// One screen of the game as the frame sees it: a table entry of plain functions over the Game.
#pragma once

#include <vector>

#include "puzzle/focus.h"

namespace media { struct KeyStroke; }
namespace state { struct Game; }

namespace screens {

// The music that belongs to a screen.
struct ScreenMusic {
  int track = 0;          // played here; paused while the screen is inactive
  bool musicKey = true;   // M switches this track off and on
  bool soundKey = true;   // N switches the sound effects
};

// Every handler may be empty, meaning the screen ignores that input. The frame looks the entry
// up for the current ScreenState each time it calls one, so a handler that changes the state
// hands the rest of the frame to the new screen.
struct Screen {
  void (*draw)(state::Game&) = nullptr;  // back to front, every frame
  void (*step)(state::Game&) = nullptr;  // the animation after drawing: intro, reveal, swap, snow
  void (*hover)(state::Game&, int x, int y) = nullptr;  // the pointer at (x, y), every frame
  // A left click with the pointer at (x, y): on release in a window, on press in full screen.
  void (*click)(state::Game&, int x, int y) = nullptr;
  void (*middleClick)(state::Game&) = nullptr;
  void (*rightClick)(state::Game&) = nullptr;
  // The screen's own keys and gamepad buttons, one stroke at a time, after M and N and before
  // Escape.
  void (*keys)(state::Game&, const media::KeyStroke&) = nullptr;
  void (*escape)(state::Game&) = nullptr;
  void (*pause)(state::Game&) = nullptr;  // a gamepad's Start, read after Escape
  // The buttons the keyboard and a gamepad go through, in the screen's own numbers (they are
  // lit by hover and pressed by click at their centre); screens with a grid or a board of their
  // own move their focus in keys instead.
  std::vector<puzzle::FocusTarget> (*focus)(const state::Game&) = nullptr;
  // The target the first step lands on, either way, when none has the focus (0: the first or
  // last in reading order); a question starts on its harmless answer.
  int safeFocus = 0;
  // Left or Right on a focused button that holds a value: one step on or back; false when the
  // button has no value (the arrows then move the focus).
  bool (*changeValue)(state::Game&, int number, int step) = nullptr;
  // True while the screen changes with no input (an animation, a swap waiting for its step): the
  // loop then never waits for input.
  bool (*busy)(const state::Game&) = nullptr;
  ScreenMusic music;
  bool pointer = true;     // full screen: the pointer sprite is drawn over the screen
  bool keepsBoard = false; // a run ending here keeps the board in play in its picture's slot
};

}  // namespace screens
