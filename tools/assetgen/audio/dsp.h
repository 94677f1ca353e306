// Building blocks of the synthesizer: stereo buffers, a sine table, filters and the reverb.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen::audio {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

inline double MidiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }
inline std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

struct Stereo {
  std::vector<float> left, right;

  Stereo() = default;
  explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t Size() const { return left.size(); }
};

namespace detail {
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& SineTable();
}  // namespace detail

// sin(2 pi cycles), from a table with linear interpolation; the error stays below 1e-6. Inline,
// as the synthesizer's inner loops call it for every frame of every note.
inline float Sine(double cycles) {
  const auto& table = detail::SineTable();
  double position = (cycles - std::floor(cycles)) * detail::kSineSize;
  int index = static_cast<int>(position);
  if (index >= detail::kSineSize) index = detail::kSineSize - 1;
  float fraction = static_cast<float>(position - index);
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

// Equal-power gains for pan -1 (left) to 1 (right).
struct PanGains {
  float left, right;
};
PanGains Pan(double pan);

// Adds gain * mono into out from frame start on. With wrap the frames past the end continue at the
// head, so a loop's last notes ring on into its start; otherwise they are dropped.
void MixInto(Stereo& out, const std::vector<float>& mono, std::size_t start, double gain, double pan, bool wrap);
void MixInto(Stereo& out, const Stereo& in, std::size_t start, double gain, bool wrap);

// Topology-preserving state-variable filter (low, band and high pass from one state).
class Svf {
 public:
  void Set(double cutoffHz, double q);
  float Low(float x) { Step(x); return low_; }
  float Band(float x) { Step(x); return band_; }
  float High(float x) { Step(x); return x - k_ * band_ - low_; }

 private:
  void Step(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    band_ = v1;
    low_ = v2;
  }
  float g_ = 0.1f, k_ = 1.0f, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0;
};

// Band-limited sawtooth (polyBLEP), phase in cycles.
class Saw {
 public:
  Saw(double hz, double phase) : step_(hz / kRate), phase_(phase) {}
  float Next() {
    double t = phase_;
    double value = 2.0 * t - 1.0;
    double dt = step_;
    if (t < dt) {
      double x = t / dt;
      value -= x + x - x * x - 1.0;
    } else if (t > 1.0 - dt) {
      double x = (t - 1.0) / dt;
      value -= x * x + x + x + 1.0;
    }
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
  }

 private:
  double step_, phase_;
};

// Freeverb-style room: eight damped combs and four all-passes per side, the right side's delays
// a few samples longer for width. Each comb's length sways slowly by a few samples, so sustained
// notes do not ring on single room modes (which would make chords jump between the speakers).
// The sway repeats a whole number of times in periodFrames, so a loop's reverb is periodic too.
class Reverb {
 public:
  Reverb(double roomSize, double damping, std::size_t periodFrames);
  // frame is the position within the period, for the sway.
  void Process(float inLeft, float inRight, std::size_t frame, float& outLeft, float& outRight);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t write = 0;
    double length = 0, rate = 0, phase = 0;  // rate in cycles per frame
    double delay = 0;
    // The read point, write + size - back frames on with fraction towards the next, kept from
    // one sway to the next (the same sums as from delay each frame, which are exact here).
    std::size_t back = 0;
    float fraction = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  float feedback_, damp_;
  std::array<Comb, 8> combL_, combR_;
  std::array<AllPass, 4> passL_, passR_;
};

// The room as a stream: each frame of send in turn through a low cut and the reverb, its answer
// added to an output frame at level wet, with a little cross-feed so the sides stay related.
class Room {
 public:
  Room(double roomSize, double damping, double wet, std::size_t periodFrames);
  // frame is the position within the period, for the reverb's sway.
  void Add(float sendLeft, float sendRight, std::size_t frame, float& outLeft, float& outRight);

 private:
  Reverb reverb_;
  Svf cutL_, cutR_;
  float wet_;
};

// Adds the room's answer to send to out, over the frames both hold.
void AddReverb(Stereo& out, const Stereo& send, double roomSize, double damping, double wet);

// Largest absolute sample of either side.
double Peak(const Stereo& s);
// Root mean square over both sides.
double Rms(const Stereo& s);
void Scale(Stereo& s, double gain);
// Integrated loudness in LUFS: K-weighted, 400 ms blocks overlapping by three quarters, gated at
// -70 LUFS and 10 LU below the ungated mean. -70 for silence.
double IntegratedLoudness(const Stereo& s);
// Narrows a sound whose side (half the channels' difference) is more than sideDb below its
// middle over the whole buffer down to sideDb, by scaling the side alone; a narrower one is left.
void LimitWidth(Stereo& s, double sideDb);
// Linear fades over the first and last frames (one-shot sounds end at silence).
void FadeEnds(Stereo& s, std::size_t fadeIn, std::size_t fadeOut);

}  // namespace assetgen::audio
