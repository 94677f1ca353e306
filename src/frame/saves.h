// The save folder's files as a shared store: written when they change, under a lock that two
// copies of the game take in turn, merging only what this run changed, and never over a file
// the game could not read. The mechanics live in files/; this is what the player is told.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "files/folder_lock.h"
#include "files/own_file.h"
#include "state/saves.h"

namespace state { struct Game; }

namespace frame {

using files::ReadSaveFile;
using files::SaveRead;

// The save folder's lock for one write of file (a name for the log). Tried briefly while the game
// plays: held by another copy, what waits is tried again a moment later (busy for seconds, the
// player is told once). At the end of the run it is waited for up to two seconds. When it is not
// held nothing may be written: a lock that cannot be taken, or a busy one at the end, is a failed
// save with its message; a write that cannot wait (a screenshot) reports Why itself.
class SaveLock {
 public:
  SaveLock(state::Game& game, const std::string& folder, const std::string& file, bool canWait = true);
  bool Held() const { return lock_.Held(); }
  std::string Why(state::Game& game) const;  // when not held

 private:
  files::FolderLock lock_;
};

// The parts of one write that touch nothing of the game's, so that the save worker can make it
// as well as the game's thread; each notes in out what became of it, and a false means the write
// goes no further. The lock as SaveLock takes it, tried for patience.
inline constexpr const char* kSaveLockFile = ".Frostkeld.lock";
std::chrono::milliseconds SaveLockPatience(const state::Game& game);
bool Locked(const files::FolderLock& lock, state::SaveOutcome& out);
bool MoveAsideIfUnreadable(const std::string& path, SaveRead& current, state::SaveOutcome& out);
bool WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, state::SaveOutcome& out);
// On the game's thread: logs what the write noted, and tells of a lock that could not be taken
// or a write that failed as SaveLock and the writes below do. True when the file was written.
bool TakeOutcome(state::Game& game, const std::string& folder, const std::string& file, const state::SaveOutcome& out);

// Before a write over path: a file there that cannot be read is renamed aside under a dated name
// (kept whole) and current becomes Missing; false when that fails (the one message says why) or
// the file could not be read for want of resources, and then nothing may be written.
bool MoveAsideIfUnreadable(state::Game& game, const std::string& path, SaveRead& current);
// Writes a save file through the atomic writer; a failure shows the one short message of the run
// (why, and the folder) and leaves the old file whole.
bool WriteSaveFile(state::Game& game, const std::string& path, const std::vector<std::uint8_t>& bytes);
// The log lines of a screenshot that could not be written, and the run's one message.
void ReportScreenshotFailure(state::Game& game, const std::string& why);
// An errno value in words, as the log writes them.
std::string ErrorText(int error);
// Why, as ErrorText or a careful read put it, in the game's language for a message (known reasons;
// any other stays as it is).
std::string ReasonForPlayer(state::Game& game, const std::string& why);
// Start-up, when a file exists that the game cannot read: notes it (and why) for the player and
// the log, with what will become of it.
void NoteUnreadable(state::Game& game, const std::string& path, const SaveRead& read);
// Start-up, under the lock: removes what writes killed half way left in the save folder (the
// temporary files of the save files and screenshots, by their exact name patterns only).
void RemoveStaleTemporaries(state::Game& game);
// After a pass of the main loop: writes the progress file when a slot changed, the saved-games
// file when one of its games did, and the settings when OK asked for it. The board in play is
// kept when it is due (a moment after a swap) and written by the save worker.
void SaveWhatChanged(state::Game& game);
// The end of the run: the save worker's write finished and taken, and what it had left to
// write handed to the last writes of the game's thread.
void FinishBackgroundWrite(state::Game& game);
// Shows the notices gathered during the start-up, each once.
void ShowNotices(state::Game& game);

}  // namespace frame
