// The settings file: read at start-up, written on OK and at the end.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

// Reads "Frostkeld.prefs" from folder into game.settings; false (record unchanged) when missing.
// A file there that cannot be read counts as found: the defaults stand and the player is told.
bool ReadSettings(state::Game& game, const std::string& folder);
// Start-up: GameDir, UserDir and SaveTo, the settings from GameDir or else UserDir, and the
// default language when none was read.
void FindFoldersAndSettings(state::Game& game);
// Writes "Frostkeld.prefs" into folder through a temporary file, under the save folder's lock: the
// keys this run changed over the file as it is now; false when it could not (the one message).
bool WriteSettings(state::Game& game, const std::string& folder);

}  // namespace frame
