// The pixel size an encoded image declares, read from its header alone.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "media/media.h"

namespace media {
namespace {

std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Little32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Walks the segments from offset 2, past the FF D8 the caller has checked, until a frame header
// gives the size.
bool JpegSize(std::span<const std::uint8_t> b, int& width, int& height) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // The length is big-endian and counts its own two bytes but not the marker's, so bytes FF E0
    // 00 10 at offset 2 put the next marker at 2 + 2 + 16 = 20.
    const std::size_t length = (std::size_t{b[i + 2]} << 8) | b[i + 3];
    if (length < 2) return false;
    // C4, C8 and CC fall inside the range but are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) return false;
      // A sample precision byte at i + 4 comes first, then height before width.
      height = (b[i + 5] << 8) | b[i + 6];
      width = (b[i + 7] << 8) | b[i + 8];
      return true;
    }
    i += 2 + length;
  }
  return false;
}

}  // namespace

bool EncodedImageSize(std::span<const std::uint8_t> b, int& width, int& height) {
  width = height = 0;
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
    const std::uint32_t w = Big32(&b[16]), h = Big32(&b[20]);
    // Larger values would turn negative as int.
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return JpegSize(b, width, height);
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    const std::int32_t w = static_cast<std::int32_t>(Little32(&b[18]));
    const std::int32_t h = static_cast<std::int32_t>(Little32(&b[22]));
    // A negative height marks rows stored top-down; INT32_MIN is refused because std::abs cannot
    // represent its positive.
    if (w <= 0 || h == 0 || h == INT32_MIN) return false;
    width = w;
    height = std::abs(h);
    return true;
  }
  return false;
}

}  // namespace media
