// Fuzz target: OGG Vorbis decoding from memory into the mixer's PCM, then a short mix.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "media/mixer.h"
#include "media/sound_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto pcm = std::make_shared<media::Pcm>();
  if (!media::DecodeOgg(std::span<const std::uint8_t>(data, size), *pcm)) return 0;
  media::Mixer mixer;
  mixer.AddSound(0, pcm);
  mixer.Play(0, true, true, 70);
  std::int16_t out[2 * 256];
  mixer.Mix(out, 256);
  return 0;
}
