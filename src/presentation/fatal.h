// The fatal stop: one message box, every media object released, nothing saved.
#pragma once

#include <string>

namespace state { struct Game; }

namespace presentation {

// Shows the message box titled "Frostkeld::" + the text of "tErrorERROR" with the text of
// textKey followed by suffix, releases every media object, closes the log and ends the run
// without writing the settings or the progress file.
void FatalStop(state::Game& game, const std::string& textKey, const std::string& suffix = "");

}  // namespace presentation
