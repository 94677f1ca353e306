// What the run knows about its save folder: whether it has one, what waits to be written, and
// what the player has been told.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace state {

struct SaveState {
  bool enabled = true;            // false: no folder to save in, the run plays without saving
  bool settingsToSave = false;    // OK applied settings: the frame writes the file after this pass
  bool failureShown = false;      // the one message about a failed write was shown
  bool ending = false;            // the run writes its last files: the folder's lock is waited for
  bool waitedAtEnd = false;       // ... once: the lock was still busy or failed at the end
  // Another copy held the folder's lock at the last try: what waits is tried again from retryAt.
  bool lockBusy = false;
  bool busyShown = false;         // the player was told the folder stays busy
  std::chrono::steady_clock::time_point busySince{}, retryAt{};
  struct Notice {
    // Unreadable: to be moved aside at the next save; UnreadableForNow: no descriptor or memory
    // to read it, read again at the next save; UnreadableStays: cannot be moved aside here.
    enum Kind { Unreadable, UnreadableForNow, UnreadableStays, NoSaveFolder } kind;
    std::string detail;
  };
  std::vector<Notice> notices;    // shown once, when the game's window is up
  int messagesShown = 0;          // notices and failure messages shown so far
};

}  // namespace state
