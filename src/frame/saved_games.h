// The saved-games file "Frostkeld.games", beside the progress file: the games at the board sizes
// the progress file has no place for. Read at start-up, written when one changes and at the end of
// the run, merged as the progress file is.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

// Reads the records into the game (a file the game cannot read is noted for the player, kept and
// left alone); false when there was none to read.
bool ReadSavedGames(state::Game& game, const std::string& folder);
// Writes the records this run changed over the file as it now is, under the save folder's lock
// (all of them when there is no file yet); false when it could not (the one message).
bool WriteSavedGames(state::Game& game, const std::string& folder);

}  // namespace frame
