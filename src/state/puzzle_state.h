// Picture slots, the board, the tiles and the snowflakes: the puzzle's run-wide state.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/geometry.h"
#include "puzzle/swap_history.h"
#include "puzzle/tile_cursor.h"
#include "state/layout.h"

namespace state {

using puzzle::kCells;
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
  puzzle::Arrangement arrangement{};  // the saved board
};

struct Tile {
  std::uint8_t tileIndex = 0;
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
  puzzle::Board board;
  int revealedCells = 0;      // the reveal shows cells 0 to revealedCells - 1
  std::array<Snowflake, kSnowflakes> Snowflakes{};
  int currentPicture = 0;  // slot of the picture on the board
  bool gridShown = true;
  int ChosenSlot = -1;     // slot last clicked on the selection screen
  // The game's swaps for undo and redo, from its deal or continue on; never stored.
  puzzle::SwapHistory history;
  bool swapFromHistory = false;  // the swap waiting for its frame is an undo or a redo
  puzzle::TileCursor cursor;
  // Sprites shown for the bottom-bar buttons.
  int PauseLook = state::sprite::kPause;
  int GridLook = state::sprite::kGrid;
  int PreviewLook = state::sprite::kPreview;

  // Where the board lies on the screen.
  puzzle::BoardGeometry Place() const { return {TileSize, BoardLeft, BoardTop}; }
};

}  // namespace state
