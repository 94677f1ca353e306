// The settings screen's rows: hover and the click on a row.
#pragma once

namespace frame { struct Game; }

namespace screens {

void HoverSettings(frame::Game& game, int x, int y);
// The resolution row can be lit and changed: windowed, at a size that fits the desktop.
bool ResolutionRowUsable(const frame::Game& game);
// A click with SettingsHover 1 to 7 (the click sound has been played).
void ClickSettingsRow(frame::Game& game, int row);
// The value of row 1 to 5 one step on (step +1, as a click) or back (-1); rows that cannot change
// now are left alone.
void StepSettingsRow(frame::Game& game, int row, int step);

}  // namespace screens
