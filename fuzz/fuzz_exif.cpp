// Fuzzes the EXIF orientation reader: the bytes as a TIFF block, a JPEG and a WebP file each give
// an orientation from 1 to 8 without reading outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const int o : {formats::TiffOrientation(bytes), formats::JpegOrientation(bytes), formats::WebpOrientation(bytes)})
    if (o < 1 || o > 8) std::abort();
  return 0;
}
