// Picture slots: layout, thumbnails and previews, the selection screen and the start popup.
#include "frame/game.h"
#include "presentation/assets.h"
#include "presentation/menu_sprites.h"
#include "puzzle/board.h"
#include "puzzle/geometry.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_input.h"
#include "screens/music.h"
#include "screens/navigation.h"

namespace puzzle {
namespace {

namespace sprite = presentation::sprite;
namespace sound = presentation::sound;

// Lays out the selection screen and the board, builds each slot's sprites, and answers hovering
// and clicks on the selection screen and its start popup. The slots in game.puzzle are the shared
// state: layout fills their rectangles, preparation fills their sprite and image handles, and the
// hover and click code reads both. ChosenSlot carries a click on a saved picture over to the
// popup, which then starts the game or returns to the selection.
int IconHeightOf(const frame::Game& game) {
  return game.layout.IconHeight > 0 ? game.layout.IconHeight : IconHeightFor(game.screen.ScreenWidth);
}

int IconWidthOf(const frame::Game& game) {
  // Without a laid-out width it follows from the height at 128 to 84, multiplying first so the
  // integer division loses less: a height of 42 gives 64.
  return game.layout.IconWidth > 0 ? game.layout.IconWidth : IconHeightOf(game) * 128 / 84;
}

Rect RectOf(const PictureSlot& s) { return {s.left, s.top, s.right, s.bottom}; }

void SetRect(PictureSlot& s, const Rect& r) {
  s.left = r.left;
  s.top = r.top;
  s.right = r.right;
  s.bottom = r.bottom;
}

// A white frame around the picture scaled to width x height; the frame is frame / 2 on the top
// and left and the rest of it on the other two sides.
int FramedSprite(frame::Game& game, int number, int image, int width, int height, int frame) {
  media::Media& m = game.media;
  const int s = m.CreateSprite(number, width + frame, height + frame);
  if (s == media::kNone) return media::kNone;
  // The sprite is returned even when drawing on it can't start, so a valid handle does not prove
  // that the picture was drawn.
  if (m.StartDrawingOnSprite(s)) {
    m.Box(0, 0, width + frame, height + frame, presentation::colour::kWhite);
    m.DrawImage(image, frame / 2, frame / 2, width, height);
    m.StopDrawing();
  }
  return s;
}

// Clears the flag and zooms the thumbnail back to slot size; a slot without a thumbnail only loses
// the flag.
void Unhover(frame::Game& game, PictureSlot& s) {
  s.hovered = 0;
  if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, game.puzzle.grid.SlotWidth, game.puzzle.grid.SlotHeight);
}

}  // namespace

void LayoutPictureGrid(frame::Game& game) {
  PuzzleState& p = game.puzzle;
  const int w = game.screen.ScreenWidth, h = game.screen.ScreenHeight;
  // Uses the TileSize held at this moment. LayoutBoard, which runs afterwards, sets the new one
  // and then refreshes the values for the preview.
  p.grid = ComputePictureGrid(w, h, IconHeightOf(game), p.TileSize);
  for (int n = 1; n <= kPictures; ++n) {
    PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    SetRect(s, SlotRect(p.grid, n));
    s.hovered = 0;
  }
  PictureSlot& home = p.PictureSlots[0];
  const int iw = IconWidthOf(game), ih = IconHeightOf(game);
  // The right edge is the left edge plus iw, not w / 2 + iw / 2, so an odd width stays whole: w
  // 1000 and iw 129 give 436 to 565.
  SetRect(home, {w / 2 - iw / 2, h - ih, w / 2 - iw / 2 + iw, h});
  home.buttonSprite = sprite::kHome;
}

void LayoutBoard(frame::Game& game) {
  PuzzleState& p = game.puzzle;
  const int w = game.screen.ScreenWidth, h = game.screen.ScreenHeight;
  const BoardGeometry b = ComputeBoard(w, h, game.screen.AspectRatio, IconHeightOf(game));
  p.TileSize = b.TileSize;
  p.BoardLeft = b.BoardLeft;
  p.BoardTop = b.BoardTop;
  // Computed again because TileSize has just changed. Only the preview values and the frame width
  // are taken over; the slot and thumbnail sizes stay as LayoutPictureGrid left them, matching the
  // slot rectangles set there.
  const PictureGrid g = ComputePictureGrid(w, h, IconHeightOf(game), p.TileSize);
  p.grid.PreviewWidth = g.PreviewWidth;
  p.grid.PreviewHeight = g.PreviewHeight;
  p.grid.PreviewLeft = g.PreviewLeft;
  p.grid.PreviewTop = g.PreviewTop;
  p.grid.FrameWidth = g.FrameWidth;
}

void PrepareThumbnail(frame::Game& game, int slot, int image) {
  if (slot < 1 || slot > kPictures) return;
  PuzzleState& p = game.puzzle;
  PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(slot)];
  // A new screen opening: what was made for a chosen picture fits the old screen.
  if (s.picture >= 0 && game.media.IsImage(s.picture)) game.media.FreeImage(s.picture);
  if (s.previewSprite >= 0) game.media.FreeSprite(s.previewSprite);
  // Both handles go to -1 once released, so a later call won't free them again and hovering sees
  // that no picture is held.
  s.picture = s.previewSprite = -1;
  const PictureGrid& g = p.grid;
  s.thumbSprite = FramedSprite(game, kThumbSpriteBase + slot, image, g.ThumbWidth, g.ThumbHeight, g.FrameWidth);
  s.hovered = 0;
}

void PreparePicture(frame::Game& game, int slot, int image) {
  if (slot < 1 || slot > kPictures) return;
  PuzzleState& p = game.puzzle;
  media::Media& m = game.media;
  // Only the chosen picture is kept at full size: the one chosen before goes.
  for (int n = 1; n <= kPictures; ++n) {
    PictureSlot& other = p.PictureSlots[static_cast<std::size_t>(n)];
    // An image equal to the incoming one is spared, since it is about to be drawn from and kept.
    if (other.picture >= 0 && other.picture != image && m.IsImage(other.picture)) m.FreeImage(other.picture);
    other.picture = -1;
    // The chosen slot's own preview is not freed here; its handle is replaced below by a sprite
    // created under the same number.
    if (n != slot && other.previewSprite >= 0) m.FreeSprite(other.previewSprite);
    if (n != slot) other.previewSprite = -1;
  }
  PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(slot)];
  s.picture = image;
  const PictureGrid& g = p.grid;
  // The preview must be drawn before the resize below, which changes the very image it is drawn
  // from to board size.
  s.previewSprite =
      FramedSprite(game, kPreviewSpriteBase + slot, image, g.PreviewWidth, g.PreviewHeight, g.FrameWidth);
  m.ResizeImage(image, kColumns * p.TileSize, kRows * p.TileSize);
}

void ResetHomeButton(frame::Game& game) { game.puzzle.PictureSlots[0].buttonSprite = sprite::kHome; }

void HoverPictureSelect(frame::Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  PictureSlot& home = p.PictureSlots[0];
  home.buttonSprite = Inside(RectOf(home), x, y) ? sprite::kHomeActive : sprite::kHome;
  for (int n = 1; n <= kPictures; ++n) {
    PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    const std::uint8_t inside = Inside(RectOf(s), x, y) ? 1 : 0;
    // Work is done only when the pointer enters or leaves a slot, so resting on one neither zooms
    // its sprite again nor repeats the prefetch.
    if (inside == s.hovered) continue;
    if (inside == 0) {
      Unhover(game, s);
    } else {
      s.hovered = 1;
      if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, p.grid.HoverWidth, p.grid.HoverHeight);
      // Most hovered pictures are then chosen: their decoding starts now, on a worker.
      if (s.thumbSprite >= 0 && s.picture < 0) presentation::PrefetchPicture(game, n);
    }
  }
}

void ClickPictureSelect(frame::Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  p.ChosenSlot = -1;
  // The search starts at slot 0 and stops at the first hit, so the home button wins should its
  // rectangle overlap a picture's.
  for (int n = 0; n <= kPictures; ++n) {
    if (Inside(RectOf(p.PictureSlots[static_cast<std::size_t>(n)]), x, y)) {
      p.ChosenSlot = n;
      break;
    }
  }
  if (p.ChosenSlot < 0) return;
  if (p.ChosenSlot == 0) {
    screens::PlayEffect(game, sound::kClick);
    screens::GoToMainMenu(game);
    return;
  }
  PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(p.ChosenSlot)];
  // The thumbnail returns to normal size before any screen change, so it isn't left enlarged when
  // the selection is shown again.
  Unhover(game, s);
  if (s.thumbSprite < 0) return;  // the picture never loaded: there is nothing to cut
  if (s.savedGame != 0) {
    // A popup left by CONTINUE would otherwise open with that row still lit.
    screens::EnterTable(game, game.input.StartPopupHover,
                        presentation::HighlightStartPopup, frame::ScreenState::StartPopup);
    return;
  }
  screens::PlayEffect(game, sound::kClick);
  StartGame(game, p.ChosenSlot);
}

void HoverStartPopup(frame::Game& game, int x, int y) {
  screens::HoverTable(game, game.buttons.StartPopupButtons, game.input.StartPopupHover,
                      presentation::HighlightStartPopup, x, y);
}

void ClickStartPopup(frame::Game& game) {
  PuzzleState& p = game.puzzle;
  const int row = game.input.StartPopupHover;
  // StartPopupHover is the row last lit by hovering; with none of the three rows lit, the click
  // does nothing.
  if (row < 1 || row > 3) return;
  screens::PlayEffect(game, sound::kClick);
  // Row 3 goes back to the selection, and so does any row when ChosenSlot names no picture, which
  // also keeps the index below in range.
  if (row == 3 || p.ChosenSlot < 1 || p.ChosenSlot > kPictures) {
    screens::EnterTable(game, game.input.StartPopupHover,
                        presentation::HighlightStartPopup, frame::ScreenState::PictureSelect);
    return;
  }
  // Row 2 drops the saved flag before StartGame runs; row 1 starts with the flag as it is.
  if (row == 2) p.PictureSlots[static_cast<std::size_t>(p.ChosenSlot)].savedGame = 0;
  StartGame(game, p.ChosenSlot);
}

}  // namespace puzzle
