// Start-up in its fixed order: folders and settings, log, languages, media, screen, assets, music.
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "frame/log_header.h"
#include "frame/progress.h"
#include "frame/own_games.h"
#include "frame/saved_games.h"
#include "frame/run.h"
#include "frame/saves.h"
#include "frame/settings.h"
#include "presentation/assets.h"
#include "presentation/fatal.h"
#include "presentation/languages.h"
#include "presentation/music.h"
#include "presentation/display.h"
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
    const char* partKey;  // the part's name for the player
    bool (media::Media::*init)();
  };
  const Subsystem subsystems[] = {
      {"InitSprite:", "tErrorPARTGRAPHICS", &media::Media::InitSprites},
      {"InitKeyboard:", "tErrorPARTKEYBOARD", &media::Media::InitKeyboard},
      {"InitMouse:", "tErrorPARTMOUSE", &media::Media::InitMouse},
      {"InitSound:", "tErrorPARTSOUND", &media::Media::InitSound},
  };
  for (const Subsystem& s : subsystems) {
    if (!(game.media.*s.init)()) {
      game.log.Line(s.label, "FAILED");
      presentation::FatalStop(game, "tErrorSUBSYSTEM", presentation::StartFailureText(game, s.partKey));
      return false;
    }
    game.log.Line(s.label, "OK");
  }
  if (!game.media.SoundDeviceOpen()) game.log.Line("Sound device:", "none, playing silently");
  return true;
}

// The first frame as early as can be: the screen opened and the splash made and shown before
// anything else loads, their log lines left to their steps. False, with the screen closed again
// and nothing logged, when either fails: the steps then do it in their turn and report why.
bool MakeSplashAhead(Game& game) {
  // The splash is decoded while the window manager maps the window.
  presentation::StartSplashAhead(game);
  if (!presentation::OpenScreenUnlogged(game)) return false;
  if (!presentation::MakeSplash(game)) {
    game.media.CloseScreenAndWindow();
    game.display.open = false;
    return false;
  }
  presentation::ComputeLayout(game);
  return true;
}

void ShowSplash(Game& game) {
  game.media.SetFrameRate(60);
  game.media.SetSpriteFiltering(true);
  presentation::ShowGameWindow(game);
  game.media.DisplaySprite(state::sprite::kSplash, 0, 0);
  game.media.FlipBuffers();
}

// The one order of the start-up's loading: the font and the sounds, the screen, the progress,
// the splash shown, the notices and the menu's music, then the artwork. What was done ahead for
// the first frame is only logged in its turn.
std::unique_ptr<presentation::ArtworkLoader> StartUpLoader(Game& game, bool ahead) {
  std::vector<std::function<bool()>> before = presentation::FontAndSoundSteps(game);
  before.push_back([&game, ahead] {
    if (ahead) {
      presentation::LogOpenedScreen(game);
      return true;
    }
    if (!presentation::OpenScreen(game)) return false;
    presentation::ComputeLayout(game);
    return true;
  });
  before.push_back([&game] {
    ReadProgress(game, game.paths.SaveTo);
    ReadSavedGames(game, game.paths.SaveTo);
    ReadOwnGames(game, game.paths.SaveTo);
    return true;
  });
  std::vector<std::function<bool()>> after;
  after.push_back([&game, ahead] {
    if (!ahead) ShowSplash(game);
    ShowNotices(game);
    if (game.settings.Music == 1) presentation::StartTrack(game, state::sound::kMenuMusic);
    return true;
  });
  return std::make_unique<presentation::ArtworkLoader>(game, ahead, std::move(before), std::move(after));
}

bool StartUpSteps(Game& game);

}  // namespace

bool StartUp(Game& game) {
  // A file-size limit or a closed pipe must fail a write, which the game reports, rather than end
  // the run: the signals they raise are ignored, so the write returns EFBIG or EPIPE.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return StartUpSteps(game);
  } catch (const std::bad_alloc&) {
    presentation::StopForException(game, "", true);
  } catch (const std::exception& e) {
    presentation::StopForException(game, e.what(), false);
  }
  // Nothing read half way may be written back.
  game.media.ReleaseAll();
  game.display.open = false;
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
  game.introSkipped = false;
  game.fatal = false;

  FindFoldersAndSettings(game);

  StartLog(game);
  RemoveStaleTemporaries(game);
  LogInitialSettings(game);

  presentation::StartLanguages(game);
  if (!InitSubsystems(game)) return false;

  presentation::DetermineScreenSize(game);
  {
    int w = 0, h = 0;
    game.media.DesktopSize(w, h);
    game.log.Line("ScreenWidth:", std::to_string(w));
    game.log.Line("ScreenHeight:", std::to_string(h));
  }
  // The rest loads between the frames of the splash (ContinueLoading); without the splash ahead,
  // all of it now.
  const bool ahead = MakeSplashAhead(game);
  if (ahead) ShowSplash(game);
  game.loading = StartUpLoader(game, ahead);
  return ahead || FinishLoading(game);
}

}  // namespace

bool FinishLoading(Game& game) {
  if (game.loading) game.loading->Block();
  return ContinueLoading(game, std::chrono::hours(24));
}

bool ContinueLoading(Game& game, std::chrono::steady_clock::duration budget) {
  if (!game.loading) return true;
  const auto until = std::chrono::steady_clock::now() + budget;
  do {
    if (!game.loading->Step()) {
      game.loading.reset();
      return false;
    }
  } while (!game.loading->Done() && !game.loading->Stalled() && std::chrono::steady_clock::now() < until);
  if (game.loading->Done()) {
    game.loading.reset();
    presentation::FinishScreenSetUp(game);
  }
  return true;
}

}  // namespace frame
