// What the frame and the asset loader call of the puzzle.
#pragma once

#include <string>

namespace frame { struct Game; }

namespace puzzle {

// After every screen opening, in this order (with the other layout values).
void LayoutPictureGrid(frame::Game& game);  // grid values and slot rectangles
void LayoutBoard(frame::Game& game);        // TileSize, BoardLeft, BoardTop, then the preview values
void PlaceSnowflakes(frame::Game& game);

// Asset loading: builds slot n's thumbnail and preview from the decoded image, then resizes the
// image to the board and keeps it in the slot (which owns it from now on).
void PreparePicture(frame::Game& game, int slot, int image);

// Reads the first records of "Frostkeld.scores" (a file the game cannot read is noted, kept and
// left alone); false when there was none to read.
bool ReadProgress(frame::Game& game, const std::string& folder);
// Writes the slots this run changed over the file as it now is, under the save folder's lock
// (the whole file when there is none yet); false when it could not (the one message).
bool WriteProgress(frame::Game& game, const std::string& folder);
// Stores the board on screen in its picture's slot as a saved game and writes the file now.
void StoreBoard(frame::Game& game);
// Picture n has no saved game any more (completed, or started anew); the file is written now.
void ClearSavedGame(frame::Game& game, int n);

// Per-frame steps.
void StepReveal(frame::Game& game);
void StepSwap(frame::Game& game);
void StepSnow(frame::Game& game);

// Drawing of the puzzle states (PictureSelect, StartPopup, Reveal .. Preview).
void DrawPuzzleState(frame::Game& game);

}  // namespace puzzle
