// The quiet helpers' page: each row switches a helper in the pending copy; OK keeps them, CANCEL
// drops them, and both go back to the comfort page as it was left.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/comfort_screen.h"
#include "screens/menu_screen.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace row = state::helpers_row;
using state::ScreenState;
using state::SettingsValues;

// The page's own values: the other pages' pending rows are left alone.
void CopyHelpers(SettingsValues& to, const SettingsValues& from) {
  to.HomeCue = from.HomeCue;
  to.LockHome = from.LockHome;
  to.ShowHome = from.ShowHome;
  to.Hints = from.Hints;
  to.InPlaceCount = from.InPlaceCount;
}

int* PendingOf(state::Game& game, int button) {
  SettingsValues& p = game.settings.pending;
  switch (button) {
    case row::kHomeCue: return &p.HomeCue;
    case row::kLockHome: return &p.LockHome;
    case row::kShowHome: return &p.ShowHome;
    case row::kHints: return &p.Hints;
    case row::kInPlaceCount: return &p.InPlaceCount;
    default: return nullptr;
  }
}

void BackToComfort(state::Game& game) {
  game.menus[ScreenState::Helpers].hover = 0;
  presentation::EnterMenu(game, ScreenState::Comfort);
}

void Cancel(state::Game& game) {
  CopyHelpers(game.settings.pending, game.settings.Values());
  BackToComfort(game);
}

void Ok(state::Game& game) {
  CopyHelpers(game.settings, game.settings.pending);
  game.saves.settingsToSave = true;  // written by the frame after this pass
  BackToComfort(game);
}

bool Toggle(state::Game& game, int button) {
  int* value = PendingOf(game, button);
  if (value == nullptr) return false;
  *value = 1 - *value;
  presentation::PlayEffect(game, state::sound::kClick);
  presentation::HighlightHelpers(game, button);
  return true;
}

void ClickHelpers(state::Game& game, int, int) {
  const int button = game.menus[ScreenState::Helpers].hover;
  if (button == row::kOk || button == row::kCancel) {
    presentation::PlayEffect(game, state::sound::kClick);
    (button == row::kOk ? Ok : Cancel)(game);
    return;
  }
  Toggle(game, button);
}

// Left and Right switch a row as a click does.
bool ChangeHelpersValue(state::Game& game, int button, int) { return Toggle(game, button); }

}  // namespace

void EnterHelpersScreen(state::Game& game) {
  CopyHelpers(game.settings.pending, game.settings.Values());
  presentation::EnterMenu(game, ScreenState::Helpers);
}

const Screen kHelpers = MenuEntry<ScreenState::Helpers>({
    .click = ClickHelpers,
    .escape = Cancel,
    .changeValue = ChangeHelpersValue,
    .music = {.track = state::sound::kMenuMusic},
});

}  // namespace screens
