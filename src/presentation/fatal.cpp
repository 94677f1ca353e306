// The fatal stop shared by the subsystem, screen and asset errors, and the stop for what a pass
// throws.
#include "presentation/fatal.h"

#include "state/game.h"

namespace presentation {
namespace {

// The message must say something even when no language could be read (a missing languages
// folder, no file descriptors left).
std::string ErrorText(state::Game& game, const std::string& key) {
  static const std::pair<const char*, const char*> english[] = {
      {"tErrorERROR", "Error"},
      {"tErrorSUBSYSTEM", "A part of the system (graphics, sound or input) could not be started. Frostkeld has to close."},
      {"tErrorSCREEN", "The screen could not be opened in the chosen mode. Frostkeld has to close."},
      {"tErrorASSET", "A game file is missing or damaged. Please reinstall Frostkeld."},
      {"tErrorCHANGED", "The game's data file changed or is missing, so Frostkeld has to close. "
                        "Start Frostkeld again, or reinstall it if the file is gone."},
      {"tErrorMEMORY", "There is not enough memory to load the game's pictures and sounds. "
                       "Close other programs and start Frostkeld again."},
      {"tErrorUNEXPECTED", "Frostkeld met an error it cannot go on from:"},
      {"tErrorPARTGRAPHICS", "Graphics"},
      {"tErrorPARTKEYBOARD", "Keyboard"},
      {"tErrorPARTMOUSE", "Mouse"},
      {"tErrorPARTSOUND", "Sound"},
      {"tErrorPARTSCREEN", "Screen"},
      {"tErrorNODISPLAY", "No display was found to show the game on."},
  };
  // Only the keys in this table have an English text to fall back on, and they are compared by
  // content.
  for (const auto& [k, text] : english)
    if (key == k) return game.strings.TextOr(key, text);
  // A key outside the table gets whatever the string table returns for it, with no English put in
  // its place.
  return game.strings.Text(key);
}

}  // namespace

std::string FatalText(state::Game& game, const std::string& key) { return ErrorText(game, key); }

// An empty result means nothing is known, so a caller can append it to a stop text without testing
// it. Otherwise the two leading line breaks set it apart from that text.
std::string StartFailureText(state::Game& game, const std::string& partKey) {
  const media::Media::StartFailure& failure = game.media.LastStartFailure();
  std::string why = failure.detail;
  // The missing display leads and the media layer's own detail follows in brackets: a detail of
  // "x" gives "No display was found to show the game on. (x)", and no detail leaves the brackets
  // out.
  if (failure.noDisplay) why = ErrorText(game, "tErrorNODISPLAY") + (why.empty() ? "" : " (" + why + ")");
  if (why.empty()) return {};
  return "\n\n" + ErrorText(game, partKey) + ": " + why;
}

void FatalStop(state::Game& game, const std::string& textKey, const std::string& suffix) {
  FatalStopWithText(game, ErrorText(game, textKey) + suffix);
}

// The message box comes first, while the media objects still exist, and ReleaseAll follows once
// the player has closed it. Because fatal is set and stopAfterSaves is not filled here,
// SavesMayBeWritten then answers false.
void FatalStopWithText(state::Game& game, const std::string& text) {
  game.media.MessageBox("Frostkeld::" + ErrorText(game, "tErrorERROR"), text);
  game.media.ReleaseAll();
  game.display.open = false;
  game.log.Close();
  game.fatal = true;
  game.QuitFlag = 1;
}

// Nothing is shown or released here. The kept text does two jobs: it is the message for later, and
// it is what lets SavesMayBeWritten answer true although fatal is set.
void FatalStopAfterSaves(state::Game& game, const std::string& text) {
  game.stopAfterSaves = text.empty() ? ErrorText(game, "tErrorASSET") : text;  // never empty: it marks the stop
  game.fatal = true;
  game.QuitFlag = 1;
}

void ShowStopAfterSaves(state::Game& game) {
  if (game.stopAfterSaves.empty()) return;
  game.media.MessageBox("Frostkeld::" + ErrorText(game, "tErrorERROR"), game.stopAfterSaves);
  // Once the text is cleared, a second call shows nothing, and SavesMayBeWritten turns false
  // because fatal stays set. The saves therefore have to be written before this runs.
  game.stopAfterSaves.clear();
}

bool SavesMayBeWritten(const state::Game& game) { return !game.fatal || !game.stopAfterSaves.empty(); }

// Sets QuitFlag but leaves fatal and stopAfterSaves alone, so SavesMayBeWritten answers as it did
// before the exception.
void StopForException(state::Game& game, const std::string& what, bool outOfMemory) {
  game.log.Line("Stopped by an error:", outOfMemory ? "out of memory" : what);
  const std::string text =
      outOfMemory ? ErrorText(game, "tErrorMEMORY") : ErrorText(game, "tErrorUNEXPECTED") + " " + what;
  game.media.MessageBox("Frostkeld::" + ErrorText(game, "tErrorERROR"), text);
  game.QuitFlag = 1;
}

}  // namespace presentation
