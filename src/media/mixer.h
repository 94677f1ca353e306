// Our mixer: sounds on channels with loop, pause, resume, stop, volume and short fades, mixed
// into interleaved stereo 16-bit at kMixRate. Thread-safe; the audio thread calls Mix, one call at
// a time (it decodes ahead outside the lock).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "media/media.h"
#include "media/sound_data.h"

namespace media {

// Length of the fade on stop, pause and resume, and of a volume change's ramp (about 5 ms).
inline constexpr int kFadeFrames = 220;
// Channels that can sound at once; starting one more ends the oldest.
inline constexpr int kMaxVoices = 32;

// Linear gain of a volume 0 to 100 on the curve 20·log10(v/100) dB; 0 is silent.
double VolumeGain(int volume);

class Mixer {
 public:
  void AddSound(int number, std::shared_ptr<const Pcm> pcm);
  // A track decoded while it plays, each channel a short way ahead of what it mixes.
  void AddTrack(int number, std::shared_ptr<const OggTrack> track);
  // Stops the sound's channels at once and forgets it.
  void RemoveSound(int number);
  void RemoveAll();
  bool HasSound(int number) const;
  // A new channel handle (always fresh), or kNone for a missing sound. Without newChannel the
  // sound's earlier channels stop first.
  int Play(int sound, bool loop, bool newChannel, int volume);
  // channel kAll: the sound's channels together (playing if any plays, else paused if any is).
  SoundStatus Status(int sound, int channel) const;
  void Pause(int sound, int channel);
  void Resume(int sound, int channel);
  void Stop(int sound, int channel);
  // sound kAll addresses every sound's channels.
  void SetVolume(int sound, int channel, int volume);
  void Mix(std::int16_t* out, int frames);
  // Moves every channel on by frames as if mixed, with nothing to hear (no audio device).
  void Advance(int frames);
  // Frame position of a channel in its sound, or -1 (for tests).
  std::int64_t Position(int channel) const;
  // The gain the newest channel of a sound plays at or ramps toward, or -1 (for tests).
  double NewestGain(int sound) const;
  // True while no channel renders anything, so nothing needs mixing.
  bool Silent() const;

 private:
  enum class State { Playing, Paused, Stopped };
  struct Sound {
    std::shared_ptr<const Pcm> pcm;
    std::shared_ptr<const OggTrack> track;
  };
  struct Voice {
    int handle = 0, sound = 0;
    std::shared_ptr<const Pcm> pcm;
    std::shared_ptr<const OggTrack> track;
    std::shared_ptr<OggStream> stream;  // shared while it decodes ahead outside the lock
    std::vector<std::int16_t> ring;  // frames [ringStart, ringStart + ringFrames) of the track
    std::size_t ringStart = 0, ringFrames = 0;
    std::size_t position = 0;
    bool loop = false;
    State state = State::Playing;  // what the game sees
    double gain = 0, target = 0;   // current and wanted gain
    bool audible = false;          // still rendering (playing, or fading out)
  };
  template <typename Fn>
  void ForEach(int sound, int channel, Fn fn);
  void Render(std::int32_t* acc, int frames);
  void DecodeAhead(std::size_t frames);
  // Points at the voice's frames from its position on and returns how many lie ready there in
  // one piece, at most most; 0 past the sound's end.
  static std::size_t Ready(Voice& v, const std::int16_t*& at, std::size_t most);
  void Prune();

  mutable std::mutex mutex_;
  std::map<int, Sound> sounds_;
  std::vector<Voice> voices_;  // oldest first
  int nextHandle_ = 1;
  std::vector<std::int32_t> scratch_;
};

}  // namespace media
