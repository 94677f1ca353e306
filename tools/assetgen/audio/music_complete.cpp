// The completion fanfare: a rising run of bells, I - IV - V - I with sleigh bells, a long shimmer.
#include "../common/rng.h"
#include "pieces.h"
#include "score.h"

namespace assetgen::audio {

Stereo CompleteMusic() {
  // Counted in eighths at 120 bpm, ten seconds in all.
  Track track(240.0, 40.0, false, {0.8, 0.3, 0.3});
  Rng rng(0x636f6d70);  // "comp"
  const double beat = track.BeatSeconds();
  FmParams bell{3.5, 2.4, 0.45, 1.5, 0.002, 0.8};
  FmParams celesta{4.0, 1.2, 0.12, 1.0, 0.002, 0.0};
  FmParams chime{1.4, 1.8, 0.8, 2.2, 0.002, 1.1};

  const int rise[] = {74, 78, 81, 86, 90, 93};
  for (int i = 0; i < 6; ++i) {
    track.Add(FmNote(MidiToHz(rise[i]), 2.2, 0.30, bell), i * 0.5, 1.0, -0.5 + 0.2 * i);
  }
  struct Step {
    double at, length;
    Chord pad;
    int bass;
    Chord bells;
  };
  const Step steps[] = {
      {3.0, 6.0, {62, 66, 69, 74}, 38, {86, 81}},
      {9.0, 3.0, {55, 59, 62, 67}, 43, {83, 86, 91}},
      {12.0, 3.0, {57, 61, 64, 69}, 45, {85, 88, 93}},
      {15.0, 14.0, {62, 66, 69, 74, 78}, 38, {86, 90, 93, 98}},
  };
  for (const Step& s : steps) {
    track.Add(PadChord(ChordHz(s.pad), s.length * beat, 0.13, 2200.0, 0.08, 2.2), s.at, 1.0, 0.4);
    track.Add(SoftBass(MidiToHz(s.bass), s.length * beat, 0.22, 0.05, 2.0), s.at, 1.0, 0.0, 0.15);
    for (std::size_t k = 0; k < s.pad.size(); ++k) {
      track.Add(PianoNote(MidiToHz(s.pad[k]), s.length * beat, 0.7), s.at + 0.04 * k, 0.35, -0.3 + 0.15 * k);
    }
    for (std::size_t k = 0; k < s.bells.size(); ++k) {
      track.Add(FmNote(MidiToHz(s.bells[k]), 3.5, 0.24, bell), s.at + 0.35 * k, 1.0, 0.4 - 0.3 * k);
    }
  }
  // Sleigh bells shake through the cadence and thin out on the last chord.
  for (double at = 3.0; at < 22.0; at += 1.0) {
    const double level = at < 15.0 ? 0.15 : 0.15 * (22.0 - at) / 7.0;
    track.Add(SleighShake(level * (static_cast<int>(at) % 2 == 1 ? 1.0 : 0.7), rng.Next()), at, 1.0, 0.45);
  }
  // Sparkles falling from the top over the last chord.
  const int sparkle[] = {98, 93, 90, 86, 93, 90, 86, 81};
  for (int i = 0; i < 8; ++i) {
    track.Add(FmNote(MidiToHz(sparkle[i]), 2.5, 0.12, i % 2 ? celesta : chime), 18.0 + i * 1.25, 1.0, rng.Range(-0.6, 0.6));
  }
  Master(track, 0.13, kPeakTarget);
  Stereo out = std::move(track.Mix());
  FadeEnds(out, Frames(0.005), Frames(1.2));
  return out;
}

}  // namespace assetgen::audio
