// The fatal stop: one message box, every media object released, nothing saved.
#pragma once

#include <string>

namespace frame {

struct Game;

// Shows the message box titled "Frostkeld::" + the text of "tErrorERROR" with the text of
// textKey followed by suffix, releases every media object, closes the log and ends the run
// without writing the settings or the progress file.
void FatalStop(Game& game, const std::string& textKey, const std::string& suffix = "");
// The same with the message text given whole.
void FatalStopWithText(Game& game, const std::string& text);

}  // namespace frame
