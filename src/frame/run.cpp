// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include "frame/run.h"

#include <cstdio>

#include "frame/command_line.h"
#include "frame/folders.h"
#include "frame/progress.h"
#include "frame/screen_table.h"
#include "frame/settings.h"
#include "state/game.h"

namespace frame {

using state::Game;

void ShutDown(Game& game) {
  if (!game.fatal) {
    // Only the close box or a signal ends a run in the middle of a game; the game is not lost.
    StoreBoardInPlay(game);
    WriteSettings(game, game.paths.SaveTo);
    WriteProgress(game, game.paths.SaveTo);
  }
  game.media.ReleaseAll();
  game.screen.open = false;
  game.log.Close();
}

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  switch (ReadCommandLine(arguments)) {
    case CommandLineRequest::Help:
      std::fputs(UsageText(UserDataPath(state::kSaveSubpath)).c_str(), stdout);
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
