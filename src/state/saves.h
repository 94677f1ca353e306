// What the run knows about its save folder: whether it has one, what waits to be written, and
// what the player has been told.
#pragma once

#include <string>
#include <vector>

namespace state {

struct SaveState {
  bool enabled = true;            // false: no folder to save in, the run plays without saving
  bool settingsToSave = false;    // OK applied settings: the frame writes the file after this pass
  bool failureShown = false;      // the one message about a failed write was shown
  struct Notice {
    enum Kind { Unreadable, NoSaveFolder } kind;
    std::string detail;
  };
  std::vector<Notice> notices;    // shown once, when the game's window is up
  int messagesShown = 0;          // notices and failure messages shown so far
};

}  // namespace state
