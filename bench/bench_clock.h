// Clocks and order statistics shared by the game benchmarks.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double ThreadCpu() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessCpu() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }
inline double Wall() { return Seconds(CLOCK_MONOTONIC); }

// The q-quantile (0..1) by the nearest-rank rule; 0 for no samples.
inline double Quantile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size()) + 0.999999);
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// A "Vm...:" figure of /proc/self/status in MiB, -1 when missing.
inline double StatusMiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return -1;
}

}  // namespace bench
