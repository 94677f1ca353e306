// Drawing shared by the puzzle screens: the selection grid, the board with its bar, the preview.
#include "screens/draw.h"

#include "puzzle/geometry.h"
#include "screens/board_screen.h"
#include "screens/own_page.h"
#include "state/game.h"

namespace screens {
namespace {

namespace sprite = state::sprite;
using puzzle::BarButton;
using puzzle::kPictures;
using state::PictureSlot;
using state::PuzzleState;

// Clears the whole screen, so it has to come before everything else in a frame. The bar is centred
// and rests on the bottom edge: on a screen 1280 wide, a bar of 600 starts at 640 - 300 = 340.
void DrawBackgroundAndBar(state::Game& game) {
  const state::Layout& l = game.layout;
  game.media.ClearScreen(state::colour::kGameBackground);
  game.media.DisplayTransparentSprite(sprite::kLongBar, game.display.ScreenWidth / 2 - l.BarWidth / 2,
                                      game.display.ScreenHeight - l.BarHeight);
}

// The places are worked out from the screen and icon sizes on each draw, while the Look fields
// hold the sprite each button shows at the moment.
void DrawBarButtons(state::Game& game) {
  const PuzzleState& p = game.puzzle;
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  const int iw = game.layout.IconWidth, ih = game.layout.IconHeight;
  const puzzle::Rect pause = puzzle::BarButtonRect(w, h, iw, ih, BarButton::Pause);
  const puzzle::Rect grid = puzzle::BarButtonRect(w, h, iw, ih, BarButton::Grid);
  const puzzle::Rect preview = puzzle::BarButtonRect(w, h, iw, ih, BarButton::Preview);
  game.media.DisplayTransparentSprite(p.PauseLook, pause.left, pause.top);
  game.media.DisplayTransparentSprite(p.GridLook, grid.left, grid.top);
  game.media.DisplayTransparentSprite(p.PreviewLook, preview.left, preview.top);
}

}  // namespace

void DrawSelection(state::Game& game, bool enlargeHovered) {
  const PuzzleState& p = game.puzzle;
  media::Media& m = game.media;
  DrawBackgroundAndBar(game);
  // Slot 0 is the home button, which is why the thumbnails below count from 1. It and the page
  // buttons are drawn on both kinds of page; the own page then replaces the thumbnails altogether.
  const PictureSlot& home = p.PictureSlots[0];
  m.DisplayTransparentSprite(home.buttonSprite, home.left, home.top);
  DrawPageButtons(game);
  if (OwnPageShown(game)) {
    DrawOwnPlaces(game, enlargeHovered);
    return;
  }
  for (int n = 1; n <= kPictures; ++n) {
    const PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    // A negative sprite number means there is no thumbnail to draw; the slot's place stays empty
    // and the others do not move up.
    if (s.thumbSprite < 0) continue;
    // Only the corner changes here: with shifts of 10 and 6, a slot at 200, 100 is drawn at 190,
    // 94. Both branches draw thumbSprite, so the enlarged image has to be in it already.
    if (enlargeHovered && s.hovered == 1)
      m.DisplaySprite(s.thumbSprite, s.left - p.grid.HoverShiftX, s.top - p.grid.HoverShiftY);
    else
      m.DisplaySprite(s.thumbSprite, s.left, s.top);
  }
}

void DrawBoardScreen(state::Game& game, bool revealing) {
  DrawBackgroundAndBar(game);
  DrawBarButtons(game);
  DrawBoard(game, revealing);
}

// Nothing is cleared here, so the shadow falls over whatever the caller has drawn before.
void DrawShadowAndPreview(state::Game& game) {
  const PuzzleState& p = game.puzzle;
  media::Media& m = game.media;
  m.DisplayTransparentSprite(sprite::kShadow, 0, 0);
  const int current = p.currentPicture;
  // Keeps the index within the slots, the own picture's included. With no such picture the shadow
  // stays, without preview or caption.
  if (current < 1 || current > state::kOwnSlot) return;
  const int preview = p.PictureSlots[static_cast<std::size_t>(current)].previewSprite;
  m.DisplaySprite(preview, p.grid.PreviewLeft, p.grid.PreviewTop);
  // Below the picture, how to go back to the tiles.
  const int gap = m.SpriteHeight(sprite::kPreviewCaption) / 2;
  // The caption is centred on the screen, half its own height below the preview: a preview at 100,
  // 400 high, with a caption 40 high puts it at 520.
  m.DisplaySprite(sprite::kPreviewCaption, game.display.ScreenWidth / 2 - m.SpriteWidth(sprite::kPreviewCaption) / 2,
                  p.grid.PreviewTop + m.SpriteHeight(preview) + gap);
}

void DrawFinishedBoard(state::Game& game) {
  media::Media& m = game.media;
  m.ClearScreen(state::colour::kGameBackground);
  DrawBoard(game, false);
}

// Kept apart from DrawFinishedBoard so that the completion screen can draw its snow between the
// two, with the banner in front of the flakes.
void DrawFinishBanner(state::Game& game) {
  media::Media& m = game.media;
  const int w = m.SpriteWidth(sprite::kCompleteCaption), h = m.SpriteHeight(sprite::kCompleteCaption);
  // Where the bar stood, under the board.
  m.DisplaySprite(sprite::kCompleteCaption, game.display.ScreenWidth / 2 - w / 2, game.display.ScreenHeight - h);
}

}  // namespace screens
