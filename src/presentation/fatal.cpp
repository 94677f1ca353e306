// The fatal stop shared by the subsystem, screen and asset errors.
#include "presentation/fatal.h"

#include "state/game.h"

namespace presentation {

void FatalStop(state::Game& game, const std::string& textKey, const std::string& suffix) {
  const std::string title = "Frostkeld::" + game.strings.Text("tErrorERROR");
  const std::string text = game.strings.Text(textKey) + suffix;
  game.media.MessageBox(title, text);
  game.media.ReleaseAll();
  game.screen.open = false;
  game.log.Close();
  game.fatal = true;
  game.QuitFlag = 1;
}

}  // namespace presentation
