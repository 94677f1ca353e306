// A track being composed: a stereo mix addressed in beats, with optional wrap-around for loops.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp.h"
#include "instruments.h"

namespace assetgen::audio {

// The room a track plays in (see Reverb).
struct RoomSound {
  double size, damping, wet;
};

// The send is heard by the room as the track is composed: Settle lets the room hear it up to a
// point no later note starts before, and lets that part go, so a piece of minutes holds its mix
// and only a few seconds of send.
class Track {
 public:
  // A loop's length is whole bars, so its end meets its start on the beat.
  Track(double bpm, double beats, bool loop, RoomSound room);

  std::size_t At(double beat) const;
  Stereo& Mix() { return mix_; }
  bool Loop() const { return loop_; }
  double BeatSeconds() const { return beatSeconds_; }

  // send is the share of the note that also goes to the reverb. A note with a send may not
  // start before the last settled beat (a logic_error).
  void Add(const std::vector<float>& mono, double beat, double gain, double pan, double send = 1.0);
  void Add(const Stereo& stereo, double beat, double gain, double send = 1.0);
  // No note with a send starts before beat from now on.
  void Settle(double beat);
  // The mix with the room's answer to the whole send; a loop's ring carries on into its head.
  // Nothing may be added after.
  Stereo& Finish();

 private:
  void AddSend(const float* left, const float* right, std::size_t frames, std::size_t start, PanGains gains);
  void Hear(std::size_t upTo);

  double framesPerBeat_, beatSeconds_;
  bool loop_;
  Stereo mix_;
  Room room_;
  std::size_t sendStart_ = 0;  // the frame send_'s first holds; the room has heard all before it
  Stereo send_;
};

// Mid-register chord tones, as midi numbers, for pads and arpeggios.
using Chord = std::vector<int>;

std::vector<double> ChordHz(const Chord& chord);

// The finished track: reverb, the width brought to kMusicSideDb, then scaled so its RMS is near rmsTarget without its peak passing
// peakTarget (both linear).
void Master(Track& track, double rmsTarget, double peakTarget);

// Every piece of music is brought to this integrated loudness, so one does not stand out from
// the next; music sits below the effects.
constexpr double kMusicLoudness = -23.0;  // LUFS
// Every piece's stereo width: the side this far below the middle, a slight width that keeps
// the room's air without the instruments drifting apart between the speakers.
constexpr double kMusicSideDb = -12.5;
// As Master, but to the loudness (LUFS) instead of an RMS, and with the end faded to silence
// before the width is measured.
void MasterToLoudness(Track& track, double loudness, double peakTarget);

}  // namespace assetgen::audio
