// The two effects: a soft pop for buttons and a shimmering bell for a tile swap.
#include <algorithm>
#include <array>

#include "pieces.h"

namespace assetgen::audio {

Stereo PopSound() {
  // A rounded blip: a sine whose pitch drops quickly, like a bubble closing. Two quiet
  // milliseconds lead in: the encoder smears a sound that starts on its very first sample.
  const std::size_t lead = Frames(0.002), length = Frames(0.11);
  Stereo out(lead + length);
  double phase = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 380.0 + 520.0 * std::exp(-t / 0.012);
    const double attack = t < 0.0025 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0025) : 1.0;
    const double env = attack * std::exp(-t / 0.022);
    const float v = static_cast<float>(env * (Sine(phase) + 0.12 * Sine(2.0 * phase)));
    // The right side a hair later: a little width without blurring the click.
    out.left[lead + i] = v;
    if (lead + i + 8 < out.Size()) out.right[lead + i + 8] = v;
    phase += hz / kRate;
  }
  FadeEnds(out, 0, Frames(0.03));
  Scale(out, 0.5 / Peak(out));  // -6 dBFS: a click should not startle
  return out;
}

Stereo DingSound(int version) {
  // Partials of a small bell, each sounded as a pair a few hertz apart on either side, so the
  // ring shimmers and moves between the speakers. The versions are the same bell struck on
  // neighbouring notes of one pentatonic scale, a little shorter or longer, so a run of swaps
  // rings as a loose tune rather than one note over and over.
  struct Version {
    double base, decay, beat;
  };
  constexpr std::array<Version, 4> kVersions = {{
      {1318.5, 1.0, 1.0},    // E6
      {1174.66, 1.08, 0.9},  // D6
      {1567.98, 0.92, 1.1},  // G6
      {987.77, 1.12, 0.85},  // B5
  }};
  const Version& v = kVersions[static_cast<std::size_t>(version) % kVersions.size()];
  struct Partial {
    double ratio, level, decay, beatHz;
  };
  constexpr std::array<Partial, 8> kPartials = {{
      {0.5, 0.20, 0.9, 0.7},
      {1.0, 1.00, 0.7, 1.3},
      {1.19, 0.35, 0.55, 2.1},
      {1.51, 0.30, 0.45, 2.9},
      {2.0, 0.45, 0.38, 3.7},
      {2.51, 0.22, 0.28, 4.4},
      {3.01, 0.18, 0.22, 5.1},
      {4.17, 0.10, 0.14, 6.3},
  }};
  const double base = v.base;
  const std::size_t length = Frames(1.6);
  Stereo out(length);
  const std::size_t attack = Frames(0.002);
  for (std::size_t k = 0; k < kPartials.size(); ++k) {
    const Partial& p = kPartials[k];
    const double hz = base * p.ratio, beatHz = p.beatHz * v.beat;
    const double stepL = (hz - beatHz * 0.5) / kRate, stepR = (hz + beatHz * 0.5) / kRate;
    const double stepL2 = (hz + beatHz * 0.5) / kRate, stepR2 = (hz - beatHz * 0.5) / kRate;
    const float decay = static_cast<float>(std::exp(-1.0 / (p.decay * v.decay * kRate)));
    float env = static_cast<float>(p.level);
    // Scattered starting phases, so the partials do not all peak together on one side.
    const double spread = 0.61803398875 * static_cast<double>(k);
    double a = std::fmod(spread, 1.0), b = std::fmod(spread + 0.3, 1.0);
    double c = std::fmod(spread + 0.5, 1.0), d = std::fmod(spread + 0.8, 1.0);
    for (std::size_t i = 0; i < length; ++i) {
      out.left[i] += env * (0.6f * Sine(a) + 0.4f * Sine(b));
      out.right[i] += env * (0.6f * Sine(c) + 0.4f * Sine(d));
      env *= decay;
      a += stepL;
      b += stepL2;
      c += stepR;
      d += stepR2;
    }
  }
  for (std::size_t i = 0; i < attack; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(attack);
    out.left[i] *= g;
    out.right[i] *= g;
  }
  const Stereo dry = out;
  AddReverb(out, dry, 0.6, 0.4, 0.12);
  FadeEnds(out, Frames(0.002), Frames(0.35));
  // The beating leaves one side a little louder; the chime should sit in the middle.
  double left = 0.0, right = 0.0;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    left += double(out.left[i]) * out.left[i];
    right += double(out.right[i]) * out.right[i];
  }
  if (left > 0.0 && right > 0.0) {
    const float toMiddle = static_cast<float>(std::pow(left / right, 0.25));
    for (std::size_t i = 0; i < out.Size(); ++i) {
      out.left[i] /= toMiddle;
      out.right[i] *= toMiddle;
    }
  }
  Scale(out, kPeakTarget / Peak(out));
  // As for the pop: a short quiet lead-in keeps the encoder from smearing the strike onto the
  // very first sample.
  const std::size_t lead = Frames(0.002);
  Stereo led(lead + out.Size());
  std::copy(out.left.begin(), out.left.end(), led.left.begin() + static_cast<std::ptrdiff_t>(lead));
  std::copy(out.right.begin(), out.right.end(), led.right.begin() + static_cast<std::ptrdiff_t>(lead));
  return led;
}

}  // namespace assetgen::audio
