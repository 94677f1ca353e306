// Picture slots, the board, the tiles and the snowflakes: the puzzle's run-wide state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "presentation/layout.h"
#include "puzzle/swap_history.h"
#include "puzzle/tile_cursor.h"

namespace puzzle {

inline constexpr int kColumns = 16, kRows = 9, kCells = kColumns * kRows;
inline constexpr int kPictures = 16;
inline constexpr int kSnowflakes = 150;

struct PictureSlot {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t savedGame = 0;
  std::int32_t buttonSprite = 0;   // slot 0 only: the home button
  std::int32_t thumbSprite = -1;
  std::int32_t previewSprite = -1;
  std::int32_t picture = -1;       // image scaled to 16 x TileSize by 9 x TileSize
  std::uint8_t hovered = 0;
  std::array<std::uint8_t, kCells> arrangement{};  // element 9 x + y
};

struct PictureGrid {
  int ThumbWidth = 0, ThumbHeight = 0, FrameWidth = 0, SlotWidth = 0, SlotHeight = 0;
  int HoverWidth = 0, HoverHeight = 0, HoverShiftX = 0, HoverShiftY = 0;
  int GapX = 0, GapY = 0, GridCentreX = 0, GridCentreY = 0;
  int PreviewWidth = 0, PreviewHeight = 0, PreviewLeft = 0, PreviewTop = 0;
};

struct Tile {
  std::uint8_t tileIndex = 0;
  std::int32_t sprite = -1;
};

struct BoardCell {
  std::int32_t sprite = -1;
  std::uint8_t tileIndex = 0;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t picked = 0;
  std::uint8_t revealed = 0;
};

struct Snowflake {
  std::int32_t x = 0, y = 0, speed = 1;
};

struct PuzzleState {
  std::array<PictureSlot, kPictures + 1> PictureSlots{};
  PictureGrid grid;
  int TileSize = 0, BoardLeft = 0, BoardTop = 0;
  std::vector<Tile> TileSet;
  std::array<BoardCell, kCells> Board{};
  std::array<Snowflake, kSnowflakes> Snowflakes{};
  int currentPicture = 0;  // slot of the picture on the board
  bool gridShown = true;
  int ChosenSlot = -1;     // slot last clicked on the selection screen
  int SelectedCount = 0;   // picked cells: 0, 1 or 2
  struct Pick { int x = 0, y = 0; };
  Pick FirstPick, SecondPick;
  // The game's swaps for undo and redo, from its deal or continue on; never stored.
  SwapHistory history;
  bool swapFromHistory = false;  // the pending swap is an undo or a redo, not a new one
  TileCursor cursor;
  // Sprites shown for the bottom-bar buttons.
  int PauseLook = presentation::sprite::kPause;
  int GridLook = presentation::sprite::kGrid;
  int PreviewLook = presentation::sprite::kPreview;
};

}  // namespace puzzle
