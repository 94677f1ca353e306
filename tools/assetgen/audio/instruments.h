// The instruments: each renders one note as a mono (or stereo) buffer that ends at silence.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp.h"

namespace assetgen::audio {

// Two-operator FM with a decaying index: c:m 1:4 with a short index gives a celesta, 1:3.5 or
// 1:1.4 with a longer one a bell.
struct FmParams {
  double ratio = 3.5;
  double index = 1.5;
  double indexDecay = 0.25;  // seconds for the index to fall by 1/e
  double decay = 1.2;        // seconds for the level to fall by 1/e
  double attack = 0.003;
  double detuneHz = 0.0;     // a second carrier this far off beats against the first
};
std::vector<float> FmNote(double hz, double seconds, double velocity, const FmParams& p);

// Soft strings: detuned band-limited saws for each pitch through a low pass, with slow attack and
// release; stereo. velocity is per note.
Stereo PadChord(const std::vector<double>& hz, double seconds, double velocity, double cutoffHz, double attack,
                double release);

// Karplus-Strong plucked string; brightness 0 (dull) to 1 (bright), seeded excitation.
std::vector<float> PluckNote(double hz, double seconds, double velocity, double brightness, std::uint64_t seed);

// Additive piano-like tone: slightly stretched partials, each decaying faster than the one below.
std::vector<float> PianoNote(double hz, double seconds, double velocity);

// Soft low tone: sine with a touch of second and third harmonic, slow swell and release.
std::vector<float> SoftBass(double hz, double seconds, double velocity, double attack, double release);

// One shake of sleigh bells: a few bursts of band-passed noise, seeded.
std::vector<float> SleighShake(double velocity, std::uint64_t seed);

}  // namespace assetgen::audio
