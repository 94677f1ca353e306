// The prepared menu sprites, the button tables and their highlight setters.
#pragma once

namespace frame { struct Game; }

namespace presentation {

// Creates the row base and runs every builder in start-up order (after a screen opening).
void BuildAllMenus(frame::Game& game);
// Rebuilds every screen's texts after a language change without reopening.
void RebuildMenusForLanguage(frame::Game& game);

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
