// The run: start-up, the loop until QuitFlag, the orderly shut-down.
#include "frame/game.h"
#include "media/session_end.h"
#include "puzzle/puzzle.h"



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
  if (StartUp(game)) {
    while (game.QuitFlag != 1) Frame(game);
  }
  media::SetLostDisplayHandler(nullptr, nullptr);
}

int Run(int argc, char** argv) {
  Game game;
  for (int i = 1; i < argc; ++i) game.arguments.emplace_back(argv[i]);
  RunLoop(game);
  ShutDown(game);
  return 0;
}

}  // namespace frame
