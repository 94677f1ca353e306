// Reading and writing the saved-games file "Frostkeld.games".
#include "frame/saved_games.h"

#include <array>
#include <vector>

#include "formats/saved_games.h"
#include "frame/saves.h"
#include "media/system.h"
#include "state/game.h"

namespace frame {
namespace {

// Keeps one arrangement for each picture and offered board size, and carries that table to and
// from the saved-games file. Reading decodes the file's list of games into the table. Writing
// takes a copy of the table and its change marks, reads the file again under the folder's lock,
// picks our record or the file's for each place, and encodes the result. An empty arrangement
// means there is no game in that place.
constexpr std::size_t kSizes = state::kGridChoices.size();

// Keeps the order of kGridChoices, so an index here is also the size index in the records and in
// the change bits.
constexpr std::array<formats::BoardSize, kSizes> SizesOffered() {
  std::array<formats::BoardSize, kSizes> sizes{};
  for (std::size_t i = 0; i < kSizes; ++i) sizes[i] = {state::kGridChoices[i].columns, state::kGridChoices[i].rows};
  return sizes;
}
constexpr std::array<formats::BoardSize, kSizes> kSizesOffered = SizesOffered();
constexpr formats::SavedGamesLimits kLimits{.pictures = puzzle::kPictures, .sizes = kSizesOffered};

using Records = SavedGamesWrite::Records;

// The -1 would be a wild index in ReadFile, which relies on the decoder being given these same
// sizes in kLimits.
int SizeIndex(const formats::BoardSize& size) {
  for (std::size_t i = 0; i < kSizes; ++i)
    if (kSizesOffered[i] == size) return static_cast<int>(i);
  return -1;
}

// The file's bytes decoded; a file that reads but does not decode is one the game cannot read.
SaveRead ReadFile(const std::string& path, Records& records) {
  SaveRead read = ReadSaveFile(path, formats::MaxSavedGamesBytes(kLimits), false);
  // A missing or unreadable file returns here with records untouched.
  if (read.state != SaveRead::State::Read) return read;
  auto games = formats::DecodeSavedGames(read.bytes, kLimits);
  if (!games) {
    read.state = SaveRead::State::Unreadable;
    read.why = games.Reason();
    return read;
  }
  for (formats::SizedGame& g : *games)
    records[static_cast<std::size_t>(g.slot)][static_cast<std::size_t>(SizeIndex(g.size))] = std::move(g.arrangement);
  return read;
}

}  // namespace

bool ReadSavedGames(state::Game& game, const std::string& folder) {
  state::PuzzleState& p = game.puzzle;
  // Emptied before the check for saving, so a run without saves starts with no games and no marks.
  p.sizedGames = {};
  p.changedSizedGames.reset();
  if (!game.saves.enabled) return false;
  const SaveRead read = ReadFile(folder + kSavedGamesFile, p.sizedGames);
  if (read.state == SaveRead::State::Unreadable) {
    p.sizedGames = {};
    NoteUnreadable(game, folder + kSavedGamesFile, read);
  }
  return read.state == SaveRead::State::Read;
}

SavedGamesWrite SavedGamesWriteOf(const state::Game& game, const std::string& folder) {
  return {.folder = folder,
          .patience = SaveLockPatience(game),
          .games = game.puzzle.sizedGames,
          .changed = game.puzzle.changedSizedGames};
}

state::SaveOutcome WriteSavedGamesFile(const SavedGamesWrite& w) {
  state::SaveOutcome out;
  const files::FolderLock lock(w.folder, kSaveLockFile, w.patience);
  if (!Locked(lock, out)) return out;
  const std::string path = w.folder + kSavedGamesFile;
  Records records{};
  SaveRead current = ReadFile(path, records);
  if (current.state == SaveRead::State::Unreadable) records = {};
  // Must come after the read and before onDisk is worked out: moving the file aside resets
  // current, and all our games are then written.
  if (!MoveAsideIfUnreadable(path, current, out)) return out;
  const bool onDisk = current.state == SaveRead::State::Read;

  // The file as it is now, another copy's records included, with ours where we changed them.
  std::vector<formats::SizedGame> games;
  // Going by picture and then by size gives the same games the same order each time, which the
  // comparison of bytes below needs.
  for (std::size_t n = 1; n <= puzzle::kPictures; ++n)
    for (std::size_t i = 0; i < kSizes; ++i) {
      // One bit for each picture and size: were there 5 sizes, picture 2 at size index 3 would be
      // bit 2 * 5 + 3 = 13. Pictures count from 1, so the first kSizes bits are not looked at.
      const bool ours = !onDisk || w.changed[n * kSizes + i];
      const std::vector<std::uint16_t>& cells = ours ? w.games[n][i] : records[n][i];
      // This is also how a game leaves the file: its change bit picks our empty arrangement over
      // the file's record, and nothing is added.
      if (cells.empty()) continue;
      games.push_back({.slot = static_cast<int>(n), .size = kSizesOffered[i], .arrangement = cells});
    }
  const std::vector<std::uint8_t> bytes = formats::EncodeSavedGames(games);
  // The file holds these bytes already: nothing to write. No file and no games: none is made.
  const bool same = onDisk ? current.bytes == bytes : games.empty();
  if (!same) WriteSaveFile(path, bytes, out);
  return out;
}

bool WriteSavedGames(state::Game& game, const std::string& folder) {
  if (!game.saves.enabled || folder.empty()) return false;
  if (!TakeOutcome(game, folder, kSavedGamesFile, WriteSavedGamesFile(SavedGamesWriteOf(game, folder)))) return false;
  // A failed write returns above with the marks kept, so a later write still puts these records
  // over the file's.
  game.puzzle.changedSizedGames.reset();
  return true;
}

}  // namespace frame
