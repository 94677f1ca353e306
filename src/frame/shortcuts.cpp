// The keyboard shortcuts, the volume keys and screenshots.
#include "frame/shortcuts.h"

#include "media/system.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/focus_keys.h"
#include "screens/puzzle_input.h"
#include "state/game.h"

namespace frame {

using state::Game;
using state::ScreenState;

namespace {

namespace key = media::key;

void Escape(Game& game) {
  switch (game.State) {
    case ScreenState::MainMenu:
      game.QuitFlag = 1;
      return;
    case ScreenState::PictureSelect:
    case ScreenState::Help:
    case ScreenState::Credits:
    case ScreenState::Settings:
    case ScreenState::QuitConfirm:
      presentation::GoToMainMenu(game);
      return;
    default:
      screens::EscapePuzzle(game);
      return;
  }
}

}  // namespace

void HandleKeys(Game& game) {
  media::Media& m = game.media;
  // A failed reading leaves every key unreleased and unheld for this pass.
  if (!m.ExamineKeyboard()) return;
  if (m.KeyboardReleased(key::kF2)) TakeScreenshot(game);
  if (m.KeyboardReleased(key::kM) && game.State != ScreenState::Settings) presentation::ToggleMusic(game);
  if (m.KeyboardReleased(key::kN) && game.State != ScreenState::Settings) presentation::ToggleSounds(game);
  // A gamepad's X, Y and B are the grid key, the preview key and Escape; Start pauses.
  if (m.KeyboardReleased(key::kG) || m.KeyboardReleased(media::pad::kX)) screens::ToggleGridKey(game);
  if (m.KeyboardReleased(key::kH) || m.KeyboardReleased(media::pad::kY)) screens::SwitchPreview(game);
  if (m.KeyboardReleased(key::kEscape) || m.KeyboardReleased(media::pad::kB)) Escape(game);
  if (m.KeyboardReleased(media::pad::kStart)) screens::PauseKey(game);
  screens::FocusKeys(game);
  // Many laptops have no keypad: the main row's =/+ and - do the same.
  const bool louder = m.KeyboardPushed(key::kPadPlus) || m.KeyboardPushed(key::kEquals);
  const bool softer = m.KeyboardPushed(key::kPadMinus) || m.KeyboardPushed(key::kMinus);
  if (louder && game.settings.MusicVolume < 100) presentation::ChangeVolume(game, +1);
  if (softer && game.settings.MusicVolume > 0) presentation::ChangeVolume(game, -1);
}

bool TakeScreenshot(Game& game) {
  const int grabbed = game.media.GrabSprite(state::sprite::kScreenshot, 0, 0, game.screen.ScreenWidth,
                                            game.screen.ScreenHeight);
  bool ok = false;
  if (grabbed != media::kNone) {
    const std::string name =
        "Frostkeld " + media::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", media::LocalDate()) + ".bmp";
    ok = game.media.SaveSpriteBmp(grabbed, game.paths.SaveTo + name);
  }
  game.log.Line("Saving screenshot:", ok ? "OK" : "FAILED");
  return ok;
}

}  // namespace frame
