// The fatal stop shared by the subsystem, screen and asset errors.
#include "frame/fatal.h"

#include "frame/game.h"

namespace frame {

void FatalStop(Game& game, const std::string& textKey, const std::string& suffix) {
  FatalStopWithText(game, game.strings.Text(textKey) + suffix);
}

void FatalStopWithText(Game& game, const std::string& text) {
  const std::string title = "Frostkeld::" + game.strings.Text("tErrorERROR");
  // The box is shown through game.media, so it has to come before ReleaseAll.
  game.media.MessageBox(title, text);
  game.media.ReleaseAll();
  game.screen.open = false;
  game.log.Close();
  // Frame returns at once when this is set, so no further pass touches the released media or saves
  // anything.
  game.fatal = true;
  game.QuitFlag = 1;
}

// Milder than FatalStopWithText: it asks the run to end through QuitFlag but releases no media,
// leaves the log open and does not set fatal. With outOfMemory true, what is ignored.
void StopForException(Game& game, const std::string& what, bool outOfMemory) {
  game.log.Line("Stopped by an error:", outOfMemory ? "out of memory" : what);
  const std::string text =
      outOfMemory ? game.strings.TextOr("tErrorMEMORY",
                                        "There is not enough memory to load the game's pictures and sounds. "
                                        "Close other programs and start Frostkeld again.")
                  : game.strings.TextOr("tErrorUNEXPECTED", "Frostkeld met an error it cannot go on from:") + " " + what;
  game.media.MessageBox("Frostkeld::" + game.strings.Text("tErrorERROR"), text);
  game.QuitFlag = 1;
}

}  // namespace frame
