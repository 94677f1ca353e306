// The puzzle screens' per-frame steps and drawing, as the frame calls them.
#pragma once

namespace state { struct Game; }

namespace screens {

// Per-frame steps.
void StepReveal(state::Game& game);
void StepSwap(state::Game& game);
void StepSnow(state::Game& game);

// Drawing of the puzzle states (PictureSelect, StartPopup, Reveal .. Preview).
void DrawPuzzleState(state::Game& game);

}  // namespace screens
