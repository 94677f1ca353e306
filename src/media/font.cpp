// FreeType fonts: registration from memory, Windows-like metrics and anti-aliased text.
#include "media/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/utf8.h"

namespace media {
namespace {

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

// Folds ASCII letters only, so the bytes of a multi-byte UTF-8 character pass through unchanged
// and a family name with accented letters matches only in its exact case.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Blends two colours by coverage from 0 (all back) to 255 (all front) and returns an opaque pixel.
// The 127 rounds to nearest: front 200 over back 100 at cover 128 gives (25600 + 12700 + 127) /
// 255 = 150.
std::uint32_t Mix(Rgb front, Rgb back, std::uint32_t cover) {
  auto lane = [&](std::uint8_t f, std::uint8_t b) {
    return (f * cover + b * (255 - cover) + 127) / 255;
  };
  return 0xFF000000u | lane(front.r, back.r) << 16 | lane(front.g, back.g) << 8 | lane(front.b, back.b);
}

}  // namespace

FontLibrary::FontLibrary() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

// FreeType frees a library's remaining faces along with it, so each Font opened here has to be
// destroyed first, or its destructor would free its face a second time.
FontLibrary::~FontLibrary() {
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool FontLibrary::Register(std::span<const std::uint8_t> bytes) {
  if (!library_ || bytes.empty()) return false;
  auto file = std::make_unique<File>();
  // FreeType reads a memory font in place for as long as a face is open, so the file keeps its own
  // copy of the bytes. Fonts from Open depend on that copy.
  file->bytes.assign(bytes.begin(), bytes.end());
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(static_cast<FT_Library>(library_), file->bytes.data(),
                         static_cast<FT_Long>(file->bytes.size()), 0, &face) != 0)
    return false;
  // Copied out before face 0 is closed. A collection of 100 faces registers only indices 0 to 63.
  const FT_Long faces = std::min<FT_Long>(face->num_faces, 64);
  file->families.push_back(face->family_name ? face->family_name : "");
  FT_Done_Face(face);
  for (FT_Long i = 1; i < faces; ++i) {
    if (FT_New_Memory_Face(static_cast<FT_Library>(library_), file->bytes.data(),
                           static_cast<FT_Long>(file->bytes.size()), i, &face) != 0) {
      // A face that fails to open still takes a slot, because Open uses the position in families
      // as FreeType's face index. If face 1 of three fails, face 2 must remain at position 2.
      file->families.emplace_back();
      continue;
    }
    file->families.push_back(face->family_name ? face->family_name : "");
    FT_Done_Face(face);
  }
  files_.push_back(std::move(file));
  return true;
}

// Takes the first face whose family matches, in order of registration and then of face index;
// style plays no part. A match that fails to open or to take the size is passed over for the next
// one. The negated comparison also refuses NaN.
std::unique_ptr<Font> FontLibrary::Open(const std::string& family, double pixelSize) {
  if (!library_ || !(pixelSize >= 1) || pixelSize > 2048) return nullptr;
  const std::string wanted = Lower(family);
  for (const auto& file : files_) {
    for (std::size_t i = 0; i < file->families.size(); ++i) {
      if (Lower(file->families[i]) != wanted) continue;
      FT_Face face = nullptr;
      if (FT_New_Memory_Face(static_cast<FT_Library>(library_), file->bytes.data(),
                             static_cast<FT_Long>(file->bytes.size()), static_cast<FT_Long>(i), &face) != 0)
        continue;
      // At 72 dots per inch a point is a pixel; sizes are in 64ths.
      if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72) != 0) {
        FT_Done_Face(face);
        continue;
      }
      std::unique_ptr<Font> font(new Font());
      font->face_ = face;
      font->pixelSize_ = pixelSize;
      // Windows lays text out on the OS/2 table's win ascent and descent; other tables as fallback.
      const double scale = static_cast<double>(pixelSize) / face->units_per_EM;
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      // FreeType marks a missing OS/2 table with version 0xFFFF. With 2048 units per em at 16
      // pixels, a win ascent of 1854 becomes 14.48, rounded to 14.
      if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        font->ascent_ = static_cast<int>(std::lround(os2->usWinAscent * scale));
        font->descent_ = static_cast<int>(std::lround(os2->usWinDescent * scale));
      } else {
        font->ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
        // FreeType's descender is negative below the baseline and in 64ths, so -192 becomes a
        // descent of 3.
        font->descent_ = static_cast<int>(-(face->size->metrics.descender >> 6));
      }
      return font;
    }
  }
  return nullptr;
}

Font::~Font() {
  if (face_) FT_Done_Face(Face(face_));
}

// Renders a character once and keeps the result, even when loading failed, so a bad glyph is not
// tried again. Callers hold a pointer to the previous glyph across the next call, so glyphs_ must
// keep its elements in place as it grows.
const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  FT_Face face = Face(face_);
  g.index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Rounds 64ths to whole pixels: 480, or 7.5 pixels, becomes 8.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
      g.width = static_cast<int>(bm.width);
      g.rows = static_cast<int>(bm.rows);
      g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
      for (int row = 0; row < g.rows; ++row) {
        // Rows in FreeType's bitmap are pitch bytes apart, which can differ from the width; the
        // copy packs them without gaps.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::memcpy(&g.coverage[static_cast<std::size_t>(row) * g.width], src, static_cast<std::size_t>(g.width));
      }
      // The box starts inside out so that the first covered pixel sets all four sides. If none is
      // covered, x1 stays -1 and ink is left alone.
      int x0 = g.width, y0 = g.rows, x1 = -1, y1 = -1;
      for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.width; ++col)
          if (g.coverage[static_cast<std::size_t>(row) * g.width + col]) {
            x0 = std::min(x0, col), x1 = std::max(x1, col);
            y0 = std::min(y0, row), y1 = std::max(y1, row);
          }
      if (x1 >= 0) g.ink = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
  }
  return glyphs_.emplace(codepoint, std::move(g)).first->second;
}

int Font::Kerning(const Glyph& left, const Glyph& right) {
  FT_Face face = Face(face_);
  if (!FT_HAS_KERNING(face) || left.index == 0 || right.index == 0) return 0;
  // The left glyph fills the high half, so "AV" and "VA" have separate entries.
  const std::uint64_t pair = static_cast<std::uint64_t>(left.index) << 32 | right.index;
  if (const auto it = kerning_.find(pair); it != kerning_.end()) return it->second;
  FT_Vector delta{0, 0};
  int kern = 0;
  if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNFITTED, &delta) == 0)
    kern = static_cast<int>(std::lround(delta.x / 64.0));
  kerning_.emplace(pair, kern);
  return kern;
}

// Adds up advances and kerning exactly as Paint moves its pen, so the filled cell and the returned
// position agree with the drawn text. Ink that overhangs the last advance is not counted.
int Font::Width(const std::string& utf8) {
  int width = 0;
  const Glyph* previous = nullptr;
  for (char32_t cp : formats::DecodeUtf8(utf8)) {
    const Glyph& g = GlyphFor(cp);
    if (previous) width += Kerning(*previous, g);
    width += g.advance;
    previous = &g;
  }
  return width;
}

// Finds the box of covered pixels relative to the x, y that Paint would be given. With an ascent
// of 14, a glyph whose top is 10 and whose ink starts at row 0 begins at y = 4. Text without ink
// gives an empty Rect.
Rect Font::Ink(const std::string& utf8) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, penX = 0;
  bool any = false;
  const Glyph* previous = nullptr;
  for (char32_t cp : formats::DecodeUtf8(utf8)) {
    const Glyph& g = GlyphFor(cp);
    if (previous) penX += Kerning(*previous, g);
    previous = &g;
    if (!g.ink.Empty()) {
      const int left = penX + g.left + g.ink.x, top = ascent_ - g.top + g.ink.y;
      const int right = left + g.ink.w, bottom = top + g.ink.h;
      x0 = any ? std::min(x0, left) : left;
      y0 = any ? std::min(y0, top) : top;
      x1 = any ? std::max(x1, right) : right;
      y1 = any ? std::max(y1, bottom) : bottom;
      any = true;
    }
    penX += g.advance;
  }
  return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

int Font::Draw(Pixels& target, int x, int y, const std::string& utf8, Rgb front, Rgb back) {
  return Paint(target, x, y, utf8, front, &back);
}

int Font::DrawOver(Pixels& target, int x, int y, const std::string& utf8, Rgb front) {
  return Paint(target, x, y, utf8, front, nullptr);
}

int Font::Paint(Pixels& target, int x, int y, const std::string& utf8, Rgb front, const Rgb* back) {
  const std::u32string text = formats::DecodeUtf8(utf8);
  const int width = Width(utf8);
  std::uint32_t table[256];
  // Filled only when there is a back colour; the pixel loop tests back before reading it.
  if (back) {
    FillRect(target, {x, y, width, Height()}, 0xFF000000u | back->r << 16 | back->g << 8 | back->b);
    for (std::uint32_t c = 0; c < 256; ++c) table[c] = Mix(front, *back, c);
  }
  const Rect bounds{0, 0, target.width, target.height};
  int penX = x;
  const int baseline = y + ascent_;
  const Glyph* previous = nullptr;
  for (char32_t cp : text) {
    const Glyph& g = GlyphFor(cp);
    if (previous) penX += Kerning(*previous, g);
    previous = &g;
    const Rect glyphRect{penX + g.left, baseline - g.top, g.width, g.rows};
    // Glyph pixels outside the text's cell keep the target's colour below them.
    const Rect r = Intersect(glyphRect, bounds);
    for (int row = r.y; row < r.y + r.h; ++row) {
      // Skips what clipping cut off: a glyph starting at x = -3 is read from its column 3.
      const std::uint8_t* cov = &g.coverage[static_cast<std::size_t>(row - glyphRect.y) * g.width + (r.x - glyphRect.x)];
      std::uint32_t* dst = &target.argb[static_cast<std::size_t>(row) * target.width + r.x];
      const bool inCell = row >= y && row < y + Height();
      for (int i = 0; i < r.w; ++i) {
        const std::uint32_t c = cov[i];
        // Leaves uncovered pixels alone, so a glyph's empty margin does not erase a neighbour it
        // overlaps.
        if (c == 0) continue;
        const int px = r.x + i;
        if (back && inCell && px >= x && px < x + width) {
          dst[i] = table[c];
        } else {
          // Without a back colour, or outside the cell, the pixel already there is the background,
          // so it is blended individually.
          const std::uint32_t d = dst[i];
          const Rgb below{static_cast<std::uint8_t>(d >> 16), static_cast<std::uint8_t>(d >> 8), static_cast<std::uint8_t>(d)};
          dst[i] = Mix(front, below, c);
        }
      }
    }
    penX += g.advance;
  }
  return x + width;
}

}  // namespace media
