// The prepared menu sprites, the button tables and their highlight setters.
#pragma once

namespace frame { struct Game; }

namespace presentation {

// Creates the row base and runs every builder in start-up order (after a screen opening).
void BuildAllMenus(frame::Game& game);
// Rebuilds every screen's texts after a language change without reopening.
void RebuildMenusForLanguage(frame::Game& game);
// Frees the numbered-by-layer row sprites of the resolution and language rows.
void FreeMenuRows(frame::Game& game);

// The builders, in start-up order (BuildMainMenu first: the others use its sizes).
void BuildMainMenu(frame::Game& game);
void BuildInGameMenu(frame::Game& game);
void BuildSettingsScreen(frame::Game& game);
void BuildCredits(frame::Game& game);
void BuildHelp(frame::Game& game);
void BuildQuitConfirm(frame::Game& game);
void BuildStartPopup(frame::Game& game);

// No menu text is drawn smaller than this many pixels per em (capitals about 8 pixels tall).
inline constexpr double kSmallestText = 11.0;
// The smallest size any menu text comes out at with the main panel panelW pixels wide.
double SmallestMenuText(const frame::Game& game, int panelW);

// The help page's text box in the panel image's pixels, and where the BACK button begins.
inline constexpr int kHelpLeft = 40, kHelpTop = 160, kHelpRight = 1200, kHelpLineHeight = 60;
inline constexpr int kPageButtonTop = 1020;

// Each puts the normal sprite into every row and the active sprite into the given row (0: none).
void HighlightMainMenu(frame::Game& game, int row);
void HighlightHelp(frame::Game& game, int row);
void HighlightCredits(frame::Game& game, int row);
void HighlightQuit(frame::Game& game, int row);
void HighlightInGameQuit(frame::Game& game, int row);
void HighlightStartPopup(frame::Game& game, int row);
void HighlightInGameMenu(frame::Game& game, int row);
void HighlightSettings(frame::Game& game, int row);

}  // namespace presentation
