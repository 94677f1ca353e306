// The board screen's handling of the board value: dealing it, turning clicks into picks, the
// swap's chime and the completion, and drawing it.
#pragma once

#include "puzzle/board.h"

namespace state { struct Game; }

namespace screens {

// Cuts the slot's picture into tiles, frees the picture (the tiles are all that is kept of it)
// and deals them as DealBoard does.
void BuildBoard(state::Game& game, int slot);
// Deals the tiles already cut: the saved arrangement when the slot has a saved game, a fresh
// shuffle otherwise. Clears the picks, the reveal and the grid flag; state and music stay.
void DealBoard(state::Game& game, int slot);
// Begins play of a slot: music, board, bottom-bar looks, then Reveal.
void StartGame(state::Game& game, int slot);
// A left click on the board: picks or unpicks the cell under (px, py).
void ClickBoard(state::Game& game, int px, int py);
// The right button drops a single pick.
void CancelSelection(state::Game& game);
// Ctrl+Z and Ctrl+Y in Playing: the last swap taken back, the last one taken back made again,
// each shown as a swap is.
void UndoSwap(state::Game& game);
void RedoSwap(state::Game& game);
const puzzle::Arrangement& ReadArrangement(const state::Game& game);
// Keeps the board on screen in its picture's slot: the one place a board is kept (QUIT and YES,
// and a run ended in the middle of a game). The slot is marked changed, and the frame writes the
// progress file at the end of the pass (see frame::SaveWhatChanged).
void StoreBoard(state::Game& game);
// Picture n has no saved game any more (completed, or started anew); written as StoreBoard is.
void ClearSavedGame(state::Game& game, int n);
// The reveal shows one more cell a frame, then the preview.
void StepReveal(state::Game& game);
// Two picks swap in the frame after the second: the chime, and the completion when solved.
void StepSwap(state::Game& game);
void CompletePicture(state::Game& game);
// The tiles in their cells (during the reveal only those shown so far, each with the grid) with
// the picks marked and the grid when it is shown.
void DrawBoard(state::Game& game, bool revealing);

}  // namespace screens
