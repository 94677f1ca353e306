// The crop step: the picture taken in, dimmed outside the 16:9 frame that will be kept; the frame
// moved by a drag, the arrows or the d-pad, kept by Enter, A or its button, let go by Escape, B
// or CANCEL.
#include "presentation/music.h"
#include "presentation/own_page.h"
#include "puzzle/crop_frame.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace osp = state::own_sprite;
namespace sound = state::sound;
using puzzle::Arrow;
using state::CropStep;
using state::Game;

// Ends the step once and leaves the answer in done and kept; nothing here changes the screen. The
// guard makes the first answer stand, so Escape after Enter neither overrides it nor clicks again.
void Finish(Game& game, bool keep) {
  CropStep& c = game.pages.crop;
  if (!c.active || c.done) return;
  presentation::PlayEffect(game, sound::kClick);
  c.done = true;
  c.kept = keep;
  c.dragging = false;
}

// The new frame is stored before PlaceCropBright is called, since that call is handed only the
// game and not the rectangle. A move that leaves the corner where it was does not place the bright
// part again.
void Move(Game& game, const puzzle::Rect& to) {
  CropStep& c = game.pages.crop;
  const puzzle::Rect before = c.frame;
  c.frame = to;
  if (before.left != to.left || before.top != to.top) presentation::PlaceCropBright(game);
}

void DrawCrop(Game& game) {
  // Called on each draw, before anything is read from the step; while built is false only the
  // cleared background shows.
  presentation::BuildCropStep(game);
  const CropStep& c = game.pages.crop;
  media::Media& m = game.media;
  m.ClearScreen(state::colour::kGameBackground);
  if (!c.built) return;
  m.DisplaySprite(osp::kCropHint, 0, 0);
  m.DisplaySprite(osp::kCropPicture, c.shown.left, c.shown.top);
  // The frame is kept in picture pixels, so it is turned into screen coordinates before drawing.
  // The bright part must come after the whole picture, or it would be covered.
  const puzzle::Rect f = state::CropFrameOnScreen(c);
  m.DisplaySprite(osp::kCropBright, f.left, f.top);
  // One thickness serves all four edges, which lie outside the frame. With the frame at 100, 50
  // and an edge of 4, the upper and left strips start at 96, 46, while the lower and right ones
  // start at bottom and right themselves.
  const int edge = m.SpriteHeight(osp::kCropEdgeAcross);
  m.DisplaySprite(osp::kCropEdgeAcross, f.left - edge, f.top - edge);
  m.DisplaySprite(osp::kCropEdgeAcross, f.left - edge, f.bottom);
  m.DisplaySprite(osp::kCropEdgeDown, f.left - edge, f.top - edge);
  m.DisplaySprite(osp::kCropEdgeDown, f.right, f.top - edge);
  m.DisplaySprite(osp::kCropUse + (c.hover == 1 ? state::sprite::kActive : 0), c.useButton.left, c.useButton.top);
  m.DisplaySprite(osp::kCropCancel + (c.hover == 2 ? state::sprite::kActive : 0), c.cancelButton.left,
                  c.cancelButton.top);
}

// The pointer lights a button; held down on the picture it drags the frame, the whole drag
// measured from where it began.
void HoverCrop(Game& game, int x, int y) {
  CropStep& c = game.pages.crop;
  if (!c.built) return;
  c.hover = puzzle::Inside(c.useButton, x, y) ? 1 : puzzle::Inside(c.cancelButton, x, y) ? 2 : 0;
  const bool held = game.media.MouseButtonHeld(media::MouseButton::Left);
  if (!held) {
    c.dragging = false;
    return;
  }
  // The first call with the button held only notes the pointer and the frame; movement starts with
  // the next. Only this start has to lie inside the picture, so a drag goes on when the pointer
  // leaves it.
  if (!c.dragging) {
    if (!puzzle::Inside(c.shown, x, y)) return;
    c.dragging = true;
    c.dragX = x;
    c.dragY = y;
    c.dragFrame = c.frame;
    return;
  }
  const int pw = c.picture.pixels.width, ph = c.picture.pixels.height;
  const int dx = puzzle::DragToPicture(x - c.dragX, c.shown.right - c.shown.left, pw);
  const int dy = puzzle::DragToPicture(y - c.dragY, c.shown.bottom - c.shown.top, ph);
  // The distance is applied to dragFrame, not to the current frame, which already holds the
  // earlier part of the drag: a pointer 10 and then 15 away would otherwise add up to 25.
  Move(game, puzzle::MoveCropFrame(c.dragFrame, pw, ph, dx, dy));
}

void ClickCrop(Game& game, int x, int y) {
  const CropStep& c = game.pages.crop;
  if (puzzle::Inside(c.useButton, x, y)) Finish(game, true);
  else if (puzzle::Inside(c.cancelButton, x, y)) Finish(game, false);
}

void CropKeys(Game& game, const media::KeyStroke& stroke) {
  CropStep& c = game.pages.crop;
  const FocusInput in = ReadFocusInput(stroke);
  if (in.press) {
    Finish(game, true);
    return;
  }
  // Opposite arrows cancel to 0, and down is positive, as on the screen.
  const int sx = (in.Has(Arrow::Right) ? 1 : 0) - (in.Has(Arrow::Left) ? 1 : 0);
  const int sy = (in.Has(Arrow::Down) ? 1 : 0) - (in.Has(Arrow::Up) ? 1 : 0);
  if (sx != 0 || sy != 0)
    Move(game, puzzle::StepCropFrame(c.frame, c.picture.pixels.width, c.picture.pixels.height, sx, sy));
}

}  // namespace

const Screen kCropPicture = {
    .draw = DrawCrop,
    .hover = HoverCrop,
    .click = ClickCrop,
    .keys = CropKeys,
    .escape = [](Game& game) { Finish(game, false); },
    .busy = [](const Game& game) { return game.pages.crop.dragging; },
    .music = {.track = sound::kMenuMusic},
};

}  // namespace screens
