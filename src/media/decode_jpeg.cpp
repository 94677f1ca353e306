// JPEG decoding from memory through libjpeg-turbo, optionally at a reduced scale.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

#include "media/decode.h"
#include "media/raster.h"

namespace media {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}
// A file cut short decodes as grey from the cut on; we would rather refuse it.
void OnEmit(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

// A progressive file can hold thousands of tiny scans that each cost a pass over the image.
constexpr int kMaxScans = 300;
void OnProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMaxScans) OnError(info);
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, Pixels& out, int maxWidth, int maxHeight, int* fileWidth,
                int* fileHeight) {
  out = {};
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  jpeg_decompress_struct info {};
  ErrorManager errors {};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  errors.base.emit_message = OnEmit;
  jpeg_progress_mgr progress {};
  progress.progress_monitor = OnProgress;
  Pixels pixels;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  info.mem->max_memory_to_use = 512l << 20;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) OnError(reinterpret_cast<j_common_ptr>(&info));
  if (!SizeAllowed(info.image_width, info.image_height)) OnError(reinterpret_cast<j_common_ptr>(&info));
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    OnError(reinterpret_cast<j_common_ptr>(&info));
  info.out_color_space = JCS_EXT_BGRA;
  if (maxWidth > 0 && maxHeight > 0) {
    unsigned eighths = 8;
    while (eighths > 1 && (info.image_width * (eighths - 1) + 7) / 8 >= static_cast<unsigned>(maxWidth) &&
           (info.image_height * (eighths - 1) + 7) / 8 >= static_cast<unsigned>(maxHeight))
      --eighths;
    info.scale_num = eighths;
    info.scale_denom = 8;
  }
  jpeg_start_decompress(&info);
  if (info.output_components != 4) OnError(reinterpret_cast<j_common_ptr>(&info));
  pixels.width = static_cast<int>(info.output_width);
  pixels.height = static_cast<int>(info.output_height);
  pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&pixels.argb[static_cast<std::size_t>(info.output_scanline) * pixels.width]);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) OnError(reinterpret_cast<j_common_ptr>(&info));
  }
  jpeg_finish_decompress(&info);
  if (fileWidth) *fileWidth = static_cast<int>(info.image_width);
  if (fileHeight) *fileHeight = static_cast<int>(info.image_height);
  jpeg_destroy_decompress(&info);
  out = std::move(pixels);
  return true;
}

}  // namespace media
