// Picture slots, the board, the tiles and the snowflakes: the puzzle's run-wide state.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "puzzle/geometry.h"
#include "puzzle/play.h"
#include "state/layout.h"

namespace state {

using puzzle::kPictures;
inline constexpr int kSnowflakes = 150;

// The rectangle is where the slot is shown and hit.
struct PictureSlot : puzzle::Rect {
  std::uint8_t savedGame = 0;
  std::int32_t buttonSprite = 0;   // slot 0 only: the home button
  std::int32_t thumbSprite = -1;
  std::int32_t previewSprite = -1;
  std::int32_t picture = -1;       // image scaled to 16 x TileSize by 9 x TileSize, until cut
  std::uint8_t hovered = 0;
  // The saved board, a classic game as the progress file holds it: the home index of the tile in
  // cell 9 x + y, a byte each.
  std::array<std::uint8_t, puzzle::kClassicGrid.Cells()> arrangement{};
};

struct Tile {
  std::int32_t tileIndex = 0;
  std::int32_t sprite = -1;
};

struct Snowflake {
  std::int32_t x = 0, y = 0, speed = 1;
};

struct PuzzleState {
  std::array<PictureSlot, kPictures + 1> PictureSlots{};
  // Slots whose saved game this run changed and the frame has not yet written: only these
  // records are written over the progress file, so what another copy of the game stored is kept.
  std::bitset<kPictures + 1> changedSlots;
  puzzle::PictureGrid grid;
  int TileSize = 0, BoardLeft = 0, BoardTop = 0;
  std::vector<Tile> TileSet;  // by home index
  // The game on the board: its tiles, picks, undo history and tile cursor, from its deal or
  // continue on (the history is never stored).
  puzzle::Play play;
  int revealedCells = 0;      // the reveal shows cells 0 to revealedCells - 1
  std::array<Snowflake, kSnowflakes> Snowflakes{};
  int currentPicture = 0;  // slot of the picture on the board
  bool gridShown = true;
  int ChosenSlot = -1;     // slot last clicked on the selection screen
  // Sprites shown for the bottom-bar buttons.
  int PauseLook = state::sprite::kPause;
  int GridLook = state::sprite::kGrid;
  int PreviewLook = state::sprite::kPreview;

  // Where the board lies on the screen, and where cell k of the game on it.
  puzzle::BoardGeometry Place() const { return {TileSize, BoardLeft, BoardTop}; }
  puzzle::Rect CellOnScreen(int cell) const { return puzzle::CellRect(Place(), play.Size(), cell); }
};

}  // namespace state
