// The tile board: cutting, the deal, picking, the swap with its completion test, and the reveal.
#include "screens/board.h"

#include <optional>
#include <span>

#include "presentation/music.h"
#include "screens/puzzle.h"
#include "state/game.h"

namespace screens {

using state::PictureSlot;
using state::PuzzleState;
using state::BoardCell;
using state::Tile;
using puzzle::kColumns;
using puzzle::kRows;
using puzzle::kCells;

namespace {

namespace sprite = state::sprite;
namespace sound = state::sound;

BoardCell& CellAt(PuzzleState& p, PuzzleState::Pick pick) {
  return p.Board[static_cast<std::size_t>(9 * pick.x + pick.y)];
}

}  // namespace

void BuildBoard(state::Game& game, int slot) {
  PuzzleState& p = game.puzzle;
  const PictureSlot& source = p.PictureSlots[static_cast<std::size_t>(slot)];
  const int t = p.TileSize;

  p.TileSet.assign(kCells, Tile{});
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      const int index = 9 * x + y;
      Tile& tile = p.TileSet[static_cast<std::size_t>(index)];
      tile.tileIndex = static_cast<std::uint8_t>(index);
      // Same number every build, so a new set replaces the old sprites instead of piling up.
      tile.sprite = game.media.SpriteFromImage(state::sprite::kTileBase + index, source.picture, x * t, y * t, t, t);
    }
  }

  if (source.savedGame != 0) {
    for (int i = 0; i < kCells; ++i) {
      const Tile& tile = p.TileSet[source.arrangement[static_cast<std::size_t>(i)] % kCells];
      p.Board[static_cast<std::size_t>(i)].sprite = tile.sprite;
      p.Board[static_cast<std::size_t>(i)].tileIndex = tile.tileIndex;
    }
  } else {
    for (int i = 0; i < kCells; ++i) {
      p.Board[static_cast<std::size_t>(i)].sprite = p.TileSet[static_cast<std::size_t>(i)].sprite;
      p.Board[static_cast<std::size_t>(i)].tileIndex = p.TileSet[static_cast<std::size_t>(i)].tileIndex;
    }
    game.random.Shuffle(std::span<BoardCell>(p.Board));
  }

  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      BoardCell& cell = p.Board[static_cast<std::size_t>(9 * x + y)];
      cell.picked = 0;
      cell.left = p.BoardLeft + x * t;
      cell.right = cell.left + t;
      cell.top = p.BoardTop + y * t;
      cell.bottom = cell.top + t;
      cell.revealed = 0;
    }
  }
  p.SelectedCount = 0;
  p.FirstPick = {};
  p.SecondPick = {};
  p.gridShown = false;
  p.history.Clear();
  p.swapFromHistory = false;
  p.cursor = {};
}

void StartGame(state::Game& game, int slot) {
  PuzzleState& p = game.puzzle;
  p.currentPicture = slot;
  if (presentation::TrackPlaying(game, sound::kMenuMusic)) presentation::StopMusic(game, sound::kMenuMusic);
  BuildBoard(game, slot);
  if (game.settings.Music == 1) presentation::StartTrack(game, sound::kInGameMusic);
  p.PauseLook = sprite::kPause;
  p.GridLook = sprite::kGrid;
  p.PreviewLook = sprite::kPreview;
  game.State = state::ScreenState::Reveal;
}

void StepReveal(state::Game& game) {
  PuzzleState& p = game.puzzle;
  if (game.State != state::ScreenState::Reveal) return;
  if (p.Board[kCells - 1].revealed == 1) {
    p.gridShown = true;
    game.State = state::ScreenState::Preview;
    return;
  }
  for (BoardCell& cell : p.Board) {
    if (cell.revealed == 0) {
      cell.revealed = 1;
      return;
    }
  }
}

void ClickBoard(state::Game& game, int px, int py) {
  PuzzleState& p = game.puzzle;
  if (p.SelectedCount >= 2) return;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      BoardCell& cell = p.Board[static_cast<std::size_t>(9 * x + y)];
      if (!(cell.left < px && px < cell.right && cell.top < py && py < cell.bottom)) continue;
      if (cell.picked == 1) {
        cell.picked = 0;
        p.SelectedCount = 0;
      } else {
        cell.picked = 1;
        (p.SelectedCount == 0 ? p.FirstPick : p.SecondPick) = {x, y};
        ++p.SelectedCount;
      }
      return;
    }
  }
}

void CancelSelection(state::Game& game) {
  PuzzleState& p = game.puzzle;
  if (game.State != state::ScreenState::Playing || p.SelectedCount != 1) return;
  CellAt(p, p.FirstPick).picked = 0;
  p.SelectedCount = 0;
  p.FirstPick = {};
}

int CellsAtHome(const PuzzleState& p) {
  int count = 0;
  for (int k = 0; k < kCells; ++k)
    if (p.Board[static_cast<std::size_t>(k)].tileIndex == k) ++count;
  return count;
}

void StepSwap(state::Game& game) {
  PuzzleState& p = game.puzzle;
  if (game.State != state::ScreenState::Playing || p.SelectedCount != 2) return;
  BoardCell& a = CellAt(p, p.FirstPick);
  BoardCell& b = CellAt(p, p.SecondPick);
  std::swap(a.sprite, b.sprite);
  std::swap(a.tileIndex, b.tileIndex);
  presentation::PlayEffect(game, sound::kChime);
  a.picked = 0;
  b.picked = 0;
  p.SelectedCount = 0;
  if (!p.swapFromHistory) p.history.Record({9 * p.FirstPick.x + p.FirstPick.y, 9 * p.SecondPick.x + p.SecondPick.y});
  p.swapFromHistory = false;
  if (CellsAtHome(p) == kCells) {
    p.history.Clear();
    CompletePicture(game);
    StepSnow(game);  // the snow starts falling in the frame of the last swap
  }
}

namespace {

// An undone or redone swap is made as a swap is: both cells marked for a frame, then exchanged
// with the chime. A single pick is dropped first; a swap already under way goes first.
void SwapFromHistory(state::Game& game, std::optional<puzzle::CellSwap> (puzzle::SwapHistory::*step)()) {
  PuzzleState& p = game.puzzle;
  if (game.State != state::ScreenState::Playing || p.SelectedCount == 2) return;
  const std::optional<puzzle::CellSwap> swap = (p.history.*step)();
  if (!swap) return;
  if (p.SelectedCount == 1) CellAt(p, p.FirstPick).picked = 0;
  p.FirstPick = {swap->a / 9, swap->a % 9};
  p.SecondPick = {swap->b / 9, swap->b % 9};
  CellAt(p, p.FirstPick).picked = 1;
  CellAt(p, p.SecondPick).picked = 1;
  p.SelectedCount = 2;
  p.swapFromHistory = true;
}

}  // namespace

void UndoSwap(state::Game& game) { SwapFromHistory(game, &puzzle::SwapHistory::Undo); }
void RedoSwap(state::Game& game) { SwapFromHistory(game, &puzzle::SwapHistory::Redo); }

std::array<std::uint8_t, kCells> ReadArrangement(const state::Game& game) {
  std::array<std::uint8_t, kCells> arrangement{};
  for (int i = 0; i < kCells; ++i)
    arrangement[static_cast<std::size_t>(i)] = game.puzzle.Board[static_cast<std::size_t>(i)].tileIndex;
  return arrangement;
}

void DrawBoard(state::Game& game) {
  const PuzzleState& p = game.puzzle;
  media::Media& m = game.media;
  if (game.State == state::ScreenState::Reveal) {
    for (const BoardCell& cell : p.Board) {
      if (cell.revealed != 1) continue;
      m.DisplaySprite(cell.sprite, cell.left, cell.top);
      m.DisplayTransparentSprite(sprite::kGridOverlay, cell.left, cell.top);
    }
    return;
  }
  for (const BoardCell& cell : p.Board) {
    m.DisplaySprite(cell.sprite, cell.left, cell.top);
    if (cell.picked == 1)
      m.DisplayTransparentSprite(sprite::kSelected, cell.left, cell.top);
    else if (p.gridShown)
      m.DisplayTransparentSprite(sprite::kGridOverlay, cell.left, cell.top);
  }
  // The tile cursor, while the keyboard or a gamepad plays.
  if (game.State == state::ScreenState::Playing && game.input.keyFocus) {
    const BoardCell& cell = p.Board[static_cast<std::size_t>(9 * p.cursor.x + p.cursor.y)];
    const int t = p.TileSize, edge = m.SpriteWidth(sprite::kCursorLeft);
    m.DisplaySprite(sprite::kCursorTop, cell.left, cell.top);
    m.DisplaySprite(sprite::kCursorBottom, cell.left, cell.top + t - edge);
    m.DisplaySprite(sprite::kCursorLeft, cell.left, cell.top);
    m.DisplaySprite(sprite::kCursorRight, cell.left + t - edge, cell.top);
  }
}

}  // namespace screens
