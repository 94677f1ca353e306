// Text at its final size on a sprite: scaled positions, fonts rasterised at the sprite's scale,
// glyphs kept inside the sprite.
#include "presentation/sprite_text.h"

#include <algorithm>
#include <cmath>

#include "presentation/upper_case.h"

namespace presentation {

SpriteText::SpriteText(media::Media& media, int sprite) : m_(media) {
  width_ = m_.SpriteWidth(sprite);
  height_ = m_.SpriteHeight(sprite);
  const int iw = m_.SpriteImageWidth(sprite), ih = m_.SpriteImageHeight(sprite);
  if (iw <= 0 || ih <= 0 || width_ <= 0 || height_ <= 0) return;
  sx_ = static_cast<double>(width_) / iw;
  sy_ = static_cast<double>(height_) / ih;
  drawing_ = m_.StartDrawingOnSprite(sprite);
}

SpriteText::~SpriteText() {
  if (drawing_) m_.StopDrawing();
}

int SpriteText::X(int imageX) const { return static_cast<int>(std::lround(imageX * sx_)); }
int SpriteText::Y(int imageY) const { return static_cast<int>(std::lround(imageY * sy_)); }

std::string SpriteText::Shown(const std::string& text) {
  if (language_.empty()) return text;
  if (capitalsFont_ != font_) {
    // A face draws capitals only when its small letters without ascenders or descenders stand as
    // tall as its capitals; in any other face they reach the x-height only.
    m_.DrawingFont(font_);
    const media::InkBox small = m_.TextInk("acemnorsuvwxz"), capitals = m_.TextInk("ACEMNORSUVWXZ");
    capitalsOnly_ = !small.Empty() && std::abs(small.top - capitals.top) <= 1 &&
                    std::abs(small.bottom - capitals.bottom) <= 1;
    capitalsFont_ = font_;
  }
  return capitalsOnly_ ? UpperCase(text, language_) : text;
}

media::InkBox SpriteText::FitFont(const std::string& text) {
  double scale = sy_;
  media::InkBox ink;
  for (int attempt = 0; attempt < 4; ++attempt) {
    m_.DrawingFont(font_, scale);
    ink = m_.TextInk(text);
    const int w = ink.right - ink.left, h = ink.bottom - ink.top;
    if (ink.Empty() || (w <= width_ && h <= height_)) break;
    scale *= std::min(static_cast<double>(width_) / w, static_cast<double>(height_) / h) * 0.99;
  }
  return ink;
}

// The cell position that keeps ink [at + inkLow, at + inkHigh) inside [0, size), the start winning
// when both edges cannot hold.
int SpriteText::Inside(int at, int inkLow, int inkHigh, int size) const {
  if (at + inkHigh > size) at = size - inkHigh;
  if (at + inkLow < 0) at = -inkLow;
  return at;
}

SpriteText::Placed SpriteText::Place(const std::string& text, Align align, double x, double y, bool centred) {
  const media::InkBox ink = FitFont(text);
  Placed p;
  p.width = m_.TextWidth(text);
  p.height = m_.TextHeight(text);
  const int ax = static_cast<int>(std::lround(x)), ay = static_cast<int>(std::lround(y));
  p.x = align == Align::Left ? ax : align == Align::Centre ? ax - p.width / 2 : ax - p.width;
  p.y = centred ? ay - p.height / 2 : ay;
  if (!ink.Empty()) {
    p.x = Inside(p.x, ink.left, ink.right, width_);
    p.y = Inside(p.y, ink.top, ink.bottom, height_);
  }
  return p;
}

void SpriteText::Fill(media::Rgb colour) {
  if (drawing_) m_.Box(0, 0, width_, height_, colour);
}

void SpriteText::Centred(const std::string& original, int x, int y, media::Rgb front, media::Rgb back) {
  if (!drawing_) return;
  const std::string text = Shown(original);
  const Placed p = Place(text, Align::Centre, x * sx_, y * sy_, true);
  m_.DrawText(p.x, p.y, text, front, back);
}

void SpriteText::CentredGlyphs(const std::string& original, int x, int y, media::Rgb front) {
  if (!drawing_) return;
  const std::string text = Shown(original);
  const Placed p = Place(text, Align::Centre, x * sx_, y * sy_, true);
  m_.DrawTextOver(p.x, p.y, text, front);
}

void SpriteText::LineBox(const std::string& original, Align align, int x, int y, media::Rgb back) {
  if (!drawing_) return;
  const std::string text = Shown(original);
  const Placed p = Place(text, align, x * sx_, y * sy_, false);
  m_.Box(p.x, p.y, p.width, p.height, back);
}

void SpriteText::LineGlyphs(const std::string& original, Align align, int x, int y, media::Rgb front) {
  if (!drawing_) return;
  const std::string text = Shown(original);
  const Placed p = Place(text, align, x * sx_, y * sy_, false);
  m_.DrawTextOver(p.x, p.y, text, front);
}

void SpriteText::Row(const std::string& labelText, const std::string& valueText, media::Rgb front,
                     media::Rgb back) {
  if (!drawing_) return;
  const std::string label = Shown(labelText), value = Shown(valueText);
  // Both texts share one font size: the largest at which each fits.
  double scale = sy_;
  media::InkBox a, b;
  for (int attempt = 0; attempt < 4; ++attempt) {
    m_.DrawingFont(font_, scale);
    a = m_.TextInk(label);
    b = m_.TextInk(value);
    const int top = std::min(a.Empty() ? b.top : a.top, b.Empty() ? a.top : b.top);
    const int bottom = std::max(a.Empty() ? b.bottom : a.bottom, b.Empty() ? a.bottom : b.bottom);
    const int widest = std::max(a.right - a.left, b.right - b.left);
    if ((a.Empty() && b.Empty()) || (bottom - top <= height_ && widest <= width_)) break;
    scale *= std::min(static_cast<double>(height_) / std::max(1, bottom - top),
                      static_cast<double>(width_) / std::max(1, widest)) * 0.99;
  }
  // Capitals centred in the row, which leaves as much room for accents as for marks below.
  const media::InkBox cap = m_.TextInk("H");
  int y = (height_ - (cap.bottom - cap.top) + 1) / 2 - cap.top;
  for (const media::InkBox& ink : {a, b})
    if (!ink.Empty()) y = Inside(y, ink.top, ink.bottom, height_);
  int labelX = 0, valueX = width_ - m_.TextWidth(value);
  if (!a.Empty()) labelX = Inside(labelX, a.left, a.right, width_);
  if (!b.Empty()) valueX = Inside(valueX, b.left, b.right, width_);
  m_.DrawText(labelX, y, label, front, back);
  m_.DrawText(valueX, y, value, front, back);
}

// Measured at the drawn size and given back in the image's pixels, so that a line breaks where
// it would pass the box as it is drawn, not as the unscaled font would set it.
int SpriteText::Rich::Width(const std::string& utf8) {
  const std::string shown = text_.Shown(utf8);
  text_.m_.DrawingFont(text_.font_, text_.sy_);
  return static_cast<int>(std::ceil(text_.m_.TextWidth(shown) / text_.sx_));
}

void SpriteText::Rich::DrawLine(int left, int y, const std::vector<RichRun>& runs) {
  if (!text_.drawing_) return;
  media::Media& m = text_.m_;
  std::vector<RichRun> shown = runs;
  for (RichRun& run : shown) run.text = text_.Shown(run.text);
  m.DrawingFont(text_.font_, text_.sy_);
  // Every cell first, then the glyphs, so no run's cell covers what the one before reaches into.
  int x = text_.X(left);
  const int top = text_.Y(y);
  for (const RichRun& run : shown) {
    const int w = m.TextWidth(run.text);
    m.Box(x, top, w, m.TextHeight(run.text), back_);
    x += w;
  }
  x = text_.X(left);
  for (const RichRun& run : shown) x = m.DrawTextOver(x, top, run.text, run.front);
}

}  // namespace presentation
