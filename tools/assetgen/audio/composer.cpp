// Places a piece's sections on a track: the accompaniment of each section, the themes and their
// varied returns.
#include "composer.h"

#include <algorithm>
#include <cmath>

#include "../common/rng.h"
#include "instruments.h"
#include "pieces.h"

namespace assetgen::audio {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr double kTailBeats = 10.0;  // the last chord rings out

struct Note {
  double beat;    // from the chord's start
  int step;       // index into the scale
  double length;  // beats
  double level;   // relative
};
using Phrase = std::vector<Note>;  // over one chord

int PitchClass(int midi) { return ((midi % 12) + 12) % 12; }

// The scale step nearest to from whose pitch is a tone of the chord.
int NearestChordTone(const std::vector<int>& scale, const Chord& chord, int from) {
  int best = from, bestDistance = 1 << 20;
  for (int i = 0; i < static_cast<int>(scale.size()); ++i) {
    const bool tone = std::any_of(chord.begin(), chord.end(), [&](int c) { return PitchClass(c) == PitchClass(scale[i]); });
    if (tone && std::abs(i - from) < bestDistance) best = i, bestDistance = std::abs(i - from);
  }
  return best;
}

// A theme: one motif (steps and rhythm) placed on each chord from a chord tone, its shape bent a
// little each time so the phrases are kin, not copies.
std::vector<Phrase> MakeTheme(const PieceStyle& s, Rng& rng, int home, double slowness) {
  const double span = s.barsPerChord * kBeatsPerBar;
  const int motifNotes = rng.Int(3, 4);
  std::vector<int> shape;
  std::vector<double> rhythm;
  for (int i = 0; i < motifNotes; ++i) {
    shape.push_back(i == 0 ? 0 : rng.Int(-2, 2));
    rhythm.push_back(slowness * (rng.Int(1, 3) * 0.5 + 0.5));
  }
  const int top = static_cast<int>(s.scale.size()) - 1;
  std::vector<Phrase> theme;
  int position = home;
  for (std::size_t c = 0; c < s.cycle.size(); ++c) {
    Phrase phrase;
    // The phrase starts near where the last one left off, on a tone of its chord.
    position = NearestChordTone(s.scale, s.cycle[c].pad, std::clamp(position, 1, top - 2));
    double at = c % 2 == 0 ? 0.5 : 1.0;
    int step = position;
    for (int i = 0; i < motifNotes && at < span - 1.5; ++i) {
      int move = shape[static_cast<std::size_t>(i)];
      if (i > 0 && rng.Uniform() < 0.25) move += rng.Uniform() < 0.5 ? -1 : 1;
      if (i > 0 && move == 0) move = step > home ? -1 : 1;
      step = std::clamp(step + move, 0, top);
      const double length = rhythm[static_cast<std::size_t>(i)];
      phrase.push_back({at, step, length, i == 0 ? 1.0 : 0.85});
      at += length;
    }
    // Every other phrase answers with a longer note that leans toward the next chord.
    if (c % 2 == 1 && at < span - 2.0) {
      step = std::clamp(step + (step > home ? -1 : 1), 0, top);
      phrase.push_back({at + 0.5, step, 2.0 * slowness, 0.8});
    }
    theme.push_back(phrase);
    position = step;
  }
  return theme;
}

// A return of a phrase: neighbour notes, a dropped note, a note held longer, shifted in time.
Phrase Vary(const Phrase& phrase, Rng& rng, int top) {
  Phrase out;
  const double shift = rng.Uniform() < 0.3 ? 0.5 : 0.0;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    Note n = phrase[i];
    if (i > 0 && rng.Uniform() < 0.15) continue;
    if (i > 0 && rng.Uniform() < 0.3) n.step = std::clamp(n.step + (rng.Uniform() < 0.5 ? -1 : 1), 0, top);
    if (rng.Uniform() < 0.2) n.length *= 1.5;
    n.beat += shift;
    out.push_back(n);
  }
  return out;
}

class Composer {
 public:
  explicit Composer(const PieceStyle& s)
      : s_(s),
        rng_(s.seed),
        chordBeats_(s.barsPerChord * kBeatsPerBar),
        track_(s.bpm, static_cast<double>(s.form.size() * s.cycle.size()) * chordBeats_ + kTailBeats, false,
               {s.room, 0.45, s.wet}) {
    const int home = static_cast<int>(s.scale.size()) / 2 - 1;
    themeA_ = MakeTheme(s, rng_, home, 1.0);
    themeB_ = MakeTheme(s, rng_, home + 2, 1.5);
  }

  Stereo Compose() {
    for (std::size_t i = 0; i < s_.form.size(); ++i) Section(s_.form[i], i, static_cast<double>(i * s_.cycle.size()) * chordBeats_);
    MasterToLoudness(track_, kMusicLoudness, kPeakTarget);
    return std::move(track_.Mix());
  }

 private:
  void Section(char kind, std::size_t index, double start) {
    const std::size_t chords = s_.cycle.size();
    const bool ending = kind == 'E';
    // The sections breathe: a little more light in the middle of the piece.
    const double middle = std::sin(kPi * (static_cast<double>(index) + 0.5) / static_cast<double>(s_.form.size()));
    const double cutoff = s_.padCutoff * (0.85 + 0.35 * middle);
    const double beat = track_.BeatSeconds();
    if (s_.drone) {
      const double length = static_cast<double>(chords) * chordBeats_ + (ending ? kTailBeats : 2.0);
      track_.Add(SoftBass(MidiToHz(s_.cycle[0].bass - 12), length * beat, 0.16, 4.0, 5.0), start, 1.0, 0.0, 0.1);
    }
    for (std::size_t c = 0; c < chords; ++c) {
      // The second theme starts one chord into the progression, which changes its colour.
      const std::size_t which = kind == 'B' ? (c + 1) % chords : c;
      const Harmony& h = ending && c + 1 == chords ? s_.cycle[0] : s_.cycle[which];
      const double at = start + static_cast<double>(c) * chordBeats_;
      track_.Settle(at - 1.0);  // nothing below starts more than a humanised hair before its chord
      const bool last = ending && c + 1 == chords;
      const double hold = last ? chordBeats_ + kTailBeats - 2.0 : chordBeats_ + 0.6;
      const double padLevel = s_.padLevel * (kind == 'I' && c == 0 ? 0.7 : 1.0);
      track_.Add(PadChord(ChordHz(h.pad), hold * beat, padLevel, cutoff, 2.5, last ? 6.0 : 2.5), at, 1.0, 0.4);
      if (kind != 'I' || c > 0) {
        track_.Add(SoftBass(MidiToHz(h.bass), (last ? hold : chordBeats_ - 0.5) * beat, s_.bassLevel, 1.0, last ? 5.0 : 2.0),
                   at, 1.0, 0.0, 0.15);
      }
      if (s_.lowPiano && kind != 'I' && kind != 'C') {
        track_.Add(PianoNote(MidiToHz(h.bass + 12), 3.0, 0.45), at + 0.02, 0.42, -0.2);
        if (rng_.Uniform() < 0.5) track_.Add(PianoNote(MidiToHz(h.bass + 19), 2.5, 0.35), at + chordBeats_ / 2, 0.36, 0.15);
      }
      if (s_.harp && (kind == 'C' || kind == 'B' || c % 2 == 0) && kind != 'I') Arpeggio(h, at, kind == 'C');
      if (s_.sleighBells && (kind == 'B' || kind == 'a') && c % 2 == 1) {
        for (int k = 0; k < 2; ++k)
          track_.Add(SleighShake(0.05, rng_.Next()), at + 2.0 + 4.0 * k, 1.0, 0.5 - k, 0.6);
      }
      if (s_.distantBells || kind == 'C') DistantBells(h, at, kind == 'C' ? 3 : 2);
      Melody(kind, c, at);
    }
  }

  void Arpeggio(const Harmony& h, double at, bool slow) {
    const double step = slow ? 1.5 : 0.75;
    const double from = slow ? 0.5 : chordBeats_ / 2;
    for (int i = 0; i < 4 && from + i * step < chordBeats_; ++i) {
      const int pitch = h.pad[static_cast<std::size_t>(i) % h.pad.size()] + (i == 3 ? 0 : 12);
      track_.Add(PluckNote(MidiToHz(pitch), 2.0, 0.10, 0.3, rng_.Next()), at + from + i * step, 1.0, -0.3 + 0.2 * i);
    }
  }

  void DistantBells(const Harmony& h, double at, int most) {
    const FmParams far{3.5, 0.8, 0.4, 2.4, 0.01, 0.6};
    const int count = rng_.Int(0, most);
    for (int i = 0; i < count; ++i) {
      const int pitch = h.pad[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(h.pad.size()) - 1))] + 12 * rng_.Int(1, 2);
      track_.Add(FmNote(MidiToHz(pitch), 4.0, 0.05, far), at + rng_.Int(0, static_cast<int>(chordBeats_) * 2 - 2) * 0.5,
                 1.0, rng_.Range(-0.7, 0.7), 2.0);
    }
  }

  void Play(Voice voice, int pitch, double at, double beats, double level, double pan) {
    const double seconds = beats * track_.BeatSeconds();
    const double hz = MidiToHz(pitch);
    const FmParams celesta{4.0, 0.9, 0.1, 1.1, 0.003, 0.0};
    const FmParams bell{3.5, 1.6, 0.45, 1.8, 0.003, 0.6};
    switch (voice) {
      case Voice::None: break;
      case Voice::Celesta: track_.Add(FmNote(hz, seconds + 1.6, level, celesta), at, 1.0, pan); break;
      case Voice::Bell: track_.Add(FmNote(hz, seconds + 2.4, level * 0.9, bell), at, 1.0, pan); break;
      case Voice::Piano: track_.Add(PianoNote(hz, seconds, 0.6), at, level * 2.0, pan); break;
      case Voice::Pluck: track_.Add(PluckNote(hz, seconds + 1.0, level * 0.9, 0.55, rng_.Next()), at, 1.0, pan); break;
    }
  }

  void Melody(char kind, std::size_t c, double at) {
    const int top = static_cast<int>(s_.scale.size()) - 1;
    Phrase phrase;
    Voice voice = s_.theme;
    double slow = 1.0;
    switch (kind) {
      case 'A': phrase = themeA_[c]; break;
      case 'a': phrase = Vary(themeA_[c], rng_, top), voice = s_.answer; break;
      case 'B': phrase = themeB_[c]; voice = s_.answer; break;
      case 'E':
        if (c + 1 < s_.cycle.size() && c < 2) phrase = themeA_[c], slow = 1.4;
        break;
      default: break;
    }
    const double span = chordBeats_;
    for (const Note& n : phrase) {
      const double beat = n.beat * slow;
      if (beat >= span - 0.5) break;
      const double humanise = rng_.Range(-0.012, 0.012);
      Play(voice, s_.scale[static_cast<std::size_t>(n.step)], at + beat + humanise, n.length * slow,
           s_.melodyLevel * n.level * rng_.Range(0.85, 1.05), rng_.Range(-0.35, 0.35));
      // The varied return sometimes lets a celesta echo a note an octave up.
      if (kind == 'a' && rng_.Uniform() < 0.2 && n.step + 7 <= top)
        Play(Voice::Celesta, s_.scale[static_cast<std::size_t>(n.step)] + 12, at + beat + 0.02, 1.0, s_.melodyLevel * 0.3, 0.4);
    }
  }

  const PieceStyle& s_;
  Rng rng_;
  double chordBeats_;
  Track track_;
  std::vector<Phrase> themeA_, themeB_;
};

}  // namespace

Stereo ComposePiece(const PieceStyle& style) { return Composer(style).Compose(); }

}  // namespace assetgen::audio
