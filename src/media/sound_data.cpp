// OGG Vorbis decoding through vorbisfile, from memory or read as it plays, with length limits and resampling.
#include "media/sound_data.h"
#include "media/threads.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "media/raster.h"

namespace media {
namespace {

// Turns Ogg Vorbis bytes into interleaved 16-bit stereo at kMixRate, either whole through
// DecodeOgg or a little at a time through OggStream. Both reach the data the same way: a Source
// pairs a SoundBytes with a read offset, and the Read, Seek and Tell callbacks let vorbisfile
// treat it as a file. DecodeOgg decodes one or several ranges, joins them and resamples the
// result, while OggStream keeps a sliding window of decoded source frames and interpolates from it
// on demand. CheckOgg vets a track for streaming and fills the OggTrack that an OggStream is built
// on. Byte storage must outlive each reader opened on it.
class SpanBytes final : public SoundBytes {
 public:
  explicit SpanBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(out.size(), bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

class OwnedBytes final : public SoundBytes {
 public:
  explicit OwnedBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), view_(bytes_) {}
  std::uint64_t Size() const override { return view_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    return view_.ReadAt(offset, out);
  }

 private:
  // Declared before view_ because members are built in this order and view_ takes a span of the
  // filled vector. The vector must not change afterwards, and a copy of the object would hold a
  // view_ into the first one's buffer.
  std::vector<std::uint8_t> bytes_;
  SpanBytes view_;
};

// The datasource handed to vorbisfile: it borrows the bytes and holds one reader's position, so
// readers working side by side each need their own.
struct Source {
  const SoundBytes* bytes = nullptr;
  std::uint64_t offset = 0;
};

// Follows fread: counts in items, not bytes. With 10 bytes left, size 4 and count 5, it asks for 2
// items (8 bytes) and returns 2.
size_t Read(void* out, size_t size, size_t count, void* data) {
  auto* s = static_cast<Source*>(data);
  if (size == 0) return 0;
  const std::uint64_t total = s->bytes->Size();
  // Clamping the offset to the total keeps the unsigned subtraction from wrapping if the source is
  // now shorter than the offset.
  const std::uint64_t left = total - std::min(s->offset, total);
  // Dividing what is left by size, instead of multiplying count by size, rules out overflow and
  // bounds items * size by the bytes left.
  const std::size_t items = static_cast<std::size_t>(std::min<std::uint64_t>(count, left / size));
  if (items == 0) return 0;
  // A short read (a file cut meanwhile) gives whole items only; vorbisfile takes it as the end.
  const std::size_t got = s->bytes->ReadAt(s->offset, std::span(static_cast<std::uint8_t*>(out), items * size));
  s->offset += got;
  return got / size;
}

// Follows fseek: 0 on success, -1 on failure with the offset unchanged. The very end is a valid
// target, since vorbisfile seeks there to learn the length.
int Seek(void* data, ogg_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  const auto size = static_cast<ogg_int64_t>(s->bytes->Size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->offset) : size;
  // An unknown whence has fallen through to the end as its base above; it is refused here before
  // that base is used.
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  s->offset = static_cast<std::uint64_t>(to);
  return 0;
}

long Tell(void* data) { return static_cast<long>(static_cast<Source*>(data)->offset); }

// The null close callback means ov_clear frees only vorbisfile's own state and leaves the bytes to
// their owner.
const ov_callbacks kMemoryCallbacks{Read, Seek, nullptr, Tell};

}  // namespace

std::shared_ptr<const SoundBytes> SoundBytesInMemory(std::vector<std::uint8_t> bytes) {
  return std::make_shared<OwnedBytes>(std::move(bytes));
}

// Linear interpolation between the two source frames around each output frame. With rate at half
// of kMixRate, output frame 3 falls at source position 1.5: a is 1, b is 2 and frac is 32768, so
// samples 100 and 200 give 150. OggStream::Read must keep to the same arithmetic, or streamed and
// whole sounds would differ.
std::vector<std::int16_t> ResampleStereo(const std::vector<std::int16_t>& stereo, int rate) {
  if (rate == kMixRate || stereo.empty()) return stereo;
  const std::size_t inFrames = stereo.size() / 2;
  // Rounds down, so a trailing fraction of an output frame is dropped; the product is taken in 64
  // bits before dividing.
  const std::size_t outFrames = static_cast<std::size_t>(static_cast<std::uint64_t>(inFrames) * kMixRate / rate);
  std::vector<std::int16_t> out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    // Whole source frame and 16-bit fraction, kept apart so long sounds cannot overflow.
    const std::uint64_t scaled = static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(rate);
    const std::size_t a = std::min(static_cast<std::size_t>(scaled / kMixRate), inFrames - 1);
    // Past the last source frame there is nothing to blend towards, so b stays on it and the final
    // sample is held.
    const std::size_t b = std::min(a + 1, inFrames - 1);
    const std::int64_t frac = static_cast<std::int64_t>(((scaled % kMixRate) << 16) / kMixRate);
    for (int c = 0; c < 2; ++c) {
      const std::int64_t va = stereo[a * 2 + c], vb = stereo[b * 2 + c];
      // The result lies between va and vb, so the narrowing cast loses nothing. The shift rounds
      // down: from 0 to -1 at half way gives -1.
      out[i * 2 + c] = static_cast<std::int16_t>(va + ((vb - va) * frac >> 16));
    }
  }
  return out;
}

namespace {

constexpr const char* kDamaged = "damaged audio, a change of format or too long";

// Decodes frames [start, end) of the stream (end -1: to its end) into interleaved stereo, from a
// vorbisfile reader of its own, so ranges can be decoded side by side.
bool DecodeRange(std::span<const std::uint8_t> bytes, int channels, long rate, ogg_int64_t start, ogg_int64_t end,
                 std::vector<std::int16_t>& stereo) {
  const SpanBytes view(bytes);
  Source source{&view, 0};
  OggVorbis_File file;
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return false;
  // The seek is exact to the sample, so a range begins on its own first frame and not on a packet
  // boundary.
  bool ok = start == 0 || ov_pcm_seek(&file, start) == 0;
  ogg_int64_t position = start;
  // Room for 4096 frames in all channels; even 255 channels stay far below the int limit that
  // ov_read's length argument has.
  std::vector<std::int16_t> buffer(4096 * static_cast<std::size_t>(channels));
  while (ok && (end < 0 || position < end)) {
    int link = 0;
    // Reads whole frames of 16-bit little-endian samples, channels interleaved.
    const long n = ov_read(&file, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size() * 2), 0, 2,
                           1, &link);
    // End of the stream is not an error: a range that runs out early still succeeds, with fewer
    // frames than asked.
    if (n == 0) break;
    if (n < 0) {
      if (n == OV_HOLE) continue;  // a gap in the data; the rest still decodes
      ok = false;
      break;
    }
    // A chained stream may switch format at a new link. The samples in buffer would then be read
    // with the wrong channel count or rate, so the format is checked after each read.
    const vorbis_info* li = ov_info(&file, link);
    if (!li || li->channels != channels || li->rate != rate) {
      ok = false;
      break;
    }
    std::size_t frames = static_cast<std::size_t>(n) / (2u * static_cast<unsigned>(channels));
    // A packet may straddle the end of the range; the surplus is cut because the next range
    // decodes those frames itself.
    if (end >= 0) frames = static_cast<std::size_t>(std::min<ogg_int64_t>(static_cast<ogg_int64_t>(frames), end - position));
    // Counts what was really decoded, since the length a stream claims need not match its
    // contents. The limit is in source frames, before resampling.
    if (static_cast<std::int64_t>(stereo.size() / 2 + frames) > kMaxSoundFrames) {
      ok = false;
      break;
    }
    const std::int16_t* samples = buffer.data();
    for (std::size_t f = 0; f < frames; ++f) {
      const std::int16_t left = samples[f * channels];
      stereo.push_back(left);
      // Mono is doubled to both sides; with more than two channels the first two are kept and the
      // rest dropped.
      stereo.push_back(channels > 1 ? samples[f * channels + 1] : left);
    }
    position += static_cast<ogg_int64_t>(frames);
  }
  ov_clear(&file);
  return ok;
}

}  // namespace

// Opens the stream once just to learn its format and length, then leaves the decoding to
// DecodeRange, which opens readers of its own. On failure out is left empty and reason, when
// given, says why.
bool DecodeOgg(std::span<const std::uint8_t> bytes, Pcm& out, std::string* reason) {
  out = {};
  if (reason) reason->clear();
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  const SpanBytes view(bytes);
  Source source{&view, 0};
  OggVorbis_File file;
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
  // Channels and rate are copied out because info points into file, which ov_clear empties below.
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  const ogg_int64_t claimed = ov_pcm_total(&file, -1);
  const bool oneLink = ov_streams(&file) == 1 && ov_seekable(&file);
  ov_clear(&file);
  if (channels < 1 || channels > 255 || rate < 1000 || rate > 192000 || claimed > kMaxSoundFrames)
    return fail("unsupported channels, rate or length");

  std::vector<std::int16_t> stereo;
  // A sound of more than two seconds takes long to decode on one core; a single-link stream
  // seeks exactly, so its parts can be decoded side by side and joined.
  const int cores = UsableCores();
  // Splitting needs a single link and a claimed length above two seconds. An unknown length is
  // negative, so it also ends up as one part.
  const int parts = oneLink && claimed > 2 * rate ? std::min(cores, 4) : 1;
  if (parts == 1) {
    if (claimed > 0) stereo.reserve(static_cast<std::size_t>(claimed) * 2);
    if (!DecodeRange(bytes, channels, rate, 0, -1, stereo)) return fail(kDamaged);
  } else {
    std::vector<std::vector<std::int16_t>> pieces(static_cast<std::size_t>(parts));
    // One char per part, not vector<bool>, whose packed bits would make parts on different threads
    // write to the same byte.
    std::vector<char> ok(static_cast<std::size_t>(parts), 0);
    RunParts(parts, [&](int i) {
      // A claim of 1000000 frames in 4 parts gives 0 to 250000, 250000 to 500000, 500000 to
      // 750000, and 750000 to the end. The last range is open so frames beyond the claim are kept,
      // as in the undivided case.
      const ogg_int64_t start = claimed * i / parts, end = i + 1 == parts ? -1 : claimed * (i + 1) / parts;
      auto& piece = pieces[static_cast<std::size_t>(i)];
      piece.reserve(static_cast<std::size_t>(claimed / parts + 4096) * 2);
      ok[static_cast<std::size_t>(i)] = DecodeRange(bytes, channels, rate, start, end, piece);
    });
    std::size_t total = 0;
    for (int i = 0; i < parts; ++i) {
      if (!ok[static_cast<std::size_t>(i)]) return fail(kDamaged);
      total += pieces[static_cast<std::size_t>(i)].size();
    }
    // Each part was held to the limit on its own only, so the sum has to be checked again.
    if (static_cast<std::int64_t>(total / 2) > kMaxSoundFrames) return fail(kDamaged);
    stereo.reserve(total);
    for (auto& piece : pieces) stereo.insert(stereo.end(), piece.begin(), piece.end());
  }
  if (stereo.empty()) return fail("no audio in the stream");
  out.stereo = ResampleStereo(stereo, static_cast<int>(rate));
  return true;
}

}  // namespace media

namespace media {

// Lives on the heap behind s_ because vorbisfile keeps the address of source. The shared track
// keeps alive the bytes that source points to.
struct OggStream::State {
  std::shared_ptr<const OggTrack> track;
  Source source;
  OggVorbis_File file{};
  bool open = false, ended = false;
  // Decoded stereo source frames, the first of them being frame `base` of the track.
  std::vector<std::int16_t> decoded;
  // Counted in source frames, while out counts at kMixRate; the two agree only when the rates are
  // equal.
  std::uint64_t base = 0;
  std::uint64_t out = 0;  // next frame at kMixRate
  std::vector<std::int16_t> buffer;

  // One past the last decoded source frame, counted from the start of the track.
  std::uint64_t Decoded() const { return base + decoded.size() / 2; }

  // Appends the next packet's frames; false at the end or on damage.
  bool More() {
    const int channels = track->channels;
    for (;;) {
      int link = 0;
      const long n = ov_read(&file, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size() * 2), 0, 2,
                             1, &link);
      if (n == 0) return false;
      if (n < 0) {
        if (n == OV_HOLE) continue;
        return false;
      }
      const vorbis_info* li = ov_info(&file, link);
      // Unlike DecodeRange, a change of format here simply ends the track, as damage does: what
      // was already decoded still plays.
      if (!li || li->channels != channels || li->rate != track->rate) return false;
      std::size_t frames = static_cast<std::size_t>(n) / (2u * static_cast<unsigned>(channels));
      // The min keeps the unsigned subtraction from wrapping; with no room left, frames becomes 0
      // and the track ends at the limit.
      const std::uint64_t room = static_cast<std::uint64_t>(kMaxSoundFrames) - std::min<std::uint64_t>(Decoded(), kMaxSoundFrames);
      frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, room));
      if (frames == 0) return false;
      const std::int16_t* samples = buffer.data();
      const std::size_t old = decoded.size();
      decoded.resize(old + 2 * frames);
      std::int16_t* to = decoded.data() + old;
      if (channels == 2) {
        std::memcpy(to, samples, frames * 2 * sizeof(std::int16_t));
      } else {
        for (std::size_t f = 0; f < frames; ++f) {
          to[2 * f] = samples[f * channels];
          to[2 * f + 1] = channels > 1 ? samples[f * channels + 1] : samples[f * channels];
        }
      }
      return true;
    }
  }

  // True once source frame `frame` is decoded, or false when the track ends before it.
  bool Reach(std::uint64_t frame) {
    while (!ended && Decoded() <= frame)
      if (!More()) ended = true;
    return Decoded() > frame;
  }

  // Forgets source frames before `keep` once enough of them pile up.
  void Trim(std::uint64_t keep) {
    // Erasing from the front moves everything behind it, so it is done in batches: with base 0, a
    // keep of 16383 drops nothing and 16384 drops up to 16384 frames.
    if (keep < base + 16384) return;
    // Drops no more than is held, so base always matches the first frame in decoded.
    const std::size_t drop = static_cast<std::size_t>(std::min<std::uint64_t>(keep - base, decoded.size() / 2));
    decoded.erase(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(drop * 2));
    base += drop;
  }
};

OggStream::OggStream(std::shared_ptr<const OggTrack> track) : s_(std::make_unique<State>()) {
  s_->track = std::move(track);
  if (!s_->track || !s_->track->bytes || s_->track->channels < 1) return;
  s_->source = Source{s_->track->bytes.get(), 0};
  s_->open = ov_open_callbacks(&s_->source, &s_->file, nullptr, 0, kMemoryCallbacks) == 0;
  // A failed open counts as ended, so Reach does not call ov_read on an unopened file.
  s_->ended = !s_->open;
  s_->buffer.resize(4096 * static_cast<std::size_t>(s_->track->channels));
}

OggStream::~OggStream() {
  if (s_->open) ov_clear(&s_->file);
}

std::uint64_t OggStream::Position() const { return s_->out; }

// The same arithmetic as ResampleStereo, where the source's length becomes known only at its end.
std::size_t OggStream::Read(std::int16_t* out, std::size_t frames) {
  State& s = *s_;
  const auto rate = static_cast<std::uint64_t>(s.track ? s.track->rate : kMixRate);
  std::size_t n = 0;
  if (rate == kMixRate) {
    // Whole packets at a time.
    while (n < frames && s.Reach(s.out)) {
      const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(frames - n, s.Decoded() - s.out));
      std::memcpy(out + 2 * n, &s.decoded[static_cast<std::size_t>(s.out - s.base) * 2], run * 2 * sizeof(std::int16_t));
      n += run;
      s.out += run;
      // run is at least 1 here, so out - 1 cannot wrap below zero.
      s.Trim(s.out - 1);
    }
    return n;
  }
  for (; n < frames; ++n) {
    const std::uint64_t i = s.out;
    const std::uint64_t scaled = i * rate;
    std::uint64_t a = scaled / kMixRate;
    // Interpolation needs a and its successor. If the successor does not exist, Reach sets ended
    // and the total below is the track's final length.
    s.Reach(a + 1);
    const std::uint64_t total = s.Decoded();
    if (s.ended) {
      // The same rounded-down length as ResampleStereo's outFrames. The test for 0 also protects
      // the total - 1 that follows.
      if (i >= total * kMixRate / rate || total == 0) break;
      a = std::min(a, total - 1);
    }
    if (a < s.base) break;  // cannot happen when reading forward; guards a bad seek
    const std::uint64_t b = std::min(a + 1, total - 1);
    const std::int64_t frac = static_cast<std::int64_t>(((scaled % kMixRate) << 16) / kMixRate);
    for (int c = 0; c < 2; ++c) {
      const std::int64_t va = s.decoded[static_cast<std::size_t>(a - s.base) * 2 + c];
      const std::int64_t vb = s.decoded[static_cast<std::size_t>(b - s.base) * 2 + c];
      out[2 * n + c] = static_cast<std::int16_t>(va + ((vb - va) * frac >> 16));
    }
    // The next output frame may still need source frame a, when enlarging, but nothing before it.
    s.Trim(a);
    ++s.out;
  }
  return n;
}

// Jumps to a frame counted at kMixRate. Read works out its fraction from out itself, so rounding
// source down loses no precision: at half of kMixRate, frame 101 seeks to source 50 and reads at
// 50.5. After a failed seek, Read gives 0 frames until another Seek succeeds.
bool OggStream::Seek(std::uint64_t frame) {
  State& s = *s_;
  if (!s.open) return false;
  const auto rate = static_cast<std::uint64_t>(s.track->rate);
  const std::uint64_t source = frame * rate / kMixRate;
  s.decoded.clear();
  s.out = frame;
  s.ended = ov_pcm_seek(&s.file, static_cast<ogg_int64_t>(source)) != 0;
  s.base = source;
  return !s.ended;
}

// Accepts a track on its headers, the format of each link and a short trial decode, without
// decoding it all. Damage further in shows up only as an early end while streaming.
bool CheckOgg(std::shared_ptr<const SoundBytes> bytes, OggTrack& out, std::string* reason) {
  out = {};
  if (reason) reason->clear();
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (!bytes) return fail("not an Ogg Vorbis stream");
  Source source{bytes.get(), 0};
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, kMemoryCallbacks) != 0) return fail("not an Ogg Vorbis stream");
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  const ogg_int64_t claimed = ov_pcm_total(&file, -1);
  bool ok = channels >= 1 && channels <= 255 && rate >= 1000 && rate <= 192000 && claimed > 0 &&
            claimed <= kMaxSoundFrames;
  bool sameLinks = true;
  for (long link = 0; ok && sameLinks && link < ov_streams(&file); ++link) {
    const vorbis_info* li = ov_info(&file, static_cast<int>(link));
    sameLinks = li && li->channels == channels && li->rate == rate;
  }
  ov_clear(&file);
  if (!ok) return fail("unsupported channels, rate or length");
  if (!sameLinks) return fail(kDamaged);
  auto track = std::make_shared<OggTrack>();
  track->bytes = std::move(bytes);
  track->channels = channels;
  track->rate = rate;
  // The length at kMixRate, rounded down as in OggStream::Read, so the trial read below can demand
  // the exact count.
  track->frames = static_cast<std::uint64_t>(claimed) * kMixRate / static_cast<std::uint64_t>(rate);
  // The first packets must decode; a quarter of a second covers several.
  OggStream first(track);
  std::vector<std::int16_t> probe(2 * 11025);
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(11025, track->frames));
  // want is 0 when a tiny track rounds down to nothing, such as one source frame at a rate above
  // kMixRate.
  if (want == 0 || first.Read(probe.data(), want) != want) return fail(kDamaged);
  out = *track;
  return true;
}

}  // namespace media
