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

// Gathers the bits at even positions of x into its low half, in order.
inline std::uint64_t CompactEvenBits(std::uint64_t x) {
  x &= 0x5555555555555555ull;
  x = (x | x >> 1) & 0x3333333333333333ull;
  x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Full;
  x = (x | x >> 4) & 0x00FF00FF00FF00FFull;
  x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
  x = (x | x >> 16) & 0x00000000FFFFFFFFull;
  return x;
}

// Reads one gamma code from the top of buf (avail valid bits) without a bit loop: the first
// clear continuation bit ends it, and its data bits are the odd bits above. False when the
// code does not end within avail bits.
inline bool FastGamma(std::uint64_t& buf, unsigned& avail, std::uint64_t& value) {
  std::uint64_t ends = ~buf & 0x5555555555555555ull;
  if (ends == 0) return false;
  unsigned consumed = 64 - (63 - static_cast<unsigned>(std::countl_zero(ends)));
  if (consumed > avail || consumed >= 64) return false;
  value = std::uint64_t{1} << (consumed / 2) | CompactEvenBits(buf >> (64 - consumed) >> 1);
  buf <<= consumed;
  avail -= consumed;
  return true;
}

// Both codes of a match (after its 1 bit) decoded from the next 10 bits at once, for the
// short lengths and near distances that most matches have; bits 0 when they need more.
struct PairEntry {
  std::uint8_t g1, g2, bits;
};
constexpr unsigned PairBits = 10;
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
    if (complete)
      table[top] = {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
                    static_cast<std::uint8_t>(pos)};
  }
  return table;
}
constexpr std::array<PairEntry, 1u << PairBits> PairTable = MakePairTable();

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

}  // namespace

std::ptrdiff_t DecodeBlock(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                           std::size_t start, std::size_t n) {
  if (start > output.size() || n > output.size() - start) return -1;
  if (n == 0) return 0;
  if (stream.empty()) return -1;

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
    // falls through, state untouched, to the fully checked code below.
    if (srcEnd - src >= FastMargin && dstEnd - dst >= FastMargin) {
      std::uint32_t t = tag;
      unsigned c = count;
      const std::uint8_t* s = src;
      if (c == 0) {
        t = Load16(s) << 16;
        s += 2;
        c = 16;
      }
      if (!(t & 0x80000000u)) {
        // A sentinel bit just past the valid ones caps the run at the word's end.
        const unsigned run = static_cast<unsigned>(std::countl_zero(t | 1u << (31 - c)));
        std::memcpy(dst, s, 16);
        dst += run;
        src = s + run;
        tag = t << run;
        count = c - run;
        continue;
      }
      // No data byte comes between the codes of one match, so the control words they run
      // into are the next stream bytes: join the current word with the following two.
      std::uint64_t buf = (static_cast<std::uint64_t>(t) << 32 |
                           static_cast<std::uint64_t>(Load16(s)) << (48 - c) |
                           static_cast<std::uint64_t>(Load16(s + 2)) << (32 - c))
                          << 1;
      unsigned avail = c + 31;
      std::uint64_t g1, g2;
      const PairEntry pair = PairTable[buf >> (64 - PairBits)];
      bool fast = pair.bits != 0;
      if (fast) {
        g1 = pair.g1;
        g2 = pair.g2;
        buf <<= pair.bits;
        avail -= pair.bits;
      } else {
        fast = FastGamma(buf, avail, g1) && FastGamma(buf, avail, g2);
      }
      if (fast) {
        const unsigned used = c + 32 - avail;  // bits taken, the match bit included
        const unsigned words = used <= c ? 0 : (used - c + 15) / 16;
        const std::uint8_t* lo = s + 2 * words;
        const std::uint64_t length = g1 + 2;
        const std::uint64_t distance = (g2 - 2) * 256 + *lo + 1;
        if (length <= static_cast<std::uint64_t>(dstEnd - dst) - 16 &&
            distance <= static_cast<std::uint64_t>(dst - base)) {
          c = c + 16 * words - used;
          const std::uint32_t keep = c == 0 ? 0 : ~std::uint32_t{0} << (32 - c);
          tag = static_cast<std::uint32_t>(buf >> 32) & keep;
          count = c;
          src = lo + 1;
          CopyMatch(dst, static_cast<std::size_t>(distance), static_cast<std::size_t>(length), dstEnd);
          dst += length;
          continue;
        }
      }
    }

    if (count == 0) {
      if (srcEnd - src < 2) return -1;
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
      if (left < run) return -1;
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
    bool fast = pair.bits != 0 && pair.bits <= avail;
    if (fast) {
      g1 = pair.g1;
      g2 = pair.g2;
      buf <<= pair.bits;
      avail -= pair.bits;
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
      if (!SlowMatchCodes(bits, g1, g2)) return -1;
      src = bits.src;
      tag = bits.tag;
      count = bits.count;
    }
    if (src == srcEnd) return -1;
    const std::uint64_t length = g1 + 2;
    const std::uint64_t distance = (g2 - 2) * 256 + *src++ + 1;
    if (length > static_cast<std::uint64_t>(dstEnd - dst)) return -1;
    if (distance > static_cast<std::uint64_t>(dst - base)) return -1;
    CopyMatch(dst, static_cast<std::size_t>(distance), static_cast<std::size_t>(length), dstEnd);
    dst += length;
  }
  return src - stream.data();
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
