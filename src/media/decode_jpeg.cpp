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

// All that libjpeg touches between a setjmp and its longjmp: plain C data set up before, so a
// longjmp out of libjpeg skips no destructor and finds no C++ object half-changed.
struct JpegRead {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char reason[JMSG_LENGTH_MAX];
};

JpegRead& ReadOf(j_common_ptr info) { return *static_cast<JpegRead*>(info->client_data); }

[[noreturn]] void Refuse(j_common_ptr info, const char* why) {
  JpegRead& r = ReadOf(info);
  std::snprintf(r.reason, sizeof r.reason, "%s", why);
  std::longjmp(r.jump, 1);
}
[[noreturn]] void Refuse(j_decompress_ptr info, const char* why) { Refuse(reinterpret_cast<j_common_ptr>(info), why); }

[[noreturn]] void OnError(j_common_ptr info) {
  JpegRead& r = ReadOf(info);
  if (info->err->msg_code == JERR_OUT_OF_MEMORY)
    std::snprintf(r.reason, sizeof r.reason, "%s", kNotEnoughMemory);
  else
    info->err->format_message(info, r.reason);
  std::longjmp(r.jump, 1);
}
void OnMessage(j_common_ptr) {}
// A file cut short decodes as grey from the cut on; we would rather refuse it.
void OnEmit(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

// A progressive file can hold thousands of tiny scans that each cost a pass over the image.
constexpr int kMaxScans = 300;
void OnProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMaxScans) Refuse(info, "too many progressive scans");
}

// Reads the header and starts decompression at the scale that covers maxWidth x maxHeight.
// False, with r.reason, on any error.
bool Start(JpegRead& r, const std::uint8_t* bytes, std::size_t size, int maxWidth, int maxHeight) {
  if (setjmp(r.jump)) return false;
  jpeg_create_decompress(&r.info);  // keeps err and client_data
  r.info.progress = &r.progress;
  r.info.mem->max_memory_to_use = 512l << 20;
  jpeg_mem_src(&r.info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) Refuse(&r.info, "no image in the file");
  if (!SizeAllowed(r.info.image_width, r.info.image_height)) Refuse(&r.info, "image too large");
  if (r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK)
    Refuse(&r.info, "CMYK colours");
  r.info.out_color_space = JCS_EXT_BGRA;
  if (maxWidth > 0 && maxHeight > 0) {
    unsigned eighths = 8;
    while (eighths > 1 && (r.info.image_width * (eighths - 1) + 7) / 8 >= static_cast<unsigned>(maxWidth) &&
           (r.info.image_height * (eighths - 1) + 7) / 8 >= static_cast<unsigned>(maxHeight))
      --eighths;
    r.info.scale_num = eighths;
    r.info.scale_denom = 8;
  }
  jpeg_start_decompress(&r.info);
  if (r.info.output_components != 4) Refuse(&r.info, "unexpected layout");
  return true;
}

// Decodes every row into argb, output_width x output_height pixels allocated by the caller.
bool ReadRows(JpegRead& r, std::uint32_t* argb, const std::atomic<bool>* cancel) {
  if (setjmp(r.jump)) return false;
  while (r.info.output_scanline < r.info.output_height) {
    if (cancel && cancel->load(std::memory_order_relaxed)) Refuse(&r.info, "cancelled");
    JSAMPROW row = reinterpret_cast<JSAMPROW>(argb + static_cast<std::size_t>(r.info.output_scanline) * r.info.output_width);
    if (jpeg_read_scanlines(&r.info, &row, 1) != 1) Refuse(&r.info, "file cut short");
  }
  jpeg_finish_decompress(&r.info);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, Pixels& out, int maxWidth, int maxHeight, int* fileWidth,
                int* fileHeight, std::string* reason, const std::atomic<bool>* cancel) {
  out = {};
  if (reason) reason->clear();
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    if (reason) *reason = "not a JPEG file";
    return false;
  }
  JpegRead r {};
  r.info.err = jpeg_std_error(&r.errors);
  r.info.client_data = &r;
  r.errors.error_exit = OnError;
  r.errors.output_message = OnMessage;
  r.errors.emit_message = OnEmit;
  r.progress.progress_monitor = OnProgress;
  Pixels pixels;
  bool ok = Start(r, bytes.data(), bytes.size(), maxWidth, maxHeight);
  if (ok) {
    pixels.width = static_cast<int>(r.info.output_width);
    pixels.height = static_cast<int>(r.info.output_height);
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    ok = ReadRows(r, pixels.argb.data(), cancel);
  }
  const JDIMENSION width = r.info.image_width, height = r.info.image_height;
  jpeg_destroy_decompress(&r.info);
  if (!ok) {
    if (reason) *reason = r.reason;
    return false;
  }
  if (fileWidth) *fileWidth = static_cast<int>(width);
  if (fileHeight) *fileHeight = static_cast<int>(height);
  out = std::move(pixels);
  return true;
}

}  // namespace media
