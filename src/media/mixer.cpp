// The mixer: channel bookkeeping for the game's thread and sample mixing for the audio thread.
#include "media/mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

// A streamed track is decoded this far ahead at a time: decoding many packets at once, with the
// decoder's tables still in the cache, costs about half as much as a few packets per callback.
constexpr std::size_t kRingFrames = 32768;

}  // namespace

// On the curve 20·log10(v/100) dB the linear gain is v/100 itself.
double VolumeGain(int volume) { return std::clamp(volume, 0, 100) / 100.0; }

void Mixer::AddSound(int number, std::shared_ptr<const Pcm> pcm) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.sound == number) v.audible = false, v.state = State::Stopped;
  sounds_[number] = Sound{std::move(pcm), nullptr};
  Prune();
}

void Mixer::AddTrack(int number, std::shared_ptr<const OggTrack> track) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.sound == number) v.audible = false, v.state = State::Stopped;
  sounds_[number] = Sound{nullptr, std::move(track)};
  Prune();
}

void Mixer::RemoveSound(int number) {
  std::lock_guard lock(mutex_);
  sounds_.erase(number);
  std::erase_if(voices_, [&](const Voice& v) { return v.sound == number; });
}

void Mixer::RemoveAll() {
  std::lock_guard lock(mutex_);
  sounds_.clear();
  voices_.clear();
}

bool Mixer::HasSound(int number) const {
  std::lock_guard lock(mutex_);
  return sounds_.count(number) != 0;
}

void Mixer::Prune() {
  // Finished channels stay known (status 0) until too many pile up; then the oldest go first.
  std::size_t known = voices_.size();
  for (auto it = voices_.begin(); it != voices_.end() && known > 4 * kMaxVoices;) {
    if (it->state == State::Stopped && !it->audible) {
      it = voices_.erase(it);
      --known;
    } else {
      ++it;
    }
  }
  int sounding = 0;
  for (auto it = voices_.rbegin(); it != voices_.rend(); ++it) {
    if (!it->audible && it->state != State::Paused) continue;
    if (++sounding > kMaxVoices) {
      it->audible = false;
      it->state = State::Stopped;
    }
  }
}

int Mixer::Play(int sound, bool loop, bool newChannel, int volume) {
  // A track's decoder is opened outside the lock, so the audio thread does not wait for it.
  std::shared_ptr<const OggTrack> track;
  {
    std::lock_guard lock(mutex_);
    const auto found = sounds_.find(sound);
    if (found == sounds_.end()) return kNone;
    track = found->second.track;
  }
  std::shared_ptr<OggStream> stream;
  if (track) stream = std::make_shared<OggStream>(track);
  std::lock_guard lock(mutex_);
  const auto found = sounds_.find(sound);
  if (found == sounds_.end()) return kNone;
  if (found->second.track != track)
    stream = found->second.track ? std::make_shared<OggStream>(found->second.track) : nullptr;
  if (!newChannel) {
    for (Voice& v : voices_)
      if (v.sound == sound && v.state != State::Stopped) v.state = State::Stopped, v.target = 0;
  }
  Voice v;
  v.handle = nextHandle_++;
  if (nextHandle_ == INT32_MAX) nextHandle_ = 1;
  v.sound = sound;
  v.pcm = found->second.pcm;
  v.track = found->second.track;
  v.stream = std::move(stream);
  if (v.stream) v.ring.resize(2 * kRingFrames);
  v.loop = loop;
  v.gain = v.target = VolumeGain(volume);
  v.audible = true;
  voices_.push_back(std::move(v));
  Prune();
  return voices_.back().handle;
}

template <typename Fn>
void Mixer::ForEach(int sound, int channel, Fn fn) {
  for (Voice& v : voices_)
    if ((sound == kAll || v.sound == sound) && (channel == kAll || v.handle == channel)) fn(v);
}

SoundStatus Mixer::Status(int sound, int channel) const {
  std::lock_guard lock(mutex_);
  if (channel == kAll) {
    if (!sounds_.count(sound)) return SoundStatus::NoSuchChannel;
    bool paused = false;
    for (const Voice& v : voices_) {
      if (v.sound != sound) continue;
      if (v.state == State::Playing) return SoundStatus::Playing;
      paused |= v.state == State::Paused;
    }
    return paused ? SoundStatus::Paused : SoundStatus::Stopped;
  }
  for (const Voice& v : voices_) {
    if (v.handle != channel) continue;
    if (v.sound != sound) return SoundStatus::NoSuchChannel;
    return v.state == State::Playing ? SoundStatus::Playing
           : v.state == State::Paused ? SoundStatus::Paused
                                      : SoundStatus::Stopped;
  }
  return SoundStatus::NoSuchChannel;
}

void Mixer::Pause(int sound, int channel) {
  std::lock_guard lock(mutex_);
  ForEach(sound, channel, [](Voice& v) {
    if (v.state == State::Playing) v.state = State::Paused;
  });
}

void Mixer::Resume(int sound, int channel) {
  std::lock_guard lock(mutex_);
  ForEach(sound, channel, [](Voice& v) {
    if (v.state != State::Paused) return;
    v.state = State::Playing;
    v.audible = true;
  });
}

void Mixer::Stop(int sound, int channel) {
  std::lock_guard lock(mutex_);
  ForEach(sound, channel, [](Voice& v) { v.state = State::Stopped; });
}

void Mixer::SetVolume(int sound, int channel, int volume) {
  std::lock_guard lock(mutex_);
  const double gain = VolumeGain(volume);
  ForEach(sound, channel, [&](Voice& v) { v.target = gain; });
}

std::int64_t Mixer::Position(int channel) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.handle == channel) return static_cast<std::int64_t>(v.position);
  return -1;
}

double Mixer::NewestGain(int sound) const {
  std::lock_guard lock(mutex_);
  for (auto v = voices_.rbegin(); v != voices_.rend(); ++v)
    if (v->sound == sound) return v->target;
  return -1;
}

bool Mixer::Silent() const {
  std::lock_guard lock(mutex_);
  return std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.audible; });
}

std::size_t Mixer::Ready(Voice& v, const std::int16_t*& at, std::size_t most) {
  if (v.pcm) {
    if (v.position >= v.pcm->Frames()) return 0;
    at = &v.pcm->stereo[2 * v.position];
    return std::min(most, v.pcm->Frames() - v.position);
  }
  if (!v.stream) return 0;
  if (v.position < v.ringStart || v.position >= v.ringStart + v.ringFrames) {
    if (v.stream->Position() != v.position && !v.stream->Seek(v.position)) {
      v.ringFrames = 0;
      return 0;
    }
    v.ringStart = v.position;
    // No memory for the next packet ends the track here, as damaged data would.
    try {
      v.ringFrames = v.stream->Read(v.ring.data(), v.ring.size() / 2);
    } catch (const std::bad_alloc&) {
      v.ringFrames = 0;
    }
    if (v.ringFrames == 0) return 0;
  }
  at = &v.ring[2 * (v.position - v.ringStart)];
  return std::min(most, v.ringStart + v.ringFrames - v.position);
}

namespace {

// std::lround for the products mixed here (well inside the range of int), without its call.
inline std::int32_t Round(double x) {
  const auto whole = static_cast<std::int32_t>(x);
  const double part = x - whole;
  return whole + (part >= 0.5) - (part <= -0.5);
}

#if defined(__SSE2__)
// Round for two products at once, the same steps in each lane; the results in the low half.
inline __m128i Round2(__m128d x) {
  const __m128i whole = _mm_cvttpd_epi32(x);
  const __m128d part = _mm_sub_pd(x, _mm_cvtepi32_pd(whole));
  // The comparisons give 64-bit lanes of all ones (-1) where true; their low words are wanted.
  const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpge_pd(part, _mm_set1_pd(0.5))), _MM_SHUFFLE(3, 3, 2, 0));
  const __m128i down = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmple_pd(part, _mm_set1_pd(-0.5))), _MM_SHUFFLE(3, 3, 2, 0));
  return _mm_add_epi32(_mm_sub_epi32(whole, up), down);
}
#endif

// to[i] += Round(from[i] * gain): a steady voice's run of samples, most of what is mixed.
void AddScaled(std::int32_t* to, const std::int16_t* from, std::size_t count, double gain) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128d g = _mm_set1_pd(gain);
  for (; i + 4 <= count; i += 4) {
    const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i));
    const __m128i wide = _mm_srai_epi32(_mm_unpacklo_epi16(in, in), 16);
    const __m128i low = Round2(_mm_mul_pd(_mm_cvtepi32_pd(wide), g));
    const __m128i high = Round2(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(wide, _MM_SHUFFLE(1, 0, 3, 2))), g));
    auto* at = reinterpret_cast<__m128i*>(to + i);
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), _mm_unpacklo_epi64(low, high)));
  }
#endif
  for (; i < count; ++i) to[i] += Round(from[i] * gain);
}

// out[i] = from[i] clamped to 16 bits.
void Clip(std::int16_t* out, const std::int32_t* from, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Packing with signed saturation is the clamp.
  for (; i + 8 <= count; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(a, b));
  }
#endif
  for (; i < count; ++i) out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(from[i], -32768, 32767));
}

}  // namespace

// Playing voices ramp toward their volume; paused and stopped ones ramp to silence and then
// halt, a paused one keeping the position it reached.
void Mixer::Render(std::int32_t* acc, int frames) {
  constexpr double kStep = 1.0 / kFadeFrames;
  for (Voice& v : voices_) {
    if (!v.audible) continue;
    // Moving on with nothing to hear needs no decoding: a track's claimed length tells its end.
    const bool decode = acc || !v.track;
    // The frames ready from the position on, up to most; 0 at the sound's end.
    auto ready = [&](const std::int16_t*& at, std::size_t most) -> std::size_t {
      if (decode) return Ready(v, at, most);
      at = nullptr;
      return v.position < v.track->frames ? std::min<std::uint64_t>(most, v.track->frames - v.position) : 0;
    };
    int f = 0;
    while (f < frames) {
      const double want = v.state == State::Playing ? v.target : 0.0;
      // At a steady volume whole runs of frames mix alike; ramps, ends and loops go a frame at a
      // time below.
      if (v.state == State::Playing && v.gain == want) {
        const std::int16_t* at = nullptr;
        const std::size_t run = ready(at, static_cast<std::size_t>(frames - f));
        if (run > 0) {
          if (acc && at) AddScaled(acc + 2 * f, at, 2 * run, v.gain);
          v.position += run;
          f += static_cast<int>(run);
          continue;
        }
      }
      if (v.gain < want) v.gain = std::min(want, v.gain + kStep);
      else if (v.gain > want) v.gain = std::max(want, v.gain - kStep);
      // Steps of 1/kFadeFrames do not add up exactly; land on the target instead of beside it.
      if (std::abs(v.gain - want) < 1e-9) v.gain = want;
      if (v.state != State::Playing && v.gain <= 0) {
        v.audible = false;
        break;
      }
      const std::int16_t* at = nullptr;
      bool have = ready(at, 1) > 0;
      if (!have && v.loop && v.position > 0) {
        v.position = 0;
        have = ready(at, 1) > 0;
      }
      if (!have) {
        v.state = State::Stopped;
        v.audible = false;
        break;
      }
      if (acc && at) {
        acc[2 * f] += Round(at[0] * v.gain);
        acc[2 * f + 1] += Round(at[1] * v.gain);
      }
      ++v.position;
      ++f;
    }
  }
}

// Tracks whose decoded frames would run out within the next mix are decoded further here, outside
// the lock, so the game's thread never waits for a decoder; what this cannot foresee (a loop back
// to the start) the mix still decodes itself.
void Mixer::DecodeAhead(std::size_t frames) {
  struct Job {
    int handle;
    std::shared_ptr<OggStream> stream;
    std::size_t from, frames;
    std::vector<std::int16_t> ring;
  };
  std::vector<Job> jobs;
  {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
      if (!v.audible || !v.stream) continue;
      const std::size_t end = v.ringStart + v.ringFrames;
      const bool inRing = v.position >= v.ringStart && v.position < end;
      const std::size_t kept = inRing ? end - v.position : 0;
      // Only reading on from where the stream stands keeps its samples as they were.
      if (kept >= frames || kept >= kRingFrames || v.stream->Position() != v.position + kept) continue;
      // The frames not yet mixed start the new ring; the ring itself is made outside the lock.
      const auto first = v.ring.begin() + static_cast<std::ptrdiff_t>(2 * (v.position - v.ringStart));
      jobs.push_back({v.handle, v.stream, v.position, kept, {first, first + static_cast<std::ptrdiff_t>(2 * kept)}});
    }
  }
  if (jobs.empty()) return;
  for (Job& job : jobs) {
    try {
      job.ring.resize(2 * kRingFrames);
      job.frames += job.stream->Read(job.ring.data() + 2 * job.frames, kRingFrames - job.frames);
    } catch (const std::bad_alloc&) {
      job.stream.reset();  // the mix meets the same shortage itself
    }
  }
  std::lock_guard lock(mutex_);
  for (Job& job : jobs) {
    for (Voice& v : voices_) {
      if (!job.stream || v.handle != job.handle || v.stream != job.stream || v.position != job.from) continue;
      std::swap(v.ring, job.ring);
      v.ringStart = job.from;
      v.ringFrames = job.frames;
    }
  }
  // The rings replaced are freed after the lock, with the jobs.
}

void Mixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  DecodeAhead(static_cast<std::size_t>(frames));
  std::lock_guard lock(mutex_);
  scratch_.assign(static_cast<std::size_t>(frames) * 2, 0);
  Render(scratch_.data(), frames);
  Clip(out, scratch_.data(), scratch_.size());
}

void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  Render(nullptr, frames);
}

}  // namespace media
