// Decoded sounds: OGG Vorbis from memory into 16-bit stereo PCM at the mixer's rate.
#pragma once

#include <cstdint>
#include <memory>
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

// Where a track's compressed bytes are read while it plays: memory, or a range of an open file,
// so that long music need not be held in memory. Read from the audio thread: ReadAt must be safe
// to call from several threads at once.
class SoundBytes {
 public:
  virtual ~SoundBytes() = default;
  virtual std::uint64_t Size() const = 0;
  // Up to out.size() bytes at offset; fewer only at the end or where they cannot be read.
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

std::shared_ptr<const SoundBytes> SoundBytesInMemory(std::vector<std::uint8_t> bytes);

// A track kept compressed and decoded while it plays.
struct OggTrack {
  std::shared_ptr<const SoundBytes> bytes;
  int channels = 0;
  long rate = 0;
  std::uint64_t frames = 0;  // its claimed length at kMixRate
};

// Checks that the file will play as DecodeOgg would accept it, as far as can be told without
// decoding it whole: its headers, the same format in every link, the length limits and its first
// packets. False on any fault found; reason, when given, then receives a short explanation.
bool CheckOgg(std::shared_ptr<const SoundBytes> bytes, OggTrack& out, std::string* reason = nullptr);
inline bool CheckOgg(std::shared_ptr<const std::vector<std::uint8_t>> bytes, OggTrack& out,
                     std::string* reason = nullptr) {
  return CheckOgg(bytes ? SoundBytesInMemory(*bytes) : nullptr, out, reason);
}

// One playback of a track: the same samples DecodeOgg gives, produced a piece at a time.
class OggStream {
 public:
  explicit OggStream(std::shared_ptr<const OggTrack> track);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Writes the next frames, interleaved stereo at kMixRate, and returns how many; fewer than
  // asked only at the end of the track or where its data is damaged.
  std::size_t Read(std::int16_t* out, std::size_t frames);
  // Goes to a frame at kMixRate; false when the track cannot go there (it then reads nothing).
  bool Seek(std::uint64_t frame);
  std::uint64_t Position() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Linear-interpolating resampler of interleaved stereo from `rate` to kMixRate.
std::vector<std::int16_t> ResampleStereo(const std::vector<std::int16_t>& stereo, int rate);

}  // namespace media
