// Start-up in its fixed order: folders and settings, log, languages, media, screen, assets, music.
#include "frame/log_header.h"
#include "frame/progress.h"
#include "frame/run.h"
#include "frame/saves.h"
#include "frame/settings.h"
#include "presentation/assets.h"
#include "presentation/fatal.h"
#include "presentation/languages.h"
#include "presentation/music.h"
#include "presentation/screen.h"
#include "state/game.h"

#include <exception>
#include <new>

namespace frame {

using state::Game;
using state::ScreenState;

namespace {

// Sprites, keyboard, mouse and sound, each logged; the first failure stops the game.
bool InitSubsystems(Game& game) {
  struct Subsystem {
    const char* label;
    const char* name;
    bool (media::Media::*init)();
  };
  const Subsystem subsystems[] = {
      {"InitSprite:", "Sprite", &media::Media::InitSprites},
      {"InitKeyboard:", "Keyboard", &media::Media::InitKeyboard},
      {"InitMouse:", "Mouse", &media::Media::InitMouse},
      {"InitSound:", "Sound", &media::Media::InitSound},
  };
  for (const Subsystem& s : subsystems) {
    if (!(game.media.*s.init)()) {
      game.log.Line(s.label, "FAILED");
      presentation::FatalStop(game, "tErrorSUBSYSTEM", std::string("  : ") + s.name);
      return false;
    }
    game.log.Line(s.label, "OK");
  }
  if (!game.media.SoundDeviceOpen()) game.log.Line("Sound device:", "none, playing silently");
  return true;
}

bool StartUpSteps(Game& game);

}  // namespace

bool StartUp(Game& game) {
  try {
    return StartUpSteps(game);
  } catch (const std::bad_alloc&) {
    presentation::StopForException(game, "", true);
  } catch (const std::exception& e) {
    presentation::StopForException(game, e.what(), false);
  }
  // Nothing read half way may be written back.
  game.media.ReleaseAll();
  game.screen.open = false;
  game.log.Close();
  game.fatal = true;
  return false;
}

namespace {

bool StartUpSteps(Game& game) {
  game.State = ScreenState::Splash;
  game.QuitFlag = 0;
  game.IntroCounter = 0;
  game.SplashOffset = 0;
  game.fatal = false;

  FindFoldersAndSettings(game);

  StartLog(game);
  RemoveStaleTemporaries(game);
  WriteInitialSettings(game);

  presentation::StartLanguages(game);
  if (!InitSubsystems(game)) return false;

  presentation::DetermineScreenSize(game);
  {
    int w = 0, h = 0;
    game.media.DesktopSize(w, h);
    game.log.Line("ScreenWidth:", std::to_string(w));
    game.log.Line("ScreenHeight:", std::to_string(h));
  }
  if (!presentation::LoadFontAndSounds(game)) return false;
  if (!presentation::OpenScreen(game)) return false;
  presentation::ComputeLayout(game);
  ReadProgress(game, game.paths.SaveTo);
  if (!presentation::LoadArtwork(game)) return false;
  presentation::FinishScreenSetUp(game);
  presentation::ShowGameWindow(game);
  ShowNotices(game);
  if (game.settings.Music == 1) presentation::StartTrack(game, state::sound::kMenuMusic);
  return true;
}

}  // namespace

}  // namespace frame
