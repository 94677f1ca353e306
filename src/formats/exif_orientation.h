// The EXIF orientation of a photo: which way up its camera held it. A small bounded reader of the
// one tag, so no EXIF library (and none of its maker-note parsers) reads a stranger's file.
// Depends on nothing but the standard library, so it can be fuzzed on its own.
#pragma once

#include <cstdint>
#include <span>

namespace formats {

// The TIFF orientation, 1 to 8 (1: as stored; 6: turn a quarter clockwise to stand upright; ...).
// Each reader gives 1 when the bytes hold no orientation or only a damaged one.
int TiffOrientation(std::span<const std::uint8_t> tiff);  // a TIFF header and IFD0 ("II*\0" or "MM\0*")
int JpegOrientation(std::span<const std::uint8_t> jpeg);  // an APP1 "Exif" segment before the image data
int WebpOrientation(std::span<const std::uint8_t> webp);  // the RIFF file's "EXIF" chunk

// Orientations 5 to 8 turn the picture a quarter: the upright picture's width is the file's height.
constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace formats
