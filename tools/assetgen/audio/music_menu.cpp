// The menu music: a calm D major piece in 4/4 for celesta, piano and bells over harp, soft strings
// and bass. Seven sections of eight bars: the theme and the middle come back on other voices, and
// the later returns are varied, so a long stay in the menus does not hear one tune on repeat.
#include <array>
#include <cmath>

#include "../common/rng.h"
#include "pieces.h"
#include "score.h"

namespace assetgen::audio {

namespace {

constexpr double kBpm = 72.0;
constexpr int kBeatsPerBar = 4;

struct Harmony {
  Chord pad;   // mid register
  int bass;    // root, low
  Chord arp;   // harp pattern, eight per bar
};

// I - vi - IV - V and a turn through the subdominant in the middle.
const Harmony kD{{57, 62, 64, 66}, 38, {50, 57, 62, 66, 69, 66, 62, 57}};
const Harmony kBm{{54, 59, 62, 66}, 47, {47, 54, 59, 62, 66, 62, 59, 54}};
const Harmony kG{{55, 59, 62, 66}, 43, {43, 50, 55, 59, 62, 59, 55, 50}};
const Harmony kA{{57, 61, 64, 69}, 45, {45, 52, 57, 61, 64, 61, 57, 52}};
const Harmony kFsm{{54, 57, 61, 64}, 42, {42, 49, 54, 57, 61, 57, 54, 49}};

struct MelodyNote {
  int pitch;
  double beat;    // within the bar
  double length;  // beats
};
using Bar = std::vector<MelodyNote>;

const std::array<const Harmony*, 16> kBars = {
    &kD, &kBm, &kG, &kA, &kD, &kBm, &kG, &kA,   // theme
    &kG, &kA, &kFsm, &kBm, &kG, &kA, &kD, &kA,  // middle
};

const std::array<Bar, 8> kTheme = {{
    {{78, 0, 1.5}, {76, 1.5, 0.5}, {74, 2, 1}, {69, 3, 1}},
    {{71, 0, 1.5}, {73, 1.5, 0.5}, {74, 2, 1}, {78, 3, 1}},
    {{79, 0, 2}, {78, 2, 1}, {76, 3, 1}},
    {{76, 0, 3}, {73, 3, 1}},
    {{78, 0, 1.5}, {76, 1.5, 0.5}, {74, 2, 1}, {78, 3, 1}},
    {{81, 0, 1.5}, {83, 1.5, 0.5}, {81, 2, 1}, {78, 3, 1}},
    {{79, 0, 1}, {78, 1, 1}, {76, 2, 1}, {74, 3, 1}},
    {{76, 0, 2}, {69, 2, 1}, {73, 3, 1}},
}};

const std::array<Bar, 8> kMiddle = {{
    {{83, 0, 2}, {81, 2, 1}, {79, 3, 1}},
    {{81, 0, 2}, {76, 2, 2}},
    {{78, 0, 1.5}, {79, 1.5, 0.5}, {81, 2, 1}, {85, 3, 1}},
    {{86, 0, 3}, {83, 3, 1}},
    {{83, 0, 1}, {81, 1, 1}, {79, 2, 1}, {83, 3, 1}},
    {{81, 0, 1}, {79, 1, 1}, {78, 2, 1}, {76, 3, 1}},
    {{78, 0, 4}},
    {{76, 0, 2}, {73, 2, 1}, {69, 3, 1}},
}};

enum class Voicing { Celesta, Piano, Bells, LowPiano, CelestaOverPiano, BellsAndCelesta, SparseCelesta };

struct Section {
  bool middle;  // the middle's bars, else the theme's
  Voicing voicing;
  bool varied;  // neighbour notes in place of some of the theme's
};

const std::array<Section, 7> kForm = {{
    {false, Voicing::Celesta, false},
    {true, Voicing::Piano, false},
    {false, Voicing::Bells, false},
    {false, Voicing::LowPiano, true},
    {true, Voicing::CelestaOverPiano, true},
    {false, Voicing::BellsAndCelesta, true},
    {false, Voicing::SparseCelesta, false},
}};
constexpr int kBarsPerSection = 8;

// The D major scale tone next to pitch, up or down.
int Neighbour(int pitch, bool up) {
  constexpr std::array<bool, 12> inScale = {false, true, true, false, true, false, true, true, false, true, false, true};
  do pitch += up ? 1 : -1;
  while (!inScale[static_cast<std::size_t>(pitch % 12)]);
  return pitch;
}

}  // namespace

Stereo MenuMusic() {
  constexpr int bars = static_cast<int>(kForm.size()) * kBarsPerSection;
  Track track(kBpm, double(bars) * kBeatsPerBar, true, {0.82, 0.35, 0.28});
  Rng rng(0x6d656e75);  // "menu"
  const double beat = track.BeatSeconds();
  auto humanise = [&rng] { return rng.Range(-0.012, 0.012); };

  FmParams celesta{4.0, 1.1, 0.12, 0.9, 0.002, 0.0};
  FmParams bell{3.5, 2.2, 0.5, 1.6, 0.002, 0.7};
  FmParams bellHigh{1.4, 1.6, 0.6, 1.4, 0.002, 0.9};

  for (int bar = 0; bar < bars; ++bar) {
    const Section& section = kForm[static_cast<std::size_t>(bar / kBarsPerSection)];
    const int inSection = bar % kBarsPerSection;
    const Harmony& h = *kBars[static_cast<std::size_t>((section.middle ? 8 : 0) + inSection)];
    const double start = bar * kBeatsPerBar;
    track.Settle(start - 1.0);  // the bar's notes start at most a humanised hair early
    // Each four-bar phrase swells a little towards its third bar and settles again.
    const double swell = 1.0 + 0.12 * std::sin(kPi * ((bar % 4) + 0.5) / 4.0);
    // Soft strings hold each chord a little past the bar so changes overlap.
    track.Add(PadChord(ChordHz(h.pad), 4.2 * beat, 0.15 * swell, 1300.0, 1.3, 1.6), start, 1.0, 0.4);
    track.Add(SoftBass(MidiToHz(h.bass), 3.9 * beat, 0.20, 0.25, 1.2), start, 1.0, 0.0, 0.15);
    // The harp waits out the first two bars, plays flowing eighths under the theme and slower
    // broken chords under the middle and the low piano.
    if (bar >= 2) {
      const bool slow = section.middle || section.voicing == Voicing::LowPiano;
      const int notes = slow ? 4 : 8;
      for (int i = 0; i < notes; ++i) {
        const double accent = (i % 4 == 0) ? 1.0 : 0.75;
        const int pitch = slow ? h.arp[static_cast<std::size_t>(i * 2 + (i % 2))] : h.arp[static_cast<std::size_t>(i)];
        track.Add(PluckNote(MidiToHz(pitch), 1.8, (slow ? 0.12 : 0.15) * accent, 0.45, rng.Next()),
                  start + i * (slow ? 1.0 : 0.5) + humanise(), 1.0, -0.35 + 0.1 * (i % 4));
      }
    }
    const Bar& melody = section.middle ? kMiddle[static_cast<std::size_t>(inSection)] : kTheme[static_cast<std::size_t>(inSection)];
    for (const MelodyNote& n : melody) {
      if (section.voicing == Voicing::SparseCelesta && n.beat != 0 && n.beat != 2) continue;
      int pitch = n.pitch;
      // Only notes off the bar's first beat change, and never the bar's last, which leads on.
      if (section.varied && n.beat > 0 && n.beat < 3 && rng.Uniform() < 0.3) pitch = Neighbour(pitch, rng.Uniform() < 0.5);
      const double at = start + n.beat + humanise();
      const double hz = MidiToHz(pitch);
      const double seconds = n.length * beat;
      const double velocity = n.beat == 0 ? 0.9 : 0.75;
      switch (section.voicing) {
        case Voicing::Celesta:
        case Voicing::SparseCelesta:
          track.Add(FmNote(hz, seconds + 1.6, 0.29 * velocity, celesta), at, 1.0, 0.2);
          break;
        case Voicing::Piano:
          track.Add(PianoNote(hz, seconds, 0.8 * velocity), at, 0.55, 0.1);
          track.Add(PianoNote(MidiToHz(pitch - 12), seconds, 0.5 * velocity), at, 0.3, -0.1);
          break;
        case Voicing::Bells:
          track.Add(FmNote(hz, seconds + 2.5, 0.26 * velocity, bell), at, 1.0, 0.25);
          track.Add(FmNote(hz * 2.0, seconds + 1.2, 0.07 * velocity, celesta), at + 0.01, 1.0, -0.3);
          break;
        case Voicing::LowPiano:
          track.Add(PianoNote(MidiToHz(pitch - 12), seconds, 0.8 * velocity), at, 0.6, -0.05);
          break;
        case Voicing::CelestaOverPiano:
          track.Add(FmNote(hz, seconds + 1.6, 0.27 * velocity, celesta), at, 1.0, 0.25);
          track.Add(PianoNote(MidiToHz(pitch - 24), seconds, 0.45 * velocity), at + 0.01, 0.3, -0.15);
          break;
        case Voicing::BellsAndCelesta:
          track.Add(FmNote(hz, seconds + 2.5, 0.22 * velocity, bell), at, 1.0, -0.2);
          track.Add(FmNote(hz, seconds + 1.6, 0.14 * velocity, celesta), at + 0.02, 1.0, 0.35);
          break;
      }
    }
    // A sparkle high up at the end of every second bar.
    if (bar % 2 == 1) {
      track.Add(FmNote(MidiToHz(h.pad[3] + 24), 2.5, 0.06, bellHigh), start + 3.5 + humanise(), 1.0, 0.6 - 1.2 * (bar % 4 == 1));
    }
  }
  MasterToLoudness(track, kMusicLoudness, kPeakTarget);
  return std::move(track.Mix());
}

}  // namespace assetgen::audio
