// The in-game pieces: four through-composed pieces of about four minutes, each its own key,
// tempo, voices and mood, played in turn with a quiet between them. Sparser than the menu's, so
// an hour of play does not tire.
#include "composer.h"
#include "pieces.h"

namespace assetgen::audio {

// A minor, slow: pads, a low piano and a celesta theme that returns on glass bells.
Stereo InGameMusic() {
  PieceStyle s;
  s.seed = 0x696e6761;  // "inga"
  s.bpm = 60.0;
  // i - VII - VI - VII
  s.cycle = {{{57, 60, 64, 71}, 45}, {{55, 59, 62, 64}, 43}, {{53, 57, 60, 64}, 41}, {{55, 59, 62, 69}, 43}};
  s.scale = {64, 67, 69, 72, 74, 76, 79, 81, 84, 86, 88};  // A minor pentatonic from E4
  s.theme = Voice::Celesta;
  s.answer = Voice::Bell;
  s.form = "ABaCaBE";
  s.padCutoff = 850.0;
  return ComposePiece(s);
}

// E Dorian, flowing: a plucked-string theme answered by the celesta, sleigh bells far back.
Stereo InGameHarpMusic() {
  PieceStyle s;
  s.seed = 0x68617270;  // "harp"
  s.bpm = 66.0;
  // i - IV - i - VII
  s.cycle = {{{55, 59, 62, 66}, 40}, {{57, 61, 64, 66}, 45}, {{55, 59, 64, 67}, 40}, {{54, 57, 62, 66}, 38}};
  s.scale = {64, 66, 67, 69, 71, 73, 74, 76, 78, 79, 81, 83};  // E Dorian from E4
  s.theme = Voice::Pluck;
  s.answer = Voice::Celesta;
  s.form = "IAaBCABaE";
  s.melodyLevel = 0.26;
  s.padCutoff = 1000.0;
  s.padLevel = 0.10;
  s.lowPiano = false;
  s.sleighBells = true;
  return ComposePiece(s);
}

// F major, warm: a gentle piano theme over harp and strings, its returns on FM bells.
Stereo InGamePianoMusic() {
  PieceStyle s;
  s.seed = 0x7069616e;  // "pian"
  s.bpm = 72.0;
  // I - vi - IV - V
  s.cycle = {{{57, 60, 65, 69}, 41}, {{57, 62, 65, 69}, 38}, {{58, 62, 65, 69}, 46}, {{55, 60, 64, 67}, 36}};
  s.scale = {60, 62, 65, 67, 69, 72, 74, 77, 79, 81};  // F major pentatonic from C4
  s.theme = Voice::Piano;
  s.answer = Voice::Bell;
  s.form = "IABaCBaAE";
  s.melodyLevel = 0.22;
  s.padCutoff = 950.0;
  s.lowPiano = false;
  s.bassLevel = 0.15;
  return ComposePiece(s);
}

// D, very slow and almost without melody, for long concentration: a pad over a low drone and
// bells far off, a few bell notes in place of a theme.
Stereo InGameStillMusic() {
  PieceStyle s;
  s.seed = 0x7374696c;  // "stil"
  s.bpm = 52.0;
  s.barsPerChord = 3;
  // I - IV over the tonic - vi - IV
  s.cycle = {{{57, 62, 66, 69}, 38}, {{59, 62, 67, 71}, 38}, {{59, 62, 66, 71}, 47}, {{59, 62, 67, 74}, 43}};
  s.scale = {69, 71, 74, 76, 78, 81, 83, 86};  // D major pentatonic from A4
  s.theme = Voice::Bell;
  s.answer = Voice::Bell;
  s.form = "ICACE";
  s.melodyLevel = 0.07;
  s.padLevel = 0.13;
  s.padCutoff = 700.0;
  s.bassLevel = 0.08;
  s.lowPiano = false;
  s.harp = false;
  s.drone = true;
  s.distantBells = true;
  s.wet = 0.4;
  return ComposePiece(s);
}

}  // namespace assetgen::audio
