// Reading and writing the progress file "Frostkeld.scores", and storing a board the moment it is kept.
#include <algorithm>

#include "frame/game.h"
#include "frame/saves.h"
#include "media/system.h"
#include "puzzle/board.h"
#include "puzzle/progress_bytes.h"
#include "puzzle/puzzle.h"

namespace puzzle {
namespace {

// Moves saved boards between the picture slots and the progress file. ReadProgress fills all the
// slots, StoreBoard and ClearSavedGame change one, mark it in changedSlots and write at once.
// WriteProgress merges the marked slots into the file's present content, so records written by
// another running copy survive. The marks are cleared only when slots and file have been brought
// together.
constexpr const char* kProgressFile = "Frostkeld.scores";

}  // namespace

bool ReadProgress(frame::Game& game, const std::string& folder) {
  // A longer file's extra bytes are ignored: only the first records are read.
  const frame::SaveRead read =
      game.saves.enabled ? frame::ReadSaveFile(folder + kProgressFile, kProgressBytes, true) : frame::SaveRead{};
  if (read.state == frame::SaveRead::State::Unreadable) frame::NoteUnreadable(game, folder + kProgressFile, read.why);
  // Decoding runs whether or not a file was read, so the slots are overwritten in either case; the
  // return value tells the two apart.
  const Progress progress = DecodeProgress(read.bytes);
  for (int n = 1; n <= kPictures; ++n) {
    PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    slot.savedGame = progress[static_cast<std::size_t>(n - 1)].savedGame;
    slot.arrangement = progress[static_cast<std::size_t>(n - 1)].arrangement;
  }
  game.puzzle.changedSlots.reset();
  return read.state == frame::SaveRead::State::Read;
}

bool WriteProgress(frame::Game& game, const std::string& folder) {
  if (!game.saves.enabled || folder.empty()) return false;
  // Taken before the file is read and held until the function returns, so reading, merging and
  // writing happen under one lock.
  const frame::SaveLock lock(folder);
  const std::string path = folder + kProgressFile;
  frame::SaveRead current = frame::ReadSaveFile(path, kProgressBytes, true);
  if (!frame::MoveAsideIfUnreadable(game, path, current)) return false;
  PuzzleState& p = game.puzzle;
  const bool onDisk = current.state == frame::SaveRead::State::Read;

  Progress progress{};
  for (int n = 1; n <= kPictures; ++n) {
    const PictureSlot& slot = p.PictureSlots[static_cast<std::size_t>(n)];
    progress[static_cast<std::size_t>(n - 1)] = {slot.savedGame, slot.arrangement};
  }
  // Encodes all slots, changed or not; without a readable file on disk these bytes are written
  // whole.
  const auto mine = EncodeProgress(progress);
  std::vector<std::uint8_t> bytes(mine.begin(), mine.end());
  if (onDisk) {
    // The file as it is now, another copy's records included, with ours in the slots we changed.
    std::fill(bytes.begin(), bytes.end(), 0);
    std::copy(current.bytes.begin(), current.bytes.end(), bytes.begin());
    for (int n = 1; n <= kPictures; ++n) {
      if (!p.changedSlots[static_cast<std::size_t>(n)]) continue;
      // Slots count from 1 but records from 0, so slot 3 starts at 2 * kProgressRecord.
      const std::size_t at = static_cast<std::size_t>(n - 1) * kProgressRecord;
      std::copy(mine.begin() + static_cast<std::ptrdiff_t>(at),
                mine.begin() + static_cast<std::ptrdiff_t>(at + kProgressRecord), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  // The file holds these bytes already (and no more): nothing to write.
  if (!(onDisk && current.bytes == bytes && media::FileSize(path) == static_cast<std::int64_t>(bytes.size())) &&
      !frame::WriteSaveFile(game, path, bytes))
    return false;
  // Reached only when the file holds our changes; after a failed write the marks remain, and the
  // next call tries those slots again.
  p.changedSlots.reset();
  return true;
}

void StoreBoard(frame::Game& game) {
  PuzzleState& p = game.puzzle;
  if (p.currentPicture < 1 || p.currentPicture > kPictures) return;
  PictureSlot& slot = p.PictureSlots[static_cast<std::size_t>(p.currentPicture)];
  slot.savedGame = 1;
  slot.arrangement = ReadArrangement(game);
  p.changedSlots.set(static_cast<std::size_t>(p.currentPicture));
  WriteProgress(game, game.paths.SaveTo);
}

void ClearSavedGame(frame::Game& game, int n) {
  if (n < 1 || n > kPictures) return;
  // Only the flag is cleared; the slot's arrangement stays and is encoded along with it.
  game.puzzle.PictureSlots[static_cast<std::size_t>(n)].savedGame = 0;
  game.puzzle.changedSlots.set(static_cast<std::size_t>(n));
  WriteProgress(game, game.paths.SaveTo);
}

}  // namespace puzzle
