// The fatal stop: one message box, every media object released, nothing saved.
#pragma once

#include <string>

namespace state { struct Game; }

namespace presentation {

// Shows the message box titled "Frostkeld::" + the text of "tErrorERROR" with the text of
// textKey followed by suffix, releases every media object, closes the log and ends the run
// without writing the settings or the progress file.
void FatalStop(state::Game& game, const std::string& textKey, const std::string& suffix = "");
// What follows a subsystem's or the screen's stop text: the part that failed (by its text key)
// and the media layer's reason, on lines of their own; "" when neither is known.
std::string StartFailureText(state::Game& game, const std::string& partKey);
// The same with the message text given whole.
void FatalStopWithText(state::Game& game, const std::string& text);
// An asset failure after start-up: the screen and window closed and the run ended as by
// FatalStopWithText, but the message is kept for ShowStopAfterSaves, so the kept board and the
// settings are written first.
void FatalStopAfterSaves(state::Game& game, const std::string& text);
// Shows the message FatalStopAfterSaves kept, if any.
void ShowStopAfterSaves(state::Game& game);
// Whether the settings and progress may be written: no fatal stop, or one after the saves.
bool SavesMayBeWritten(const state::Game& game);
// The text of an error key, in English when the language in use has none.
std::string FatalText(state::Game& game, const std::string& key);
// What a start-up step or a pass throws ends the run with a message saying what went wrong,
// never by escaping: the log names it and QuitFlag is set.
void StopForException(state::Game& game, const std::string& what, bool outOfMemory);

}  // namespace presentation
