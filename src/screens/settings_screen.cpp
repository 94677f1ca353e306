// The settings screen: rows step their pending values; OK applies, CANCEL drops them.
#include "screens/settings_screen.h"

#include "presentation/display.h"
#include "screens/comfort_screen.h"
#include "presentation/languages.h"
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/menu_screen.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace row = state::settings_row;
using state::DisplayMode;
using state::ScreenState;

constexpr int kLastResolution = state::kResolutionCount - 1;
constexpr int kDisplayModes = state::SettingKeyNamed("GameScreen").high + 1;

const char* OnOff(int value) { return value == 1 ? "ON" : "OFF"; }

// One step through a cycle of count values, either way.
int Cycle(int value, int count, int step) {
  if (value < 0 || value >= count) return 0;
  return ((value + step) % count + count) % count;
}

void StepLanguage(state::Game& game, int step) {
  auto& list = game.languages.LanguageList;
  if (list.empty()) return;
  const int next = Cycle(game.languages.current, static_cast<int>(list.size()), step);
  game.languages.current = next;
  game.settings.pending.Language = list[static_cast<std::size_t>(next)].id;
}

}  // namespace

bool ResolutionRowUsable(const state::Game& game) {
  // The resolution only means something for a window, and one that fits the desktop.
  const int r = game.settings.pending.Resolution;
  return game.settings.pending.GameScreen == DisplayMode::Windowed && r >= 0 && r <= kLastResolution &&
         game.display.windowFits[static_cast<std::size_t>(r)];
}

namespace {

// The resolution is passed over where it cannot be chosen, by the pointer and the keys alike.
bool SettingsRowUsable(const state::Game& game, int button) {
  return button != row::kResolution || ResolutionRowUsable(game);
}

}  // namespace

void StepSettingsRow(state::Game& game, int button, int step) {
  state::SettingsValues& pending = game.settings.pending;
  switch (button) {
    case row::kLanguage: StepLanguage(game, step); break;
    case row::kMusic: pending.Music = 1 - pending.Music; break;
    case row::kSounds: pending.Sounds = 1 - pending.Sounds; break;
    case row::kGameScreen:
      pending.GameScreen =
          static_cast<DisplayMode>(Cycle(static_cast<int>(pending.GameScreen), kDisplayModes, step));
      break;
    case row::kResolution:
      if (!ResolutionRowUsable(game)) return;
      // Sizes whose window would not fit the desktop are passed over.
      for (int tries = 0; tries <= kLastResolution; ++tries) {
        pending.Resolution = Cycle(pending.Resolution, kLastResolution + 1, step);
        if (game.display.windowFits[static_cast<std::size_t>(pending.Resolution)]) break;
      }
      break;
    default:
      return;
  }
  presentation::HighlightSettings(game, button);
}

void ClickSettingsRow(state::Game& game, int button) {
  switch (button) {
    case row::kLanguage:
    case row::kMusic:
    case row::kSounds:
    case row::kGameScreen:
    case row::kResolution:
      StepSettingsRow(game, button, +1);
      return;
    case row::kOk:
      screens::ApplyPendingSettings(game);  // back to the menu, or a reopen into the intro
      return;
    case row::kCancel:
      game.menus[ScreenState::Settings].hover = 0;
      presentation::GoToMainMenu(game);
      return;
    case row::kComfort:
      game.menus[ScreenState::Settings].hover = 0;
      EnterComfortScreen(game);
      return;
    default:
      return;
  }
}

void EnterSettingsScreen(state::Game& game) {
  state::Settings& s = game.settings;
  presentation::FindFittingWindows(game);  // the desktop may have changed since the start
  presentation::SelectLanguage(game, s.Language);
  s.pending = s.Values();
  presentation::EnterMenu(game, ScreenState::Settings);
}

void ApplyPendingSettings(state::Game& game) {
  state::Settings& s = game.settings;
  const state::SettingsValues& pending = s.pending;
  namespace snd = state::sound;

  if (s.Music == 1 && pending.Music == 0) {
    if (presentation::TrackPlaying(game, snd::kMenuMusic)) presentation::StopMusic(game, snd::kMenuMusic);
    if (presentation::TrackPlaying(game, snd::kInGameMusic))
      presentation::StopMusic(game, snd::kInGameMusic);
    s.Music = 0;
    game.log.Line("Music:", "OFF");
  } else if (s.Music == 0 && pending.Music == 1) {
    s.Music = 1;
    presentation::StartTrack(game, snd::kMenuMusic);
    game.log.Line("Music:", "ON");
  }

  s.Sounds = pending.Sounds;
  game.log.Line("Sounds:", OnOff(s.Sounds));

  game.ReopenFlag = 0;
  if (pending.GameScreen != s.GameScreen ||
      (s.GameScreen == DisplayMode::Windowed && pending.GameScreen == DisplayMode::Windowed &&
       pending.Resolution != s.Resolution))
    game.ReopenFlag = 1;

  if (pending.Language != s.Language) {
    s.Language = pending.Language;
    const bool loaded = presentation::LoadLanguage(game, s.Language);
    game.log.Line("Load language (" + s.Language + "):", loaded ? "OK" : "FAILED");
    if (game.ReopenFlag == 0) presentation::RebuildMenusForLanguage(game);
  }

  if (game.ReopenFlag == 1) {
    s.GameScreen = pending.GameScreen;
    s.Resolution = pending.Resolution;
    presentation::ReopenScreen(game);  // ends in MenuIntro, or in the fatal stop
    // Saved only once the new mode has opened: one that cannot must not stop every later start.
    game.saves.settingsToSave = !game.fatal;
    return;
  }
  game.saves.settingsToSave = true;  // written by the frame after this pass
  game.menus[ScreenState::Settings].hover = 0;
  game.menus[ScreenState::MainMenu].hover = 0;
  presentation::HighlightSettings(game, 0);
  presentation::Highlight(game, ScreenState::MainMenu, 0);
  game.State = state::ScreenState::MainMenu;
}

namespace {

void ClickSettings(state::Game& game, int, int) {
  const int button = game.menus[ScreenState::Settings].hover;
  if (button < row::kLanguage || button > row::kComfort) return;
  presentation::PlayEffect(game, state::sound::kClick);
  ClickSettingsRow(game, button);
}

}  // namespace

// The pending values are the screen's own: M and N would change the live ones under them.
namespace {

// Left and Right on a value row: a step back or on, sounding as a click does.
bool ChangeSettingsValue(state::Game& game, int button, int step) {
  if (button < row::kLanguage || button > row::kResolution) return false;
  presentation::PlayEffect(game, state::sound::kClick);
  StepSettingsRow(game, button, step);
  return true;
}

// The right button steps a value row back, so the far end of a long list (the languages) is as
// near as its start.
void RightClickSettings(state::Game& game) {
  if (SettingsRowUsable(game, game.menus[ScreenState::Settings].hover))
    ChangeSettingsValue(game, game.menus[ScreenState::Settings].hover, -1);
}

}  // namespace

const Screen kSettings = MenuEntry<ScreenState::Settings, SettingsRowUsable>({
    .click = ClickSettings,
    .rightClick = RightClickSettings,
    .escape = presentation::GoToMainMenu,
    .changeValue = ChangeSettingsValue,
    .music = {.track = state::sound::kMenuMusic, .musicKey = false, .soundKey = false},
});

}  // namespace screens
