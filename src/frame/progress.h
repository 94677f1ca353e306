// The progress file "Frostkeld.scores": read at start-up, written when a saved game changes and
// at the end of the run.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

// Reads the first records of the file (a longer file's extra bytes are ignored; a file the game
// cannot read is noted for the player, kept and left alone); false when there was none to read.
bool ReadProgress(state::Game& game, const std::string& folder);
// Writes the slots this run changed over the file as it now is, under the save folder's lock
// (the whole file when there is none yet); false when it could not (the one message).
bool WriteProgress(state::Game& game, const std::string& folder);

}  // namespace frame
