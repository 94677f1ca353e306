// The keyboard shortcuts, the volume keys and screenshots.
#include "frame/shortcuts.h"

#include <cerrno>
#include <string>
#include <vector>

#include "frame/folders.h"
#include "frame/pictures_folder.h"
#include "frame/saves.h"
#include "frame/screen_table.h"
#include "media/system.h"
#include "presentation/display.h"
#include "presentation/music.h"
#include "presentation/note.h"
#include "presentation/menu_sprites.h"
#include "screens/board_screen.h"
#include "screens/focus_keys.h"
#include "state/game.h"

namespace frame {

using state::DisplayMode;
using state::HasWindow;
using state::Game;

namespace {

namespace key = media::key;

// A handler of the current screen, looked up anew: an earlier key may have changed the screen.
using Handler = void (*)(Game&);
void Call(Game& game, Handler screens::Screen::*handler) {
  if (const auto f = CurrentScreen(game).*handler) f(game);
}

bool SwitchesFullScreen(const media::KeyStroke& stroke) {
  return stroke.Released(key::kF11) || (stroke.Released(key::kReturn) && stroke.alt);
}

void ShowModeNote(Game& game) {
  const char* mode = "tSettingsBORDERLESS";
  if (game.settings.GameScreen == DisplayMode::FullScreen) mode = "tSettingsFULLSCREEN";
  if (game.settings.GameScreen == DisplayMode::Windowed) mode = "tSettingsWINDOWED";
  presentation::ShowNote(game, game.strings.Text("tSettingsSCREENMODE") + ": " + game.strings.Text(mode));
}

// The screens that show the game in play: the board is cut again at the new size.
bool OverTheBoard(state::ScreenState s) {
  using state::ScreenState;
  return s == ScreenState::Reveal || s == ScreenState::Playing || s == ScreenState::Preview ||
         s == ScreenState::InGameMenu || s == ScreenState::InGameQuitConfirm || s == ScreenState::Completed;
}

// Full screen, or back to the window mode last used (kept across runs), saved as the settings
// screen saves a mode. The screen comes back as it was; only the intro starts anew.
void SwitchFullScreen(Game& game) {
  using state::ScreenState;
  const ScreenState here = game.State;
  // Not while the start-up still loads behind the splash and the first intro.
  if (here == ScreenState::Splash || game.loading) return;
  state::Settings& s = game.settings;
  // A window of a run that started in it is the one to come back to, though the setting said another.
  if (HasWindow(s.GameScreen)) s.WindowMode = s.GameScreen;
  s.GameScreen = s.GameScreen == DisplayMode::FullScreen ? s.WindowMode : DisplayMode::FullScreen;
  // The settings screen, open under the key, shows the mode now in use.
  s.pending.GameScreen = s.GameScreen;
  game.ReopenFlag = 1;
  if (!presentation::ReopenScreen(game)) return;  // the fatal stop
  game.saves.settingsToSave = true;
  if (here != ScreenState::MenuIntro) {
    if (OverTheBoard(here) && !screens::CutBoardAgain(game)) return;
    game.State = here;
    presentation::Highlight(game, here, game.menus[here].hover);
  }
  ShowModeNote(game);
}

// One stroke through the shortcuts and the current screen.
void HandleStroke(Game& game, const media::KeyStroke& stroke) {
  if (SwitchesFullScreen(stroke)) {
    SwitchFullScreen(game);
    return;
  }
  if (stroke.Released(key::kF2)) TakeScreenshot(game);
  const screens::ScreenMusic& music = CurrentScreen(game).music;
  if (stroke.Released(key::kM) && music.musicKey) presentation::ToggleMusic(game, music.track);
  if (stroke.Released(key::kN) && music.soundKey) presentation::ToggleSounds(game);
  if (const auto keys = CurrentScreen(game).keys) keys(game, stroke);
  screens::FocusButtons(game, CurrentScreen(game), screens::ReadFocusInput(stroke));
  // A gamepad's B is Escape; its Start pauses.
  if (stroke.Released(key::kEscape) || stroke.Released(media::pad::kB)) Call(game, &screens::Screen::escape);
  if (stroke.Released(media::pad::kStart)) Call(game, &screens::Screen::pause);
}

}  // namespace

void HandleKeys(Game& game) {
  media::Media& m = game.media;
  // A failed reading leaves every key unreleased and unheld for this pass.
  if (!m.ExamineKeyboard()) return;
  // Copied: a stroke's action may open another screen, and the layer's own list with it.
  const std::vector<media::KeyStroke> strokes(m.KeyStrokes().begin(), m.KeyStrokes().end());
  for (const media::KeyStroke& stroke : strokes) {
    HandleStroke(game, stroke);
    if (game.fatal) return;
  }
  // Many laptops have no keypad: the main row's =/+ and - do the same.
  const bool louder = m.KeyboardPushed(key::kPadPlus) || m.KeyboardPushed(key::kEquals);
  const bool softer = m.KeyboardPushed(key::kPadMinus) || m.KeyboardPushed(key::kMinus);
  // The music's volume, within its row's range (checked there).
  const int before = game.settings.MusicVolume;
  if (louder) presentation::ChangeVolume(game, +1);
  if (softer) presentation::ChangeVolume(game, -1);
  if (game.settings.MusicVolume != before)
    presentation::ShowNote(game, game.strings.Text("tComfortMUSICVOLUME") + ": " +
                                     std::to_string(game.settings.MusicVolume) + " %");
}

namespace {

// A name taken (two shots in one second) gets a counter; an earlier shot is never replaced.
bool SaveShot(Game& game, int grabbed, const std::string& stem, std::string& path, int& error) {
  error = EEXIST;
  for (int n = 1; n < 1000 && error == EEXIST; ++n) {
    // Appended piece by piece: " " + std::string trips a false -Wrestrict in GCC 12 at -O3.
    path = stem;
    if (n > 1) {
      path += " (";
      path += std::to_string(n);
      path += ')';
    }
    path += ".png";
    errno = 0;
    if (game.media.SaveSpritePng(grabbed, path)) return true;
    error = errno;
  }
  return false;
}

// Logged in full; the note names the file, which is found in the folder the player knows.
void Saved(Game& game, const std::string& path) {
  game.log.Line("Saving screenshot:", "OK");
  game.log.Line("Screenshot:", path);
  presentation::ShowNote(game, game.strings.Text("tNoteSCREENSHOT") + ": " + path.substr(path.rfind('/') + 1));
}

}  // namespace

bool TakeScreenshot(Game& game) {
  const int grabbed = game.media.GrabSprite(state::sprite::kScreenshot, 0, 0, game.display.ScreenWidth,
                                            game.display.ScreenHeight);
  const std::string folder = ScreenshotFolder(game);
  if (grabbed == media::kNone || !game.saves.enabled || folder.empty()) {
    game.log.Line("Saving screenshot:", "FAILED");
    return false;
  }
  const std::string stem = folder + "Frostkeld " + media::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", media::LocalDate());
  std::string path;
  int error = 0;
  if (folder == game.paths.SaveTo) {
    // A shot is taken now or not at all: a busy folder is not waited for.
    const SaveLock lock(game, game.paths.SaveTo, "screenshot", false);
    if (!lock.Held()) {
      ReportScreenshotFailure(game, lock.Why(game));
      return false;
    }
    if (SaveShot(game, grabbed, stem, path, error)) {
      Saved(game, path);
      return true;
    }
  } else {
    // The Pictures folder is the player's own, shared with other programs: no lock of ours
    // there, and the writer never replaces what is there.
    if (!CreateFolderPath(folder)) error = errno;
    else if (SaveShot(game, grabbed, stem, path, error)) {
      Saved(game, path);
      return true;
    }
  }
  ReportScreenshotFailure(game, ErrorText(error));
  return false;
}

}  // namespace frame
