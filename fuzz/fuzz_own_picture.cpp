// Fuzzes taking a player's picture in: JPEG, PNG and WebP decoded at their reduced scale and
// stood upright, or refused with a reason; a picture taken is at least the smallest size the game
// takes, its pixels upright within it and opaque.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "media/own_decode.h"
#include "media/own_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const media::PictureLoad load = media::DecodeOwnPicture(std::span<const std::uint8_t>(data, size));
  if (!load) {
    if (load.why.empty() || !load.picture.pixels.argb.empty()) std::abort();
    return 0;
  }
  const media::PendingPicture& p = load.picture;
  if (p.pixels.width <= 0 || p.pixels.height <= 0 ||
      p.pixels.argb.size() != static_cast<std::size_t>(p.pixels.width) * p.pixels.height)
    std::abort();
  // Upright, the decoded pixels are never larger than the picture along either side, nor many.
  if (p.width < media::kMinPictureWidth || p.height < media::kMinPictureHeight || p.pixels.width > p.width ||
      p.pixels.height > p.height ||
      static_cast<std::int64_t>(p.pixels.width) * p.pixels.height > media::own::kMaxDecodedPixels)
    std::abort();
  for (const std::uint32_t v : p.pixels.argb)
    if (v >> 24 != 0xFF) std::abort();  // laid over white: a kept picture has no alpha
  return 0;
}
