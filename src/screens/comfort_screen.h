// The comfort page of the settings: the two volumes, reduced motion, strong marks and the text size.
#pragma once

namespace state { struct Game; }

namespace screens {

// The settings screen's COMFORT row: the page's rows show the live values.
void EnterComfortScreen(state::Game& game);
// A row of state::comfort_row one step on (step +1) or back (-1), with its sample sound.
void StepComfortRow(state::Game& game, int button, int step);
// The comfort page's row to the quiet helpers: that page's rows show the live values, and its OK
// and CANCEL come back to the comfort page as it was left.
void EnterHelpersScreen(state::Game& game);

}  // namespace screens
