// Fuzz target: PNG, JPEG and BMP decoding, whole and scaled, then keyed and resampled as the
// game does with what it loads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "media/decode.h"
#include "media/raster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  media::Pixels p;
  if (media::DecodeImage(bytes, p)) {
    // Keep resampling cheap: the decoders are what is under test.
    if (static_cast<std::int64_t>(p.width) * p.height <= 1 << 16) {
      (void)media::Resample(p, p.width / 2 + 1, p.height / 3 + 1, true);
      (void)media::ClassifyAlpha(p);
    }
  }
  media::Pixels scaled;
  (void)media::DecodeImage(bytes, scaled, 7, 5);
  media::Pixels icon;
  (void)media::DecodeIconDib(bytes, icon);
  return 0;
}
