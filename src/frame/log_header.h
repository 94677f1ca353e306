// The log's header sections and the initial-settings lines.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

// When the first parameter is "/LOG" (any case) or "--log": creates "Log <start time>.log" in
// SaveTo, enables it and writes the header.
void StartLog(state::Game& game);
// The start time and the sections from "[SYSTEM DETAILS]" to "[INITIAL SETTINGS]" "Language:".
void WriteLogHeader(state::Game& game, const std::string& startTime);
// "GameScreen:", "Music:", "ScreenMode:" and the repairs made to values read from the file.
void LogInitialSettings(state::Game& game);

}  // namespace frame
