// What the frame and the asset loader call of the puzzle.
#pragma once

#include <string>

namespace frame { struct Game; }

namespace puzzle {

// After every screen opening, in this order (with the other layout values).
void LayoutPictureGrid(frame::Game& game);  // grid values and slot rectangles
void LayoutBoard(frame::Game& game);        // TileSize, BoardLeft, BoardTop, then the preview values
void PlaceSnowflakes(frame::Game& game);

// Asset loading: builds slot n's thumbnail from the decoded image (the caller keeps the image).
void PrepareThumbnail(frame::Game& game, int slot, int image);
// A chosen picture: builds slot n's preview from the decoded image, then resizes the image to the
// board and keeps it in the slot (which owns it from now on); the picture and preview of the
// picture chosen before are released.
void PreparePicture(frame::Game& game, int slot, int image);

bool ReadProgress(frame::Game& game, const std::string& folder);
bool WriteProgress(const frame::Game& game, const std::string& folder);

// Per-frame steps.
void StepReveal(frame::Game& game);
void StepSwap(frame::Game& game);
void StepSnow(frame::Game& game);

// Drawing of the puzzle states (PictureSelect, StartPopup, Reveal .. Preview).
void DrawPuzzleState(frame::Game& game);

}  // namespace puzzle
