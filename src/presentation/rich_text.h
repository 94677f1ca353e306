// The rich text of the help page: words wrapped into a box, "n{N}" line feeds, "c{ }" highlights.
#pragma once

#include <string>
#include <vector>

#include "media/media.h"

namespace presentation {

// A stretch of one line in one colour: its words joined by single blanks, so the font spaces them
// with its own advances.
struct RichRun {
  std::string text;
  media::Rgb front;
  friend bool operator==(const RichRun&, const RichRun&) = default;
};

// Where rich text goes: measures a piece in layout pixels, and draws one line's runs one after
// another from (left, y), each starting where the previous one's advance ends at the drawn size.
class RichTextTarget {
 public:
  virtual ~RichTextTarget() = default;
  virtual int Width(const std::string& utf8) = 0;
  virtual void DrawLine(int left, int y, const std::vector<RichRun>& runs) = 0;
};

// The current drawing target of the media layer, in its current font, on the back colour.
class MediaTextTarget : public RichTextTarget {
 public:
  MediaTextTarget(media::Media& media, media::Rgb back) : media_(media), back_(back) {}
  int Width(const std::string& utf8) override { return media_.TextWidth(utf8); }
  void DrawLine(int left, int y, const std::vector<RichRun>& runs) override {
    for (const RichRun& run : runs) left = media_.DrawText(left, y, run.text, run.front, back_);
  }

 private:
  media::Media& media_;
  media::Rgb back_;
};

// Lays text out from (left, top), wrapping before a word that would pass right. Returns the y of
// the last line drawn on, so callers can check that the text fits.
int DrawRichText(RichTextTarget& target, int left, int top, int right, int lineHeight,
                 const std::string& text, media::Rgb colour, media::Rgb highlight);

}  // namespace presentation
