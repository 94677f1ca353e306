// Inside the own-picture decoders: the scale each may decode at, and what each gives back.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/own_picture.h"

namespace media::own {

// No decoder gives more pixels than this (96 MB of 0xAARRGGBB): enough for a 16:9 frame of
// 3840 x 2160 out of any photo but a panorama of over 24 megapixels.
inline constexpr std::int64_t kMaxDecodedPixels = 24ll << 20;

// How much smaller than the file's each side may be decoded: room, the most that still leaves the
// 16:9 frame of the upright picture at least kStoredWidth x kStoredHeight (1 when it is smaller);
// need, the least that keeps the pixels within kMaxDecodedPixels (1 when they are).
struct Reduction {
  double room = 1, need = 1;
};
Reduction ReductionFor(int uprightWidth, int uprightHeight);

// The file's header checked: a refusal (TooLarge, TooSmall) for its upright size, or None.
PictureRefusal CheckSize(std::int64_t width, std::int64_t height, int orientation, std::string& why);

// Each decoder fills picture (pixels as stored in the file, not yet turned; width and height as
// stored; orientation from the file's EXIF) or returns its refusal with why.
PictureRefusal DecodeJpegPicture(std::span<const std::uint8_t> bytes, PendingPicture& picture, std::string& why);
PictureRefusal DecodePngPicture(std::span<const std::uint8_t> bytes, PendingPicture& picture, std::string& why);
PictureRefusal DecodeWebpPicture(std::span<const std::uint8_t> bytes, PendingPicture& picture, std::string& why);

// A pixel with alpha laid over white, opaque: a kept picture is a JPEG, which has none.
inline std::uint32_t OverWhite(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  const auto mix = [a](std::uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
  return 0xFF000000u | mix(argb >> 16 & 0xFF) << 16 | mix(argb >> 8 & 0xFF) << 8 | mix(argb & 0xFF);
}

}  // namespace media::own
