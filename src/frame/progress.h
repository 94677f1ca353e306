// The progress file "Frostkeld.scores": read at start-up, written when a saved game changes and
// at the end of the run.
#pragma once

#include <bitset>
#include <chrono>
#include <string>

#include "formats/progress_bytes.h"
#include "puzzle/geometry.h"
#include "state/saves.h"

namespace state { struct Game; }

namespace frame {

// Reads the first records of the file (a longer file's extra bytes are ignored; a file the game
// cannot read is noted for the player, kept and left alone); false when there was none to read.
bool ReadProgress(state::Game& game, const std::string& folder);
// Writes the slots this run changed over the file as it now is, under the save folder's lock
// (the whole file when there is none yet); false when it could not (the one message).
bool WriteProgress(state::Game& game, const std::string& folder);

inline constexpr const char* kProgressFile = "Frostkeld.scores";
// One write of the file as a value, copied out of the game: every slot as the game holds it and
// the slots to write over the file's. Written without touching the game, so the save worker can.
struct ProgressWrite {
  std::string folder;
  std::chrono::milliseconds patience{};
  formats::Progress progress{};
  std::bitset<puzzle::kPictures + 1> changed;
};
ProgressWrite ProgressWriteOf(const state::Game& game, const std::string& folder);
state::SaveOutcome WriteProgressFile(const ProgressWrite& write);

}  // namespace frame
