// A menu screen's table entry from its record: the drawing over its backdrop, the hover pass and
// the focus targets follow from the record; the screen's own file adds its clicks, Escape and
// music.
#pragma once

#include <vector>

#include "presentation/draw_keyed.h"
#include "presentation/menu_screens.h"
#include "presentation/navigation.h"
#include "puzzle/focus.h"
#include "screens/draw.h"
#include "screens/screen.h"
#include "state/game.h"

namespace screens {

// Whether a menu's row can be lit and pressed now; none: every row can.
using RowUsable = bool (*)(const state::Game& game, int row);

// The buttons of a menu, from row 1 on, as focus targets; the rows the screen cannot light now
// are passed over.
std::vector<puzzle::FocusTarget> MenuTargets(const state::Game& game, state::ScreenState menu,
                                             RowUsable usable = nullptr);

namespace menu_detail {

template <state::ScreenState S>
constexpr const presentation::MenuScreen& Record() {
  constexpr int index = presentation::MenuIndex(S);
  static_assert(index >= 0, "a menu screen needs its record in presentation/menu_screens.h");
  return presentation::kMenuScreens[index];
}

// The menu's backdrop, then its panel and buttons (over the shadow, for a popup).
template <state::ScreenState S>
void Draw(state::Game& game) {
  constexpr presentation::Backdrop over = Record<S>().over;
  media::Media& m = game.media;
  if constexpr (over == presentation::Backdrop::MenuBackground || over == presentation::Backdrop::Page) {
    m.DisplaySprite(state::sprite::kMenuBackground, 0, 0);
    // A page stands where the logo would.
    if constexpr (over == presentation::Backdrop::MenuBackground)
      m.DisplayTransparentSprite(state::sprite::kLogo, game.layout.LogoX, game.layout.LogoY);
  } else {
    if constexpr (over == presentation::Backdrop::Board)
      DrawBoardScreen(game, false);
    else
      DrawSelection(game, false);
    m.DisplayTransparentSprite(state::sprite::kShadow, 0, 0);
  }
  presentation::DrawKeyedPanel(m, Record<S>().panel, game.menus[S]);
}

template <state::ScreenState S, RowUsable Usable>
void Hover(state::Game& game, int x, int y) {
  presentation::HoverMenu(game, S, x, y, Usable);
}

template <state::ScreenState S, RowUsable Usable>
std::vector<puzzle::FocusTarget> Targets(const state::Game& game) {
  return MenuTargets(game, S, Usable);
}

}  // namespace menu_detail

// The drawing of menu S as its record says.
template <state::ScreenState S>
inline constexpr void (*DrawMenu)(state::Game&) = menu_detail::Draw<S>;

// The rows of a yes-or-no question; NO is the one that changes nothing.
inline constexpr int kYesRow = 1, kNoRow = 2;

// Menu S's entry: entry as the screen's file gives it (clicks, Escape, music), with the drawing,
// the hover pass and the focus targets of its record.
template <state::ScreenState S, RowUsable Usable = nullptr>
constexpr Screen MenuEntry(Screen entry) {
  entry.draw = menu_detail::Draw<S>;
  entry.hover = menu_detail::Hover<S, Usable>;
  entry.focus = menu_detail::Targets<S, Usable>;
  return entry;
}

}  // namespace screens
