// The settings screen: rows step their pending values; OK applies, CANCEL drops them.
#include "screens/settings_screen.h"

#include "frame/game.h"
#include "presentation/menu_sprites.h"
#include "screens/navigation.h"

namespace screens {
namespace {

constexpr int kResolutionRow = 5, kLastResolution = 8;

void NextLanguage(frame::Game& game) {
  auto& list = game.languages.LanguageList;
  if (list.empty()) return;
  int next = game.languages.current + 1;
  if (next < 0 || next >= static_cast<int>(list.size())) next = 0;
  game.languages.current = next;
  game.settings.PendingLanguage = list[static_cast<std::size_t>(next)].id;
}

}  // namespace

void HoverSettings(frame::Game& game, int x, int y) {
  int hit = presentation::FirstHit(game.buttons.SettingsButtons, x, y);
  // The resolution only means something for a window, and one that fits the desktop.
  const int r = game.settings.PendingResolution;
  if (hit == kResolutionRow &&
      (game.settings.PendingGameScreen != 1 || r < 0 || r > kLastResolution || !game.screen.windowFits[r]))
    hit = 0;
  if (hit != game.input.SettingsHover) {
    game.input.SettingsHover = hit;
    presentation::HighlightSettings(game, hit);
  }
}

void ClickSettingsRow(frame::Game& game, int row) {
  frame::Settings& s = game.settings;
  switch (row) {
    case 1: NextLanguage(game); break;
    case 2: s.PendingMusic = 1 - s.PendingMusic; break;
    case 3: s.PendingSounds = 1 - s.PendingSounds; break;
    case 4: s.PendingGameScreen = s.PendingGameScreen > 1 ? 0 : s.PendingGameScreen + 1; break;
    case kResolutionRow:
      // Sizes whose window would not fit the desktop are passed over.
      for (int tries = 0; tries <= kLastResolution; ++tries) {
        s.PendingResolution = s.PendingResolution < kLastResolution ? s.PendingResolution + 1 : 0;
        if (game.screen.windowFits[s.PendingResolution]) break;
      }
      break;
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
  presentation::HighlightSettings(game, row);
}

}  // namespace screens
