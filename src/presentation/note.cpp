#include "presentation/note.h"

#include <algorithm>
#include <cmath>

#include "state/game.h"

namespace presentation {

namespace sp = state::sprite;
namespace colour = state::colour;

void ShowNote(state::Game& game, const std::string& text) {
  media::Media& m = game.media;
  const state::Display& d = game.display;
  state::Note& note = game.note;
  note.framesLeft = 0;
  const double unit = m.FontPixelSize(state::font::kButton);
  if (unit <= 0 || d.ScreenWidth <= 0) return;
  // As large as the button labels' lower half, never under the menus' smallest text.
  const double em = std::max(11.0, 0.4 * std::max(game.menus.ButtonH, d.ScreenHeight / 16));
  const int height = static_cast<int>(std::lround(em * 1.6)), pad = static_cast<int>(std::lround(em * 0.8));
  const int border = std::max(1, height / 24);
  // Measured on the sprite it will be drawn on, then made at its width.
  if (m.CreateSprite(sp::kNote, d.ScreenWidth, height) == media::kNone || !m.StartDrawingOnSprite(sp::kNote)) return;
  m.DrawingFont(state::font::kButton, em / unit);
  const int textWidth = m.TextWidth(text);
  m.StopDrawing();
  const int width = std::min(d.ScreenWidth, textWidth + 2 * pad);
  if (m.CreateSprite(sp::kNote, width, height) == media::kNone || !m.StartDrawingOnSprite(sp::kNote)) return;
  m.Box(0, 0, width, height, colour::kWhite);
  m.Box(border, border, width - 2 * border, height - 2 * border, colour::kPanelRed);
  m.DrawingFont(state::font::kButton, em / unit);
  const media::InkBox ink = m.TextInk(text);
  m.DrawText(std::max(pad, (width - textWidth) / 2), (height - ink.top - ink.bottom) / 2, text, colour::kWhite,
             colour::kPanelRed);
  m.StopDrawing();
  note.x = (d.ScreenWidth - width) / 2;
  note.y = d.ScreenHeight - height - d.ScreenHeight / 10;
  note.framesLeft = kNoteFrames;
  note.faded = -1;
}

void DrawNote(state::Game& game) {
  state::Note& note = game.note;
  if (note.framesLeft <= 0) return;
  media::Media& m = game.media;
  // Never alone on a screen opened anew in this pass: from the next frame on.
  if (!m.FrameDrawn()) return;
  --note.framesLeft;
  if (!m.IsSprite(sp::kNote)) {
    note.framesLeft = 0;
    return;
  }
  // With reduced motion it is there, then it is not.
  if (note.framesLeft >= kNoteFadeFrames || game.settings.ReducedMotion == 1) {
    m.DisplaySprite(sp::kNote, note.x, note.y);
    return;
  }
  const int opacity = 255 * (note.framesLeft + 1) / (kNoteFadeFrames + 1);
  if (opacity != note.faded && m.FadedCopy(sp::kNote, sp::kNoteFaded, opacity) == media::kNone) return;
  note.faded = opacity;
  m.DisplayTransparentSprite(sp::kNoteFaded, note.x, note.y);
}

bool NoteShown(const state::Game& game) { return game.note.framesLeft > 0; }

}  // namespace presentation
