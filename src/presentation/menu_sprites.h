// The prepared menu sprites, the buttons laid out from the menu records, and their highlights.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "presentation/menu_screens.h"
#include "state/button_row.h"

namespace state { struct Game; }

namespace presentation {

// Rebuilds every menu's texts after a language change without reopening.
void RebuildMenusForLanguage(state::Game& game);
// Frees the numbered-by-layer row sprites of the resolution and language rows.
void FreeMenuRows(state::Game& game);
// The captions over the board (the whole picture's way back to play, the finished picture's
// banner), in the current language at the bar's height.
void BuildCaptions(state::Game& game);

// The display size the builders will give the panels of a master of its own size iw x ih, on
// every screen but the smallest (where the main panel grows); 0 x 0 for any other sprite.
std::pair<int, int> PanelSizeAhead(int screenW, int screenH, int master, int iw, int ih);

// No menu text is drawn smaller than this many pixels per em (capitals about 8 pixels tall).
inline constexpr double kSmallestText = 11.0;
// The smallest size any menu text comes out at with the main panel panelW pixels wide.
double SmallestMenuText(const state::Game& game, int panelW);

// The bar a volume row draws its level on, across the middle of the row between its label and
// its value, in the row's own pixels (the row being width x height).
struct VolumeBar {
  int left = 0, right = 0, top = 0, bottom = 0;
};
VolumeBar VolumeBarOf(int width, int height);
// The level (low..high in steps of step) a point at x across the row's bar stands for.
int VolumeAt(const VolumeBar& bar, int x, int low, int high, int step);

// A menu's buttons, one row for each button of its record (and row 0, which is none).
std::vector<state::ButtonRow>& MenuButtons(state::Game& game, const MenuScreen& menu);

// Lights the given row of a menu screen (0: none) by its record's highlight; nothing for a
// screen that is no menu.
void Highlight(state::Game& game, state::ScreenState menu, int row);
// The in-game menu's row saying that n of total tiles are home, in the plural form the language
// takes for n (state::sprite::kInPlaceText), and its text.
void BuildInPlaceCount(state::Game& game, int n, int total);
std::string InPlaceText(const state::Game& game, int n, int total);

}  // namespace presentation
