// Pixels as an 8-bit RGB PNG in memory, for screenshots.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "media/raster.h"

namespace media {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports its errors by longjmp; nothing here owns memory that the jump would skip but
// the vectors, which live outside the jump's scope.
bool Encode(const Pixels& p, std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  // A full-screen shot is taken between two frames: a quick compression keeps the hitch short.
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < p.height; ++y) {
    const std::uint32_t* src = &p.argb[static_cast<std::size_t>(y) * p.width];
    for (int x = 0; x < p.width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(src[x] >> 16);
      row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Pixels& p) {
  if (p.width <= 0 || p.height <= 0 || p.argb.size() != static_cast<std::size_t>(p.width) * p.height) return {};
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width) * 3);
  if (!Encode(p, out, row)) return {};
  return out;
}

}  // namespace media
