// Drawing of the selection screen, the start popup and every state over the board.
#include "presentation/draw_keyed.h"
#include "puzzle/geometry.h"
#include "screens/board.h"
#include "screens/puzzle.h"
#include "state/game.h"

namespace screens {

using state::PictureSlot;
using state::PuzzleState;
using state::Snowflake;
using puzzle::Rect;
using puzzle::BarButton;
using puzzle::BarButtonRect;
using puzzle::kPictures;

namespace {

using state::ScreenState;
namespace sprite = state::sprite;

// A popup panel and its buttons over the shadow that dims the screen beneath.
template <std::size_t N>
void DrawShadowedPanel(media::Media& m, int panel, state::MenuGeometry::Place at,
                       const std::array<state::ButtonRow, N>& buttons) {
  // The shadow goes down before the panel, since drawn after it the shadow would dim the panel and
  // its buttons too.
  m.DisplayTransparentSprite(sprite::kShadow, 0, 0);
  presentation::DrawKeyedPanel(m, panel, at, buttons);
}

// Must come first in a frame, because ClearScreen wipes whatever was drawn before it. The bar is
// centred and sits on the bottom edge: a 1000 wide bar on a 1920 wide screen starts at 960 - 500 =
// 460.
void DrawBackgroundAndBar(state::Game& game) {
  const state::Layout& l = game.layout;
  game.media.ClearScreen(state::colour::kGameBackground);
  game.media.DisplayTransparentSprite(sprite::kLongBar, game.screen.ScreenWidth / 2 - l.BarWidth / 2,
                                      game.screen.ScreenHeight - l.BarHeight);
}

// Slot 0 is the home button, whose sprite the hover pass swaps, so the picture loop starts at 1.
void DrawSelection(state::Game& game, bool enlargeHovered) {
  const PuzzleState& p = game.puzzle;
  media::Media& m = game.media;
  DrawBackgroundAndBar(game);
  const PictureSlot& home = p.PictureSlots[0];
  m.DisplayTransparentSprite(home.buttonSprite, home.left, home.top);
  for (int n = 1; n <= kPictures; ++n) {
    const PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    // A negative sprite number means the slot has no thumbnail, and its place stays empty.
    if (s.thumbSprite < 0) continue;
    // Only the position changes here; the sprite itself is resized by the hover pass through
    // ZoomSprite. With left 100 and a shift of 10 it is drawn at 90.
    if (enlargeHovered && s.hovered == 1)
      m.DisplaySprite(s.thumbSprite, s.left - p.grid.HoverShiftX, s.top - p.grid.HoverShiftY);
    else
      m.DisplaySprite(s.thumbSprite, s.left, s.top);
  }
}

void DrawBarButtons(state::Game& game) {
  const PuzzleState& p = game.puzzle;
  const int w = game.screen.ScreenWidth, h = game.screen.ScreenHeight;
  const int iw = game.layout.IconWidth, ih = game.layout.IconHeight;
  const Rect pause = BarButtonRect(w, h, iw, ih, BarButton::Pause);
  const Rect grid = BarButtonRect(w, h, iw, ih, BarButton::Grid);
  const Rect preview = BarButtonRect(w, h, iw, ih, BarButton::Preview);
  game.media.DisplayTransparentSprite(p.PauseLook, pause.left, pause.top);
  game.media.DisplayTransparentSprite(p.GridLook, grid.left, grid.top);
  game.media.DisplayTransparentSprite(p.PreviewLook, preview.left, preview.top);
}

void DrawShadowAndPreview(state::Game& game) {
  const PuzzleState& p = game.puzzle;
  game.media.DisplayTransparentSprite(sprite::kShadow, 0, 0);
  const int current = p.currentPicture;
  // Guards the index below: slot 0 is the home button, not a picture. Outside the range the shadow
  // alone is drawn.
  if (current < 1 || current > kPictures) return;
  game.media.DisplaySprite(p.PictureSlots[static_cast<std::size_t>(current)].previewSprite, p.grid.PreviewLeft,
                           p.grid.PreviewTop);
}

}  // namespace

// The first switch finishes the selection states and leaves at once for states not drawn here. The
// board states break out of it to share one base, and the second switch adds what lies on top.
void DrawPuzzleState(state::Game& game) {
  media::Media& m = game.media;
  switch (game.State) {
    case ScreenState::PictureSelect:
      DrawSelection(game, true);
      return;
    case ScreenState::StartPopup:
      DrawSelection(game, false);
      DrawShadowedPanel(m, sprite::kStartPopupPanel, game.menus.startPopup, game.buttons.StartPopupButtons);
      return;
    case ScreenState::Reveal:
    case ScreenState::Playing:
    case ScreenState::InGameMenu:
    case ScreenState::InGameQuitConfirm:
    case ScreenState::Completed:
    case ScreenState::Preview:
      break;
    default:
      return;
  }
  // Painted back to front, so the overlays of the second switch cover the board and the bar.
  DrawBackgroundAndBar(game);
  DrawBarButtons(game);
  DrawBoard(game);
  switch (game.State) {
    case ScreenState::Reveal:
    case ScreenState::Preview:
      DrawShadowAndPreview(game);
      break;
    case ScreenState::InGameMenu:
      DrawShadowedPanel(m, sprite::kInGameMenuPanel, game.menus.inGameMenu, game.buttons.InGameMenuButtons);
      break;
    case ScreenState::InGameQuitConfirm:
      DrawShadowedPanel(m, sprite::kQuitPanel, game.menus.quitInGame, game.buttons.InGameQuitButtons);
      break;
    case ScreenState::Completed:
      for (const Snowflake& flake : game.puzzle.Snowflakes)
        m.DisplayTransparentSprite(sprite::kSnowflake, flake.x, flake.y);
      break;
    // Playing ends here, with nothing over the board.
    default:
      break;
  }
}

}  // namespace screens
