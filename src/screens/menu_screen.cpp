// The focus targets of a menu screen.
#include "screens/menu_screen.h"

#include "screens/focus_keys.h"

namespace screens {

std::vector<puzzle::FocusTarget> MenuTargets(const state::Game& game, state::ScreenState menu, RowUsable usable) {
  std::vector<puzzle::FocusTarget> targets = ButtonTargets(game.menus[menu].buttons);
  if (usable != nullptr)
    std::erase_if(targets, [&](const puzzle::FocusTarget& t) { return !usable(game, t.number); });
  return targets;
}

}  // namespace screens
