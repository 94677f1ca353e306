// JPEG encoding to memory through libjpeg-turbo, for the player's kept pictures.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "media/picture_store.h"

namespace media {
namespace {

struct JpegWrite {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  unsigned char* out;
  unsigned long size;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(static_cast<JpegWrite*>(info->client_data)->jump, 1); }
void OnMessage(j_common_ptr) {}

bool Compress(JpegWrite& w, const Pixels& p, int quality) {
  if (setjmp(w.jump)) return false;
  jpeg_create_compress(&w.info);
  jpeg_mem_dest(&w.info, &w.out, &w.size);
  w.info.image_width = static_cast<JDIMENSION>(p.width);
  w.info.image_height = static_cast<JDIMENSION>(p.height);
  w.info.input_components = 4;
  w.info.in_color_space = JCS_EXT_BGRX;  // 0xAARRGGBB on a little-endian machine, alpha ignored
  jpeg_set_defaults(&w.info);
  jpeg_set_quality(&w.info, quality, TRUE);
  jpeg_start_compress(&w.info, TRUE);
  while (w.info.next_scanline < w.info.image_height) {
    auto* row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(
        p.argb.data() + static_cast<std::size_t>(w.info.next_scanline) * static_cast<std::size_t>(p.width)));
    jpeg_write_scanlines(&w.info, &row, 1);
  }
  jpeg_finish_compress(&w.info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Pixels& p, int quality) {
  if (p.width <= 0 || p.height <= 0 || p.argb.size() != static_cast<std::size_t>(p.width) * p.height) return {};
  JpegWrite w {};
  w.info.err = jpeg_std_error(&w.errors);
  w.info.client_data = &w;
  w.errors.error_exit = OnError;
  w.errors.output_message = OnMessage;
  const bool ok = Compress(w, p, quality);
  jpeg_destroy_compress(&w.info);
  std::vector<std::uint8_t> bytes;
  // After a failure w.out may point at a buffer libjpeg has already replaced and freed, so only a
  // finished one is freed here.
  if (ok && w.out) {
    bytes.assign(w.out, w.out + w.size);
    std::free(w.out);
  }
  return bytes;
}

}  // namespace media
