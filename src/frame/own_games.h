// The own-games file "Frostkeld.owngames", beside the progress file: the games kept on the
// player's own pictures, at any board size. Read at start-up, written when one changes and at the
// end of the run, under the save folder's lock and merged as the saved-games file is; a file the
// game cannot read is kept and moved aside before the next write.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

inline constexpr const char* kOwnGamesFile = "Frostkeld.owngames";

// Reads the records into the game (a file the game cannot read is noted for the player, kept and
// left alone); false when there was none to read.
bool ReadOwnGames(state::Game& game, const std::string& folder);
// Writes the records this run changed over the file as it now is (all of them when there is no
// file yet), leaving out the games of pictures no longer kept; false when it could not (the one
// message).
bool WriteOwnGames(state::Game& game, const std::string& folder);

}  // namespace frame
