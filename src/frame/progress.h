// The progress file "Frostkeld.scores": read at start-up, written at the end.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

bool ReadProgress(state::Game& game, const std::string& folder);
bool WriteProgress(const state::Game& game, const std::string& folder);

}  // namespace frame
