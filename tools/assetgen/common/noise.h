// Seeded gradient noise in one and two dimensions, its fractal sums and a per-pixel hash.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "common/rng.h"

namespace assetgen {

// A uniform value in [0, 1) from integer coordinates and a seed; the same on every machine.
inline float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                    seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Perlin-style gradient noise over a 256-cell repeating lattice; values roughly in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 256; ++i) perm_[i] = static_cast<std::uint8_t>(i);
    for (int i = 255; i > 0; --i) {
      const int j = rng.Int(0, i);
      std::swap(perm_[i], perm_[j]);
    }
    for (int i = 0; i < 256; ++i) perm_[256 + i] = perm_[i];
    for (int i = 0; i < 256; ++i) {
      const double a = rng.Uniform() * 6.283185307179586;
      gx_[i] = static_cast<float>(std::cos(a));
      gy_[i] = static_cast<float>(std::sin(a));
      g1_[i] = static_cast<float>(rng.Range(-1.0, 1.0));
    }
  }

  [[gnu::always_inline]] float Noise1(float x) const {
    const float fx = std::floor(x);
    const int xi = static_cast<int>(fx) & 255;
    const float t = x - fx;
    const float a = g1_[perm_[xi]] * t;
    const float b = g1_[perm_[xi + 1]] * (t - 1.0f);
    return 2.0f * (a + Fade(t) * (b - a));
  }

  [[gnu::always_inline]] float Noise2(float x, float y) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    const float tx = x - fx, ty = y - fy;
    const int a = perm_[xi] + yi, b = perm_[xi + 1] + yi;
    const float n00 = Dot(perm_[a], tx, ty);
    const float n10 = Dot(perm_[b], tx - 1.0f, ty);
    const float n01 = Dot(perm_[a + 1], tx, ty - 1.0f);
    const float n11 = Dot(perm_[b + 1], tx - 1.0f, ty - 1.0f);
    const float u = Fade(tx), v = Fade(ty);
    const float n0 = n00 + u * (n10 - n00);
    const float n1 = n01 + u * (n11 - n01);
    return 1.4f * (n0 + v * (n1 - n0));
  }

  // Fractal sum; each octave doubles the frequency (rotated a little to hide the lattice) and scales by gain.
  float Fbm2(float x, float y, int octaves, float gain = 0.5f) const {
    return Octaves2(x, y, octaves, gain, [](float amp, float n) { return amp * n; });
  }

  // Sharp crests: 1 - |noise|, squared, summed; values in [0, 1].
  float Ridged2(float x, float y, int octaves, float gain = 0.5f) const {
    return Octaves2(x, y, octaves, gain, [](float amp, float n) {
      const float r = 1.0f - std::fabs(n);
      return amp * r * r;
    });
  }

  float Fbm1(float x, int octaves, float gain = 0.5f) const {
    return Octaves1(x, octaves, gain, [](float amp, float n) { return amp * n; });
  }

  float Ridged1(float x, int octaves, float gain = 0.5f) const {
    return Octaves1(x, octaves, gain, [](float amp, float n) {
      const float r = 1.0f - std::fabs(n);
      return amp * r * r;
    });
  }

 private:
  // The octave sums behind the fractal noises: term(amplitude, noise) is what one octave adds,
  // and the sum is normalised by the amplitudes.
  template <class Term>
  float Octaves2(float x, float y, int octaves, float gain, Term term) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
      sum += term(amp, Noise2(x, y));
      norm += amp;
      amp *= gain;
      const float nx = 1.6f * x - 1.2f * y + 17.3f;
      y = 1.2f * x + 1.6f * y + 31.7f;
      x = nx;
    }
    return sum / norm;
  }

  template <class Term>
  float Octaves1(float x, int octaves, float gain, Term term) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
      sum += term(amp, Noise1(x));
      norm += amp;
      amp *= gain;
      x = 2.03f * x + 13.1f;
    }
    return sum / norm;
  }

  static float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
  float Dot(int h, float x, float y) const { return gx_[h] * x + gy_[h] * y; }

  std::array<std::uint8_t, 512> perm_{};
  std::array<float, 256> gx_{}, gy_{}, g1_{};
};

}  // namespace assetgen
