// The puzzle (placeholder until the real board lands).
#include "puzzle/puzzle.h"

#include "frame/game.h"

namespace puzzle {

// Gives the puzzle's calls empty bodies: layout, stepping and drawing change nothing, and both
// progress calls return false, telling the caller that nothing was read or written.
void LayoutPictureGrid(frame::Game&) {}
void LayoutBoard(frame::Game&) {}
void PlaceSnowflakes(frame::Game&) {}
void PreparePicture(frame::Game&, int, int) {}
bool ReadProgress(frame::Game&, const std::string&) { return false; }
bool WriteProgress(const frame::Game&, const std::string&) { return false; }
void StepReveal(frame::Game&) {}
void StepSwap(frame::Game&) {}
void StepSnow(frame::Game&) {}
void DrawPuzzleState(frame::Game&) {}

}  // namespace puzzle
