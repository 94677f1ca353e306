// The settings screen: rows step their pending values; OK applies, CANCEL drops them.
#include "screens/settings_screen.h"

#include "frame/game.h"
#include "presentation/menu_sprites.h"
#include "screens/navigation.h"

namespace screens {
namespace {

constexpr int kResolutionRow = 5, kLastResolution = 8;

// One step through a cycle of count values, either way.
int Cycle(int value, int count, int step) {
  if (value < 0 || value >= count) return 0;
  return ((value + step) % count + count) % count;
}

void StepLanguage(frame::Game& game, int step) {
  auto& list = game.languages.LanguageList;
  if (list.empty()) return;
  const int next = Cycle(game.languages.current, static_cast<int>(list.size()), step);
  game.languages.current = next;
  game.settings.PendingLanguage = list[static_cast<std::size_t>(next)].id;
}

}  // namespace

bool ResolutionRowUsable(const frame::Game& game) {
  // The resolution only means something for a window, and one that fits the desktop.
  const int r = game.settings.PendingResolution;
  return game.settings.PendingGameScreen == 1 && r >= 0 && r <= kLastResolution &&
         game.screen.windowFits[static_cast<std::size_t>(r)];
}

void HoverSettings(frame::Game& game, int x, int y) {
  int hit = presentation::FirstHit(game.buttons.SettingsButtons, x, y);
  if (hit == kResolutionRow && !ResolutionRowUsable(game)) hit = 0;
  if (hit != game.input.SettingsHover) {
    game.input.SettingsHover = hit;
    presentation::HighlightSettings(game, hit);
  }
}

void StepSettingsRow(frame::Game& game, int row, int step) {
  frame::Settings& s = game.settings;
  switch (row) {
    case 1: StepLanguage(game, step); break;
    case 2: s.PendingMusic = 1 - s.PendingMusic; break;
    case 3: s.PendingSounds = 1 - s.PendingSounds; break;
    case 4: s.PendingGameScreen = s.PendingGameScreen > 1 ? (step > 0 ? 0 : 1) : Cycle(s.PendingGameScreen, 3, step); break;
    case kResolutionRow:
      if (!ResolutionRowUsable(game)) return;
      // Sizes whose window would not fit the desktop are passed over.
      for (int tries = 0; tries <= kLastResolution; ++tries) {
        s.PendingResolution = Cycle(s.PendingResolution, kLastResolution + 1, step);
        if (game.screen.windowFits[static_cast<std::size_t>(s.PendingResolution)]) break;
      }
      break;
    default:
      return;
  }
  presentation::HighlightSettings(game, row);
}

void ClickSettingsRow(frame::Game& game, int row) {
  switch (row) {
    case 1:
    case 2:
    case 3:
    case 4:
    case kResolutionRow:
      StepSettingsRow(game, row, +1);
      return;
    case 6:
      frame::ApplyPendingSettings(game);  // back to the menu, or a reopen into the intro
      return;
    case 7:
      game.input.SettingsHover = 0;
      GoToMainMenu(game);
      return;
    default:
      return;
  }
}

}  // namespace screens
