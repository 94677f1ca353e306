// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include "frame/game.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_input.h"

namespace frame {

void ShutDown(Game& game) {
  if (!game.fatal) {
    // Only the close box or a signal ends a run in the middle of a game; the game is not lost.
    puzzle::StoreBoardInPlay(game);
    WriteSettings(game, game.paths.SaveTo);
    puzzle::WriteProgress(game, game.paths.SaveTo);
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
