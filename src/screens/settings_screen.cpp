// The settings screen: rows step their pending values; OK applies, CANCEL drops them.
#include "screens/settings_screen.h"

#include "presentation/languages.h"
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "presentation/display.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

constexpr int kResolutionRow = 5, kLastResolution = 8;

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
  game.settings.PendingLanguage = list[static_cast<std::size_t>(next)].id;
}

}  // namespace

bool ResolutionRowUsable(const state::Game& game) {
  // The resolution only means something for a window, and one that fits the desktop.
  const int r = game.settings.PendingResolution;
  return game.settings.PendingGameScreen == 1 && r >= 0 && r <= kLastResolution &&
         game.display.windowFits[static_cast<std::size_t>(r)];
}

void HoverSettings(state::Game& game, int x, int y) {
  int hit = state::FirstHit(game.buttons.SettingsButtons, x, y);
  if (hit == kResolutionRow && !ResolutionRowUsable(game)) hit = 0;
  if (hit != game.input.SettingsHover) {
    game.input.SettingsHover = hit;
    presentation::HighlightSettings(game, hit);
  }
}

void StepSettingsRow(state::Game& game, int row, int step) {
  state::Settings& s = game.settings;
  switch (row) {
    case 1: StepLanguage(game, step); break;
    case 2: s.PendingMusic = 1 - s.PendingMusic; break;
    case 3: s.PendingSounds = 1 - s.PendingSounds; break;
    case 4:
      s.PendingGameScreen = s.PendingGameScreen > 1 ? (step > 0 ? 0 : 1) : Cycle(s.PendingGameScreen, 3, step);
      break;
    case kResolutionRow:
      if (!ResolutionRowUsable(game)) return;
      // Sizes whose window would not fit the desktop are passed over.
      for (int tries = 0; tries <= kLastResolution; ++tries) {
        s.PendingResolution = Cycle(s.PendingResolution, kLastResolution + 1, step);
        if (game.display.windowFits[static_cast<std::size_t>(s.PendingResolution)]) break;
      }
      break;
    default:
      return;
  }
  presentation::HighlightSettings(game, row);
}

void ClickSettingsRow(state::Game& game, int row) {
  switch (row) {
    case 1:
    case 2:
    case 3:
    case 4:
    case kResolutionRow:
      StepSettingsRow(game, row, +1);
      return;
    case 6:
      screens::ApplyPendingSettings(game);  // back to the menu, or a reopen into the intro
      return;
    case 7:
      game.input.SettingsHover = 0;
      presentation::GoToMainMenu(game);
      return;
    default:
      return;
  }
}

void EnterSettingsScreen(state::Game& game) {
  state::Settings& s = game.settings;
  presentation::FindFittingWindows(game);  // the desktop may have changed since the start
  presentation::SelectLanguage(game, s.Language);
  s.PendingLanguage = s.Language;
  s.PendingMusic = s.Music;
  s.PendingSounds = s.Sounds;
  s.PendingGameScreen = s.GameScreen;
  s.PendingResolution = s.Resolution;
  presentation::EnterTable(game, game.input.SettingsHover, presentation::HighlightSettings, state::ScreenState::Settings);
}

void ApplyPendingSettings(state::Game& game) {
  state::Settings& s = game.settings;
  namespace snd = state::sound;

  if (s.Music == 1 && s.PendingMusic == 0) {
    if (presentation::TrackPlaying(game, snd::kMenuMusic)) presentation::StopMusic(game, snd::kMenuMusic);
    if (presentation::TrackPlaying(game, snd::kInGameMusic))
      presentation::StopMusic(game, snd::kInGameMusic);
    s.Music = 0;
    game.log.Line("Music:", "OFF");
  } else if (s.Music == 0 && s.PendingMusic == 1) {
    s.Music = 1;
    presentation::StartTrack(game, snd::kMenuMusic);
    game.log.Line("Music:", "ON");
  }

  s.Sounds = s.PendingSounds;
  game.log.Line("Sounds:", OnOff(s.Sounds));

  game.ReopenFlag = 0;
  if (s.PendingGameScreen != s.GameScreen ||
      (s.GameScreen == 1 && s.PendingGameScreen == 1 && s.PendingResolution != s.Resolution))
    game.ReopenFlag = 1;

  if (s.PendingLanguage != s.Language) {
    s.Language = s.PendingLanguage;
    const bool loaded = presentation::LoadLanguage(game, s.Language);
    game.log.Line("Load language (" + s.Language + "):", loaded ? "OK" : "FAILED");
    if (game.ReopenFlag == 0) presentation::RebuildMenusForLanguage(game);
  }

  if (game.ReopenFlag == 1) {
    s.GameScreen = s.PendingGameScreen;
    s.Resolution = s.PendingResolution;
    presentation::ReopenScreen(game);  // ends in MenuIntro, or in the fatal stop
    // Saved only once the new mode has opened: one that cannot must not stop every later start.
    game.saves.settingsToSave = !game.fatal;
    return;
  }
  game.saves.settingsToSave = true;  // written by the frame after this pass
  game.input.SettingsHover = 0;
  game.input.MainMenuHover = 0;
  presentation::HighlightSettings(game, 0);
  presentation::HighlightMainMenu(game, 0);
  game.State = state::ScreenState::MainMenu;
}

namespace {

void ClickSettings(state::Game& game, int, int) {
  const int row = game.input.SettingsHover;
  if (row < 1 || row > 7) return;
  presentation::PlayEffect(game, state::sound::kClick);
  ClickSettingsRow(game, row);
}

}  // namespace

// The pending values are the screen's own: M and N would change the live ones under them.
namespace {

// The resolution is passed over where it cannot be chosen, as by the pointer.
std::vector<puzzle::FocusTarget> SettingsTargets(const state::Game& game) {
  std::vector<puzzle::FocusTarget> targets = ButtonTargets(game.buttons.SettingsButtons);
  if (!ResolutionRowUsable(game))
    std::erase_if(targets, [](const puzzle::FocusTarget& t) { return t.number == kResolutionRow; });
  return targets;
}

// Left and Right on a value row: a step back or on, sounding as a click does.
bool ChangeSettingsValue(state::Game& game, int row, int step) {
  if (row < 1 || row > kResolutionRow) return false;
  presentation::PlayEffect(game, state::sound::kClick);
  StepSettingsRow(game, row, step);
  return true;
}

}  // namespace

const Screen kSettings = {
    .draw =
        [](state::Game& game) {
          DrawMenuScreen(game, state::sprite::kSettingsPanel, game.menus.settings, game.buttons.SettingsButtons);
        },
    .hover = HoverSettings,
    .click = ClickSettings,
    .escape = presentation::GoToMainMenu,
    .focus = SettingsTargets,
    .changeValue = ChangeSettingsValue,
    .music = {.track = state::sound::kMenuMusic, .musicKey = false, .soundKey = false},
};

}  // namespace screens
