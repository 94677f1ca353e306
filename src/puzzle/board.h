// The board: building and dealing, picking and swapping, the reveal, completion and the snow.
#pragma once

#include <array>
#include <cstdint>

#include "puzzle/puzzle_state.h"

namespace frame { struct Game; }

namespace puzzle {

// Sprite numbers of the prepared picture sprites and the tiles (below the layer's own numbers).
inline constexpr int kThumbSpriteBase = 100;    // + slot
inline constexpr int kPreviewSpriteBase = 120;  // + slot
inline constexpr int kTileSpriteBase = 200;     // + home index

// Cuts the slot's picture into tiles and deals them: the saved arrangement when the slot has a
// saved game, a fresh shuffle otherwise. Clears the picks and the grid flag; state and music stay.
void BuildBoard(frame::Game& game, int slot);
// Begins play of a slot: music, board, bottom-bar looks, then Reveal.
void StartGame(frame::Game& game, int slot);
// A left click on the board in Playing (with fewer than two cells picked).
void ClickBoard(frame::Game& game, int px, int py);
void CancelSelection(frame::Game& game);
// Ctrl+Z and Ctrl+Y in Playing: the last swap taken back, the last one taken back made again.
void UndoSwap(frame::Game& game);
void RedoSwap(frame::Game& game);
std::array<std::uint8_t, kCells> ReadArrangement(const frame::Game& game);
// Number of cells holding their home tile.
int CellsAtHome(const PuzzleState& puzzle);
void CompletePicture(frame::Game& game);
void DrawBoard(frame::Game& game);

}  // namespace puzzle
