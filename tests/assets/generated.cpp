// Access to the generated assets for the tests: the pack, decoded images, plain files.
#include "assets/generated.h"

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace assets_test {

std::filesystem::path DataDir() { return FROSTKELD_DATA_DIR; }

// An empty file gives an empty vector; nothing is returned only when the file cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

formats::PackReader* Pack() {
  // Opened by the first call and kept until the program ends, so the pointer handed out stays
  // valid. A failed open is kept too: later calls return nullptr without trying again.
  static std::optional<formats::PackReader> pack = formats::PackReader::Open(DataDir() / "Frostkeld.data").Optional();
  return pack ? &*pack : nullptr;
}

std::optional<std::vector<std::uint8_t>> Entry(const std::string& name) {
  formats::PackReader* pack = Pack();
  if (!pack) return std::nullopt;
  return pack->Read(name).Optional();
}

std::optional<Picture> DecodePng(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // Set between the two reading steps: the first fills in the image's size, the second converts to
  // the format asked for here.
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  // Pixel is four bytes in the order r, g, b, a, so the library writes straight into the vector; a
  // stride of 0 means rows without gaps.
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

namespace {
// The manager comes first, so that the pointer the library holds to it can be cast back to the
// whole struct and reach jump.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
// The library does not expect error_exit to return, and its default handler ends the process; the
// jump goes back into DecodeJpeg instead.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void Quiet(j_common_ptr, int) {}
}  // namespace

std::optional<JpegInfo> DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.emit_message = Quiet;
  std::vector<std::uint8_t> row;
  // Returns 0 when set, and 1 when OnJpegError jumps back here. It stands before the first call
  // that can fail, and info starts zeroed, so destroying it works even if creation failed.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_start_decompress(&info);
  // The output sizes are known only once decompression has started.
  JpegInfo result{static_cast<int>(info.output_width), static_cast<int>(info.output_height), info.output_components};
  row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  // Each call moves output_scanline on by the lines it read. One row is overwritten throughout, as
  // only the size is returned.
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
  }
  // A stream cut short is only reported as a warning by the library.
  const bool complete = error.manager.num_warnings == 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (!complete) return std::nullopt;
  return result;
}

}  // namespace assets_test
