// A player's PNG through libpng, made smaller while it is read: row by row into box sums, or for
// an interlaced file from its first passes only, so a 100-megapixel picture is never held whole.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/exif_orientation.h"
#include "media/decode.h"
#include "media/own_decode.h"

namespace media::own {
namespace {

// All that libpng touches between a setjmp and its longjmp: plain C data set up before, so a
// longjmp out of libpng skips no destructor and finds no C++ object half-changed.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0, offset = 0;
  png_uint_32 width = 0, height = 0;
  bool interlaced = false;
  int orientation = 1;
  PictureRefusal refusal = PictureRefusal::Damaged;
  char reason[96] = "";
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > r->size - r->offset) png_error(png, "file cut short");
  std::memcpy(out, r->bytes + r->offset, length);
  r->offset += length;
}

void OnError(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  const bool memory = message && (std::strstr(message, "ut of memory") || std::strstr(message, "nsufficient memory"));
  if (memory) r->refusal = PictureRefusal::NotEnoughMemory;
  std::snprintf(r->reason, sizeof r->reason, "%s", memory ? kNotEnoughMemory : message ? message : "libpng error");
  std::longjmp(png_jmpbuf(png), 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Reads the header (and an eXIf chunk before the image data) and asks for 0xAARRGGBB rows.
bool ReadHeader(PngRead& r) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, ReadFromMemory);
  png_set_user_limits(r.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // CheckSize says too large
  png_set_chunk_malloc_max(r.png, 16u << 20);
  png_read_info(r.png, r.info);
  r.width = png_get_image_width(r.png, r.info);
  r.height = png_get_image_height(r.png, r.info);
  r.interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
  png_uint_32 exifSize = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(r.png, r.info, &exifSize, &exif) != 0 && exif)
    r.orientation = formats::TiffOrientation({exif, exifSize});
  const int colour = png_get_color_type(r.png, r.info);
  const int depth = png_get_bit_depth(r.png, r.info);
  if (depth == 16) png_set_strip_16(r.png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if ((colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
    png_set_expand_gray_1_2_4_to_8(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  png_set_bgr(r.png);  // bytes B, G, R, A are 0xAARRGGBB on a little-endian machine
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  return true;
}

bool Update(PngRead& r, bool interlaceHandling) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  if (interlaceHandling) png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(r.width) * 4) png_error(r.png, "unexpected layout");
  return true;
}

// The whole picture, for one that fits the pixel cap at its full size.
bool ReadWhole(PngRead& r, png_bytep* rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  return true;
}

// Every f x f box of a plain picture averaged into one pixel of out (outWidth wide), a row of
// the file at a time; sums holds outWidth x 4 channels.
bool ReadReduced(PngRead& r, int f, std::uint32_t* row, std::uint32_t* sums, std::uint32_t* out, int outWidth) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  const int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
  for (int y = 0; y < height; ++y) {
    png_read_row(r.png, reinterpret_cast<png_bytep>(row), nullptr);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = OverWhite(row[x]);
      std::uint32_t* s = sums + 4 * (x / f);
      s[0] += v >> 16 & 0xFF;
      s[1] += v >> 8 & 0xFF;
      s[2] += v & 0xFF;
      ++s[3];
    }
    if ((y + 1) % f != 0 && y + 1 != height) continue;
    std::uint32_t* line = out + static_cast<std::size_t>(y / f) * outWidth;
    for (int X = 0; X < outWidth; ++X) {
      std::uint32_t* s = sums + 4 * X;
      const std::uint32_t n = std::max<std::uint32_t>(s[3], 1), half = n / 2;
      line[X] = 0xFF000000u | (s[0] + half) / n << 16 | (s[1] + half) / n << 8 | (s[2] + half) / n;
      s[0] = s[1] = s[2] = s[3] = 0;
    }
  }
  return true;
}

// An interlaced picture at 1 / k of its size (k 2, 4 or 8) from the first passes alone: passes 1
// to 5 hold every pixel of even row and column, 1 to 3 every fourth, pass 1 every eighth.
bool ReadPasses(PngRead& r, int k, std::uint32_t* row, std::uint32_t* out, int outWidth, int outHeight) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  const int passes = k == 8 ? 1 : k == 4 ? 3 : 5;
  for (int pass = 0; pass < passes; ++pass) {
    const png_uint_32 rows = PNG_PASS_ROWS(r.height, pass), columns = PNG_PASS_COLS(r.width, pass);
    if (rows == 0 || columns == 0) continue;  // libpng skips a pass with no pixels
    for (png_uint_32 i = 0; i < rows; ++i) {
      png_read_row(r.png, reinterpret_cast<png_bytep>(row), nullptr);
      const png_uint_32 y = PNG_ROW_FROM_PASS_ROW(i, pass);
      if (y % k != 0 || static_cast<int>(y / k) >= outHeight) continue;
      std::uint32_t* line = out + static_cast<std::size_t>(y / k) * outWidth;
      for (png_uint_32 j = 0; j < columns; ++j) {
        const png_uint_32 x = PNG_COL_FROM_PASS_COL(j, pass);
        if (x % k == 0 && static_cast<int>(x / k) < outWidth) line[x / k] = OverWhite(row[j]);
      }
    }
  }
  return true;
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

PictureRefusal DecodePngPicture(std::span<const std::uint8_t> bytes, PendingPicture& picture, std::string& why) {
  PngRead r;
  r.bytes = bytes.data();
  r.size = bytes.size();
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
  if (!r.png) {
    why = kNotEnoughMemory;
    return PictureRefusal::NotEnoughMemory;
  }
  r.info = png_create_info_struct(r.png);
  struct Destroy {
    PngRead& r;
    ~Destroy() { png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr); }
  } destroy{r};
  auto failed = [&] {
    picture.pixels = {};
    why = r.reason;
    return r.refusal;
  };
  if (!r.info || !ReadHeader(r)) return failed();
  picture.format = "PNG";
  picture.orientation = r.orientation;
  const PictureRefusal size = CheckSize(r.width, r.height, r.orientation, why);
  if (size != PictureRefusal::None) return size;
  const int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
  const bool swap = formats::SwapsSides(r.orientation);
  const Reduction reduction = ReductionFor(swap ? height : width, swap ? width : height);
  const auto fits = [&](int f) {
    return static_cast<std::int64_t>(CeilDiv(width, f)) * CeilDiv(height, f) <= kMaxDecodedPixels;
  };
  int f = std::max(1, static_cast<int>(reduction.room));
  if (r.interlaced) {
    // Only the passes' own steps can be taken; one that cannot fit is taken a step smaller.
    f = f >= 8 ? 8 : f >= 4 ? 4 : f >= 2 ? 2 : 1;
    while (f < 8 && !fits(f)) f *= 2;
  } else {
    while (!fits(f)) ++f;
  }
  picture.width = width;
  picture.height = height;
  Pixels& out = picture.pixels;
  out.width = CeilDiv(width, f);
  out.height = CeilDiv(height, f);
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  bool ok;
  if (f == 1) {
    std::vector<png_bytep> rows(r.height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = reinterpret_cast<png_bytep>(&out.argb[y * r.width]);
    ok = Update(r, true) && ReadWhole(r, rows.data());
    if (ok) std::transform(out.argb.begin(), out.argb.end(), out.argb.begin(), OverWhite);
  } else {
    std::vector<std::uint32_t> row(r.width);
    if (r.interlaced) {
      ok = Update(r, false) && ReadPasses(r, f, row.data(), out.argb.data(), out.width, out.height);
    } else {
      std::vector<std::uint32_t> sums(static_cast<std::size_t>(out.width) * 4);
      ok = Update(r, false) && ReadReduced(r, f, row.data(), sums.data(), out.argb.data(), out.width);
    }
  }
  if (!ok) return failed();
  return PictureRefusal::None;
}

}  // namespace media::own
