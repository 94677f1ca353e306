// A player's WebP through libwebp, scaled while it decodes (a lossy picture's rows go straight
// through its rescaler), straight into the picture's pixels.
#include <webp/decode.h>

#include <algorithm>
#include <cmath>

#include "formats/exif_orientation.h"
#include "media/decode.h"
#include "media/own_decode.h"

namespace media::own {
namespace {

// A lossless picture is decoded whole inside libwebp before it is scaled: 4 bytes a pixel at
// its full size, so a larger one is refused.
constexpr std::int64_t kMaxLosslessPixels = 50'000'000;

PictureRefusal FromStatus(VP8StatusCode status, std::string& why) {
  switch (status) {
    case VP8_STATUS_OK: return PictureRefusal::None;
    case VP8_STATUS_OUT_OF_MEMORY: why = kNotEnoughMemory; return PictureRefusal::NotEnoughMemory;
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      why = "a WebP feature libwebp does not read";
      return PictureRefusal::UnsupportedFormat;
    case VP8_STATUS_NOT_ENOUGH_DATA: why = "file cut short"; return PictureRefusal::Damaged;
    default: why = "damaged WebP data"; return PictureRefusal::Damaged;
  }
}

}  // namespace

PictureRefusal DecodeWebpPicture(std::span<const std::uint8_t> bytes, PendingPicture& picture, std::string& why) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) {
    why = "libwebp version";
    return PictureRefusal::UnsupportedFormat;
  }
  PictureRefusal refusal = FromStatus(WebPGetFeatures(bytes.data(), bytes.size(), &config.input), why);
  if (refusal != PictureRefusal::None) return refusal;
  const WebPBitstreamFeatures& f = config.input;
  picture.format = "WebP";
  picture.orientation = formats::WebpOrientation(bytes);
  if (f.has_animation) {
    why = "an animation";
    return PictureRefusal::UnsupportedFormat;
  }
  refusal = CheckSize(f.width, f.height, picture.orientation, why);
  if (refusal != PictureRefusal::None) return refusal;
  if (f.format == 2 && static_cast<std::int64_t>(f.width) * f.height > kMaxLosslessPixels) {
    why = "a lossless picture of " + std::to_string(f.width) + " x " + std::to_string(f.height) + " pixels";
    return PictureRefusal::TooLarge;
  }
  const bool swap = formats::SwapsSides(picture.orientation);
  const Reduction reduction = ReductionFor(swap ? f.height : f.width, swap ? f.width : f.height);
  Pixels& out = picture.pixels;
  for (double by = std::max(reduction.room, reduction.need);; by *= 1.001) {  // rounding up may go over
    out.width = std::max(1, static_cast<int>(std::ceil(f.width / by - 1e-9)));
    out.height = std::max(1, static_cast<int>(std::ceil(f.height / by - 1e-9)));
    if (static_cast<std::int64_t>(out.width) * out.height <= kMaxDecodedPixels) break;
  }
  picture.width = f.width;
  picture.height = f.height;
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  if (out.width != f.width || out.height != f.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = out.width;
    config.options.scaled_height = out.height;
  }
  config.output.colorspace = MODE_BGRA;  // bytes B, G, R, A are 0xAARRGGBB on a little-endian machine
  config.output.is_external_memory = 1;
  config.output.width = out.width;
  config.output.height = out.height;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(out.argb.data());
  config.output.u.RGBA.stride = out.width * 4;
  config.output.u.RGBA.size = out.argb.size() * 4;
  refusal = FromStatus(WebPDecode(bytes.data(), bytes.size(), &config), why);
  WebPFreeDecBuffer(&config.output);
  if (refusal != PictureRefusal::None) {
    out = {};
    return refusal;
  }
  if (f.has_alpha)
    for (std::uint32_t& v : out.argb) v = OverWhite(v);
  return PictureRefusal::None;
}

}  // namespace media::own
