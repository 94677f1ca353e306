// Texts drawn at their final size onto sprites already given their display size.
#pragma once

#include <string>
#include <vector>

#include "media/media.h"
#include "presentation/rich_text.h"

namespace presentation {

enum class Align { Left, Centre, Right };

// Draws on one sprite between construction and destruction. Positions are given in the pixels of
// the sprite's own image, as the layout states them, and fonts are rasterised at the sprite's
// scale, so nothing is shrunk after it is drawn. A text whose glyphs would leave the sprite is
// moved inside it, and only when it cannot fit at all drawn smaller.
class SpriteText {
 public:
  SpriteText(media::Media& media, int sprite);
  ~SpriteText();
  SpriteText(const SpriteText&) = delete;
  SpriteText& operator=(const SpriteText&) = delete;

  int X(int imageX) const;
  int Y(int imageY) const;

  void Font(int font) { font_ = font; }
  // The language of the texts: a face with capitals only shows lower-case letters as capitals,
  // so its texts are upper-cased first by that language's rules (a Turkish "i" keeps its dot).
  void Language(std::string id) { language_ = std::move(id); }
  // The whole sprite filled with one colour, under the texts drawn after.
  void Fill(media::Rgb colour);
  // A text whose cell is centred on the image point (x, y).
  void Centred(const std::string& text, int x, int y, media::Rgb front, media::Rgb back);
  // The same with no cell: the glyphs alone over what the art has there.
  void CentredGlyphs(const std::string& text, int x, int y, media::Rgb front);
  // A text aligned on image x with its cell's top at image y, in two steps: its cell filled in
  // back, and later its glyphs alone, so lines closer together than their cells are tall do not
  // cut each other's accents.
  void LineBox(const std::string& text, Align align, int x, int y, media::Rgb back);
  void LineGlyphs(const std::string& text, Align align, int x, int y, media::Rgb front);
  // A settings row: the label at the left edge, the value at the right, on one baseline placed so
  // that accents above and marks below the letters stay inside the row.
  void Row(const std::string& label, const std::string& value, media::Rgb front, media::Rgb back);

  // Rich text broken into lines in the image's pixels as the lines measure at the final size;
  // each line is then set at that size from its scaled start, its words spaced by the drawn
  // font's own advances and kerning, so the gaps are the same at every size.
  class Rich : public RichTextTarget {
   public:
    Rich(SpriteText& text, media::Rgb back) : text_(text), back_(back) {}
    int Width(const std::string& utf8) override;
    void DrawLine(int left, int y, const std::vector<RichRun>& runs) override;

   private:
    SpriteText& text_;
    media::Rgb back_;
  };

 private:
  struct Placed {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Selects the font at the largest scale up to the sprite's at which the texts' ink fits the
  // sprite, and returns their joint ink relative to a cell at (0, 0) for the first text.
  media::InkBox FitFont(const std::string& text);
  Placed Place(const std::string& text, Align align, double x, double y, bool centred);
  int Inside(int at, int inkLow, int inkHigh, int size) const;
  // The text as the current font is to draw it.
  std::string Shown(const std::string& text);

  media::Media& m_;
  bool drawing_ = false;
  int width_ = 0, height_ = 0;
  double sx_ = 1.0, sy_ = 1.0;
  int font_ = 0;
  std::string language_;
  int capitalsFont_ = -1;  // the font capitalsOnly_ was measured for
  bool capitalsOnly_ = false;
};

}  // namespace presentation
