// The block codec: a bounds-checked fast decoder and the greedy hashing encoder.
#include "formats/brieflz.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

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
  // One bit at a time, across any number of control words; 0 on a cut stream or a value
  // too large for any buffer.
  std::uint64_t SlowGamma() {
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

// Leading zero bits of a value known not to be zero, without the zero case's extra work.
inline unsigned LeadingZeros(std::uint32_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_clz(x));
#else
  return static_cast<unsigned>(std::countl_zero(x));
#endif
}

// Gathers the bits at even positions of x into its low 16 bits, in order.
inline std::uint32_t CompactEvenBits(std::uint32_t x) {
  x &= 0x55555555u;
  x = (x | x >> 1) & 0x33333333u;
  x = (x | x >> 2) & 0x0F0F0F0Fu;
  x = (x | x >> 4) & 0x00FF00FFu;
  x = (x | x >> 8) & 0x0000FFFFu;
  return x;
}

// Reads one gamma code of at most 32 bits from the top of buf (avail valid bits) without a
// bit loop: the first clear continuation bit ends it, and its data bits are the odd bits
// above. False when the code does not end within avail bits, or is longer.
inline bool FastGamma(std::uint64_t& buf, unsigned& avail, std::uint64_t& value) {
  const std::uint32_t top = static_cast<std::uint32_t>(buf >> 32);
  const std::uint32_t ends = ~top & 0x55555555u;
  if (ends == 0) return false;
  const unsigned consumed = LeadingZeros(ends) + 1;
  if (consumed > avail) return false;
  value = std::uint64_t{1} << (consumed / 2) | CompactEvenBits(top >> (33 - consumed));
  buf <<= consumed;
  avail -= consumed;
  return true;
}

// Both codes of a match (after its 1 bit) decoded from the next 10 bits at once, for the
// short lengths and near distances that most matches have; bits 0 when they need more.
// Packed as g1 | g2 << 8 | bits << 16 so a lookup is one load.
using PairEntry = std::uint32_t;
constexpr unsigned PairBits = 12;
constexpr std::array<PairEntry, 1u << PairBits> MakePairTable() {
  std::array<PairEntry, 1u << PairBits> table{};
  for (unsigned top = 0; top < table.size(); ++top) {
    unsigned pos = 0;
    unsigned values[2] = {};
    bool complete = true;
    for (unsigned& value : values) {
      value = 1;
      for (;;) {
        if (pos + 2 > PairBits) {
          complete = false;
          break;
        }
        unsigned bit = (top >> (PairBits - 1 - pos)) & 1;
        unsigned more = (top >> (PairBits - 2 - pos)) & 1;
        pos += 2;
        value = value * 2 + bit;
        if (!more) break;
      }
      if (!complete) break;
    }
    if (complete) table[top] = values[0] | values[1] << 8 | pos << 16;
  }
  return table;
}
constexpr std::array<PairEntry, 1u << PairBits> PairTable = MakePairTable();

// The length code alone from the next 8 bits (value | bits << 8), for matches whose distance
// code is too long for the pair table; 0 when the length code is longer too.
constexpr std::array<std::uint16_t, 256> MakeLengthTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned top = 0; top < 256; ++top) {
    unsigned value = 1;
    for (unsigned pos = 0; pos + 2 <= 8; pos += 2) {
      value = value * 2 + ((top >> (7 - pos)) & 1);
      if (!((top >> (6 - pos)) & 1)) {
        table[top] = static_cast<std::uint16_t>(value | (pos + 2) << 8);
        break;
      }
    }
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> LengthTable = MakeLengthTable();

// Copies a match of length bytes from distance back; the caller has checked both ranges.
[[gnu::always_inline]] inline void CopyMatch(std::uint8_t* dst, std::size_t distance, std::size_t length,
                      const std::uint8_t* blockEnd) {
  const std::uint8_t* from = dst - distance;
  const std::size_t room = static_cast<std::size_t>(blockEnd - dst);
  // Wide chunks, each reading only bytes written before it; the overshoot past length stays
  // inside the block and is overwritten by what follows.
  if (distance >= 16 && room >= length + 16) {
    for (std::size_t done = 0; done < length; done += 16) std::memcpy(dst + done, from + done, 16);
    return;
  }
  if (distance >= 8 && room >= length + 8) {
    for (std::size_t done = 0; done < length; done += 8) std::memcpy(dst + done, from + done, 8);
    return;
  }
  if (distance == 1) {
    std::memset(dst, *from, length);
    return;
  }
  if constexpr (std::endian::native == std::endian::little) {
    if (room >= length + 8) {
      // Distance 2 to 7: spread the pattern over eight bytes by doubling it in a register,
      // then continue from the whole number of periods at least eight bytes back.
      std::uint64_t pattern = 0;
      std::memcpy(&pattern, from, distance);
      for (std::size_t have = distance; have < 8; have *= 2) pattern |= pattern << (8 * have);
      std::memcpy(dst, &pattern, 8);
      const std::size_t period = (8 + distance - 1) / distance * distance;
      for (std::size_t done = 8; done < length; done += 8)
        std::memcpy(dst + done, dst + done - period, 8);
      return;
    }
  }
  // A short repeating pattern (or the block's tail): each copy doubles the span already
  // holding it, so every copy reads only bytes written before it.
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

namespace {

inline std::uint32_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

// Stream and output bytes that one item of the fast path may touch at most, with its
// 16-byte moves: a control word, a literal run of 16 or a match's next word and distance byte.
constexpr std::ptrdiff_t FastMargin = 32;

// The match codes read one bit at a time, for codes too long for the fast paths or near the
// end of the stream. Kept out of line so the decoder's state stays in registers.
[[gnu::noinline]] bool SlowMatchCodes(Bits& bits, std::uint64_t& g1, std::uint64_t& g2) {
  bits.tag <<= 1;
  --bits.count;
  g1 = bits.SlowGamma();
  if (g1 == 0) return false;
  g2 = bits.SlowGamma();
  return g2 != 0;
}

// A match copy with at least 16 bytes of room past its end, so every copy may overshoot.
[[gnu::always_inline]] inline void FastCopy(std::uint8_t* dst, std::size_t distance,
                                            std::size_t length) {
  const std::uint8_t* from = dst - distance;
  if (distance >= 16) [[likely]] {
    std::memcpy(dst, from, 16);
    for (std::size_t done = 16; done < length; done += 16) std::memcpy(dst + done, from + done, 16);
    return;
  }
  if (distance >= 8) {
    for (std::size_t done = 0; done < length; done += 8) std::memcpy(dst + done, from + done, 8);
    return;
  }
  if constexpr (std::endian::native == std::endian::little) {
    // Spread the pattern over eight bytes by doubling it in a register, then continue from
    // the whole number of periods at least eight bytes back.
    std::uint64_t pattern = 0;
    std::memcpy(&pattern, from, distance);
    for (std::size_t have = distance; have < 8; have *= 2) pattern |= pattern << (8 * have);
    std::memcpy(dst, &pattern, 8);
    const std::size_t period = (8 + distance - 1) / distance * distance;
    for (std::size_t done = 8; done < length; done += 8) std::memcpy(dst + done, dst + done - period, 8);
    return;
  }
  for (std::size_t i = 0; i < length; ++i) dst[i] = from[i];
}

// A literal run and the match after it, away from both ends of stream and output
// (FastMargin bytes each), with count at least 1. False when the match is one the checked
// path must decode; the state then stands just before it.
// Afterwards count is at least 1 again: an emptied word is replaced by the next one at once,
// which is where the next item would read it (and a next item exists, being this far from
// the output's end).
[[gnu::always_inline]] inline bool FastItem(const std::uint8_t*& src, std::uint8_t*& dst,
                                            std::uint32_t& tag, unsigned& count,
                                            std::uint8_t* const base,
                                            std::uint8_t* const dstEnd) {
  const std::uint8_t* s = src;
  std::uint32_t t = tag;
  unsigned c = count;
  if (!(t & 0x80000000u)) {
    // A sentinel bit just past the valid ones caps the run at the word's end.
    const unsigned run = LeadingZeros(t | 1u << (31 - c));
    std::memcpy(dst, s, 16);
    dst += run;
    s += run;
    t <<= run;
    c -= run;
  }
  // A run that stopped before the word's end stopped at a match; decode it at once.
  if (c != 0 && dstEnd - dst >= FastMargin) {
    // No data byte comes between the codes of one match, so the control words they run into
    // are the next stream bytes: join the current word with the following two. Loaded as one
    // little-endian 32-bit value, the two words in reading order are it rotated by 16.
    std::uint32_t next;
    std::memcpy(&next, s, 4);
    if constexpr (std::endian::native != std::endian::little) next = Load16(s) | Load16(s + 2) << 16;
    next = std::rotl(next, 16);
    std::uint64_t buf = (static_cast<std::uint64_t>(t) << 32 | static_cast<std::uint64_t>(next) << (32 - c)) << 1;
    unsigned avail = c + 31;
    std::uint64_t g1, g2;
    const PairEntry pair = PairTable[buf >> (64 - PairBits)];
    if (const unsigned bits = pair >> 16; bits != 0) {
      g1 = pair & 0xFF;
      g2 = pair >> 8 & 0xFF;
      buf <<= bits;
      avail -= bits;
    } else if (const unsigned first = LengthTable[buf >> 56]; first != 0) {
      g1 = first & 0xFF;
      buf <<= first >> 8;
      avail -= first >> 8;
      if (!FastGamma(buf, avail, g2)) {
        src = s;
        tag = t;
        count = c;
        return false;
      }
    } else if (!FastGamma(buf, avail, g1) || !FastGamma(buf, avail, g2)) {
      src = s;
      tag = t;
      count = c;
      return false;
    }
    const unsigned used = c + 32 - avail;  // bits taken, the match bit included
    const unsigned words = used <= c ? 0 : (used - c + 15) / 16;
    const std::uint8_t* lo = s + 2 * words;
    const std::uint64_t length = g1 + 2;
    const std::uint64_t distance = (g2 - 2) * 256 + *lo + 1;
    if (length > static_cast<std::uint64_t>(dstEnd - dst) - 16 ||
        distance > static_cast<std::uint64_t>(dst - base)) {
      src = s;
      tag = t;
      count = c;
      return false;
    }
    c = c + 16 * words - used;
    t = static_cast<std::uint32_t>(buf >> 32);  // bits past c are dropped below or ignored
    s = lo + 1;
    FastCopy(dst, static_cast<std::size_t>(distance), static_cast<std::size_t>(length));
    dst += length;
  }
  // Keep only the word's own bits, and load the next word when this one is used up.
  const std::uint32_t keep = c == 0 ? 0 : ~std::uint32_t{0} << (32 - c);
  const std::uint32_t word = Load16(s) << 16;
  const bool empty = c == 0;
  tag = empty ? word : t & keep;
  src = s + (empty ? 2 : 0);
  count = empty ? 16 : c;
  return true;
}

}  // namespace

namespace {

// Why a decode failed, as negative results of the inner decoder.
constexpr std::ptrdiff_t kOutsideOutput = -1, kCutShort = -2, kBadMatchCode = -3, kTooLong = -4,
                         kBeforeStart = -5;

[[gnu::always_inline]] inline std::ptrdiff_t Decode(std::span<const std::uint8_t> stream,
                                                    std::span<std::uint8_t> output,
                                                    std::size_t start, std::size_t n) {
  if (start > output.size() || n > output.size() - start) return kOutsideOutput;
  if (n == 0) return 0;
  if (stream.empty()) return kCutShort;

  std::uint8_t* const base = output.data();
  std::uint8_t* dst = base + start;
  std::uint8_t* const dstEnd = dst + n;
  const std::uint8_t* src = stream.data();
  const std::uint8_t* const srcEnd = src + stream.size();
  std::uint32_t tag = 0;  // the control word's unused bits, next one at bit 31
  unsigned count = 0;     // how many bits of tag are unused
  *dst++ = *src++;

  while (dst < dstEnd) {
    // Away from both ends no single item can run out of stream or output, except a long match
    // whose length is checked. Items here skip the per-byte bounds checks; anything unusual
    // falls through to the fully checked code below, the state standing just before it.
    if (srcEnd - src >= FastMargin && dstEnd - dst >= FastMargin) {
      if (count == 0) {
        tag = Load16(src) << 16;
        src += 2;
        count = 16;
      }
      if (FastItem(src, dst, tag, count, base, dstEnd)) continue;
    }

    if (count == 0) {
      if (srcEnd - src < 2) return kCutShort;
      tag = Load16(src) << 16;
      src += 2;
      count = 16;
    }
    if (!(tag & 0x80000000u)) {
      // A run of literals: every zero bit up to the next one bit (or the word's end) is one
      // data byte, and those bytes follow each other in the stream.
      std::size_t run = tag == 0 ? count : std::min<unsigned>(std::countl_zero(tag), count);
      // Zero bits past the block's end are the last word's padding.
      const std::size_t room = static_cast<std::size_t>(dstEnd - dst);
      run = std::min(run, room);
      const std::size_t left = static_cast<std::size_t>(srcEnd - src);
      if (left < run) return kCutShort;
      if (left >= 16 && room >= 16)
        std::memcpy(dst, src, 16);  // fixed size: one wide move, overshoot inside the block
      else
        std::memcpy(dst, src, run);
      dst += run;
      src += run;
      tag <<= run;
      count -= static_cast<unsigned>(run);
      continue;
    }

    std::uint64_t g1 = 0, g2 = 0;
    // Both codes of a match come before its distance byte, so when they run past the current
    // control word they continue in the very next stream bytes. Read them from the current
    // word joined with the next one.
    std::uint64_t buf = static_cast<std::uint64_t>(tag) << 32;
    unsigned avail = count;
    if (srcEnd - src >= 2) {
      buf |= static_cast<std::uint64_t>(Load16(src)) << (48 - count);
      avail += 16;
    }
    const unsigned joined = avail;
    buf <<= 1;
    --avail;
    const PairEntry pair = PairTable[buf >> (64 - PairBits)];
    const unsigned pairBits = pair >> 16;
    bool fast = pairBits != 0 && pairBits <= avail;
    if (fast) {
      g1 = pair & 0xFF;
      g2 = pair >> 8 & 0xFF;
      buf <<= pairBits;
      avail -= pairBits;
    } else {
      fast = FastGamma(buf, avail, g1) && FastGamma(buf, avail, g2);
    }
    if (fast) {
      // Whether the codes ran into the next word varies from match to match; settle the
      // state without a branch. The next word's bits only count when it was reached.
      const unsigned used = joined - avail;
      const bool crossed = used > count;
      count = crossed ? avail : count - used;
      src += crossed ? 2 : 0;
      const std::uint32_t keep = count == 0 ? 0 : ~std::uint32_t{0} << (32 - count);
      tag = static_cast<std::uint32_t>(buf >> 32) & keep;
    } else {
      Bits bits{src, srcEnd, tag, count};
      if (!SlowMatchCodes(bits, g1, g2)) return kBadMatchCode;
      src = bits.src;
      tag = bits.tag;
      count = bits.count;
    }
    if (src == srcEnd) return kCutShort;
    const std::uint64_t length = g1 + 2;
    const std::uint64_t distance = (g2 - 2) * 256 + *src++ + 1;
    if (length > static_cast<std::uint64_t>(dstEnd - dst)) return kTooLong;
    if (distance > static_cast<std::uint64_t>(dst - base)) return kBeforeStart;
    CopyMatch(dst, static_cast<std::size_t>(distance), static_cast<std::size_t>(length), dstEnd);
    dst += length;
  }
  return src - stream.data();
}

std::ptrdiff_t DecodePortable(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                              std::size_t start, std::size_t n) {
  return Decode(stream, output, start, n);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same decoder built for processors with single-instruction variable shifts and leading
// zero counts, chosen at run time: the bit reader is mostly those.
[[gnu::target("bmi,bmi2,lzcnt")]] std::ptrdiff_t DecodeWithBitInstructions(
    std::span<const std::uint8_t> stream, std::span<std::uint8_t> output, std::size_t start,
    std::size_t n) {
  return Decode(stream, output, start, n);
}

using DecodeFunction = std::ptrdiff_t (*)(std::span<const std::uint8_t>, std::span<std::uint8_t>,
                                          std::size_t, std::size_t);
DecodeFunction ChooseDecoder() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  const bool bmi = __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_BMI) && (b & bit_BMI2);
  const bool lzcnt = __get_cpuid(0x80000001, &a, &b, &c, &d) && (c & bit_LZCNT);
  return bmi && lzcnt ? DecodeWithBitInstructions : DecodePortable;
}
#endif

}  // namespace

Result<std::size_t> DecodeBlock(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                std::size_t start, std::size_t n) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const DecodeFunction decode = ChooseDecoder();
  const std::ptrdiff_t used = decode(stream, output, start, n);
#else
  const std::ptrdiff_t used = DecodePortable(stream, output, start, n);
#endif
  switch (used) {
    case kOutsideOutput: return Failure{"block outside its buffer"};
    case kCutShort: return Failure{"block stream cut short"};
    case kBadMatchCode: return Failure{"match length or distance code cut short or too large"};
    case kTooLong: return Failure{"match past the end of the block"};
    case kBeforeStart: return Failure{"match reaching before the start"};
    default: return static_cast<std::size_t>(used);
  }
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
