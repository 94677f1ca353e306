// The board's screens: the deal, the reveal, play with the bottom-bar buttons and keys, the
// swap's effects, keeping the board, the preview, and drawing the board.
#include "screens/board_screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <utility>
#include <vector>

#include "presentation/assets.h"
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "presentation/pictures.h"
#include "puzzle/geometry.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"
#include "state/settings.h"

namespace screens {
namespace {

using puzzle::BarButton;
using state::Game;
using state::PuzzleState;
using state::ScreenState;
namespace key = media::key;
namespace pad = media::pad;
namespace sprite = state::sprite;
namespace sound = state::sound;

static_assert(static_cast<int>(state::kGridChoices.size()) - 1 == state::SettingKeyNamed("GridSize").high &&
              state::kGridChoices[static_cast<std::size_t>(state::SettingKeyNamed("GridSize").fallback)] ==
                  puzzle::kClassicGrid);

}  // namespace

namespace {

// How long a tile come home glints, in frames: a third of a second at 60.
constexpr int kGlintFrames = 20;

// The position of a size among the choices, or -1.
int GridChoiceIndex(puzzle::Grid size) {
  for (std::size_t i = 0; i < state::kGridChoices.size(); ++i)
    if (state::kGridChoices[i] == size) return static_cast<int>(i);
  return -1;
}

}  // namespace

puzzle::Grid ChosenGrid(const Game& game) {
  const int choice = game.settings.GridSize;
  if (choice < 0 || choice >= static_cast<int>(state::kGridChoices.size())) return puzzle::kClassicGrid;
  return state::kGridChoices[static_cast<std::size_t>(choice)];
}

namespace {

// The board placed for the grid on this screen and the slot's picture cut into its tiles; the
// picture goes (the tiles are all that is kept of it).
void CutTiles(Game& game, int slot, puzzle::Grid grid) {
  PuzzleState& p = game.puzzle;
  state::PictureSlot& source = p.PictureSlots[static_cast<std::size_t>(slot)];
  presentation::PlaceBoard(game, grid);
  presentation::FitTileSprites(game);
  const puzzle::Rect shown = presentation::FitPictureToBoard(game, slot, grid);
  const int t = p.TileSize;

  p.TileSet.assign(static_cast<std::size_t>(grid.Cells()), state::Tile{});
  for (int index = 0; index < grid.Cells(); ++index) {
    state::Tile& tile = p.TileSet[static_cast<std::size_t>(index)];
    tile.tileIndex = index;
    const puzzle::Rect cut = puzzle::CellRect({t, shown.left, shown.top}, grid, index);
    // Same number every build, so a new set replaces the old sprites instead of piling up.
    tile.sprite = game.media.SpriteFromImage(sprite::kTileBase + index, source.picture, cut.left, cut.top, t, t);
  }
  // The tiles of a larger set than the last one's stay numbered after it; a smaller set leaves
  // the rest unused, so they go.
  for (int index = grid.Cells(); index < state::kGridChoices.back().Cells(); ++index)
    game.media.FreeSprite(sprite::kTileBase + index);
  // The tiles hold the whole picture now; a second copy at that size is not kept.
  if (source.picture >= 0) game.media.FreeImage(source.picture);
  source.picture = -1;
}

}  // namespace

void BuildBoard(Game& game, int slot) {
  const puzzle::Grid grid = ChosenGrid(game);
  CutTiles(game, slot, grid);
  // The deal is at this size.
  game.puzzle.play = puzzle::Play(grid, puzzle::SolvedArrangement(grid));
  DealBoard(game, slot);
}

bool CutBoardAgain(Game& game) {
  PuzzleState& p = game.puzzle;
  const int slot = p.currentPicture;
  if (slot < 1 || slot > puzzle::kPictures) return false;
  presentation::ReleaseMenuBackground(game);
  if (!presentation::LoadChosenPicture(game, slot)) return false;
  CutTiles(game, slot, p.play.Size());
  return true;
}

void DealBoard(Game& game, int slot) {
  PuzzleState& p = game.puzzle;
  const state::PictureSlot& source = p.PictureSlots[static_cast<std::size_t>(slot)];
  const puzzle::Grid grid = p.play.Size();
  puzzle::Arrangement arrangement = puzzle::SolvedArrangement(grid);
  if (!state::HasSavedGame(game, slot, grid)) {
    game.random.Shuffle(std::span<int>(arrangement));
    p.continuedFrom.clear();
  } else if (slot == state::kOwnSlot) {
    const auto* saved = game.ownPictures.games.Find(game.pages.ownSlotId, grid);
    for (std::size_t k = 0; k < arrangement.size() && k < saved->size(); ++k)
      arrangement[k] = (*saved)[k] % grid.Cells();
  } else if (grid == puzzle::kClassicGrid) {
    for (std::size_t k = 0; k < arrangement.size(); ++k)
      arrangement[k] = source.arrangement[k] % grid.Cells();
  } else {
    const auto& saved = p.sizedGames[static_cast<std::size_t>(slot)][static_cast<std::size_t>(GridChoiceIndex(grid))];
    std::copy(saved.begin(), saved.end(), arrangement.begin());
  }
  if (state::HasSavedGame(game, slot, grid)) p.continuedFrom = arrangement;
  p.play = puzzle::Play(grid, std::move(arrangement));
  p.revealedCells = 0;
  p.revealFrame = 0;
  p.gridShown = false;
  p.glintFrames = 0;
}

void RedealBoard(Game& game) {
  PuzzleState& p = game.puzzle;
  const puzzle::Grid grid = p.play.Size();
  puzzle::Arrangement arrangement = p.continuedFrom;
  if (arrangement.size() != static_cast<std::size_t>(grid.Cells())) {
    arrangement = puzzle::SolvedArrangement(grid);
    game.random.Shuffle(std::span<int>(arrangement));
  }
  p.play = puzzle::Play(grid, std::move(arrangement));
  p.revealedCells = 0;
  p.revealFrame = 0;
  p.gridShown = false;
  p.glintFrames = 0;
  // The board kept a moment ago is not this one any more.
  game.saves.BoardChanged(std::chrono::steady_clock::now());
}

void StartGame(Game& game, int slot) {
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
  game.State = ScreenState::Reveal;
}

void StepReveal(Game& game) {
  PuzzleState& p = game.puzzle;
  if (p.revealedCells < p.play.Cells()) {
    // As long at every size: the classic board shows a cell a frame, the others their share; with
    // reduced motion the whole board comes at once.
    ++p.revealFrame;
    p.revealedCells = game.settings.ReducedMotion == 1
                          ? p.play.Cells()
                          : std::min(p.play.Cells(), p.revealFrame * p.play.Cells() / state::kRevealFrames);
    return;
  }
  p.gridShown = true;
  game.State = ScreenState::Preview;
}

void ClickBoard(Game& game, int px, int py) {
  PuzzleState& p = game.puzzle;
  p.play.LockHome(game.settings.LockHome == 1);
  p.play.Click(puzzle::CellAt(p.Place(), p.play.Size(), px, py));
}

void StepSwap(Game& game) {
  PuzzleState& p = game.puzzle;
  if (p.glintFrames > 0) --p.glintFrames;
  const puzzle::Play::StepResult step = p.play.Step();
  if (step.outcome == puzzle::Play::Outcome::None) return;
  presentation::PlaySwapChime(game);
  // A tile come home glints a moment; a swap that puts none home shows nothing more.
  p.glintCells = {p.play.AtHome(step.swap.first) ? step.swap.first : -1,
                  p.play.AtHome(step.swap.second) ? step.swap.second : -1};
  const bool home = p.glintCells[0] >= 0 || p.glintCells[1] >= 0;
  p.glintFrames = game.settings.HomeCue == 1 && home && step.outcome != puzzle::Play::Outcome::Solved ? kGlintFrames : 0;
  if (step.outcome == puzzle::Play::Outcome::Solved) {
    CompletePicture(game);
    StepSnow(game);  // the snow starts falling in the frame of the last swap
    return;
  }
  game.saves.BoardChanged(std::chrono::steady_clock::now());  // kept a moment later
}

const puzzle::Arrangement& ReadArrangement(const Game& game) { return game.puzzle.play.arrangement(); }

void StoreBoard(Game& game) {
  const int n = game.puzzle.currentPicture;
  const puzzle::Play& play = game.puzzle.play;
  if (n == state::kOwnSlot) {
    // An own picture's games, at every size, are kept in the own-games file.
    std::vector<std::uint16_t> cells(static_cast<std::size_t>(play.Cells()));
    for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<std::uint16_t>(play.TileAt(static_cast<int>(k)));
    if (!game.pages.ownSlotId.empty()) game.ownPictures.games.Keep(game.pages.ownSlotId, play.Size(), std::move(cells));
    return;
  }
  const int choice = GridChoiceIndex(play.Size());
  if (n < 1 || n > puzzle::kPictures || choice < 0) return;
  if (play.Size() != puzzle::kClassicGrid) {
    // The other sizes are kept in the saved-games file.
    auto& saved = game.puzzle.sizedGames[static_cast<std::size_t>(n)][static_cast<std::size_t>(choice)];
    saved.resize(static_cast<std::size_t>(play.Cells()));
    for (std::size_t k = 0; k < saved.size(); ++k)
      saved[k] = static_cast<std::uint16_t>(play.TileAt(static_cast<int>(k)));
    game.puzzle.changedSizedGames.set(static_cast<std::size_t>(n) * state::kGridChoices.size() +
                                      static_cast<std::size_t>(choice));
    return;
  }
  state::PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
  slot.savedGame = 1;
  for (std::size_t k = 0; k < slot.arrangement.size(); ++k)
    slot.arrangement[k] = static_cast<std::uint8_t>(play.TileAt(static_cast<int>(k)));
  game.puzzle.changedSlots.set(static_cast<std::size_t>(n));
}

void ClearSavedGame(Game& game, int n, puzzle::Grid size) {
  if (n == state::kOwnSlot) {
    if (!game.pages.ownSlotId.empty()) game.ownPictures.games.Clear(game.pages.ownSlotId, size);
    return;
  }
  const int choice = GridChoiceIndex(size);
  if (n < 1 || n > puzzle::kPictures || choice < 0) return;
  if (size != puzzle::kClassicGrid) {
    game.puzzle.sizedGames[static_cast<std::size_t>(n)][static_cast<std::size_t>(choice)].clear();
    game.puzzle.changedSizedGames.set(static_cast<std::size_t>(n) * state::kGridChoices.size() +
                                      static_cast<std::size_t>(choice));
    return;
  }
  game.puzzle.PictureSlots[static_cast<std::size_t>(n)].savedGame = 0;
  game.puzzle.changedSlots.set(static_cast<std::size_t>(n));
}

namespace {

// A picked tile with strong marks: a full striped frame over the tint.
void DrawStrongPick(media::Media& m, const puzzle::Rect& r) {
  const int edge = m.SpriteWidth(sprite::kStrongPickLeft);
  m.DisplaySprite(sprite::kStrongPickTop, r.left, r.top);
  m.DisplaySprite(sprite::kStrongPickBottom, r.left, r.bottom - edge);
  m.DisplaySprite(sprite::kStrongPickLeft, r.left, r.top);
  m.DisplaySprite(sprite::kStrongPickRight, r.right - edge, r.top);
}

// The cursor with strong marks: four corners and nothing between them, so that it never looks
// like a pick, even on a picked tile.
void DrawStrongCursor(media::Media& m, const puzzle::Rect& r) {
  const int arm = m.SpriteWidth(sprite::kStrongCursorAcross), thick = m.SpriteWidth(sprite::kStrongCursorDown);
  for (const int x : {r.left, r.right - arm}) {
    m.DisplaySprite(sprite::kStrongCursorAcross, x, r.top);
    m.DisplaySprite(sprite::kStrongCursorAcross, x, r.bottom - thick);
  }
  for (const int y : {r.top, r.bottom - arm}) {
    m.DisplaySprite(sprite::kStrongCursorDown, r.left, y);
    m.DisplaySprite(sprite::kStrongCursorDown, r.right - thick, y);
  }
}

void DrawHomeVeil(media::Media& m, const puzzle::Rect& r) {
  constexpr int n = presentation::kHomeVeilSquares;
  const int side = m.SpriteWidth(sprite::kHomeDim);
  for (int i = 0; i < n; ++i)
    for (int j = (i % 2); j < n; j += 2) m.DisplayTransparentSprite(sprite::kHomeDim, r.left + j * side, r.top + i * side);
}

// The glint of a tile come home: white corner arms, brighter than any mark in play.
void DrawGlint(media::Media& m, const puzzle::Rect& r) {
  const int arm = m.SpriteWidth(sprite::kGlintAcross), thick = m.SpriteWidth(sprite::kGlintDown);
  for (const int x : {r.left, r.right - arm}) {
    m.DisplaySprite(sprite::kGlintAcross, x, r.top);
    m.DisplaySprite(sprite::kGlintAcross, x, r.bottom - thick);
  }
  for (const int y : {r.top, r.bottom - arm}) {
    m.DisplaySprite(sprite::kGlintDown, r.left, y);
    m.DisplaySprite(sprite::kGlintDown, r.right - thick, y);
  }
}

}  // namespace

void DrawBoard(Game& game, bool revealing) {
  const PuzzleState& p = game.puzzle;
  if (p.TileSet.size() != static_cast<std::size_t>(p.play.Cells())) return;
  media::Media& m = game.media;
  const int cells = revealing ? p.revealedCells : p.play.Cells();
  for (int k = 0; k < cells; ++k) {
    const puzzle::Rect r = p.CellOnScreen(k);
    m.DisplaySprite(p.TileSet[static_cast<std::size_t>(p.play.TileAt(k))].sprite, r.left, r.top);
    if (!revealing && p.play.IsPicked(k))
      m.DisplayTransparentSprite(sprite::kSelected, r.left, r.top);
    else if (revealing || p.gridShown)
      m.DisplayTransparentSprite(sprite::kGridOverlay, r.left, r.top);
  }
  // Tiles at home under a checkered veil, so the rest stand out; not on the finished picture.
  if (!revealing && game.settings.ShowHome == 1 && game.State != ScreenState::Completed)
    for (int k = 0; k < p.play.Cells(); ++k)
      if (p.play.AtHome(k)) DrawHomeVeil(m, p.CellOnScreen(k));
  if (!revealing && p.glintFrames > 0)
    for (const int k : p.glintCells)
      if (k >= 0) DrawGlint(m, p.CellOnScreen(k));
  const bool strong = game.settings.StrongMarks == 1;
  if (strong && !revealing)
    for (int k = 0; k < p.play.Cells(); ++k)
      if (p.play.IsPicked(k)) DrawStrongPick(m, p.CellOnScreen(k));
  // The tile cursor, while the keyboard or a gamepad plays.
  if (game.State == ScreenState::Playing && game.input.keyFocus && FocusOf(game) == 0) {
    const puzzle::Rect r = p.CellOnScreen(p.play.CursorCell());
    if (strong) {
      DrawStrongCursor(m, r);
      return;
    }
    const int edge = m.SpriteWidth(sprite::kCursorLeft);
    m.DisplaySprite(sprite::kCursorTop, r.left, r.top);
    m.DisplaySprite(sprite::kCursorBottom, r.left, r.bottom - edge);
    m.DisplaySprite(sprite::kCursorLeft, r.left, r.top);
    m.DisplaySprite(sprite::kCursorRight, r.right - edge, r.top);
    // The frame covers the pick's ring: the pick is shown again inside it.
    if (p.play.IsPicked(p.play.CursorCell()))
      m.DisplayTransparentSprite(sprite::kSelectedInset, r.left + edge, r.top + edge);
  }
}

namespace {

puzzle::Rect ButtonRect(const Game& game, BarButton button) {
  return puzzle::BarButtonRect(game.display.ScreenWidth, game.display.ScreenHeight, game.layout.IconWidth,
                               game.layout.IconHeight, button);
}

bool Over(const Game& game, BarButton button, int x, int y) {
  return puzzle::Inside(ButtonRect(game, button), x, y);
}

// The middle button and the preview key go between the board and its preview.
void ShowPreview(Game& game) { game.State = ScreenState::Preview; }
void BackToBoard(Game& game) { game.State = ScreenState::Playing; }

void HoverPlaying(Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  p.PauseLook = Over(game, BarButton::Pause, x, y) ? sprite::kPauseActive : sprite::kPause;
  p.GridLook = Over(game, BarButton::Grid, x, y) ? sprite::kGridActive : sprite::kGrid;
  p.PreviewLook = Over(game, BarButton::Preview, x, y) ? sprite::kPreviewActive : sprite::kPreview;
}

void ClickPlaying(Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  if (Over(game, BarButton::Pause, x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    OpenInGameMenu(game);
  } else if (Over(game, BarButton::Grid, x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    p.gridShown = !p.gridShown;
  } else if (Over(game, BarButton::Preview, x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    ShowPreview(game);
  } else {
    ClickBoard(game, x, y);
  }
}

bool PreviewKey(const media::KeyStroke& s) { return s.Released(key::kH) || s.Released(pad::kY); }

// The board's focus: the tiles (0, the tile cursor) or one of the bar's buttons in reading order.
constexpr std::array<BarButton, 3> kBarOrder = {BarButton::Grid, BarButton::Pause, BarButton::Preview};

// Lights the bar's button that has the focus, none while the tiles have it.
void ShowBarFocus(Game& game, int focus) {
  if (focus <= 0) {
    HoverPlaying(game, -1, -1);
    return;
  }
  const puzzle::Rect r = ButtonRect(game, kBarOrder[static_cast<std::size_t>(focus - 1)]);
  HoverPlaying(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Undo and redo; Tab goes from the tiles through the bar's buttons and back, Enter presses the
// lit button; the arrows move the tile cursor (taking the focus back from the bar) and Enter,
// Space or A pick under it. A cursor not shown yet (the pointer had the board) is first shown
// where it stands.
void CursorKeys(Game& game, const media::KeyStroke& stroke) {
  using puzzle::Arrow;
  PuzzleState& p = game.puzzle;
  const FocusInput in = ReadFocusInput(stroke);
  if (in.undo) p.play.Undo();
  else if (in.redo) p.play.Redo();
  int& focus = FocusOf(game);
  const int stops = static_cast<int>(kBarOrder.size()) + 1;
  if (in.next != in.previous) {
    TakeFocus(game);
    focus = (focus + (in.next ? 1 : stops - 1)) % stops;
    ShowBarFocus(game, focus);
    return;
  }
  if (focus > 0 && game.input.keyFocus) {
    if (in.press) {
      const puzzle::Rect r = ButtonRect(game, kBarOrder[static_cast<std::size_t>(focus - 1)]);
      ClickPlaying(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      return;
    }
    if (!in.AnyArrow()) return;
    focus = 0;
    ShowBarFocus(game, 0);
    return;
  }
  if (!in.AnyArrow() && !in.press) return;
  if (!game.input.keyFocus) {
    TakeFocus(game);
    return;
  }
  for (Arrow a : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right})
    if (in.Has(a)) p.play.MoveCursor(a);
  if (in.press) {
    const puzzle::Rect r = p.CellOnScreen(p.play.CursorCell());
    ClickPlaying(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
}

// The hint key, T or a gamepad's Back: the right tile into the cell under the tile cursor, or,
// while the pointer plays, into the first cell out of place.
void HintKey(Game& game) {
  if (game.settings.Hints != 1) return;
  PuzzleState& p = game.puzzle;
  p.play.Hint(game.input.keyFocus ? p.play.CursorCell() : -1);
}

// The grid key, then the preview key; a gamepad's X and Y are the same keys.
void PlayingKeys(Game& game, const media::KeyStroke& stroke) {
  if (stroke.Released(key::kT) || stroke.Released(pad::kBack)) HintKey(game);
  if (stroke.Released(key::kG) || stroke.Released(pad::kX)) game.puzzle.gridShown = !game.puzzle.gridShown;
  if (PreviewKey(stroke)) {
    ShowPreview(game);
    return;
  }
  CursorKeys(game, stroke);
}

void LeavePreview(Game& game) {
  game.puzzle.PreviewLook = sprite::kPreview;
  game.State = ScreenState::Playing;
}

// The preview key, or Enter, Space and A as a click.
void PreviewKeys(Game& game, const media::KeyStroke& stroke) {
  if (PreviewKey(stroke)) BackToBoard(game);
  else if (ReadFocusInput(stroke).press) LeavePreview(game);
}

void DrawPreview(Game& game) {
  DrawBoardScreen(game, false);
  DrawShadowAndPreview(game);
}

constexpr ScreenMusic kInGameMusic{.track = sound::kInGameMusic};

}  // namespace

const Screen kReveal = {
    .draw =
        [](Game& game) {
          DrawBoardScreen(game, true);
          DrawShadowAndPreview(game);
        },
    .step = StepReveal,
    .busy = Animated,
    .music = kInGameMusic,
};

const Screen kPlaying = {
    .draw = [](Game& game) { DrawBoardScreen(game, false); },
    .step = StepSwap,
    .hover = HoverPlaying,
    .click = ClickPlaying,
    .middleClick = ShowPreview,
    .rightClick = [](Game& game) { game.puzzle.play.Cancel(); },
    .keys = PlayingKeys,
    .escape = OpenInGameMenu,
    .pause = OpenInGameMenu,
    .busy = [](const Game& game) { return game.puzzle.play.SwapPending() || game.puzzle.glintFrames > 0; },
    .music = kInGameMusic,
    .keepsBoard = true,
};

const Screen kPreview = {
    .draw = DrawPreview,
    .click = [](Game& game, int, int) { LeavePreview(game); },
    .middleClick = BackToBoard,
    .keys = PreviewKeys,
    .escape = BackToBoard,
    .pause =
        [](Game& game) {
          game.puzzle.PreviewLook = sprite::kPreview;
          OpenInGameMenu(game);
        },
    .music = kInGameMusic,
    .keepsBoard = true,
};

}  // namespace screens
