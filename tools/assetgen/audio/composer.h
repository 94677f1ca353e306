// Through-composed pieces from a few choices: a progression, a scale, the voices and a form. The
// themes are made once per piece and come back varied, so no section is a copy of another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"
#include "score.h"

namespace assetgen::audio {

enum class Voice { None, Celesta, Bell, Piano, Pluck };

struct Harmony {
  Chord pad;  // mid register
  int bass;   // root, low
};

struct PieceStyle {
  std::uint64_t seed = 0;
  double bpm = 60.0;
  int barsPerChord = 2;  // bars of four beats
  std::vector<Harmony> cycle;  // the progression once through
  std::vector<int> scale;      // the melody's notes, low to high
  Voice theme = Voice::Celesta;  // the theme's voice
  Voice answer = Voice::Piano;   // the voice of its varied returns and of the second theme
  // The sections in order, one progression each: 'I' the pad alone; 'A' the theme; 'a' the theme
  // varied on the answer voice; 'B' a second theme, higher and slower, over the progression from
  // its second chord; 'C' open space (pad, harp, distant bells); 'E' the end: the theme's first
  // phrases slowed over the tonic, then the chord let ring.
  std::string form;
  double melodyLevel = 0.2;
  double padLevel = 0.12, padCutoff = 900.0;
  double bassLevel = 0.18;
  bool lowPiano = true;      // a low piano note on each chord
  bool harp = true;          // plucked arpeggios
  bool sleighBells = false;  // a soft shake now and then in the livelier sections
  bool drone = false;        // a low tonic under everything
  bool distantBells = false;  // bells far off in the room, a few per chord
  double room = 0.86, wet = 0.32;
};

// The piece, mastered to kMusicLoudness with peaks at most kPeakTarget, ending at silence.
Stereo ComposePiece(const PieceStyle& style);

}  // namespace assetgen::audio
