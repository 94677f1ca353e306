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

// The board sizes a game can be dealt at, smallest first; the GridSize setting picks one.
inline constexpr std::array<puzzle::Grid, 4> kGridChoices = {{{8, 5}, {12, 7}, puzzle::kClassicGrid, {24, 14}}};
// The board size at a position of the choices; the classic one for a position outside them.
constexpr puzzle::Grid GridChoice(int index) {
  return index >= 0 && index < static_cast<int>(kGridChoices.size()) ? kGridChoices[static_cast<std::size_t>(index)]
                                                                      : puzzle::kClassicGrid;
}
// The reveal takes as long at every size as it does on the classic board, a cell a frame.
inline constexpr int kRevealFrames = puzzle::kClassicGrid.Cells();

// The rectangle is where the slot is shown and hit.
struct PictureSlot : puzzle::Rect {
  std::uint8_t savedGame = 0;
  std::int32_t buttonSprite = 0;   // slot 0 only: the home button
  std::int32_t thumbSprite = -1;
  std::int32_t previewSprite = -1;
  std::int32_t picture = -1;       // image scaled to 16 x PictureTile by 9 x PictureTile, until cut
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
  // The home button, the sixteen, and the own slot (state::kOwnSlot), where the player's own
  // picture chosen is prepared and played.
  std::array<PictureSlot, kPictures + 2> PictureSlots{};
  // Slots whose saved game this run changed and the frame has not yet written: only these
  // records are written over the progress file, so what another copy of the game stored is kept.
  std::bitset<kPictures + 1> changedSlots;
  // The games at the other sizes, as the saved-games file holds them: by slot and position in
  // kGridChoices, the home index of the tile in each cell; empty when there is none.
  std::array<std::array<std::vector<std::uint16_t>, kGridChoices.size()>, kPictures + 1> sizedGames{};
  // The (slot, size) records of those this run changed, at slot x kGridChoices.size() + size;
  // only these are written over the file, as with changedSlots.
  std::bitset<(kPictures + 1) * kGridChoices.size()> changedSizedGames;
  // Records the board's periodic keeping changed, written by the save worker (or, with a write of
  // the game's thread, by that write) instead of at the end of the pass; and those the worker is
  // writing now.
  std::bitset<kPictures + 1> backgroundSlots, writingSlots;
  std::bitset<(kPictures + 1) * kGridChoices.size()> backgroundSizedGames, writingSizedGames;
  puzzle::PictureGrid grid;
  int TileSize = 0, BoardLeft = 0, BoardTop = 0;  // of the board in play (or about to be dealt)
  // The classic board's tile: the chosen picture, its preview and the snow are sized from it.
  int PictureTile = 0;
  std::vector<Tile> TileSet;  // by home index
  // The game on the board: its tiles, picks, undo history and tile cursor, from its deal or
  // continue on (the history is never stored).
  puzzle::Play play;
  // The board a continued game was dealt from, which RESTART deals again; empty for a fresh deal,
  // which RESTART shuffles anew.
  puzzle::Arrangement continuedFrom;
  int revealedCells = 0;      // the reveal shows cells 0 to revealedCells - 1
  // The glint over the cells a swap put their tiles home in (-1 none), for glintFrames more frames.
  std::array<int, 2> glintCells{-1, -1};
  int glintFrames = 0;
  int revealFrame = 0;        // frames of the reveal so far
  std::array<Snowflake, kSnowflakes> Snowflakes{};
  int currentPicture = 0;  // slot of the picture on the board
  bool gridShown = true;
  int ChosenSlot = -1;     // slot last clicked on the selection screen
  // Sprites shown for the bottom-bar buttons.
  int PauseLook = state::sprite::kPause;
  int GridLook = state::sprite::kGrid;
  int PreviewLook = state::sprite::kPreview;

  // Whether picture n has a game of that size to continue.
  bool HasSavedGame(int n, puzzle::Grid size) const {
    if (n < 1 || n > kPictures) return false;
    if (size == puzzle::kClassicGrid) return PictureSlots[static_cast<std::size_t>(n)].savedGame != 0;
    for (std::size_t i = 0; i < kGridChoices.size(); ++i)
      if (kGridChoices[i] == size)
        return sizedGames[static_cast<std::size_t>(n)][i].size() == static_cast<std::size_t>(size.Cells());
    return false;
  }
  // Whether picture n has a game of any size to continue.
  bool HasAnySavedGame(int n) const {
    for (const puzzle::Grid size : kGridChoices)
      if (HasSavedGame(n, size)) return true;
    return false;
  }
  // Where the board lies on the screen, and where cell k of the game on it.
  puzzle::BoardGeometry Place() const { return {TileSize, BoardLeft, BoardTop}; }
  puzzle::Rect CellOnScreen(int cell) const { return puzzle::CellRect(Place(), play.Size(), cell); }
};

}  // namespace state
