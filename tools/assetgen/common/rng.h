// A small seeded generator: one per asset, so every asset's bytes are the same on every run.
#pragma once

#include <cstdint>

namespace assetgen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Range(double low, double high) { return low + (high - low) * Uniform(); }
  int Int(int low, int high) { return low + static_cast<int>(Uniform() * (high - low + 1)); }  // inclusive

 private:
  std::uint64_t state_;
};

}  // namespace assetgen
