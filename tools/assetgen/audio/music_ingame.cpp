// The in-game music: slow A minor chords, a low piano and a few celesta notes with room between them.
#include <algorithm>
#include <array>

#include "../common/rng.h"
#include "pieces.h"
#include "score.h"

namespace assetgen::audio {

namespace {

constexpr double kBpm = 60.0;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 24;
constexpr int kBarsPerChord = 2;

struct Harmony {
  Chord pad;
  int bass;
};

// i - VII - VI - VII, two bars each.
const std::array<Harmony, 4> kCycle = {{
    {{57, 60, 64, 71}, 45},  // Am9
    {{55, 59, 62, 64}, 43},  // G6
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{55, 59, 62, 69}, 43},  // Gadd9
}};

// A minor pentatonic from A4 up, the celesta's notes.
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
    const Harmony& h = kCycle[c % kCycle.size()];
    const int cycle = c / static_cast<int>(kCycle.size());
    const double start = c * kBarsPerChord * kBeatsPerBar;
    const double span = kBarsPerChord * kBeatsPerBar;
    for (int p : h.pad) track.Add(PadNote(MidiToHz(p), (span + 0.6) * beat, 0.12, 850.0, 2.5, 2.5), start, 1.0, 0.4);
    track.Add(SoftBass(MidiToHz(h.bass), (span - 0.5) * beat, 0.26, 1.0, 2.0), start, 1.0, 0.0, 0.15);
    // Low piano on the chord's first beat and, now and then, its fifth halfway.
    track.Add(PianoNote(MidiToHz(h.bass + 12), 3.0, 0.45), start + 0.02, 0.45, -0.2);
    if (c % 2 == 1) track.Add(PianoNote(MidiToHz(h.bass + 19), 2.5, 0.35), start + 4.0, 0.4, 0.15);

    // Celesta phrases of two to four notes, resting in between; the second pass through the
    // cycle is the sparsest, so the texture breathes over the loop.
    const int notes = cycle == 1 ? rng.Int(1, 2) : rng.Int(2, 4);
    double at = rng.Int(0, 3) * 0.5 + 0.5;
    for (int n = 0; n < notes && at < span - 1.0; ++n) {
      position = std::clamp(position + rng.Int(-2, 2), 1, static_cast<int>(kPentatonic.size()) - 3);
      const double hz = MidiToHz(kPentatonic[position]);
      const double level = rng.Range(0.16, 0.24);
      if (cycle == 2 && n == 0) {
        track.Add(FmNote(hz, 3.5, level, glass), start + at, 1.0, 0.3);
      } else {
        track.Add(FmNote(hz, 2.6, level, celesta), start + at, 1.0, rng.Range(-0.4, 0.4));
      }
      at += rng.Int(2, 4) * 0.5;
    }
    // Slow harp arpeggio under the second half of every other chord.
    if (c % 2 == 0) {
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
