// PNG decoding from memory through libpng, refusing oversized images before allocation.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/decode.h"
#include "media/raster.h"

namespace media {
namespace {

// All that libpng touches between a setjmp and its longjmp: plain C data set up before, so a
// longjmp out of libpng skips no destructor and finds no C++ object half-changed.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0, offset = 0;
  png_uint_32 width = 0, height = 0;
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
  // libpng says "Out of memory" (and variants) when an allocation fails.
  const bool memory = message && (std::strstr(message, "ut of memory") || std::strstr(message, "nsufficient memory"));
  std::snprintf(r->reason, sizeof r->reason, "%s", memory ? kNotEnoughMemory : message ? message : "libpng error");
  std::longjmp(png_jmpbuf(png), 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 0xAARRGGBB rows. False, with r.reason, on any error.
bool ReadHeader(PngRead& r) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, ReadFromMemory);
  png_set_user_limits(r.png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(r.png, 16u << 20);
  png_read_info(r.png, r.info);
  r.width = png_get_image_width(r.png, r.info);
  r.height = png_get_image_height(r.png, r.info);
  if (!SizeAllowed(r.width, r.height)) png_error(r.png, "image too large");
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
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(r.width) * 4) png_error(r.png, "unexpected layout");
  return true;
}

// Decodes every row into rows[0 .. height), pointers into a buffer allocated by the caller.
bool ReadRows(PngRead& r, png_bytep* rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  return true;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, Pixels& out, std::string* reason) {
  out = {};
  if (reason) reason->clear();
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");
  PngRead r;
  r.bytes = bytes.data();
  r.size = bytes.size();
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
  if (!r.png) return fail("out of memory");
  r.info = png_create_info_struct(r.png);
  if (!r.info) {
    png_destroy_read_struct(&r.png, nullptr, nullptr);
    return fail("out of memory");
  }
  Pixels pixels;
  bool ok = ReadHeader(r);
  if (ok) {
    pixels.width = static_cast<int>(r.width);
    pixels.height = static_cast<int>(r.height);
    pixels.argb.resize(static_cast<std::size_t>(r.width) * r.height);
    std::vector<png_bytep> rows(r.height);
    for (png_uint_32 y = 0; y < r.height; ++y)
      rows[y] = reinterpret_cast<png_bytep>(&pixels.argb[static_cast<std::size_t>(y) * r.width]);
    ok = ReadRows(r, rows.data());
  }
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  if (!ok) return fail(r.reason);
  out = std::move(pixels);
  return true;
}

}  // namespace media
