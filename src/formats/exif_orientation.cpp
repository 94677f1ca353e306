// Finding the orientation tag: the JPEG's segments or the WebP's chunks up to the EXIF block,
// then the TIFF header and the first IFD's entries, every offset checked against the bytes.
#include "formats/exif_orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace formats {
namespace {

// Both container readers narrow a span over the caller's bytes until only the TIFF data inside is
// left, then pass it to TiffOrientation, which looks for one tag in the first IFD. Nothing is
// copied or kept between calls. Bytes that do not fit the expected layout give 1, so a caller has
// no error to handle.
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint8_t kExifPrefix[6] = {'E', 'x', 'i', 'f', 0, 0};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

int TiffOrientation(std::span<const std::uint8_t> tiff) {
  if (tiff.size() < 8) return 1;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I' && tiff[2] == 42 && tiff[3] == 0)
    little = true;
  else if (tiff[0] == 'M' && tiff[1] == 'M' && tiff[2] == 0 && tiff[3] == 42)
    little = false;
  else
    return 1;
  // Neither this nor u32 checks bounds, so an offset must be shown to lie inside the span before
  // it is passed in.
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1]);
  };
  auto u32 = [&](std::size_t at) {
    return little ? static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16
                  : static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
  };
  const std::size_t ifd = u32(4);
  // At least 8 bytes are known here, so the subtraction cannot wrap, and the two bytes of the
  // entry count are sure to fit at ifd.
  if (ifd > tiff.size() - 2) return 1;
  const std::size_t entries = u16(ifd);
  // Dividing the room left avoids a product of unchecked numbers. With 26 bytes and ifd 8, (26 - 8
  // - 2) / 12 allows one entry.
  if (entries > (tiff.size() - ifd - 2) / 12) return 1;
  for (std::size_t e = 0; e < entries; ++e) {
    const std::size_t at = ifd + 2 + 12 * e;
    if (u16(at) != kOrientationTag) continue;
    if (u16(at + 2) != kShortType || u32(at + 4) != 1) return 1;
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order, so
    // u32 would misread big-endian files.
    const int value = u16(at + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

int JpegOrientation(std::span<const std::uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return 1;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return 1;
    const std::uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // a fill byte before the marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;  // the image data, or its end: no EXIF before
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // The length counts its own two bytes: 16 means a body of 14.
    if (length < 2 || length > jpeg.size() - at - 2) return 1;
    const auto body = jpeg.subspan(at + 4, length - 2);
    // APP1 also carries other data, such as XMP, so a segment without the prefix is stepped over.
    if (marker == 0xE1 && StartsWith(body, kExifPrefix)) return TiffOrientation(body.subspan(sizeof kExifPrefix));
    at += 2 + length;
  }
  return 1;
}

int WebpOrientation(std::span<const std::uint8_t> webp) {
  if (webp.size() < 12 || std::memcmp(webp.data(), "RIFF", 4) != 0 || std::memcmp(webp.data() + 8, "WEBP", 4) != 0)
    return 1;
  std::size_t at = 12;
  while (webp.size() - at >= 8) {
    const std::size_t size = webp[at + 4] | static_cast<std::size_t>(webp[at + 5]) << 8 |
                             static_cast<std::size_t>(webp[at + 6]) << 16 |
                             static_cast<std::size_t>(webp[at + 7]) << 24;
    if (size > webp.size() - at - 8) return 1;
    if (std::memcmp(webp.data() + at, "EXIF", 4) == 0) {
      auto body = webp.subspan(at + 8, size);
      // Some writers keep JPEG's "Exif" prefix in the chunk.
      if (StartsWith(body, kExifPrefix)) body = body.subspan(sizeof kExifPrefix);
      return TiffOrientation(body);
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
    // The padding byte may lie past the end. Stopping here keeps at within the size, so the loop's
    // subtraction cannot wrap.
    if (at > webp.size()) return 1;
  }
  return 1;
}

}  // namespace formats
