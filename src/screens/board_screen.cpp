// The board's screens: the reveal, play with the bottom-bar buttons and keys, and the preview.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "puzzle/geometry.h"
#include "screens/board.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"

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
  } else if (p.board.PickCount() < 2) {
    ClickBoard(game, x, y);
  }
}

bool PreviewKey(const media::Media& m) { return m.KeyboardReleased(key::kH) || m.KeyboardReleased(pad::kY); }

// Undo and redo; the arrows move the tile cursor and Enter, Space or A pick under it. A cursor
// not shown yet (the pointer had the board) is first shown where it stands.
void CursorKeys(Game& game) {
  using puzzle::Arrow;
  PuzzleState& p = game.puzzle;
  const FocusInput in = ReadFocusInput(game.media);
  if (in.undo) UndoSwap(game);
  else if (in.redo) RedoSwap(game);
  if (!in.AnyArrow() && !in.press) return;
  if (!game.input.keyFocus) {
    TakeFocus(game);
    return;
  }
  for (Arrow a : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right})
    if (in.Has(a)) p.cursor = puzzle::MoveTileCursor(p.cursor, a);
  if (in.press) {
    const puzzle::Rect r = puzzle::CellRect(p.Place(), puzzle::CursorCell(p.cursor));
    ClickPlaying(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
}

// The grid key, then the preview key; a gamepad's X and Y are the same keys.
void PlayingKeys(Game& game) {
  const media::Media& m = game.media;
  if (m.KeyboardReleased(key::kG) || m.KeyboardReleased(pad::kX)) game.puzzle.gridShown = !game.puzzle.gridShown;
  if (PreviewKey(m)) {
    ShowPreview(game);
    return;
  }
  CursorKeys(game);
}

void LeavePreview(Game& game) {
  game.puzzle.PreviewLook = sprite::kPreview;
  game.State = ScreenState::Playing;
}

// The preview key, or Enter, Space and A as a click.
void PreviewKeys(Game& game) {
  if (PreviewKey(game.media)) BackToBoard(game);
  else if (ReadFocusInput(game.media).press) LeavePreview(game);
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
    .rightClick = CancelSelection,
    .keys = PlayingKeys,
    .escape = OpenInGameMenu,
    .pause = OpenInGameMenu,
    .busy = [](const Game& game) { return game.puzzle.board.PickCount() == 2; },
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
