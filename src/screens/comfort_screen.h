// The comfort page of the settings: the two volumes, reduced motion and strong marks.
#pragma once

namespace state { struct Game; }

namespace screens {

// The settings screen's COMFORT row: the page's rows show the live values.
void EnterComfortScreen(state::Game& game);
// A row of state::comfort_row one step on (step +1) or back (-1), with its sample sound.
void StepComfortRow(state::Game& game, int button, int step);

}  // namespace screens
