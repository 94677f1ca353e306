// Reading and writing the progress file "Frostkeld.scores".
#include "frame/progress.h"

#include <algorithm>

#include "formats/progress_bytes.h"
#include "frame/saves.h"
#include "media/system.h"
#include "state/game.h"

namespace frame {

// Carries the saved game and arrangement of each picture slot between the game and the progress
// file. Reading fills the slots and clears the change marks. Writing copies the slots out of the
// game, merges the copy into the file under the folder's lock, then hands the outcome to
// TakeOutcome. The marks in changedSlots decide which records replace the file's. Slots count from
// 1, records from 0.
bool ReadProgress(state::Game& game, const std::string& folder) {
  // A longer file's extra bytes are ignored: only the first records are read.
  const SaveRead read =
      game.saves.enabled ? ReadSaveFile(folder + kProgressFile, formats::kProgressBytes, true) : SaveRead{};
  if (read.state == SaveRead::State::Unreadable) NoteUnreadable(game, folder + kProgressFile, read);
  const formats::Progress progress = formats::DecodeProgress(read.bytes);
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    state::PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    slot.savedGame = progress[static_cast<std::size_t>(n - 1)].savedGame;
    slot.arrangement = progress[static_cast<std::size_t>(n - 1)].arrangement;
  }
  game.puzzle.changedSlots.reset();
  return read.state == SaveRead::State::Read;
}

ProgressWrite ProgressWriteOf(const state::Game& game, const std::string& folder) {
  // The patience is taken now because the writing step has no game to ask. StartBackgroundWrite
  // puts its own set of slots in place of changed.
  ProgressWrite w{.folder = folder, .patience = SaveLockPatience(game), .changed = game.puzzle.changedSlots};
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    const state::PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    w.progress[static_cast<std::size_t>(n - 1)] = {slot.savedGame, slot.arrangement};
  }
  return w;
}

state::SaveOutcome WriteProgressFile(const ProgressWrite& w) {
  state::SaveOutcome out;
  // Held until the return, so no other copy that takes this lock can save between the read below
  // and the write.
  const files::FolderLock lock(w.folder, kSaveLockFile, w.patience);
  if (!Locked(lock, out)) return out;
  const std::string path = w.folder + kProgressFile;
  SaveRead current = ReadSaveFile(path, formats::kProgressBytes, true);
  // Once the bad file is moved aside, current is an empty SaveRead, so all our slots are written,
  // not just the changed ones.
  if (!MoveAsideIfUnreadable(path, current, out)) return out;
  const bool onDisk = current.state == SaveRead::State::Read;

  const auto mine = formats::EncodeProgress(w.progress);
  std::vector<std::uint8_t> bytes(mine.begin(), mine.end());
  if (onDisk) {
    // The file as it is now, another copy's records included, with ours in the slots we changed.
    std::fill(bytes.begin(), bytes.end(), 0);
    // Records past the end of a shorter file keep the zeros filled in above.
    std::copy(current.bytes.begin(), current.bytes.end(), bytes.begin());
    for (int n = 1; n <= puzzle::kPictures; ++n) {
      if (!w.changed[static_cast<std::size_t>(n)]) continue;
      // Slot 3 is record 2, so its bytes start at 2 * kProgressRecord.
      const auto at = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(n - 1) * formats::kProgressRecord);
      const auto size = static_cast<std::ptrdiff_t>(formats::kProgressRecord);
      std::copy(mine.begin() + at, mine.begin() + at + size, bytes.begin() + at);
    }
  }
  // The file holds these bytes already (and no more): nothing to write.
  const bool same = onDisk && current.bytes == bytes &&
                    media::FileSize(path) == static_cast<std::int64_t>(bytes.size());
  if (!same) WriteSaveFile(path, bytes, out);
  return out;
}

bool WriteProgress(state::Game& game, const std::string& folder) {
  if (!game.saves.enabled || folder.empty()) return false;
  if (!TakeOutcome(game, folder, kProgressFile, WriteProgressFile(ProgressWriteOf(game, folder)))) return false;
  // Cleared only after a write that went through; otherwise the marks stay and SaveWhatChanged
  // tries those slots again.
  game.puzzle.changedSlots.reset();
  return true;
}

}  // namespace frame
