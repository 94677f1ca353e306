// The keyboard shortcuts, the volume keys and screenshots.
#include "frame/shortcuts.h"

#include <cerrno>
#include <string>

#include "frame/game.h"
#include "media/system.h"
#include "puzzle/puzzle_input.h"
#include "screens/music.h"
#include "screens/navigation.h"

namespace frame {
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
      screens::GoToMainMenu(game);
      return;
    default:
      puzzle::EscapePuzzle(game);
      return;
  }
}

}  // namespace

void HandleKeys(Game& game) {
  media::Media& m = game.media;
  // A failed reading leaves every key unreleased and unheld for this pass.
  if (!m.ExamineKeyboard()) return;
  if (m.KeyboardReleased(key::kF2)) TakeScreenshot(game);
  if (m.KeyboardReleased(key::kM) && game.State != ScreenState::Settings) screens::ToggleMusic(game);
  if (m.KeyboardReleased(key::kN) && game.State != ScreenState::Settings) screens::ToggleSounds(game);
  if (m.KeyboardReleased(key::kG)) puzzle::ToggleGridKey(game);
  if (m.KeyboardReleased(key::kH)) puzzle::SwitchPreview(game);
  if (m.KeyboardReleased(key::kEscape)) Escape(game);
  if (m.KeyboardPushed(key::kPadPlus) && game.settings.MusicVolume < 100) screens::ChangeVolume(game, +1);
  if (m.KeyboardPushed(key::kPadMinus) && game.settings.MusicVolume > 0) screens::ChangeVolume(game, -1);
}

bool TakeScreenshot(Game& game) {
  const int grabbed = game.media.GrabSprite(presentation::sprite::kScreenshot, 0, 0, game.screen.ScreenWidth,
                                            game.screen.ScreenHeight);
  bool ok = false;
  if (grabbed != media::kNone && game.saves.enabled) {
    const std::string stem =
        game.paths.SaveTo + "Frostkeld " + media::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", media::LocalDate());
    // A name taken (two shots in one second) gets a counter; an earlier shot is never replaced.
    const SaveLock lock(game.paths.SaveTo);
    for (int n = 1; n < 1000 && !ok; ++n) {
      errno = 0;
      ok = game.media.SaveSpriteBmp(grabbed, stem + (n > 1 ? " " + std::to_string(n) : "") + ".bmp");
      if (!ok && errno != EEXIST) break;
    }
  }
  game.log.Line("Saving screenshot:", ok ? "OK" : "FAILED");
  return ok;
}

}  // namespace frame
