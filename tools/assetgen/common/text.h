// Text with FreeType: glyph coverage, measuring and rasterising lines of text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/utf8.h"

namespace assetgen {

using formats::DecodeUtf8;

// A grey coverage mask of one line: width x height bytes, 0 (empty) to 255 (covered), row-major.
// The pen starts at x = 0 on the baseline y = baseline.
struct TextMask {
  int width = 0, height = 0, baseline = 0;
  std::vector<std::uint8_t> coverage;
  std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

class TextFont {
 public:
  // The font in a file or in memory (the bytes are kept while the font lives); nullptr when
  // FreeType cannot read it. Starts at 16 pixels.
  static std::unique_ptr<TextFont> FromFile(const std::filesystem::path& path);
  static std::unique_ptr<TextFont> FromBytes(std::vector<std::uint8_t> bytes);
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  std::string FamilyName() const;

  // The em size in pixels (fractions allowed); false when FreeType refuses it.
  bool SetPixelSize(double pixels);
  // The size a point size gets on a 96-dpi screen.
  bool SetPointSize(double points) { return SetPixelSize(points * 96.0 / 72.0); }

  // Whether the font maps the code point to a real glyph (not the .notdef glyph).
  bool HasGlyph(char32_t code) const;
  // The code points of the text without a glyph, each once, in order of first appearance.
  // Blanks, tabs and line ends are not drawn and never reported.
  std::u32string MissingGlyphs(std::string_view utf8) const;

  int Ascent() const;      // pixels above the baseline, rounded up
  int Descent() const;     // pixels below the baseline, rounded up (positive)
  int LineHeight() const;  // Ascent() + Descent()

  // Advance width of one line in pixels, kerning included.
  int Measure(std::string_view utf8) const;
  // The line's coverage: Measure() wide (widened to the ink when a glyph overhangs the pen),
  // LineHeight() high, the baseline at Ascent().
  TextMask Render(std::string_view utf8) const;

 private:
  struct Impl;
  explicit TextFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace assetgen
