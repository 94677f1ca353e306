// The settings screen: entering it, hover and the click on a row, and applying its choices.
#pragma once

namespace state { struct Game; }

namespace screens {

// The main menu's SETTINGS click: the pending copy from the record, language list positioned.
void EnterSettingsScreen(state::Game& game);
// OK on the settings screen: music, sounds, reopen decision, language, reopen or back to the menu.
void ApplyPendingSettings(state::Game& game);

// The resolution row can be lit and changed: windowed, at a size that fits the desktop.
bool ResolutionRowUsable(const state::Game& game);
// A click on a button of state::settings_row (the click sound has been played).
void ClickSettingsRow(state::Game& game, int button);
// The pending value of a row from settings_row::kLanguage to kResolution one step on (step +1, as
// a click) or back (-1); rows that cannot change now are left alone.
void StepSettingsRow(state::Game& game, int button, int step);

}  // namespace screens
