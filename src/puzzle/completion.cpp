// Completion of a picture and the snow that falls over it.
#include "frame/game.h"
#include "puzzle/board.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_input.h"
#include "screens/music.h"
#include "screens/navigation.h"

namespace puzzle {
namespace {

namespace sound = presentation::sound;

constexpr int kSnowTop = -32;

void Respawn(frame::Game& game, Snowflake& flake, int maxSpeed) {
  flake.x = game.random.Between(0, game.screen.ScreenWidth);
  flake.y = kSnowTop;
  flake.speed = game.random.Between(1, maxSpeed);
}

}  // namespace

void CompletePicture(frame::Game& game) {
  if (game.settings.Music == 1) {
    screens::StopMusic(game, sound::kInGameMusic);
    screens::StartTrack(game, sound::kCompleteMusic);
  }
  game.puzzle.gridShown = false;
  ClearSavedGame(game, game.puzzle.currentPicture);
  game.State = frame::ScreenState::Completed;
}

void PlaceSnowflakes(frame::Game& game) {
  // The first fall of a run is a fast flurry; every later one is gentle (StepSnow).
  for (Snowflake& flake : game.puzzle.Snowflakes) Respawn(game, flake, 50);
}

void StepSnow(frame::Game& game) {
  if (game.State != frame::ScreenState::Completed) return;
  for (Snowflake& flake : game.puzzle.Snowflakes) {
    flake.y += flake.speed;
    if (flake.y > game.screen.ScreenHeight) Respawn(game, flake, 5);
  }
}

void LeaveCompleted(frame::Game& game) {
  if (game.settings.Music == 1) {
    if (screens::TrackPlaying(game, sound::kCompleteMusic)) screens::StopMusic(game, sound::kCompleteMusic);
    screens::StartTrack(game, sound::kMenuMusic);
  }
  screens::GoToMainMenu(game);
}

}  // namespace puzzle
