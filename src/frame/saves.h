// The save folder's files as a shared store: written when they change, under a lock that two
// copies of the game take in turn, merging only what this run changed, and never over a file
// the game could not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace state { struct Game; }

namespace frame {

// The advisory lock (flock) on a save folder, held while the object lives. Where the folder cannot
// be opened nothing is held and the caller goes on without it.
class SaveLock {
 public:
  explicit SaveLock(const std::string& folder);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// A save file as found on disk.
struct SaveRead {
  enum class State { Missing, Read, Unreadable } state = State::Missing;
  std::vector<std::uint8_t> bytes;  // when Read
  std::string why;                  // when Unreadable
  // Unreadable for want of resources (no file descriptor, no memory), not because of the file:
  // it is neither moved aside nor written over, only tried again at the next write.
  bool transient = false;
};
// Reads path: at most limit bytes of a longer file when takeFirst, otherwise a longer file is
// Unreadable ("larger than ...").
SaveRead ReadSaveFile(const std::string& path, std::size_t limit, bool takeFirst);

// Before a write over path: a file there that cannot be read is renamed aside under a dated name
// (kept whole) and current becomes Missing; false when that fails, and nothing may be written.
bool MoveAsideIfUnreadable(state::Game& game, const std::string& path, SaveRead& current);
// Writes a save file through the atomic writer; a failure shows the one short message of the run
// (why, and the folder) and leaves the old file whole.
bool WriteSaveFile(state::Game& game, const std::string& path, const std::vector<std::uint8_t>& bytes);
// Start-up, when a file exists that the game cannot read: notes it (and why) for the player and
// the log.
void NoteUnreadable(state::Game& game, const std::string& name, const std::string& why);
// Start-up, under the lock: removes what writes killed half way left in the save folder (the
// temporary files of the save files and screenshots, by their exact name patterns only).
void RemoveStaleTemporaries(state::Game& game);
// After a pass of the main loop: writes the progress file when a slot changed, and the settings
// when OK asked for it.
void SaveWhatChanged(state::Game& game);
// Shows the notices gathered during the start-up, each once.
void ShowNotices(state::Game& game);

}  // namespace frame
