// Decoded sounds: OGG Vorbis from memory into 16-bit stereo PCM at the mixer's rate.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace media {

inline constexpr int kMixRate = 44100;
// Longest sound accepted, in frames at its own rate: 30 minutes at 48 kHz.
inline constexpr std::int64_t kMaxSoundFrames = 30ll * 60 * 48000;

struct Pcm {
  std::vector<std::int16_t> stereo;  // interleaved left, right at kMixRate
  std::size_t Frames() const { return stereo.size() / 2; }
};

// Decodes an OGG Vorbis file held in bytes; mono is doubled, more than two channels keep the first
// two, other rates are resampled to kMixRate. Refuses a stream claiming or reaching more than
// kMaxSoundFrames, a rate outside 1 kHz to 192 kHz, or links with differing formats. False on any
// malformed input; reason, when given, then receives a short explanation for the log.
bool DecodeOgg(std::span<const std::uint8_t> bytes, Pcm& out, std::string* reason = nullptr);

// Linear-interpolating resampler of interleaved stereo from `rate` to kMixRate.
std::vector<std::int16_t> ResampleStereo(const std::vector<std::int16_t>& stereo, int rate);

}  // namespace media
