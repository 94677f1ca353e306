// The board screen's side of the board: the deal, clicks into picks, the swap's effects, drawing.
#include "screens/board.h"

#include <optional>
#include <span>

#include "presentation/assets.h"
#include "presentation/music.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

using puzzle::kCells;
using state::PuzzleState;
namespace sprite = state::sprite;
namespace sound = state::sound;

}  // namespace

void BuildBoard(state::Game& game, int slot) {
  PuzzleState& p = game.puzzle;
  state::PictureSlot& source = p.PictureSlots[static_cast<std::size_t>(slot)];
  const int t = p.TileSize;

  p.TileSet.assign(kCells, state::Tile{});
  for (int index = 0; index < kCells; ++index) {
    state::Tile& tile = p.TileSet[static_cast<std::size_t>(index)];
    tile.tileIndex = static_cast<std::uint8_t>(index);
    const puzzle::Rect cut = puzzle::CellRect({t, 0, 0}, index);
    // Same number every build, so a new set replaces the old sprites instead of piling up.
    tile.sprite = game.media.SpriteFromImage(sprite::kTileBase + index, source.picture, cut.left, cut.top, t, t);
  }
  // The tiles hold the whole picture now; a second copy at that size is not kept.
  if (source.picture >= 0) game.media.FreeImage(source.picture);
  source.picture = -1;
  DealBoard(game, slot);
}

void DealBoard(state::Game& game, int slot) {
  PuzzleState& p = game.puzzle;
  const state::PictureSlot& source = p.PictureSlots[static_cast<std::size_t>(slot)];
  puzzle::Arrangement arrangement = puzzle::SolvedArrangement();
  if (source.savedGame != 0) {
    for (int k = 0; k < kCells; ++k)
      arrangement[static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(source.arrangement[static_cast<std::size_t>(k)] % kCells);
  } else {
    game.random.Shuffle(std::span<std::uint8_t>(arrangement));
  }
  p.board = puzzle::Board(arrangement);
  p.revealedCells = 0;
  p.gridShown = false;
  p.history.Clear();
  p.swapFromHistory = false;
  p.cursor = {};
}

void StartGame(state::Game& game, int slot) {
  PuzzleState& p = game.puzzle;
  // The menu's background goes first: the board never draws it, and the picture is the largest
  // thing the game ever makes.
  presentation::ReleaseMenuBackground(game);
  if (p.PictureSlots[static_cast<std::size_t>(slot)].picture < 0 && !presentation::LoadChosenPicture(game, slot))
    return;
  p.currentPicture = slot;
  presentation::SwitchTrack(game, sound::kMenuMusic, sound::kInGameMusic);
  BuildBoard(game, slot);
  p.PauseLook = sprite::kPause;
  p.GridLook = sprite::kGrid;
  p.PreviewLook = sprite::kPreview;
  game.State = state::ScreenState::Reveal;
}

void StepReveal(state::Game& game) {
  PuzzleState& p = game.puzzle;
  if (p.revealedCells < kCells) {
    ++p.revealedCells;
    return;
  }
  p.gridShown = true;
  game.State = state::ScreenState::Preview;
}

void ClickBoard(state::Game& game, int px, int py) {
  PuzzleState& p = game.puzzle;
  p.board.Pick(puzzle::CellAt(p.Place(), px, py));
}

void CancelSelection(state::Game& game) { game.puzzle.board.CancelPick(); }

namespace {

// An undone or redone swap is made as a swap is: both cells marked for a frame, then exchanged
// with the chime. A single pick is dropped first; a swap already waiting goes first.
void SwapFromHistory(state::Game& game, std::optional<puzzle::SwapRecord> (puzzle::SwapHistory::*step)()) {
  PuzzleState& p = game.puzzle;
  if (game.State != state::ScreenState::Playing || p.board.PickCount() == 2) return;
  const std::optional<puzzle::SwapRecord> swap = (p.history.*step)();
  if (!swap) return;
  p.board.ClearPicks();
  p.board.Pick(swap->first);
  p.board.Pick(swap->second);
  p.swapFromHistory = true;
}

}  // namespace

void UndoSwap(state::Game& game) { SwapFromHistory(game, &puzzle::SwapHistory::Undo); }
void RedoSwap(state::Game& game) { SwapFromHistory(game, &puzzle::SwapHistory::Redo); }

void StepSwap(state::Game& game) {
  PuzzleState& p = game.puzzle;
  const std::optional<puzzle::SwapRecord> swap = p.board.Swap();
  if (!swap) return;
  if (!p.swapFromHistory) p.history.Record(*swap);
  p.swapFromHistory = false;
  presentation::PlayEffect(game, sound::kChime);
  if (p.board.Solved()) {
    p.history.Clear();
    CompletePicture(game);
    StepSnow(game);  // the snow starts falling in the frame of the last swap
  }
}

const puzzle::Arrangement& ReadArrangement(const state::Game& game) { return game.puzzle.board.arrangement(); }

void StoreBoard(state::Game& game) {
  const int n = game.puzzle.currentPicture;
  if (n < 1 || n > puzzle::kPictures) return;
  state::PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
  slot.savedGame = 1;
  slot.arrangement = ReadArrangement(game);
  game.puzzle.changedSlots.set(static_cast<std::size_t>(n));
}

void ClearSavedGame(state::Game& game, int n) {
  if (n < 1 || n > puzzle::kPictures) return;
  game.puzzle.PictureSlots[static_cast<std::size_t>(n)].savedGame = 0;
  game.puzzle.changedSlots.set(static_cast<std::size_t>(n));
}

void DrawBoard(state::Game& game, bool revealing) {
  const PuzzleState& p = game.puzzle;
  if (p.TileSet.size() != static_cast<std::size_t>(kCells)) return;
  media::Media& m = game.media;
  const int cells = revealing ? p.revealedCells : kCells;
  for (int k = 0; k < cells; ++k) {
    const puzzle::Rect r = puzzle::CellRect(p.Place(), k);
    m.DisplaySprite(p.TileSet[static_cast<std::size_t>(p.board.TileAt(k))].sprite, r.left, r.top);
    if (!revealing && p.board.IsPicked(k))
      m.DisplayTransparentSprite(sprite::kSelected, r.left, r.top);
    else if (revealing || p.gridShown)
      m.DisplayTransparentSprite(sprite::kGridOverlay, r.left, r.top);
  }
  // The tile cursor, while the keyboard or a gamepad plays.
  if (game.State == state::ScreenState::Playing && game.input.keyFocus) {
    const puzzle::Rect r = puzzle::CellRect(p.Place(), puzzle::CursorCell(p.cursor));
    const int edge = m.SpriteWidth(sprite::kCursorLeft);
    m.DisplaySprite(sprite::kCursorTop, r.left, r.top);
    m.DisplaySprite(sprite::kCursorBottom, r.left, r.bottom - edge);
    m.DisplaySprite(sprite::kCursorLeft, r.left, r.top);
    m.DisplaySprite(sprite::kCursorRight, r.right - edge, r.top);
  }
}

}  // namespace screens
