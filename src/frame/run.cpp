// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include <cstdio>

#include "frame/command_line.h"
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
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  switch (ReadCommandLine(arguments)) {
    case CommandLineRequest::Help:
      std::fputs(UsageText(UserDataPath(kSaveSubpath)).c_str(), stdout);
      return 0;
    case CommandLineRequest::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLineRequest::Play: break;
  }
  Game game;
  game.arguments = arguments;
  if (StartUp(game)) {
    while (game.QuitFlag != 1) Frame(game);
  }
  ShutDown(game);
  // Launchers and scripts learn of a fatal stop only from the exit code.
  return game.fatal ? 1 : 0;
}

}  // namespace frame
