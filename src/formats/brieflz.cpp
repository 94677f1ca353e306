// The block codec: a bounds-checked fast decoder and the greedy hashing encoder.
#include "formats/brieflz.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace formats {
namespace {

constexpr unsigned HashBits = 18;
constexpr std::uint32_t HashMask = (1u << HashBits) - 1;
// Positions and stamps are 32-bit.
constexpr std::uint32_t MaxBlock = 0xFFFFFFFFu;
// Gamma values past this cannot be a length or distance inside any buffer we could hold; stop
// reading before the value overflows.
constexpr std::uint64_t GammaLimit = std::uint64_t{1} << 48;

// The value and bit count of every gamma code that ends within its first 8 bits; bits 0 when
// the code runs longer. Most length and distance codes are this short.
struct GammaEntry {
  std::uint8_t value;
  std::uint8_t bits;
};
constexpr std::array<GammaEntry, 256> MakeGammaTable() {
  std::array<GammaEntry, 256> table{};
  for (unsigned top = 0; top < 256; ++top) {
    unsigned value = 1;
    for (unsigned pair = 0; pair < 4; ++pair) {
      unsigned bit = (top >> (7 - 2 * pair)) & 1;
      unsigned more = (top >> (6 - 2 * pair)) & 1;
      value = value * 2 + bit;
      if (!more) {
        table[top] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(2 * pair + 2)};
        break;
      }
    }
  }
  return table;
}
constexpr std::array<GammaEntry, 256> GammaTable = MakeGammaTable();

// The current control word, left-aligned in tag so the next bit is bit 31.
struct Bits {
  const std::uint8_t* src;
  const std::uint8_t* srcEnd;
  std::uint32_t tag = 0;
  unsigned count = 0;

  bool Load() {
    if (srcEnd - src < 2) return false;
    tag = (static_cast<std::uint32_t>(src[0]) | static_cast<std::uint32_t>(src[1]) << 8) << 16;
    src += 2;
    count = 16;
    return true;
  }
  // -1 when the stream ends where a control word is needed.
  int Get() {
    if (count == 0 && !Load()) return -1;
    int bit = static_cast<int>(tag >> 31);
    tag <<= 1;
    --count;
    return bit;
  }
  // 0 on a cut stream or an absurd value.
  std::uint64_t Gamma() {
    if (count > 0) {
      GammaEntry e = GammaTable[tag >> 24];
      if (e.bits != 0 && e.bits <= count) {
        tag <<= e.bits;
        count -= e.bits;
        return e.value;
      }
    }
    std::uint64_t value = 1;
    for (;;) {
      int bit = Get();
      if (bit < 0) return 0;
      value = value * 2 + static_cast<unsigned>(bit);
      int more = Get();
      if (more < 0) return 0;
      if (!more) return value;
      if (value >= GammaLimit) return 0;
    }
  }
};

// Copies a match of length bytes from distance back; the caller has checked both ranges.
inline void CopyMatch(std::uint8_t* dst, std::size_t distance, std::size_t length,
                      const std::uint8_t* blockEnd) {
  const std::uint8_t* from = dst - distance;
  if (distance >= length) {
    std::memcpy(dst, from, length);
    return;
  }
  if (distance == 1) {
    std::memset(dst, *from, length);
    return;
  }
  if (distance >= 16 && static_cast<std::size_t>(blockEnd - dst) >= length + 16) {
    // Sixteen bytes at a time, each chunk behind its source; the overshoot stays inside the
    // block and is overwritten by what follows.
    for (std::size_t done = 0; done < length; done += 16) std::memcpy(dst + done, from + done, 16);
    return;
  }
  // A short repeating pattern: each copy doubles the span already holding it, so every copy
  // reads only bytes written before it.
  std::uint8_t* out = dst;
  std::size_t left = length;
  while (left > 0) {
    std::size_t chunk = std::min(left, static_cast<std::size_t>(out - from));
    std::memcpy(out, from, chunk);
    out += chunk;
    left -= chunk;
  }
}

}  // namespace

std::ptrdiff_t DecodeBlock(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                           std::size_t start, std::size_t n) {
  if (start > output.size() || n > output.size() - start) return -1;
  if (n == 0) return 0;
  if (stream.empty()) return -1;

  std::uint8_t* const base = output.data();
  std::uint8_t* dst = base + start;
  std::uint8_t* const dstEnd = dst + n;
  Bits bits{stream.data(), stream.data() + stream.size()};
  *dst++ = *bits.src++;

  while (dst < dstEnd) {
    if (bits.count == 0 && !bits.Load()) return -1;
    if (!(bits.tag & 0x80000000u)) {
      // A run of literals: every zero bit up to the next one bit (or the word's end) is one
      // data byte, and those bytes follow each other in the stream.
      std::size_t run = bits.tag == 0 ? bits.count
                                      : std::min<unsigned>(std::countl_zero(bits.tag), bits.count);
      // Zero bits past the block's end are the last word's padding.
      run = std::min(run, static_cast<std::size_t>(dstEnd - dst));
      if (static_cast<std::size_t>(bits.srcEnd - bits.src) < run) return -1;
      std::memcpy(dst, bits.src, run);
      dst += run;
      bits.src += run;
      bits.tag <<= run;
      bits.count -= static_cast<unsigned>(run);
      continue;
    }
    bits.tag <<= 1;
    --bits.count;
    std::uint64_t g1 = bits.Gamma();
    if (g1 == 0) return -1;
    std::uint64_t g2 = bits.Gamma();
    if (g2 == 0) return -1;
    if (bits.src == bits.srcEnd) return -1;
    std::uint64_t lo = *bits.src++;
    std::uint64_t length = g1 + 2;
    std::uint64_t distance = (g2 - 2) * 256 + lo + 1;
    if (length > static_cast<std::uint64_t>(dstEnd - dst)) return -1;
    if (distance > static_cast<std::uint64_t>(dst - base)) return -1;
    CopyMatch(dst, static_cast<std::size_t>(distance), static_cast<std::size_t>(length), dstEnd);
    dst += length;
  }
  return bits.src - stream.data();
}

namespace {

// Writes the bitstream with the control-word slots the decoder expects. Every write is
// checked against the end of the output; a full output makes the encoding fail.
struct BitWriter {
  std::uint8_t* out;
  std::uint8_t* outEnd;
  std::uint8_t* slot = nullptr;
  std::uint32_t value = 0;
  unsigned free = 0;
  bool ok = true;

  void StartWord() {
    if (outEnd - out < 2) {
      ok = false;
      return;
    }
    slot = out;
    out += 2;
    value = 0;
    free = 16;
  }
  void FlushWord() {
    slot[0] = static_cast<std::uint8_t>(value);
    slot[1] = static_cast<std::uint8_t>(value >> 8);
  }
  void Put(unsigned bit) {
    if (free == 0) {
      FlushWord();
      StartWord();
      if (!ok) return;
    }
    value = value * 2 + bit;
    --free;
  }
  void PutGamma(std::uint32_t v) {
    int top = 31 - std::countl_zero(v);
    for (int i = top - 1; i >= 0; --i) {
      Put((v >> i) & 1);
      Put(i > 0 ? 1 : 0);
    }
  }
  void PutByte(std::uint8_t b) {
    if (out == outEnd) {
      ok = false;
      return;
    }
    *out++ = b;
  }
  void Finish() {
    value <<= free;
    FlushWord();
  }
};

inline std::uint32_t Hash(const std::uint8_t* p) {
  constexpr std::uint32_t k1 = 317, k2 = 317 * 317, k3 = 317 * 317 * 317;
  return (p[0] * k3 + p[1] * k2 + p[2] * k1 + p[3]) & HashMask;
}

}  // namespace

BlockEncoder::BlockEncoder() : table_(std::size_t{1} << HashBits, 0) {}

std::size_t BlockEncoder::Encode(std::span<const std::uint8_t> input,
                                 std::span<std::uint8_t> output) {
  const std::size_t n = input.size();
  if (n == 0) return 0;
  // Table entries hold 32-bit positions.
  if (n >= MaxBlock || output.size() < MaxEncodedSize(n)) return 0;
  const std::uint8_t* in = input.data();
  output[0] = in[0];
  if (n == 1) return 1;

  BitWriter w{output.data() + 1, output.data() + MaxEncodedSize(n)};
  w.StartWord();
  // Stamps of this block are base_ + position + 1; when they could wrap, clear for real.
  if (n >= MaxBlock - base_) {
    std::fill(table_.begin(), table_.end(), 0);
    base_ = 0;
  }
  const std::uint32_t base = base_;
  base_ += static_cast<std::uint32_t>(n);

  std::size_t c = 1;
  std::size_t r = n - 1;
  std::size_t entered = 0;
  // Each item costs at most 17 control-word bytes and one data byte, so this much room before
  // every item keeps each write in bounds for blocks whose bound cannot be broken.
  constexpr std::ptrdiff_t ItemRoom = 24;
  while (r > 4) {
    if (w.outEnd - w.out < ItemRoom) return 0;
    for (; entered < c; ++entered)
      table_[Hash(in + entered)] = base + static_cast<std::uint32_t>(entered) + 1;
    std::uint32_t stamp = table_[Hash(in + c)];
    std::size_t i = 0;
    std::size_t p = stamp > base ? stamp - base - 1 : 0;
    if (stamp > base) {
      while (i < r && in[p + i] == in[c + i]) ++i;
    }
    if (i >= 4) {
      std::size_t d = c - p - 1;
      w.Put(1);
      w.PutGamma(static_cast<std::uint32_t>(i - 2));
      w.PutGamma(static_cast<std::uint32_t>(d / 256 + 2));
      w.PutByte(static_cast<std::uint8_t>(d % 256));
      c += i;
      r -= i;
    } else {
      w.Put(0);
      w.PutByte(in[c]);
      ++c;
      --r;
    }
    if (!w.ok) return 0;
  }
  for (; r > 0; --r, ++c) {
    w.Put(0);
    w.PutByte(in[c]);
  }
  if (!w.ok) return 0;
  w.Finish();
  return static_cast<std::size_t>(w.out - output.data());
}

std::vector<std::uint8_t> EncodeBlock(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> out(MaxEncodedSize(input.size()));
  BlockEncoder encoder;
  out.resize(encoder.Encode(input, out));
  return out;
}

}  // namespace formats
