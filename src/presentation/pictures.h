// The picture slots' layout and sprites, the board's place and the snowflakes, after every
// screen opening.
#pragma once

#include "puzzle/geometry.h"

namespace state {
struct Game;
struct Snowflake;
}  // namespace state

namespace presentation {

// In this order, after the other layout values.
void LayoutPictureGrid(state::Game& game);  // grid values and slot rectangles
void LayoutBoard(state::Game& game);        // PictureTile, the board in play's place, then the preview values
// The board's place (TileSize, BoardLeft, BoardTop) for a game of the grid.
void PlaceBoard(state::Game& game, puzzle::Grid grid);
// The slot's picture resized to cover a board of the grid at the tile size now placed; the part
// of it that the board shows (the classic board shows all of it).
puzzle::Rect FitPictureToBoard(state::Game& game, int slot, puzzle::Grid grid);
void PlaceSnowflakes(state::Game& game);
// A flake back above the top edge at a random column with a speed from 1 to maxSpeed.
void RespawnSnowflake(state::Game& game, state::Snowflake& flake, int maxSpeed);

// Asset loading: builds slot n's thumbnail from the decoded image (the caller keeps the image).
void PrepareThumbnail(state::Game& game, int slot, int image);
// A chosen picture: builds slot n's preview from the decoded image, then resizes the image to the
// board and keeps it in the slot (which owns it from now on); the picture and preview of the
// picture chosen before are released.
void PreparePicture(state::Game& game, int slot, int image);

}  // namespace presentation
