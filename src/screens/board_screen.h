// The board's screens (the reveal, play, the preview) and what they do with the game in play:
// dealing it, keeping it in its picture's slot, turning its steps into the chime and the
// completion, and drawing it.
#pragma once

#include "puzzle/play.h"

namespace state { struct Game; }

namespace screens {

// The board size the GridSize setting chooses.
puzzle::Grid ChosenGrid(const state::Game& game);
// Places the board for the chosen size, cuts the slot's picture into tiles, frees the picture (the tiles are all that is kept of it)
// and deals them as DealBoard does.
void BuildBoard(state::Game& game, int slot);
// After the screen was opened anew at another size: the game in play cut again from its
// picture, as it stands (picks, history, cursor and the reveal kept); false after a fatal stop.
bool CutBoardAgain(state::Game& game);
// Deals the tiles already cut at the play's size: the saved arrangement when the slot has a saved
// game of that size, a fresh shuffle otherwise. No picks, nothing to undo, the cursor top left; the reveal and the grid
// flag cleared; state and music stay.
void DealBoard(state::Game& game, int slot);
// RESTART: the board a continued game was dealt from, or a fresh shuffle for a game dealt fresh,
// at the play's size; cleared as DealBoard clears, and kept a moment later as after a swap.
void RedealBoard(state::Game& game);
// Begins play of a slot: music, board, bottom-bar looks, then Reveal.
void StartGame(state::Game& game, int slot);
// A left click on the board: picks or unpicks the cell under (px, py).
void ClickBoard(state::Game& game, int px, int py);
const puzzle::Arrangement& ReadArrangement(const state::Game& game);
// Keeps the board on screen in its picture's slot: the one place a board is kept (QUIT and YES,
// and a run ended in the middle of a game). The slot is marked changed, and the frame writes the
// progress file (a classic board) or the saved-games file (another size) at the end of the pass
// (see frame::SaveWhatChanged).
void StoreBoard(state::Game& game);
// Picture n has no saved game of that size any more (completed, or started anew); written as
// StoreBoard is.
void ClearSavedGame(state::Game& game, int n, puzzle::Grid size);
// The reveal shows one more cell a frame, then the preview.
void StepReveal(state::Game& game);
// The swap that two picks, an undo or a redo left waiting, made in the frame after: the chime,
// and the completion when it solves the picture.
void StepSwap(state::Game& game);
void CompletePicture(state::Game& game);
// The tiles in their cells (during the reveal only those shown so far, each with the grid) with
// the picks marked and the grid when it is shown.
void DrawBoard(state::Game& game, bool revealing);

}  // namespace screens
