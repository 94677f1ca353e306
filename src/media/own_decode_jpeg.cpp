// A player's JPEG through libjpeg-turbo, decoded at the eighths scale the picture needs, so a
// 100-megapixel photo is never held at its full size.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>

#include "formats/exif_orientation.h"
#include "media/decode.h"
#include "media/own_decode.h"

namespace media::own {
namespace {

// All that libjpeg touches between a setjmp and its longjmp: plain C data set up before, so a
// longjmp out of libjpeg skips no destructor and finds no C++ object half-changed.
struct JpegRead {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  PictureRefusal refusal;
  char reason[JMSG_LENGTH_MAX];
};

JpegRead& ReadOf(j_common_ptr info) { return *static_cast<JpegRead*>(info->client_data); }
j_common_ptr Common(JpegRead& r) { return reinterpret_cast<j_common_ptr>(&r.info); }

[[noreturn]] void Refuse(j_common_ptr info, PictureRefusal refusal, const char* why) {
  JpegRead& r = ReadOf(info);
  r.refusal = refusal;
  std::snprintf(r.reason, sizeof r.reason, "%s", why);
  std::longjmp(r.jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info) {
  JpegRead& r = ReadOf(info);
  const int code = info->err->msg_code;
  r.refusal = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? PictureRefusal::NotEnoughMemory
               : code == JERR_IMAGE_TOO_BIG                                 ? PictureRefusal::TooLarge
                                                                            : PictureRefusal::Damaged;
  info->err->format_message(info, r.reason);
  std::longjmp(r.jump, 1);
}
void OnMessage(j_common_ptr) {}
// A file cut short decodes as grey from the cut on; it is refused instead.
void OnEmit(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

// A progressive file can hold thousands of tiny scans that each cost a pass over the image.
constexpr int kMaxScans = 300;
void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
    Refuse(info, PictureRefusal::Damaged, "too many progressive scans");
}

bool ReadHeader(JpegRead& r, std::span<const std::uint8_t> bytes) {
  if (setjmp(r.jump)) return false;
  jpeg_create_decompress(&r.info);  // keeps err and client_data
  r.info.progress = &r.progress;
  r.info.mem->max_memory_to_use = 512l << 20;
  jpeg_mem_src(&r.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) Refuse(Common(r), PictureRefusal::Damaged, "no image");
  return true;
}

// Starts decompression at scale eighths / 8 and reads every row into argb, allocated by the
// caller from the sizes jpeg_calc_output_dimensions gave.
bool Start(JpegRead& r, unsigned eighths) {
  if (setjmp(r.jump)) return false;
  r.info.out_color_space = JCS_EXT_BGRA;
  r.info.scale_num = eighths;
  r.info.scale_denom = 8;
  jpeg_calc_output_dimensions(&r.info);
  return true;
}
bool ReadRows(JpegRead& r, std::uint32_t* argb) {
  if (setjmp(r.jump)) return false;
  jpeg_start_decompress(&r.info);
  if (r.info.output_components != 4) Refuse(Common(r), PictureRefusal::Damaged, "unexpected layout");
  while (r.info.output_scanline < r.info.output_height) {
    const std::size_t at = static_cast<std::size_t>(r.info.output_scanline) * r.info.output_width;
    JSAMPROW row = reinterpret_cast<JSAMPROW>(argb + at);
    if (jpeg_read_scanlines(&r.info, &row, 1) != 1) Refuse(Common(r), PictureRefusal::Damaged, "file cut short");
  }
  jpeg_finish_decompress(&r.info);
  return true;
}

}  // namespace

PictureRefusal DecodeJpegPicture(std::span<const std::uint8_t> bytes, PendingPicture& picture, std::string& why) {
  JpegRead r {};
  r.info.err = jpeg_std_error(&r.errors);
  r.info.client_data = &r;
  r.errors.error_exit = OnError;
  r.errors.output_message = OnMessage;
  r.errors.emit_message = OnEmit;
  r.progress.progress_monitor = OnProgress;
  r.refusal = PictureRefusal::None;
  struct Destroy {
    JpegRead& r;
    ~Destroy() { jpeg_destroy_decompress(&r.info); }
  } destroy{r};
  if (!ReadHeader(r, bytes)) {
    why = r.reason;
    return r.refusal;
  }
  picture.format = "JPEG";
  picture.orientation = formats::JpegOrientation(bytes);
  const PictureRefusal size = CheckSize(r.info.image_width, r.info.image_height, picture.orientation, why);
  if (size != PictureRefusal::None) return size;
  if (r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK) {
    why = "CMYK colours";
    return PictureRefusal::UnsupportedFormat;
  }
  const bool swap = formats::SwapsSides(picture.orientation);
  const Reduction reduction = ReductionFor(static_cast<int>(swap ? r.info.image_height : r.info.image_width),
                                           static_cast<int>(swap ? r.info.image_width : r.info.image_height));
  // The smallest eighths whose frame still covers the kept size, fewer while over the pixel cap.
  unsigned eighths = 8;
  while (eighths > 1 && 8.0 / (eighths - 1) <= reduction.room) --eighths;
  for (;;) {
    if (!Start(r, eighths)) {
      why = r.reason;
      return r.refusal;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(r.info.output_width) * r.info.output_height;
    if (pixels <= kMaxDecodedPixels || eighths == 1) break;
    --eighths;
  }
  picture.width = static_cast<int>(r.info.image_width);
  picture.height = static_cast<int>(r.info.image_height);
  picture.pixels.width = static_cast<int>(r.info.output_width);
  picture.pixels.height = static_cast<int>(r.info.output_height);
  picture.pixels.argb.resize(static_cast<std::size_t>(picture.pixels.width) * picture.pixels.height);
  if (!ReadRows(r, picture.pixels.argb.data())) {
    picture.pixels = {};
    why = r.reason;
    return r.refusal;
  }
  return PictureRefusal::None;
}

}  // namespace media::own
