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

Stereo DingSound() {
  // Partials of a small bell, each sounded as a pair a few hertz apart on either side, so the
  // ring shimmers and moves between the speakers.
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
  const double base = 1318.5;  // E6
  const std::size_t length = Frames(1.6);
  Stereo out(length);
  const std::size_t attack = Frames(0.002);
  for (const Partial& p : kPartials) {
    const double hz = base * p.ratio;
    const double stepL = (hz - p.beatHz * 0.5) / kRate, stepR = (hz + p.beatHz * 0.5) / kRate;
    const double stepL2 = (hz + p.beatHz * 0.5) / kRate, stepR2 = (hz - p.beatHz * 0.5) / kRate;
    const float decay = static_cast<float>(std::exp(-1.0 / (p.decay * kRate)));
    float env = static_cast<float>(p.level);
    double a = 0.0, b = 0.3, c = 0.55, d = 0.8;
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
  AddReverb(out, dry, 0.6, 0.4, 0.12, false);
  FadeEnds(out, Frames(0.002), Frames(0.35));
  Scale(out, kPeakTarget / Peak(out));
  return out;
}

}  // namespace assetgen::audio
