// The instruments.
#include "instruments.h"

#include <algorithm>
#include <map>

#include "../common/rng.h"

namespace assetgen::audio {

namespace {

// Raised-cosine ramp from 0 to 1 over [0, length).
float Ramp(std::size_t i, std::size_t length) {
  if (i >= length) return 1.0f;
  return static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(length)));
}

// Ramp's values over one length, made once per thread: the pads and basses ask for the same few
// swells and releases of seconds, thousands of times, and a cosine per frame added up.
class Ramps {
 public:
  explicit Ramps(std::size_t length) : values_(Table(length)) {}
  float operator()(std::size_t i) const { return i < values_.size() ? values_[i] : 1.0f; }

 private:
  static const std::vector<float>& Table(std::size_t length) {
    thread_local std::map<std::size_t, std::vector<float>> tables;
    auto [it, made] = tables.try_emplace(length);
    if (made) {
      it->second.resize(length);
      for (std::size_t i = 0; i < length; ++i) it->second[i] = Ramp(i, length);
    }
    return it->second;
  }
  const std::vector<float>& values_;
};

// Ends a buffer at silence over its last frames, so no note stops on a step.
void TailFade(std::vector<float>& v, std::size_t frames) {
  frames = std::min(frames, v.size());
  for (std::size_t i = 0; i < frames; ++i) v[v.size() - 1 - i] *= Ramp(i, frames);
}

// A sine by rotation, for long steady partials: Next returns the sine at the current phase and
// advances; Cosine is the cosine at the phase Next last returned.
class Rotor {
 public:
  Rotor(double hz, double phaseCycles)
      : stepSin_(std::sin(2.0 * kPi * hz / kRate)),
        stepCos_(std::cos(2.0 * kPi * hz / kRate)),
        sin_(std::sin(2.0 * kPi * phaseCycles)),
        cos_(std::cos(2.0 * kPi * phaseCycles)) {}
  double Next() {
    lastSin_ = sin_;
    lastCos_ = cos_;
    const double s = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = s;
    return lastSin_;
  }
  double Cosine() const { return lastCos_; }

 private:
  double stepSin_, stepCos_, sin_, cos_, lastSin_ = 0, lastCos_ = 1;
};

float PerSample(double secondsToOneOverE) {
  return static_cast<float>(std::exp(-1.0 / (secondsToOneOverE * kRate)));
}

}  // namespace

std::vector<float> FmNote(double hz, double seconds, double velocity, const FmParams& p) {
  const std::size_t length = Frames(seconds);
  std::vector<float> out(length);
  const std::size_t attack = std::max<std::size_t>(1, Frames(p.attack));
  const double stepC = hz / kRate, stepC2 = (hz + p.detuneHz) / kRate, stepM = hz * p.ratio / kRate;
  const float envStep = PerSample(p.decay), indexStep = PerSample(p.indexDecay);
  float env = static_cast<float>(velocity), index = static_cast<float>(p.index / (2.0 * kPi));
  double c = 0, c2 = 0.25, m = 0;
  const bool second = p.detuneHz != 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    float mod = index * Sine(m);
    float v = Sine(c + mod);
    if (second) v = 0.5f * (v + Sine(c2 + mod));
    out[i] = v * env * Ramp(i, attack);
    env *= envStep;
    index *= indexStep;
    c += stepC;
    c2 += stepC2;
    m += stepM;
    if (c > 1e6) c -= 1e6;
    if (c2 > 1e6) c2 -= 1e6;
    if (m > 1e6) m -= 1e6;
  }
  TailFade(out, std::min<std::size_t>(Frames(0.05), length / 4));
  return out;
}

Stereo PadChord(const std::vector<double>& hz, double seconds, double velocity, double cutoffHz, double attack,
                double release) {
  const std::size_t held = Frames(seconds), rel = Frames(release), length = held + rel;
  const std::size_t att = std::max<std::size_t>(1, Frames(attack));
  Stereo out(length);
  // Per side, two saws per note a few cents apart; the sides are tuned differently for width.
  // Phases come from the pitch, so a chord does not start with every saw in step.
  std::vector<Saw> left, right;
  for (double f : hz) {
    const double seedPhase = std::fmod(f * 0.61803398875, 1.0);
    left.emplace_back(f * std::exp2(-8.0 / 1200), seedPhase);
    left.emplace_back(f * std::exp2(3.0 / 1200), std::fmod(seedPhase + 0.37, 1.0));
    right.emplace_back(f * std::exp2(-3.0 / 1200), std::fmod(seedPhase + 0.71, 1.0));
    right.emplace_back(f * std::exp2(8.0 / 1200), std::fmod(seedPhase + 0.13, 1.0));
  }
  // The notes share one envelope, so one filter per side serves the whole chord.
  Svf fl1, fl2, fr1, fr2;
  for (Svf* f : {&fl1, &fl2, &fr1, &fr2}) f->Set(cutoffHz, 0.6);
  const float gain = static_cast<float>(velocity * 0.5);
  const Ramps swell(att), fall(rel);
  for (std::size_t i = 0; i < length; ++i) {
    float env = swell(i);
    if (i >= held) env *= 1.0f - fall(i - held);
    float l = 0.0f, r = 0.0f;
    for (Saw& saw : left) l += saw.Next();
    for (Saw& saw : right) r += saw.Next();
    out.left[i] = fl2.Low(fl1.Low(l)) * env * gain;
    out.right[i] = fr2.Low(fr1.Low(r)) * env * gain;
  }
  return out;
}

std::vector<float> PluckNote(double hz, double seconds, double velocity, double brightness, std::uint64_t seed) {
  const std::size_t fade = Frames(0.08), length = Frames(seconds) + fade;
  std::vector<float> out(length);
  const double period = static_cast<double>(kRate) / hz - 0.5;
  const std::size_t n = std::max<std::size_t>(2, static_cast<std::size_t>(period));
  const double fraction = period - static_cast<double>(n);
  const float c = static_cast<float>((1.0 - fraction) / (1.0 + fraction));
  // Higher strings ring shorter, as on a harp.
  const double t60 = std::clamp(3.2 * std::sqrt(196.0 / hz), 0.8, 4.5);
  const float rho = static_cast<float>(std::pow(0.001, 1.0 / (hz * t60)));

  Rng rng(seed);
  std::vector<float> line(n);
  float smooth = 0.0f;
  const float a = static_cast<float>(0.15 + 0.8 * brightness);
  for (float& s : line) {
    smooth += a * (static_cast<float>(rng.Range(-1.0, 1.0)) - smooth);
    s = smooth;
  }
  float mean = 0.0f;
  for (float s : line) mean += s;
  mean /= static_cast<float>(n);
  for (float& s : line) s -= mean;

  std::size_t pos = 0;
  float last = 0.0f, apIn = 0.0f, apOut = 0.0f, soft = 0.0f;
  const float gain = static_cast<float>(velocity * 1.6);
  // A gentle low pass on the way out takes the scratch off the noise burst.
  const float softness = static_cast<float>(1.0 - std::exp(-2.0 * kPi * (1500.0 + 6000.0 * brightness) / kRate));
  for (std::size_t i = 0; i < length; ++i) {
    float y = line[pos];
    float filtered = rho * 0.5f * (y + last);
    last = y;
    float shifted = c * filtered + apIn - c * apOut;
    apIn = filtered;
    apOut = shifted;
    line[pos] = shifted;
    if (++pos == n) pos = 0;
    soft += softness * (y - soft);
    out[i] = soft * gain;
  }
  // A very short onset ramp takes the edge off the noise burst.
  const std::size_t onset = Frames(0.002);
  for (std::size_t i = 0; i < onset && i < length; ++i) out[i] *= Ramp(i, onset);
  TailFade(out, fade);
  return out;
}

std::vector<float> PianoNote(double hz, double seconds, double velocity) {
  const std::size_t release = Frames(0.5), held = Frames(seconds), length = held + release;
  std::vector<float> out(length);
  const double tau1 = std::clamp(2.6 * std::sqrt(262.0 / hz), 0.9, 6.0);
  const double b = 0.00035;
  const float releaseStep = PerSample(0.12);
  const std::size_t attack = Frames(0.004);
  for (int k = 1; k <= 10; ++k) {
    double f = hz * k * std::sqrt(1.0 + b * k * k);
    if (f > 11000.0) break;
    // Softer playing dulls the upper partials.
    const double amp = velocity * std::pow(static_cast<double>(k), -1.35) * std::exp(-(k - 1) * 0.18 * (1.2 - velocity)) * 0.5;
    const double tau = tau1 / (1.0 + 0.55 * (k - 1));
    const float fast = PerSample(tau), slow = PerSample(tau * 3.5);
    float eFast = static_cast<float>(amp * 0.7), eSlow = static_cast<float>(amp * 0.3), rel = 1.0f;
    // Each string is a rotating phasor: many partials over seconds of sound would cost a table
    // look-up per sample each.
    Rotor s1(f * std::exp2(-0.7 / 1200), 0.1 * k), s2(f * std::exp2(0.7 / 1200), 0.1 * k + 0.05);
    for (std::size_t i = 0; i < length; ++i) {
      out[i] += 0.5f * static_cast<float>(s1.Next() + s2.Next()) * (eFast + eSlow) * rel;
      eFast *= fast;
      eSlow *= slow;
      if (i >= held) rel *= releaseStep;
    }
  }
  for (std::size_t i = 0; i < attack && i < length; ++i) out[i] *= Ramp(i, attack);
  TailFade(out, Frames(0.05));
  return out;
}

std::vector<float> SoftBass(double hz, double seconds, double velocity, double attack, double release) {
  const std::size_t held = Frames(seconds), rel = Frames(release), length = held + rel;
  const std::size_t att = std::max<std::size_t>(1, Frames(attack));
  std::vector<float> out(length);
  Rotor rotor(hz, 0.0);
  const Ramps swell(att), fall(rel);
  for (std::size_t i = 0; i < length; ++i) {
    float env = swell(i);
    if (i >= held) env *= 1.0f - fall(i - held);
    // The second and third harmonics from the fundamental's sine and cosine.
    const double s = rotor.Next(), c = rotor.Cosine();
    const double v = s + 0.18 * (2.0 * s * c) + 0.06 * (3.0 * s - 4.0 * s * s * s);
    out[i] = static_cast<float>(velocity * env * v);
  }
  return out;
}

std::vector<float> SleighShake(double velocity, std::uint64_t seed) {
  Rng rng(seed);
  const std::size_t length = Frames(0.32);
  std::vector<float> out(length);
  const int bursts = rng.Int(3, 5);
  std::size_t at = 0;
  for (int b = 0; b < bursts; ++b) {
    Svf low, high;
    low.Set(rng.Range(5200.0, 6800.0), 9.0);
    high.Set(rng.Range(7600.0, 9800.0), 9.0);
    const float decay = PerSample(rng.Range(0.018, 0.035));
    float env = static_cast<float>(velocity * rng.Range(0.6, 1.0));
    for (std::size_t i = at; i < length; ++i) {
      float noise = static_cast<float>(rng.Range(-1.0, 1.0));
      out[i] += env * (low.Band(noise) + high.Band(noise)) * 1.5f;
      env *= decay;
      if (env < 1e-5f) break;
    }
    at += Frames(rng.Range(0.018, 0.045));
    if (at >= length) break;
  }
  const std::size_t onset = Frames(0.001);
  for (std::size_t i = 0; i < onset; ++i) out[i] *= Ramp(i, onset);
  TailFade(out, Frames(0.03));
  return out;
}

}  // namespace assetgen::audio
