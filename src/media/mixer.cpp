// The mixer: channel bookkeeping for the game's thread and sample mixing for the audio thread.
#include "media/mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace media {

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
  std::unique_ptr<OggStream> stream;
  if (track) stream = std::make_unique<OggStream>(track);
  std::lock_guard lock(mutex_);
  const auto found = sounds_.find(sound);
  if (found == sounds_.end()) return kNone;
  if (found->second.track != track)
    stream = found->second.track ? std::make_unique<OggStream>(found->second.track) : nullptr;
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
  if (v.stream) v.ring.resize(2 * 4096);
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

bool Mixer::Silent() const {
  std::lock_guard lock(mutex_);
  return std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.audible; });
}

bool Mixer::Sample(Voice& v, std::int16_t& left, std::int16_t& right) {
  if (v.pcm) {
    if (v.position >= v.pcm->Frames()) return false;
    left = v.pcm->stereo[2 * v.position];
    right = v.pcm->stereo[2 * v.position + 1];
    return true;
  }
  if (!v.stream) return false;
  if (v.position < v.ringStart || v.position >= v.ringStart + v.ringFrames) {
    if (v.stream->Position() != v.position && !v.stream->Seek(v.position)) {
      v.ringFrames = 0;
      return false;
    }
    v.ringStart = v.position;
    // No memory for the next packet ends the track here, as damaged data would.
    try {
      v.ringFrames = v.stream->Read(v.ring.data(), v.ring.size() / 2);
    } catch (const std::bad_alloc&) {
      v.ringFrames = 0;
    }
    if (v.ringFrames == 0) return false;
  }
  const std::size_t at = 2 * (v.position - v.ringStart);
  left = v.ring[at];
  right = v.ring[at + 1];
  return true;
}

// Playing voices ramp toward their volume; paused and stopped ones ramp to silence and then
// halt, a paused one keeping the position it reached.
void Mixer::Render(std::int32_t* acc, int frames) {
  constexpr double kStep = 1.0 / kFadeFrames;
  for (Voice& v : voices_) {
    if (!v.audible) continue;
    // Moving on with nothing to hear needs no decoding: a track's claimed length tells its end.
    const bool decode = acc || !v.track;
    auto next = [&](std::int16_t& left, std::int16_t& right) {
      return decode ? Sample(v, left, right) : v.position < v.track->frames;
    };
    for (int f = 0; f < frames; ++f) {
      const double want = v.state == State::Playing ? v.target : 0.0;
      if (v.gain < want) v.gain = std::min(want, v.gain + kStep);
      else if (v.gain > want) v.gain = std::max(want, v.gain - kStep);
      // Steps of 1/kFadeFrames do not add up exactly; land on the target instead of beside it.
      if (std::abs(v.gain - want) < 1e-9) v.gain = want;
      if (v.state != State::Playing && v.gain <= 0) {
        v.audible = false;
        break;
      }
      std::int16_t left = 0, right = 0;
      bool have = next(left, right);
      if (!have && v.loop && v.position > 0) {
        v.position = 0;
        have = next(left, right);
      }
      if (!have) {
        v.state = State::Stopped;
        v.audible = false;
        break;
      }
      if (acc) {
        acc[2 * f] += static_cast<std::int32_t>(std::lround(left * v.gain));
        acc[2 * f + 1] += static_cast<std::int32_t>(std::lround(right * v.gain));
      }
      ++v.position;
    }
  }
}

void Mixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  scratch_.assign(static_cast<std::size_t>(frames) * 2, 0);
  Render(scratch_.data(), frames);
  for (std::size_t i = 0; i < scratch_.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(scratch_[i], -32768, 32767));
}

void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  Render(nullptr, frames);
}

}  // namespace media
