// What the run knows about its save folder: whether it has one, what waits to be written, and
// what the player has been told.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace state {

// What became of one write of a save file, made where it touches nothing of the game's (on the
// save worker, or on the game's thread), for the game's thread to log and tell.
struct SaveOutcome {
  enum class Result { Written, LockBusy, LockFailed, Failed };
  Result result = Result::Written;  // Written also when the file held those bytes already
  std::string why;                  // Failed: in a few words
  int lockError = 0;                // LockFailed: the errno value
  std::vector<std::pair<std::string, std::string>> log;  // lines for the log, label and value, in order
};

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
    std::string detail;  // for the log: the file and why, in the log's English
    std::string file, why;  // the same apart, so the player reads why in the game's language
  };
  std::vector<Notice> notices;    // shown once, when the game's window is up
  int messagesShown = 0;          // notices and failure messages shown so far

  // The board in play is kept a moment after each swap, so that a crash or a power cut loses at
  // most the last few seconds: when the swaps pause for kBoardQuiet, and never later than
  // kBoardLatest after the first swap not yet kept.
  static constexpr auto kBoardQuiet = std::chrono::seconds(2), kBoardLatest = std::chrono::seconds(5);
  bool boardUnkept = false;
  std::chrono::steady_clock::time_point boardQuietAt{}, boardLatestAt{};
  void BoardChanged(std::chrono::steady_clock::time_point now) {
    if (!boardUnkept) boardLatestAt = now + kBoardLatest;
    boardUnkept = true;
    boardQuietAt = now + kBoardQuiet;
  }
  bool BoardDue(std::chrono::steady_clock::time_point now) const {
    return boardUnkept && (now >= boardQuietAt || now >= boardLatestAt);
  }

  // A write of the kept board on the save worker, so that no frame waits for the disk; one at a
  // time, its outcomes taken on the game's thread when it is done.
  struct BackgroundWrite {
    std::thread thread;
    std::atomic<bool> done{false};
    SaveOutcome progress, savedGames;
    ~BackgroundWrite() {
      if (thread.joinable()) thread.join();
    }
  };
  std::unique_ptr<BackgroundWrite> background;
  // The worker's last write did not go through: it is tried again from here.
  std::chrono::steady_clock::time_point backgroundRetryAt{};
};

}  // namespace state
