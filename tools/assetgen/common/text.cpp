// Text with FreeType: glyph coverage, measuring and rasterising lines of text.
#include "common/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace assetgen {

// Opens a font with FreeType, reports which characters it covers, and measures and rasterises
// single lines of UTF-8 text. FromFile reads the bytes and hands them to FromBytes, and either
// returns null if the font cannot be used. SetPixelSize changes the face itself, so later metrics,
// measurements and renderings all follow the last size set. Measure and Render share Walk for
// their layout, so their pen positions agree; Render then draws each glyph at its recorded pen and
// merges them into one coverage mask.
struct TextFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // FreeType reads from this buffer for as long as the face is open, without copying it, so it
  // must not be changed or moved before FT_Done_Face.
  std::vector<std::uint8_t> bytes;

  // The face goes before the library it belongs to. Members are destroyed after this body, so
  // bytes outlasts both.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

TextFont::TextFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextFont::~TextFont() = default;

std::unique_ptr<TextFont> TextFont::FromBytes(std::vector<std::uint8_t> bytes) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  if (impl->bytes.empty() || FT_Init_FreeType(&impl->library) != 0) return nullptr;
  if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                         &impl->face) != 0) {
    impl->face = nullptr;
    return nullptr;
  }
  std::unique_ptr<TextFont> font(new TextFont(std::move(impl)));
  // A size is set at once so that metrics and measuring work before the caller picks one.
  if (!font->SetPixelSize(16)) return nullptr;
  return font;
}

std::unique_ptr<TextFont> TextFont::FromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes));
}

std::string TextFont::FamilyName() const {
  return impl_->face->family_name ? impl_->face->family_name : "";
}

bool TextFont::SetPixelSize(double pixels) {
  // Written as a negated range so that NaN is refused too.
  if (!(pixels > 0 && pixels < 10000)) return false;
  // FreeType takes 26.6 fixed point, so 12.5 pixels become 800; at 72 dpi a point is one pixel.
  const auto size = static_cast<FT_F26Dot6>(std::lround(pixels * 64.0));
  return FT_Set_Char_Size(impl_->face, 0, size, 72, 72) == 0;
}

bool TextFont::HasGlyph(char32_t code) const { return FT_Get_Char_Index(impl_->face, code) != 0; }

std::u32string TextFont::MissingGlyphs(std::string_view utf8) const {
  std::u32string missing;
  for (char32_t code : DecodeUtf8(utf8)) {
    if (code == U' ' || code == U'\t' || code == U'\r' || code == U'\n') continue;
    // The search keeps each missing character to one entry, in order of first appearance.
    if (!HasGlyph(code) && missing.find(code) == std::u32string::npos) missing.push_back(code);
  }
  return missing;
}

// Adding 63 before the shift rounds up to whole pixels: 11.25 pixels are 720, and 783 >> 6 is 12.
int TextFont::Ascent() const { return static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6); }
int TextFont::Descent() const {
  // FreeType's descender is negative below the baseline, so it is negated before rounding up: -224
  // becomes 4 pixels.
  return static_cast<int>((-impl_->face->size->metrics.descender + 63) >> 6);
}
int TextFont::LineHeight() const { return Ascent() + Descent(); }

namespace {

// Pen positions in 26.6 pixels, glyph by glyph, with kerning; calls draw(glyphIndex, pen) for each.
template <typename Draw>
FT_Pos Walk(FT_Face face, std::string_view utf8, Draw draw) {
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  const bool kerning = FT_HAS_KERNING(face);
  for (char32_t code : DecodeUtf8(utf8)) {
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    // Glyph 0 stands for a character the font lacks, and previous is also 0 at the start of the
    // line; neither is kerned.
    if (kerning && previous && glyph) {
      FT_Vector delta{};
      if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &delta) == 0) pen += delta.x;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0) continue;
    // draw must not load a glyph: the advance on the next line is read from the face's single
    // glyph slot. This is why Render only records positions here and rasterises later.
    draw(glyph, pen);
    pen += face->glyph->advance.x;
    previous = glyph;
  }
  return pen;
}

}  // namespace

int TextFont::Measure(std::string_view utf8) const {
  const FT_Pos pen = Walk(impl_->face, utf8, [](FT_UInt, FT_Pos) {});
  return static_cast<int>((pen + 63) >> 6);
}

TextMask TextFont::Render(std::string_view utf8) const {
  FT_Face face = impl_->face;
  struct Placed {
    FT_UInt glyph;
    FT_Pos pen;
  };
  std::vector<Placed> placed;
  const FT_Pos end = Walk(face, utf8, [&](FT_UInt glyph, FT_Pos pen) { placed.push_back({glyph, pen}); });

  TextMask mask;
  mask.baseline = Ascent();
  mask.height = LineHeight();
  mask.width = static_cast<int>((end + 63) >> 6);
  // Rendered glyphs, each shifted by its pen's fraction so spacing stays even.
  struct Bitmap {
    int left, top, width, rows;
    std::vector<std::uint8_t> grey;
  };
  std::vector<Bitmap> bitmaps;
  for (const Placed& p : placed) {
    // The pen is split into whole pixels and a fraction: 200 is 3 pixels, added to left below, and
    // 8/64 of a pixel, applied as this shift before rasterising.
    FT_Vector shift{p.pen & 63, 0};
    FT_Set_Transform(face, nullptr, &shift);
    if (FT_Load_Glyph(face, p.glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    Bitmap b{static_cast<int>(p.pen >> 6) + face->glyph->bitmap_left, face->glyph->bitmap_top,
             static_cast<int>(bm.width), static_cast<int>(bm.rows), {}};
    b.grey.resize(static_cast<std::size_t>(b.width) * b.rows);
    for (int y = 0; y < b.rows; ++y) {
      // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the width, so they
      // are copied one by one into a packed buffer.
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      std::copy(row, row + b.width, b.grey.begin() + static_cast<std::ptrdiff_t>(y) * b.width);
    }
    // A glyph's ink may reach past its advance, so the mask can be wider than Measure says.
    mask.width = std::max(mask.width, b.left + b.width);
    bitmaps.push_back(std::move(b));
  }
  // The transform stays with the face, and without this reset later loads would keep the last
  // glyph's shift.
  FT_Set_Transform(face, nullptr, nullptr);

  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
  for (const Bitmap& b : bitmaps) {
    for (int y = 0; y < b.rows; ++y) {
      // bitmap_top counts upwards from the baseline: with the baseline at 12 and a top of 9, the
      // first row lands on mask row 3. Ink outside the mask is clipped.
      const int ty = mask.baseline - b.top + y;
      if (ty < 0 || ty >= mask.height) continue;
      for (int x = 0; x < b.width; ++x) {
        const int tx = b.left + x;
        if (tx < 0 || tx >= mask.width) continue;
        std::uint8_t& c = mask.coverage[static_cast<std::size_t>(ty) * mask.width + tx];
        // Where neighbouring glyphs overlap the stronger coverage stays, since a sum could
        // overflow 8 bits.
        c = std::max(c, b.grey[static_cast<std::size_t>(y) * b.width + x]);
      }
    }
  }
  return mask;
}

}  // namespace assetgen
