// Completion of a picture and the snow that falls over it.
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "presentation/pictures.h"
#include "screens/board_screen.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace sound = state::sound;

// A click or Escape: back to the main menu with its music.
void LeaveCompleted(state::Game& game) {
  presentation::SwitchTrack(game, sound::kCompleteMusic, sound::kMenuMusic);
  presentation::GoToMainMenu(game);
}

// How near a flake is, by its speed.
int SnowflakeLayer(const state::Snowflake& flake) {
  if (flake.speed <= 1) return state::sprite::kSnowflakeFar;
  return flake.speed <= 3 ? state::sprite::kSnowflake : state::sprite::kSnowflakeNear;
}

}  // namespace

void CompletePicture(state::Game& game) {
  presentation::SwitchTrack(game, sound::kInGameMusic, sound::kCompleteMusic);
  game.puzzle.gridShown = false;
  ClearSavedGame(game, game.puzzle.currentPicture, game.puzzle.play.Size());
  game.State = state::ScreenState::Completed;
}

void StepSnow(state::Game& game) {
  if (game.settings.ReducedMotion == 1) return;  // a still snowfall
  for (state::Snowflake& flake : game.puzzle.Snowflakes) {
    flake.y += flake.speed;
    if (flake.y > game.display.ScreenHeight) presentation::RespawnSnowflake(game, flake, 5);
  }
}

// The completion track plays once and is not the music key's to switch.
const Screen kCompleted = {
    .draw =
        [](state::Game& game) {
          DrawFinishedBoard(game);
          // Depth by speed: the slowest flakes far and small, the fastest near, larger and soft;
          // the far ones first, so the near ones fall in front.
          namespace sp = state::sprite;
          for (const int layer : {sp::kSnowflakeFar, sp::kSnowflake, sp::kSnowflakeNear})
            for (const state::Snowflake& flake : game.puzzle.Snowflakes)
              if (SnowflakeLayer(flake) == layer) game.media.DisplayTransparentSprite(layer, flake.x, flake.y);
          DrawFinishBanner(game);
        },
    .step = StepSnow,
    .click = [](state::Game& game, int, int) { LeaveCompleted(game); },
    .keys =
        [](state::Game& game, const media::KeyStroke& stroke) {
          if (ReadFocusInput(stroke).press) LeaveCompleted(game);
        },
    .escape = LeaveCompleted,
    .busy = Animated,
    .music = {.track = sound::kCompleteMusic, .musicKey = false},
};

}  // namespace screens
