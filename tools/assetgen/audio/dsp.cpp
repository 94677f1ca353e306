// The synthesizer's building blocks.
#include "dsp.h"

#include <algorithm>

namespace assetgen::audio {

namespace {

// Comb delays in frames, about 25 ms (1116) to 37 ms (1617) at 44100 Hz. Their lengths all differ,
// so the combs' repeats do not pile up on one rhythm.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassTuning = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
// The sway only shortens a delay, by 0 to 12 frames, so a comb never reads further back than its
// full length.
constexpr int kSwayDepth = 12;  // frames

}  // namespace

namespace detail {

// The extra entry at index 4096 lets Sine read index + 1 from the last cell without wrapping. The
// table is built once, on the first call.
const std::array<float, kSineSize + 1>& SineTable() {
  static const std::array<float, kSineSize + 1> table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
    return t;
  }();
  return table;
}

}  // namespace detail

// The angle runs from 0 to a quarter turn. The factor sqrt(2) makes the centre exactly 1 on both
// sides, so hard left gives about 1.414 and 0, and the squares always sum to 2.
PanGains Pan(double pan) {
  double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  return {static_cast<float>(std::cos(angle) * std::sqrt(2.0)), static_cast<float>(std::sin(angle) * std::sqrt(2.0))};
}

void MixInto(Stereo& out, const std::vector<float>& mono, std::size_t start, double gain, double pan, bool wrap) {
  const std::size_t size = out.Size();
  // An empty buffer must leave here, since the wrap below takes a remainder by size.
  if (size == 0) return;
  PanGains g = Pan(pan);
  float gl = static_cast<float>(g.left * gain), gr = static_cast<float>(g.right * gain);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    std::size_t at = start + i;
    if (at >= size) {
      if (!wrap) break;
      // A remainder rather than one subtraction, so a sound longer than the loop can go round it
      // several times.
      at %= size;
    }
    out.left[at] += gl * mono[i];
    out.right[at] += gr * mono[i];
  }
}

void MixInto(Stereo& out, const Stereo& in, std::size_t start, double gain, bool wrap) {
  const std::size_t size = out.Size();
  if (size == 0) return;
  float g = static_cast<float>(gain);
  for (std::size_t i = 0; i < in.Size(); ++i) {
    std::size_t at = start + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    out.left[at] += g * in.left[i];
    out.right[at] += g * in.right[i];
  }
}

// The cutoff is held to 10..19845 Hz because tan runs off to infinity at half the rate. q must not
// be zero. Only the coefficients change, not the filter's memory, so a sounding filter can be
// retuned.
void Svf::Set(double cutoffHz, double q) {
  double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, kRate * 0.45) / kRate);
  g_ = static_cast<float>(g);
  k_ = static_cast<float>(1.0 / q);
  a1_ = static_cast<float>(1.0 / (1.0 + g * (g + k_)));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

Reverb::Reverb(double roomSize, double damping, std::size_t periodFrames)
    : feedback_(static_cast<float>(roomSize * 0.28 + 0.7)), damp_(static_cast<float>(damping * 0.4)) {
  // At least one frame, since the sway rate is divided by the period.
  const double period = static_cast<double>(std::max<std::size_t>(periodFrames, 1));
  for (int i = 0; i < 8; ++i) {
    for (int side = 0; side < 2; ++side) {
      Comb& c = side == 0 ? combL_[i] : combR_[i];
      c.length = kCombTuning[i] + side * kStereoSpread;
      c.line.assign(static_cast<std::size_t>(c.length) + kSwayDepth + 4, 0.0f);
      // Between about 0.1 and 0.4 sways a second, whole cycles per period.
      const double cycles = std::max(1.0, std::round((0.11 + 0.037 * i + 0.019 * side) * period / kRate));
      // Over 441000 frames (10 s) the first left comb asks for 1.1 cycles and gets 1, so the
      // loop's end meets its start at the same phase. A short period still gets one full cycle and
      // so sways faster.
      c.rate = cycles / period;
      // Neighbouring combs start an eighth of a cycle apart and the two sides half a cycle, so
      // they do not all sway together.
      c.phase = 0.125 * i + 0.5 * side;
      c.delay = c.length;
      c.back = static_cast<std::size_t>(c.length);
    }
  }
  for (int i = 0; i < 4; ++i) {
    passL_[i].line.assign(kAllPassTuning[i], 0.0f);
    passR_[i].line.assign(kAllPassTuning[i] + kStereoSpread, 0.0f);
  }
}

void Reverb::Process(float inLeft, float inRight, std::size_t frame, float& outLeft, float& outRight) {
  // Both sides are fed the same mono sum; the width comes only from their different delays and
  // sway phases.
  const float input = (inLeft + inRight) * 0.015f;
  // The sway moves by far less than a frame in 16 frames, so its sine is taken that often.
  const bool sway = frame % 16 == 0;
  const double position = static_cast<double>(frame);
  // One side's path: the eight combs run in parallel and are summed, then the all-passes follow
  // one after another.
  auto side = [&](std::array<Comb, 8>& combs, std::array<AllPass, 4>& passes) {
    float sum = 0.0f;
    for (Comb& c : combs) {
      const std::size_t size = c.line.size();
      if (sway) {
        c.delay = c.length - kSwayDepth * 0.5 * (1.0 + Sine(position * c.rate + c.phase));
        // Rounding up picks the older of the two frames around the delay: 1109.3 gives back 1110
        // and fraction 0.7, seven tenths of the way towards the frame 1109 back.
        const double back = std::ceil(c.delay);
        c.back = static_cast<std::size_t>(back);
        c.fraction = static_cast<float>(back - c.delay);
      }
      // Adding size first keeps the unsigned sum from going below zero. The result stays under
      // twice size, so one subtraction brings it into the line.
      std::size_t whole = c.write + size - c.back;
      const float fraction = c.fraction;
      if (whole >= size) whole -= size;
      const std::size_t next = whole + 1 == size ? 0 : whole + 1;
      const float a = c.line[whole], b = c.line[next];
      const float out = a + (b - a) * fraction;
      // A one-pole low pass inside the loop: each trip round takes off more treble, so the highs
      // fade before the lows.
      c.store = out * (1.0f - damp_) + c.store * damp_;
      c.line[c.write] = input + c.store * feedback_;
      if (++c.write == size) c.write = 0;
      sum += out;
    }
    for (AllPass& a : passes) {
      float buffered = a.line[a.pos];
      float out = buffered - sum;
      a.line[a.pos] = sum + buffered * 0.5f;
      if (++a.pos == a.line.size()) a.pos = 0;
      sum = out;
    }
    return sum;
  };
  outLeft = side(combL_, passL_);
  outRight = side(combR_, passR_);
}

Room::Room(double roomSize, double damping, double wet, std::size_t periodFrames)
    : reverb_(roomSize, damping, periodFrames), wet_(static_cast<float>(wet * 3.0)) {
  // The room hears little below 200 Hz: low notes would otherwise boom on the combs' few low modes.
  cutL_.Set(200.0, 0.7);
  cutR_.Set(200.0, 0.7);
}

// The filters and delay lines advance on every call, so frames must come once each and in order.
void Room::Add(float sendLeft, float sendRight, std::size_t frame, float& outLeft, float& outRight) {
  float l = 0.0f, r = 0.0f;
  reverb_.Process(cutL_.High(sendLeft), cutR_.High(sendRight), frame, l, r);
  // Freeverb's wet scale of 3.
  outLeft += wet_ * (0.85f * l + 0.15f * r);
  outRight += wet_ * (0.85f * r + 0.15f * l);
}

void AddReverb(Stereo& out, const Stereo& send, double roomSize, double damping, double wet) {
  const std::size_t size = std::min(out.Size(), send.Size());
  // The sway's period is the length processed. The lines start empty, and whatever still rings
  // after the last frame is dropped.
  Room room(roomSize, damping, wet, size);
  for (std::size_t i = 0; i < size; ++i) room.Add(send.left[i], send.right[i], i, out.left[i], out.right[i]);
}

double Peak(const Stereo& s) {
  float peak = 0.0f;
  for (std::size_t i = 0; i < s.Size(); ++i) peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
  return peak;
}

double Rms(const Stereo& s) {
  if (s.Size() == 0) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < s.Size(); ++i) sum += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
  return std::sqrt(sum / (2.0 * s.Size()));
}

namespace {

// A biquad in direct form I, coefficients normalised by a0.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // The older values must be shifted before the newer ones are overwritten.
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K weighting at our rate: a high shelf of +4 dB from about 1.7 kHz (the
// head), then a high pass at about 38 Hz.
std::array<Biquad, 2> KWeighting() {
  const double shelfK = std::tan(kPi * 1681.974450955533 / kRate), gain = std::pow(10.0, 3.999843853973347 / 20.0);
  const double q = 0.7071752369554196, vb = std::pow(gain, 0.4996667741545416);
  const double a0 = 1.0 + shelfK / q + shelfK * shelfK;
  Biquad shelf{(gain + vb * shelfK / q + shelfK * shelfK) / a0, 2.0 * (shelfK * shelfK - gain) / a0,
               (gain - vb * shelfK / q + shelfK * shelfK) / a0, 2.0 * (shelfK * shelfK - 1.0) / a0,
               (1.0 - shelfK / q + shelfK * shelfK) / a0};
  const double passK = std::tan(kPi * 38.13547087602444 / kRate), passQ = 0.5003270373238773;
  const double p0 = 1.0 + passK / passQ + passK * passK;
  // The numerator sums to zero, so a constant offset dies out of the measurement.
  Biquad pass{1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / p0, (1.0 - passK / passQ + passK * passK) / p0};
  return {shelf, pass};
}

}  // namespace

double IntegratedLoudness(const Stereo& s) {
  std::array<Biquad, 2> left = KWeighting(), right = KWeighting();
  const std::size_t hop = Frames(0.1);
  std::vector<double> hops;  // mean square of both sides per 100 ms
  double sum = 0.0;
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const double l = left[1].Step(left[0].Step(s.left[i])), r = right[1].Step(right[0].Step(s.right[i]));
    // The sides' powers are added, not averaged: the same signal on both reads 3 dB louder than on
    // one.
    sum += l * l + r * r;
    if ((i + 1) % hop == 0) {
      hops.push_back(sum / static_cast<double>(hop));
      sum = 0.0;
    }
  }
  std::vector<double> blocks;
  // Each block is four hops, starting one hop after the last. Under 0.4 s there are no blocks and
  // the result is -70; an unfinished last hop is not counted.
  for (std::size_t i = 3; i < hops.size(); ++i) blocks.push_back((hops[i - 3] + hops[i - 2] + hops[i - 1] + hops[i]) / 4.0);
  const auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); };
  // Averages power, not decibels, and gives 0 when no block passes the gate.
  const auto gatedMean = [&](double gate) {
    double total = 0.0;
    std::size_t n = 0;
    for (double b : blocks)
      if (lufs(b) > gate) total += b, ++n;
    return n == 0 ? 0.0 : total / static_cast<double>(n);
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0.0) return -70.0;
  // The loudest block is never below the mean, so something always passes. With as many blocks at
  // -20 as at -60, the mean is about -23 and the gate -33, so the result is -20.
  return lufs(gatedMean(lufs(ungated) - 10.0));
}

void Scale(Stereo& s, double gain) {
  float g = static_cast<float>(gain);
  for (std::size_t i = 0; i < s.Size(); ++i) {
    s.left[i] *= g;
    s.right[i] *= g;
  }
}

void LimitWidth(Stereo& s, double sideDb) {
  double middle = 0.0, side = 0.0;
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const double m = 0.5 * (double(s.left[i]) + s.right[i]), d = 0.5 * (double(s.left[i]) - s.right[i]);
    middle += m * m;
    side += d * d;
  }
  const double most = std::pow(10.0, sideDb / 10.0);
  // A sound with no middle is left as it is, since scaling its side to match would silence it.
  if (middle <= 0.0 || side <= most * middle) return;
  // The energies are squared amplitudes, hence the root: at sideDb -6 with equal middle and side,
  // keep is about 0.5.
  const float keep = static_cast<float>(std::sqrt(most * middle / side));
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const float m = 0.5f * (s.left[i] + s.right[i]), d = 0.5f * (s.left[i] - s.right[i]) * keep;
    s.left[i] = m + d;
    s.right[i] = m - d;
  }
}

void FadeEnds(Stereo& s, std::size_t fadeIn, std::size_t fadeOut) {
  const std::size_t size = s.Size();
  // Fades longer than the sound are cut to its length. Where the two overlap, their gains
  // multiply.
  fadeIn = std::min(fadeIn, size);
  fadeOut = std::min(fadeOut, size);
  for (std::size_t i = 0; i < fadeIn; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fadeIn);
    s.left[i] *= g;
    s.right[i] *= g;
  }
  for (std::size_t i = 0; i < fadeOut; ++i) {
    // Counted back from the end, so the very last frame gets 0: a fadeOut of 4 ends with gains
    // 0.75, 0.5, 0.25, 0.
    float g = static_cast<float>(i) / static_cast<float>(fadeOut);
    s.left[size - 1 - i] *= g;
    s.right[size - 1 - i] *= g;
  }
}

}  // namespace assetgen::audio
