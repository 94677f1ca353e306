// The prepared menu sprites, the button tables and their highlight setters.
#pragma once

#include <array>
#include <utility>

namespace state { struct Game; }

namespace presentation {

// Rebuilds every screen's texts after a language change without reopening.
void RebuildMenusForLanguage(state::Game& game);
// Frees the numbered-by-layer row sprites of the resolution and language rows.
void FreeMenuRows(state::Game& game);

// The builders, in start-up order (BuildMainMenu first: the others use its sizes).
void BuildMainMenu(state::Game& game);
void BuildInGameMenu(state::Game& game);
void BuildSettingsScreen(state::Game& game);
inline constexpr int kSettingsScreenParts = 6;
void BuildSettingsScreenPart(state::Game& game, int part);
void BuildCredits(state::Game& game);
void BuildHelp(state::Game& game);
void BuildQuitConfirm(state::Game& game);
void BuildStartPopup(state::Game& game);
// The builders in start-up order, each as parts run in order, so that frames can come between
// them (the loader runs them after every screen opening); each one's parts do what its builder
// above does.
struct MenuBuilder {
  void (*part)(state::Game& game, int part);
  int parts;
};
extern const std::array<MenuBuilder, 7> kMenuBuilders;

// The display size the builders will give the panels of a master of its own size iw x ih, on
// every screen but the smallest (where the main panel grows); 0 x 0 for any other sprite.
std::pair<int, int> PanelSizeAhead(int screenW, int screenH, int master, int iw, int ih);

// No menu text is drawn smaller than this many pixels per em (capitals about 8 pixels tall).
inline constexpr double kSmallestText = 11.0;
// The smallest size any menu text comes out at with the main panel panelW pixels wide.
double SmallestMenuText(const state::Game& game, int panelW);

// The help page's text box in the panel image's pixels, and where the BACK button begins.
inline constexpr int kHelpLeft = 40, kHelpTop = 160, kHelpRight = 1200, kHelpLineHeight = 60;
inline constexpr int kPageButtonTop = 1020;

// Each puts the normal sprite into every row and the active sprite into the given row (0: none).
void HighlightMainMenu(state::Game& game, int row);
void HighlightHelp(state::Game& game, int row);
void HighlightCredits(state::Game& game, int row);
void HighlightQuit(state::Game& game, int row);
void HighlightInGameQuit(state::Game& game, int row);
void HighlightStartPopup(state::Game& game, int row);
void HighlightInGameMenu(state::Game& game, int row);
void HighlightSettings(state::Game& game, int row);

}  // namespace presentation
