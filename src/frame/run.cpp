// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include "frame/run.h"

#include <cstdio>

#include "frame/command_line.h"
#include "frame/folders.h"
#include "frame/progress.h"
#include "frame/own_games.h"
#include "frame/saved_games.h"
#include "frame/saves.h"
#include "frame/screen_table.h"
#include "frame/settings.h"
#include "media/session_end.h"
#include "presentation/fatal.h"
#include "state/game.h"

namespace frame {

using state::Game;

void ShutDown(Game& game) {
  FinishBackgroundWrite(game);
  game.saves.ending = true;
  if (presentation::SavesMayBeWritten(game)) {
    // Only the close box, a signal or a pack that failed after start ends a run in the middle
    // of a game; the game is not lost, and the message waits until it is written.
    StoreBoardInPlay(game);
    WriteSettings(game, game.paths.SaveTo);
    WriteProgress(game, game.paths.SaveTo);
    WriteSavedGames(game, game.paths.SaveTo);
    if (!game.ownPictures.games.changed.empty()) WriteOwnGames(game, game.paths.SaveTo);
    presentation::ShowStopAfterSaves(game);
  }
  game.media.ReleaseAll();
  game.display.open = false;
  game.log.Close();
}

namespace {

// The display is gone: nothing on screen can be touched, but the files can be written. The
// process ends from here without unwinding, so the workers are ended first.
void EndForLostDisplay(void* context) {
  Game& game = *static_cast<Game*>(context);
  game.media.StopWorkers();
  game.log.Line("Display:", "connection lost");
  FinishBackgroundWrite(game);
  game.saves.ending = true;
  if (presentation::SavesMayBeWritten(game)) {
    StoreBoardInPlay(game);
    WriteSettings(game, game.paths.SaveTo);
    WriteProgress(game, game.paths.SaveTo);
    WriteSavedGames(game, game.paths.SaveTo);
    if (!game.ownPictures.games.changed.empty()) WriteOwnGames(game, game.paths.SaveTo);
  }
  game.log.Close();
}

}  // namespace

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const CommandLine line = ReadCommandLine(arguments);
  switch (line.request) {
    case CommandLineRequest::Help:
      std::fputs(UsageText(UserDataPath(state::kSaveSubpath)).c_str(), stdout);
      return 0;
    case CommandLineRequest::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLineRequest::Unknown:
      std::fputs((UnknownArgumentText(line.unknown) + UsageText(UserDataPath(state::kSaveSubpath))).c_str(), stderr);
      return 2;
    case CommandLineRequest::Play: break;
  }
  Game game;
  game.arguments = arguments;
  media::SetLostDisplayHandler(EndForLostDisplay, &game);
  if (StartUp(game)) {
    while (game.QuitFlag != 1) Frame(game);
  }
  media::SetLostDisplayHandler(nullptr, nullptr);
  ShutDown(game);
  // Launchers and scripts learn of a fatal stop only from the exit code.
  return game.fatal ? 1 : 0;
}

}  // namespace frame
