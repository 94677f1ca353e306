// Block codec: the worked streams, malformed streams, and round trips over sizes and kinds of data.
#include "formats/brieflz.h"
#include "support/plain_block_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using testing_support::Used;

Bytes Of(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

Bytes Text(std::size_t n) {
  static const char* words[] = {"winter ", "frost ", "tile ", "the ", "picture ", "snow\n",
                                "swap ", "and ", "falls ", "quietly, "};
  std::mt19937 rng(7);
  Bytes out;
  while (out.size() < n) {
    const char* w = words[rng() % 10];
    out.insert(out.end(), w, w + std::char_traits<char>::length(w));
  }
  out.resize(n);
  return out;
}

Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

Bytes Runs(std::size_t n) {
  Bytes out;
  std::mt19937 rng(3);
  while (out.size() < n) out.insert(out.end(), 1 + rng() % 3000, static_cast<std::uint8_t>(rng()));
  out.resize(n);
  return out;
}

Bytes OwnExecutable(std::size_t n) {
  std::ifstream f("/proc/self/exe", std::ios::binary);
  Bytes out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (out.size() > n) out.resize(n);
  return out;
}

// Decodes expecting the whole stream to be consumed.
void ExpectRoundTrip(const Bytes& input) {
  Bytes encoded = formats::EncodeBlock(input);
  ASSERT_LE(encoded.size(), formats::MaxEncodedSize(input.size()));
  if (!input.empty()) {
    ASSERT_FALSE(encoded.empty());
  }
  // Wide copies must not spill past the block: guard bytes follow it.
  Bytes decoded(input.size() + 64, 0xA5);
  EXPECT_EQ(Used(formats::DecodeBlock(encoded, decoded, 0, input.size())),
            static_cast<std::ptrdiff_t>(encoded.size()));
  EXPECT_TRUE(std::equal(input.begin(), input.end(), decoded.begin()));
  EXPECT_TRUE(std::all_of(decoded.begin() + static_cast<std::ptrdiff_t>(input.size()), decoded.end(),
                          [](std::uint8_t b) { return b == 0xA5; }));
}

TEST(BlockCodec, WorkedStreams) {
  struct Case {
    const char* what;
    Bytes input;
    Bytes stream;
  };
  Bytes eighteen;
  for (int i = 0; i < 18; ++i) eighteen.push_back(static_cast<std::uint8_t>(0x41 + i));
  Bytes eighteenStream = Of({0x41, 0, 0});
  eighteenStream.insert(eighteenStream.end(), eighteen.begin() + 1, eighteen.begin() + 17);
  eighteenStream.insert(eighteenStream.end(), {0, 0, 0x52});
  const Case cases[] = {
      {"one byte, no control word", Of({0x5A}), Of({0x5A})},
      {"eight equal bytes: one match of 7 at distance 1", Bytes(8, 0x33), Of({0x33, 0x00, 0xB0, 0x00})},
      {"eighteen different bytes: literals over two control words", eighteen, eighteenStream},
      // bits 0 0 0, then 1 00 00 (length 4, distance 4), then 0: 0x1000
      {"a length-4 match costs five bits and one byte", Bytes{'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'Z'},
       Of({'a', 0x00, 0x10, 'b', 'c', 'd', 0x03, 'Z'})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(formats::EncodeBlock(c.input), c.stream);
    Bytes out(c.input.size());
    EXPECT_EQ(Used(formats::DecodeBlock(c.stream, out)), static_cast<std::ptrdiff_t>(c.stream.size()));
    EXPECT_EQ(out, c.input);
  }
  Bytes none;
  EXPECT_TRUE(formats::EncodeBlock(none).empty());
  EXPECT_EQ(Used(formats::DecodeBlock(none, std::span<std::uint8_t>())), 0);
}

TEST(BlockCodec, MalformedStreamsFail) {
  struct Case {
    const char* what;
    Bytes stream;
    std::size_t n;
    const char* reason;
  };
  const char* const cut = "block stream cut short";
  const Case cases[] = {
      {"empty stream for one byte", {}, 1, cut},
      {"control word cut after its low byte", Of({0x41, 0x00}), 2, cut},
      {"literal missing", Of({0x41, 0x00, 0x00}), 2, cut},
      {"literal run longer than the stream", Of({0x41, 0x00, 0x00, 0x42, 0x43}), 5, cut},
      // bit 1, gamma 00 (length 4), gamma 00, Lo 1: distance 2 with one byte produced
      {"match reaching one byte before the output", Of({0x41, 0x00, 0x80, 0x01}), 5,
       "match reaching before the start"},
      {"match longer than the block", Of({0x33, 0x00, 0xB0, 0x00}), 5, "match past the end of the block"},
      {"match missing its distance byte", Of({0x33, 0x00, 0xB0}), 8, cut},
      // 1, then a length code whose continuation bits never end within the stream
      {"gamma code cut by the end of the stream", Of({0x33, 0xFF, 0xFF}), 100,
       "match length or distance code cut short or too large"},
      {"gamma code running on forever", Bytes{0x33, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       1000, "match length or distance code cut short or too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out(c.n);
    const formats::Result<std::size_t> r = formats::DecodeBlock(c.stream, out);
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(r.Reason(), c.reason);
  }
  // Every truncation of a real stream fails rather than reading on.
  Bytes text = Text(5000);
  Bytes encoded = formats::EncodeBlock(text);
  Bytes out(text.size());
  for (std::size_t cut = 0; cut < encoded.size(); cut += 1 + cut / 64) {
    Bytes part(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(Used(formats::DecodeBlock(part, out)), -1) << "cut at " << cut;
  }
}

// Writes streams item by item, for malformed streams far from the buffer ends.
class StreamWriter {
 public:
  explicit StreamWriter(std::uint8_t first) : out_{first} {}
  void Literal(std::uint8_t b) {
    Bit(0);
    out_.push_back(b);
  }
  void Match(unsigned length, unsigned distance) {
    Bit(1);
    Gamma(length - 2);
    Gamma((distance - 1) / 256 + 2);
    out_.push_back(static_cast<std::uint8_t>((distance - 1) % 256));
  }
  Bytes Finish() {
    if (slot_ != None) Store(value_ << free_);
    return out_;
  }

 private:
  static constexpr std::size_t None = ~std::size_t{0};
  void Store(unsigned v) {
    out_[slot_] = static_cast<std::uint8_t>(v);
    out_[slot_ + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void Bit(unsigned b) {
    if (free_ == 0) {
      if (slot_ != None) Store(value_);
      slot_ = out_.size();
      out_.insert(out_.end(), {0, 0});
      value_ = 0;
      free_ = 16;
    }
    value_ = value_ * 2 + b;
    --free_;
  }
  void Gamma(unsigned v) {
    int top = 31;
    while (!(v >> top)) --top;
    for (int i = top - 1; i >= 0; --i) {
      Bit((v >> i) & 1);
      Bit(i > 0);
    }
  }
  Bytes out_;
  std::size_t slot_ = None;
  unsigned value_ = 0, free_ = 0;
};

TEST(BlockCodec, MalformedItemsFailAwayFromTheEndsToo) {
  // 299 literals, then a bad item, then plenty of stream and output after it, so the item is
  // read where no end is near.
  struct Case {
    const char* what;
    unsigned length, distance;
  };
  const Case cases[] = {
      {"distance one byte before the output", 4, 301},
      {"distance far before the output", 10, 70000},
      {"match longer than the block", 5000, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StreamWriter w(1);
    for (int i = 1; i < 300; ++i) w.Literal(static_cast<std::uint8_t>(i * 7));
    w.Match(c.length, c.distance);
    for (int i = 0; i < 300; ++i) w.Literal(static_cast<std::uint8_t>(i));
    Bytes stream = w.Finish();
    // Sized for every item, so only the bad one can fail the decoding.
    Bytes out(c.length < 1000 ? 600 + c.length : 1000);
    EXPECT_EQ(Used(formats::DecodeBlock(stream, out)), -1);
  }
  // The same shape with a good match decodes, so the failures above are the bad items.
  StreamWriter w(1);
  for (int i = 1; i < 300; ++i) w.Literal(static_cast<std::uint8_t>(i * 7));
  w.Match(4, 300);
  for (int i = 0; i < 696; ++i) w.Literal(static_cast<std::uint8_t>(i));
  Bytes stream = w.Finish();
  Bytes out(1000);
  EXPECT_EQ(Used(formats::DecodeBlock(stream, out)), static_cast<std::ptrdiff_t>(stream.size()));
  EXPECT_EQ(out[300], 1);
  EXPECT_EQ(out[303], 3 * 7);
}

TEST(BlockCodec, BlocksShareOneOutputBuffer) {
  // The second block reaches back across the block boundary into the first.
  Bytes first = Of({1, 2, 3, 4, 5, 6, 7, 8});
  Bytes out(16 + 4, 0xEE);
  Bytes firstStream = formats::EncodeBlock(first);
  ASSERT_EQ(Used(formats::DecodeBlock(firstStream, std::span(out).first(16), 0, 8)),
            static_cast<std::ptrdiff_t>(firstStream.size()));
  // The literal 1, then 1 (match), 0 1 1 0 (length 7), 0 0 and Lo 7 (distance 8): 0xB000.
  Bytes second = Of({0x01, 0x00, 0xB0, 0x07});
  EXPECT_EQ(Used(formats::DecodeBlock(second, out, 8, 8)), 4);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Of({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(out[16], 0xEE) << "nothing written past the block";
  // The same distance from a block decoded on its own reaches before the output.
  Bytes alone(8);
  EXPECT_EQ(Used(formats::DecodeBlock(second, alone)), -1);
  // Length 8 (1 1 0 0) would run one byte past the block.
  EXPECT_EQ(Used(formats::DecodeBlock(Of({0x01, 0x00, 0xE0, 0x07}), std::span(out).first(16), 8, 8)), -1);
  // A block that does not fit the output is refused.
  EXPECT_EQ(formats::DecodeBlock(second, std::span(out).first(16), 9, 8).Reason(), "block outside its buffer");
}

TEST(BlockCodec, RoundTripsOverSizesAndKinds) {
  const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 6, 9, 16, 17, 255, 256, 257, 4097, 65536 + 7, 1 << 20};
  for (std::size_t n : sizes) {
    SCOPED_TRACE("size " + std::to_string(n));
    ExpectRoundTrip(Text(n));
    ExpectRoundTrip(Random(n, static_cast<unsigned>(n)));
    ExpectRoundTrip(Runs(n));
    ExpectRoundTrip(Bytes(n, 0));
  }
  {
    SCOPED_TRACE("own executable");
    ExpectRoundTrip(OwnExecutable(3 << 20));
  }
  {
    SCOPED_TRACE("3 MiB of text in one block");
    ExpectRoundTrip(Text(3 << 20));
  }
}

TEST(BlockCodec, RandomMixturesRoundTripWithConcatenatedBlocks) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  formats::BlockEncoder encoder;
  for (int round = 0; round < 20; ++round) {
    // Pieces of random bytes, repeats at random distances and runs: every copy path.
    Bytes input;
    std::size_t n = rng() % 20000;
    while (input.size() < n) {
      switch (rng() % 3) {
        case 0: {
          Bytes r = Random(1 + rng() % 40, rng());
          input.insert(input.end(), r.begin(), r.end());
          break;
        }
        case 1:
          if (!input.empty()) {
            std::size_t dist = 1 + rng() % std::min<std::size_t>(input.size(), 300);
            std::size_t len = 1 + rng() % 100;
            for (std::size_t i = 0; i < len; ++i) input.push_back(input[input.size() - dist]);
          }
          break;
        default: input.insert(input.end(), rng() % 50, static_cast<std::uint8_t>(rng()));
      }
    }
    // Two blocks back to back in one stream, decoded into one buffer.
    std::size_t split = input.empty() ? 0 : rng() % input.size();
    Bytes stream(formats::MaxEncodedSize(input.size()) + 64);
    std::size_t a = encoder.Encode(std::span(input).first(split), stream);
    std::size_t b = encoder.Encode(std::span(input).subspan(split), std::span(stream).subspan(a));
    stream.resize(a + b);
    Bytes out(input.size());
    ASSERT_EQ(Used(formats::DecodeBlock(stream, out, 0, split)), static_cast<std::ptrdiff_t>(a));
    ASSERT_EQ(Used(formats::DecodeBlock(std::span(stream).subspan(a), out, split, input.size() - split)),
              static_cast<std::ptrdiff_t>(b));
    ASSERT_TRUE(out == input) << "round " << round;
  }
}

// The fast decoder against the plain one on the same stream, output and block: the same result,
// the same bytes in the block on success, and nothing written outside the block either way.
void ExpectSameAsPlain(std::span<const std::uint8_t> stream, const Bytes& earlier, std::size_t n,
                       const std::string& what) {
  Bytes fast(earlier), plain(earlier);
  fast.resize(earlier.size() + n, 0xA5);
  plain.resize(earlier.size() + n, 0xA5);
  const std::ptrdiff_t got = Used(formats::DecodeBlock(stream, fast, earlier.size(), n));
  const std::ptrdiff_t want = testing_support::PlainDecodeBlock(stream, plain, earlier.size(), n);
  ASSERT_EQ(got, want) << what;
  ASSERT_TRUE(std::equal(earlier.begin(), earlier.end(), fast.begin())) << what;
  if (want >= 0) {
    ASSERT_TRUE(fast == plain) << what;
  }
}

TEST(BlockCodec, FastDecoderAgreesWithThePlainOne) {
  std::mt19937 rng(11);
  // Valid streams of every kind of data, decoded whole, cut short and with bytes changed.
  const Bytes earlier = Text(300);
  for (int round = 0; round < 400; ++round) {
    const std::size_t n = 1 + rng() % (round % 10 == 0 ? 70000 : 2000);
    Bytes input;
    switch (round % 4) {
      case 0: input = Text(n); break;
      case 1: input = Random(n, static_cast<unsigned>(round)); break;
      case 2: input = Runs(n); break;
      default: input = Bytes(earlier.end() - 100, earlier.end()); input.resize(n, 7); break;
    }
    const Bytes stream = formats::EncodeBlock(input);
    const std::string what = "round " + std::to_string(round);
    ExpectSameAsPlain(stream, {}, n, what + " whole");
    ExpectSameAsPlain(stream, earlier, n, what + " after earlier output");
    ExpectSameAsPlain(std::span(stream).first(rng() % stream.size()), earlier, n, what + " cut");
    Bytes changed = stream;
    for (int k = 0; k < 1 + round % 5; ++k) changed[rng() % changed.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    ExpectSameAsPlain(changed, earlier, n, what + " changed");
    ExpectSameAsPlain(stream, earlier, n + 1 + rng() % 40, what + " block longer than its stream");
  }
  // Streams of random bytes, of random block sizes.
  for (int round = 0; round < 20000; ++round) {
    Bytes stream = Random(rng() % 200, static_cast<unsigned>(round) + 1000);
    // Mostly literals and near matches, so that some streams run long before they fail.
    if (round % 2) {
      for (std::size_t i = 1; i < stream.size(); i += 3) stream[i] &= 0x11;
    }
    ExpectSameAsPlain(stream, Bytes(rng() % 64, 1), rng() % 400, "random " + std::to_string(round));
  }
}

TEST(BlockCodec, EncoderStateDoesNotLeakBetweenBlocks) {
  // A reused encoder must give the bytes of a fresh one: positions of an earlier block are no
  // candidates, even where they would still decode correctly.
  formats::BlockEncoder reused;
  Bytes scratch(formats::MaxEncodedSize(1 << 16));
  Bytes earlier = Text(1 << 16);
  ASSERT_GT(reused.Encode(earlier, scratch), 0u);
  Bytes input = Runs(5000);
  input.insert(input.end(), earlier.begin(), earlier.begin() + 3000);
  Bytes out(formats::MaxEncodedSize(input.size()));
  out.resize(reused.Encode(input, out));
  EXPECT_EQ(out, formats::EncodeBlock(input));

  Bytes tooSmall(formats::MaxEncodedSize(input.size()) - 1);
  EXPECT_EQ(reused.Encode(input, tooSmall), 0u);
}

}  // namespace
