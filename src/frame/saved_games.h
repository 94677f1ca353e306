// The saved-games file "Frostkeld.games", beside the progress file: the games at the board sizes
// the progress file has no place for. Read at start-up, written when one changes and at the end of
// the run, merged as the progress file is.
#pragma once

#include <chrono>
#include <string>

#include "state/puzzle_state.h"
#include "state/saves.h"

namespace state { struct Game; }

namespace frame {

// Reads the records into the game (a file the game cannot read is noted for the player, kept and
// left alone); false when there was none to read.
bool ReadSavedGames(state::Game& game, const std::string& folder);
// Writes the records this run changed over the file as it now is, under the save folder's lock
// (all of them when there is no file yet); false when it could not (the one message).
bool WriteSavedGames(state::Game& game, const std::string& folder);

inline constexpr const char* kSavedGamesFile = "Frostkeld.games";
// One write of the file as a value, copied out of the game (as ProgressWrite is for the progress
// file): every game as the game holds it, and the records to write over the file's.
struct SavedGamesWrite {
  using Records = decltype(state::PuzzleState::sizedGames);
  std::string folder;
  std::chrono::milliseconds patience{};
  Records games{};
  decltype(state::PuzzleState::changedSizedGames) changed;
};
SavedGamesWrite SavedGamesWriteOf(const state::Game& game, const std::string& folder);
state::SaveOutcome WriteSavedGamesFile(const SavedGamesWrite& write);

}  // namespace frame
