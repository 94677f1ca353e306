// The block format decoded the plain way, one control bit at a time with every read checked:
// the oracle the fast decoder is held to (same output, same bytes consumed, same failures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/brieflz.h"

namespace testing_support {

// The stream bytes a DecodeBlock consumed, or -1 when it failed, as the plain decoder reports.
inline std::ptrdiff_t Used(const formats::Result<std::size_t>& r) {
  return r ? static_cast<std::ptrdiff_t>(*r) : -1;
}

// The contract of formats::DecodeBlock(stream, output, start, n).
inline std::ptrdiff_t PlainDecodeBlock(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                       std::size_t start, std::size_t n) {
  if (start > output.size() || n > output.size() - start) return -1;
  if (n == 0) return 0;
  std::size_t in = 0, out = start;
  const std::size_t end = start + n;
  unsigned tag = 0, bits = 0;
  auto bit = [&](unsigned& b) {
    if (bits == 0) {
      if (stream.size() - in < 2) return false;
      tag = stream[in] | stream[in + 1] << 8;
      in += 2;
      bits = 16;
    }
    b = (tag >> 15) & 1;
    tag <<= 1;
    --bits;
    return true;
  };
  // Values past 2^48 fit no buffer; stopping there keeps the arithmetic from wrapping.
  auto gamma = [&](std::uint64_t& v) {
    v = 1;
    unsigned b, more;
    do {
      if (v >= std::uint64_t{1} << 48) return false;
      if (!bit(b) || !bit(more)) return false;
      v = v * 2 + b;
    } while (more);
    return true;
  };
  if (stream.empty()) return -1;
  output[out++] = stream[in++];
  while (out < end) {
    unsigned b;
    if (!bit(b)) return -1;
    if (!b) {
      if (in >= stream.size()) return -1;
      output[out++] = stream[in++];
      continue;
    }
    std::uint64_t g1, g2;
    if (!gamma(g1) || !gamma(g2) || in >= stream.size()) return -1;
    const std::uint64_t length = g1 + 2, distance = (g2 - 2) * 256 + stream[in++] + 1;
    if (distance > out || length > end - out) return -1;
    for (std::uint64_t i = 0; i < length; ++i, ++out) output[out] = output[out - distance];
  }
  return static_cast<std::ptrdiff_t>(in);
}

}  // namespace testing_support
