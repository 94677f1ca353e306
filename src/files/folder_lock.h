// The lock two copies of the game take in turn before they read, merge and write a save folder's
// files. It is an advisory lock (flock) on a lock file only the player can open: created 0600,
// never through a link, the player's own, and removed again when the lock is let go.
#pragma once

#include <chrono>
#include <string>

namespace files {

class FolderLock {
 public:
  enum class State { Held, Busy, Failed };
  // Takes the lock of folder through its lock file name, trying for at most patience while
  // another holder has it. A link or a file of anyone else's at that name is removed first.
  FolderLock(const std::string& folder, const std::string& name, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  // When Failed: why, as an errno value.
  int error() const { return error_; }

 private:
  std::string path_;
  int fd_ = -1;
  State state_ = State::Failed;
  int error_ = 0;
};

}  // namespace files
