// The settings file: read at start-up, written at the end.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

// Reads "Frostkeld.prefs" from folder into game.settings; false (record unchanged) when missing.
bool ReadSettings(state::Game& game, const std::string& folder);
// Start-up: GameDir, UserDir and SaveTo, the settings from GameDir or else UserDir, and the
// default language when none was read.
void FindFoldersAndSettings(state::Game& game);
// Writes "Frostkeld.prefs" into folder through a temporary file; false when it could not.
bool WriteSettings(const state::Game& game, const std::string& folder);

}  // namespace frame
