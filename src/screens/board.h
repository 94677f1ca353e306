// The board: building and dealing, picking and swapping, the reveal, completion and the snow.
#pragma once

#include <array>
#include <cstdint>

#include "state/puzzle_state.h"

namespace state { struct Game; }

namespace screens {

// Cuts the slot's picture into tiles and deals them: the saved arrangement when the slot has a
// saved game, a fresh shuffle otherwise. Clears the picks and the grid flag; state and music stay.
void BuildBoard(state::Game& game, int slot);
// Begins play of a slot: music, board, bottom-bar looks, then Reveal.
void StartGame(state::Game& game, int slot);
// A left click on the board in Playing (with fewer than two cells picked).
void ClickBoard(state::Game& game, int px, int py);
void CancelSelection(state::Game& game);
// Ctrl+Z and Ctrl+Y in Playing: the last swap taken back, the last one taken back made again.
void UndoSwap(state::Game& game);
void RedoSwap(state::Game& game);
std::array<std::uint8_t, puzzle::kCells> ReadArrangement(const state::Game& game);
// Number of cells holding their home tile.
int CellsAtHome(const state::PuzzleState& puzzle);
void CompletePicture(state::Game& game);
void DrawBoard(state::Game& game);

}  // namespace screens
