// The EXIF orientation reader on the shapes a file can take, well-formed and hostile; the photos
// themselves are in the media tests' table.
#include "formats/exif_orientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

namespace formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A little-endian TIFF whose first IFD holds one entry.
Bytes Tiff(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint16_t value, std::uint16_t entries = 1) {
  // The layout is an 8-byte header pointing at offset 8, a two-byte entry count, one 12-byte entry
  // and a zero offset for the next IFD, 26 bytes together. Type, count and value keep just their
  // low byte, so arguments must stay below 256. A larger entries claims entries that the bytes do
  // not hold.
  return {'I', 'I', 42, 0, 8, 0, 0, 0, static_cast<std::uint8_t>(entries), static_cast<std::uint8_t>(entries >> 8),
          static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(type), 0,
          static_cast<std::uint8_t>(count), 0, 0, 0, static_cast<std::uint8_t>(value), 0, 0, 0, 0, 0, 0, 0};
}

TEST(ExifOrientation, TheTagIsReadAndAnythingOutOfPlaceReadsAsUpright) {
  struct Case {
    const char* what;
    Bytes tiff;
    int orientation;
  } const cases[] = {
      {"little-endian 6", Tiff(0x0112, 3, 1, 6), 6},
      {"big-endian 8", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0}, 8},
      {"no orientation tag", Tiff(0x010F, 3, 1, 6), 1},
      {"value 9", Tiff(0x0112, 3, 1, 9), 1},
      {"value 0", Tiff(0x0112, 3, 1, 0), 1},
      {"a long, not a short", Tiff(0x0112, 4, 1, 6), 1},
      {"two values", Tiff(0x0112, 3, 2, 6), 1},
      {"more entries than bytes", Tiff(0x0112, 3, 1, 6, 0xFFFF), 1},
      {"IFD past the end", {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0}, 1},
      {"IFD at the last byte", {'I', 'I', 42, 0, 8, 0, 0, 0, 1}, 1},
      {"no TIFF", {'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0}, 1},
      {"empty", {}, 1},
  };
  // The big-endian case holds its short in the first two of four value bytes, so reading all four
  // would give 0x00080000, not 8. An IFD offset of 0xFFFFFFFF plus the two count bytes wraps to 1
  // in 32 bits, which would slip past a bounds check done by addition. The IFD at the last byte
  // has half of its count.
  for (const Case& c : cases) EXPECT_EQ(TiffOrientation(c.tiff), c.orientation) << c.what;
}

// Parts joined into one buffer made at its final size (gcc 12 at -O3 takes the inserts into a
// small vector for writes out of bounds).
Bytes Cat(std::initializer_list<std::span<const std::uint8_t>> parts) {
  std::size_t size = 0;
  for (const auto& part : parts) size += part.size();
  Bytes out(size);
  std::size_t at = 0;
  for (const auto& part : parts) {
    std::copy(part.begin(), part.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += part.size();
  }
  return out;
}

Bytes Jpeg(const Bytes& beforeImage) {
  // The scan header has length 2, its own length field alone, and the end marker follows at once.
  const Bytes start = {0xFF, 0xD8}, scan = {0xFF, 0xDA, 0, 2, 0xFF, 0xD9};
  return Cat({start, beforeImage, scan});
}
Bytes Segment(std::uint8_t marker, const Bytes& body) {
  // The length counts its own two bytes but not the marker, so the 5-byte JFIF body is stored as
  // 7.
  const Bytes head = {0xFF, marker, static_cast<std::uint8_t>((body.size() + 2) >> 8),
                      static_cast<std::uint8_t>(body.size() + 2)};
  return Cat({head, body});
}
Bytes Exif(const Bytes& tiff) {
  // Offsets inside the TIFF count from after these six bytes.
  const Bytes head = {'E', 'x', 'i', 'f', 0, 0};
  return Cat({head, tiff});
}

TEST(ExifOrientation, FoundInAJpegBeforeItsImageOnly) {
  const Bytes app0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0});
  const Bytes exif = Segment(0xE1, Exif(Tiff(0x0112, 3, 1, 3)));
  Bytes afterScan = Jpeg(app0);
  // Two bytes before the end is just ahead of the end marker, so the segment lands where image
  // data would be.
  afterScan.insert(afterScan.end() - 2, exif.begin(), exif.end());
  Bytes lengthPastEnd = Jpeg(exif);
  // Byte 4, after the start and APP1 markers, is the high byte of the length: 34 (0x0022) becomes
  // 0x7F22.
  lengthPastEnd[4] = 0x7F;
  Bytes fill = app0;
  fill.insert(fill.begin(), 0xFF);
  struct Case {
    const char* what;
    Bytes jpeg;
    int orientation;
  } const cases[] = {
      {"APP0 alone", Jpeg(app0), 1},
      {"APP1 after APP0", [&] { Bytes b = app0; b.insert(b.end(), exif.begin(), exif.end()); return Jpeg(b); }(), 3},
      {"after a fill byte", [&] { Bytes b = fill; b.insert(b.end(), exif.begin(), exif.end()); return Jpeg(b); }(), 3},
      {"APP1 of XMP, not EXIF", Jpeg(Segment(0xE1, {'h', 't', 't', 'p', 0, 0, 'I', 'I', 42, 0})), 1},
      {"after the scan", afterScan, 1},
      {"a length past the end", lengthPastEnd, 1},
      {"a length under 2", Jpeg({0xFF, 0xE1, 0, 1}), 1},
      {"not a JPEG", Bytes{0x89, 'P', 'N', 'G'}, 1},
  };
  // A length of 1 cannot cover its own two bytes, so it gives no valid place to go on from.
  for (const Case& c : cases) EXPECT_EQ(JpegOrientation(c.jpeg), c.orientation) << c.what;
}

Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
  // The RIFF size stays zero, so the cases below that find a tag also require the reader not to
  // depend on it.
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
  for (const auto& [name, body] : chunks) {
    b.insert(b.end(), name, name + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    b.insert(b.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
                       static_cast<std::uint8_t>(n >> 24)});
    b.insert(b.end(), body.begin(), body.end());
    // The stored size leaves out the padding: ICCP says 3 but takes 4 bytes, and a reader stepping
    // by 3 would miss the EXIF chunk after it.
    if (n & 1) b.push_back(0);
  }
  return b;
}

TEST(ExifOrientation, FoundInAWebpChunkWithOrWithoutJpegsPrefix) {
  const Bytes odd = {1, 2, 3};  // an odd chunk is padded to an even length
  EXPECT_EQ(WebpOrientation(Riff({{"VP8X", Bytes(10, 0)}, {"ICCP", odd}, {"EXIF", Tiff(0x0112, 3, 1, 5)}})), 5);
  EXPECT_EQ(WebpOrientation(Riff({{"EXIF", Exif(Tiff(0x0112, 3, 1, 7))}})), 7);
  EXPECT_EQ(WebpOrientation(Riff({{"VP8 ", Bytes(20, 0)}})), 1);
  Bytes huge = Riff({{"EXIF", Tiff(0x0112, 3, 1, 5)}});
  // The first chunk's size lies at bytes 16 to 19, low byte first, so this sets its top byte.
  huge[19] = 0xFF;  // a chunk longer than the file
  EXPECT_EQ(WebpOrientation(huge), 1);
  EXPECT_EQ(WebpOrientation(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}), 1);
}

}  // namespace
}  // namespace formats
