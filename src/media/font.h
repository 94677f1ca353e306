// Fonts through FreeType: font files registered from memory, faces by family and pixel size,
// text measuring and anti-aliased drawing into pixel buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/media.h"
#include "media/raster.h"

namespace media {

class FontLibrary;

// One family at one pixel size.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  int Height() const { return ascent_ + descent_; }
  int Ascent() const { return ascent_; }
  double PixelSize() const { return pixelSize_; }
  int Width(const std::string& utf8);
  // The box of the pixels the text's glyphs would cover, relative to the top-left of its cell
  // (empty for blanks only); glyphs may reach outside the cell.
  Rect Ink(const std::string& utf8);
  // Fills the text's cell with back, draws the glyphs in front, clipped to the target.
  // Returns the x after the text.
  int Draw(Pixels& target, int x, int y, const std::string& utf8, Rgb front, Rgb back);
  // The glyphs alone, blended over the target.
  int DrawOver(Pixels& target, int x, int y, const std::string& utf8, Rgb front);

 private:
  friend class FontLibrary;
  struct Glyph {
    unsigned index = 0;  // in the face, for kerning
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
    Rect ink;  // the covered pixels within the bitmap
  };
  Font() = default;
  const Glyph& GlyphFor(char32_t codepoint);
  // The face's own kerning between two glyphs at this size, in whole pixels (0 without a table).
  int Kerning(const Glyph& left, const Glyph& right);
  int Paint(Pixels& target, int x, int y, const std::string& utf8, Rgb front, const Rgb* back);
  void* face_ = nullptr;  // FT_Face
  int ascent_ = 0, descent_ = 0;
  double pixelSize_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, int> kerning_;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  // Keeps a copy of the file; false when FreeType cannot open any face in it.
  bool Register(std::span<const std::uint8_t> file);
  // A face of the registered family (compared without letter case) at pixelSize pixels per em
  // (fractions kept, so a text shrunk with its sprite keeps its proportions), or nullptr.
  std::unique_ptr<Font> Open(const std::string& family, double pixelSize);

 private:
  struct File {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> families;  // one per face index
  };
  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<File>> files_;
};

}  // namespace media
