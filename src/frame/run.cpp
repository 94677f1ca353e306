// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include "frame/run.h"

#include "frame/progress.h"
#include "frame/settings.h"
#include "screens/puzzle_input.h"
#include "state/game.h"

namespace frame {

using state::Game;

void ShutDown(Game& game) {
  if (!game.fatal) {
    // Only the close box or a signal ends a run in the middle of a game; the game is not lost.
    screens::StoreBoardInPlay(game);
    WriteSettings(game, game.paths.SaveTo);
    WriteProgress(game, game.paths.SaveTo);
  }
  game.media.ReleaseAll();
  game.screen.open = false;
  game.log.Close();
}

int Run(int argc, char** argv) {
  Game game;
  for (int i = 1; i < argc; ++i) game.arguments.emplace_back(argv[i]);
  if (StartUp(game)) {
    while (game.QuitFlag != 1) Frame(game);
  }
  ShutDown(game);
  return 0;
}

}  // namespace frame
