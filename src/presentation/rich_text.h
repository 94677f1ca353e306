// The rich text of the help page: words wrapped into a box, "n{N}" line feeds, "c{ }" highlights.
#pragma once

#include <string>

#include "media/media.h"

namespace presentation {

// Where rich text goes: measures a piece and draws it with its cell filled in the back colour,
// returning the x just after it.
class RichTextTarget {
 public:
  virtual ~RichTextTarget() = default;
  virtual int Width(const std::string& utf8) = 0;
  virtual int Draw(int x, int y, const std::string& utf8, media::Rgb front) = 0;
};

// The current drawing target of the media layer, in its current font, on the back colour.
class MediaTextTarget : public RichTextTarget {
 public:
  MediaTextTarget(media::Media& media, media::Rgb back) : media_(media), back_(back) {}
  int Width(const std::string& utf8) override { return media_.TextWidth(utf8); }
  int Draw(int x, int y, const std::string& utf8, media::Rgb front) override {
    return media_.DrawText(x, y, utf8, front, back_);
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
