// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include "frame/game.h"
#include "media/session_end.h"
#include "puzzle/puzzle.h"

#include <exception>
#include <new>
#include <string>

namespace frame {

void ShutDown(Game& game) {
  if (!game.fatal) {
    WriteSettings(game, game.paths.SaveTo);
    puzzle::WriteProgress(game, game.paths.SaveTo);
  }
  game.media.ReleaseAll();
  game.screen.open = false;
  game.log.Close();
}

namespace {

// Whatever a pass throws ends the run in order: what the player kept is on disk already, the
// message says what went wrong, and the files are written as at any end.
void StopForException(Game& game, const std::string& what, const std::string& text) {
  game.log.Line("Stopped by an error:", what);
  game.media.MessageBox("Frostkeld::" + game.strings.Text("tErrorERROR"), text);
  game.QuitFlag = 1;
}

// The display is gone: nothing on screen can be touched, but the files can be written.
void EndForLostDisplay(void* context) {
  Game& game = *static_cast<Game*>(context);
  game.log.Line("Display:", "connection lost");
  if (!game.fatal) {
    WriteSettings(game, game.paths.SaveTo);
    puzzle::WriteProgress(game, game.paths.SaveTo);
  }
  game.log.Close();
}

}  // namespace

void RunLoop(Game& game) {
  media::SetLostDisplayHandler(EndForLostDisplay, &game);
  struct Unset {
    ~Unset() { media::SetLostDisplayHandler(nullptr, nullptr); }
  } unset;
  try {
    if (StartUp(game)) {
      while (game.QuitFlag != 1) Frame(game);
    }
  } catch (const std::bad_alloc&) {
    StopForException(game, "out of memory",
                     game.strings.TextOr("tErrorMEMORY",
                                         "There is not enough memory to load the game's pictures and sounds. "
                                         "Close other programs and start Frostkeld again."));
  } catch (const std::exception& e) {
    StopForException(game, e.what(),
                     game.strings.TextOr("tErrorUNEXPECTED", "Frostkeld met an error it cannot go on from:") +
                         " " + e.what());
  }
}

int Run(int argc, char** argv) {
  Game game;
  for (int i = 1; i < argc; ++i) game.arguments.emplace_back(argv[i]);
  RunLoop(game);
  ShutDown(game);
  return 0;
}

}  // namespace frame
