// Completion of a picture and the snow that falls over it.
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "presentation/pictures.h"
#include "screens/board.h"
#include "screens/puzzle.h"
#include "screens/puzzle_input.h"
#include "state/game.h"

namespace screens {
namespace {

namespace sound = state::sound;

}  // namespace

void CompletePicture(state::Game& game) {
  if (game.settings.Music == 1) {
    presentation::StopMusic(game, sound::kInGameMusic);
    presentation::StartTrack(game, sound::kCompleteMusic);
  }
  game.puzzle.gridShown = false;
  game.puzzle.PictureSlots[static_cast<std::size_t>(game.puzzle.currentPicture)].savedGame = 0;
  game.State = state::ScreenState::Completed;
}

void StepSnow(state::Game& game) {
  if (game.State != state::ScreenState::Completed) return;
  for (state::Snowflake& flake : game.puzzle.Snowflakes) {
    flake.y += flake.speed;
    if (flake.y > game.screen.ScreenHeight) presentation::RespawnSnowflake(game, flake, 5);
  }
}

void LeaveCompleted(state::Game& game) {
  if (game.settings.Music == 1) {
    if (presentation::TrackPlaying(game, sound::kCompleteMusic)) presentation::StopMusic(game, sound::kCompleteMusic);
    presentation::StartTrack(game, sound::kMenuMusic);
  }
  presentation::GoToMainMenu(game);
}

}  // namespace screens
