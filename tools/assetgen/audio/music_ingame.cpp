// The in-game music: slow A minor chords, a low piano and a few celesta notes with room between
// them. Four passes through the chords, each voiced a little differently, so an hour of play
// does not hear the same two minutes over and over.
#include <algorithm>
#include <array>

#include "../common/rng.h"
#include "pieces.h"
#include "score.h"

namespace assetgen::audio {

namespace {

constexpr double kBpm = 60.0;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 32;
constexpr int kBarsPerChord = 2;

struct Harmony {
  Chord pad;
  int bass;
};

// i - VII - VI - VII, two bars each; the last pass turns to V, which leads back to the start.
const std::array<Harmony, 4> kCycle = {{
    {{57, 60, 64, 71}, 45},  // Am9
    {{55, 59, 62, 64}, 43},  // G6
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{55, 59, 62, 69}, 43},  // Gadd9
}};
const Harmony kDominant{{52, 57, 59, 62}, 40};  // E7sus4

// A minor pentatonic from A4 up: the celesta's notes.
const std::array<int, 10> kPentatonic = {69, 72, 74, 76, 79, 81, 84, 86, 88, 91};

}  // namespace

Stereo InGameMusic() {
  Track track(kBpm, kBars * kBeatsPerBar, true);
  Rng rng(0x696e6761);  // "inga"
  const double beat = track.BeatSeconds();
  FmParams celesta{4.0, 0.9, 0.1, 1.1, 0.003, 0.0};
  FmParams glass{3.5, 0.7, 0.3, 1.8, 0.004, 0.5};

  int position = 3;  // index into kPentatonic, walks by small steps
  const int chords = kBars / kBarsPerChord;
  for (int c = 0; c < chords; ++c) {
    const int pass = c / static_cast<int>(kCycle.size());
    const bool last = c == chords - 1;
    const Harmony& h = last ? kDominant : kCycle[c % kCycle.size()];
    const double start = c * kBarsPerChord * kBeatsPerBar;
    const double span = kBarsPerChord * kBeatsPerBar;
    // The pads open a little in the second half of the loop and close again.
    const double cutoff = pass == 2 ? 1100.0 : 850.0;
    track.Add(PadChord(ChordHz(h.pad), (span + 0.6) * beat, 0.12, cutoff, 2.5, 2.5), start, 1.0, 0.4);
    track.Add(SoftBass(MidiToHz(h.bass), (span - 0.5) * beat, 0.18, 1.0, 2.0), start, 1.0, 0.0, 0.15);
    // Low piano on the chord's first beat and, now and then, its fifth halfway.
    track.Add(PianoNote(MidiToHz(h.bass + 12), 3.0, 0.45), start + 0.02, 0.45, -0.2);
    if (c % 2 == 1) track.Add(PianoNote(MidiToHz(h.bass + 19), 2.5, 0.35), start + 4.0, 0.4, 0.15);

    // Phrases of two to four notes with rests between; the second pass is the sparsest and the
    // last is played on a soft high piano instead of the celesta.
    const int notes = pass == 1 ? rng.Int(1, 2) : rng.Int(2, 4);
    double at = rng.Int(0, 3) * 0.5 + 0.5;
    int previous = -1;
    for (int n = 0; n < notes && at < span - 1.0; ++n) {
      int step = rng.Int(-2, 2);
      if (position + step == previous || step == 0) step = position > 5 ? -1 : 1;  // no repeated notes
      previous = position;
      position = std::clamp(position + step, 1, static_cast<int>(kPentatonic.size()) - 3);
      const double hz = MidiToHz(kPentatonic[position]);
      const double level = rng.Range(0.16, 0.24);
      const double pan = rng.Range(-0.4, 0.4);
      if (pass == 3) {
        track.Add(PianoNote(hz, 1.5, 0.5), start + at, level * 2.0, pan);
      } else if (pass == 2 && n == 0) {
        track.Add(FmNote(hz, 3.5, level, glass), start + at, 1.0, 0.3);
      } else {
        track.Add(FmNote(hz, 2.6, level, celesta), start + at, 1.0, pan);
      }
      at += rng.Int(2, 4) * 0.5;
    }
    // Slow harp arpeggio under the second half of every other chord.
    if (c % 2 == 0 || last) {
      for (int i = 0; i < 4; ++i) {
        const int pitch = h.pad[i] + (i == 3 ? 0 : 12);
        track.Add(PluckNote(MidiToHz(pitch), 2.0, 0.10, 0.3, rng.Next()), start + 4.0 + i * 0.75, 1.0, -0.3 + 0.2 * i);
      }
    }
  }
  Master(track, 0.86, 0.45, 0.32, 0.075, kPeakTarget);
  return std::move(track.Mix());
}

}  // namespace assetgen::audio
