// Fuzzes the block decoder on arbitrary streams against the plain decoder, and the encoder by
// round trip.
// Input: 2 bytes block size (little-endian), 1 byte of earlier output, then the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "formats/brieflz.h"
#include "support/plain_block_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t n = data[0] | data[1] << 8;
  const std::size_t start = data[2];
  std::span<const std::uint8_t> stream(data + 3, size - 3);

  // Exactly sized output, so any write past the block is caught.
  std::vector<std::uint8_t> out(start + n, 0x5A);
  std::ptrdiff_t used = testing_support::Used(formats::DecodeBlock(stream, out, start, n));
  if (used > static_cast<std::ptrdiff_t>(stream.size())) std::abort();
  for (std::size_t i = 0; i < start; ++i)
    if (out[i] != 0x5A) std::abort();
  // The plain decoder agrees: the same result, and on success the same bytes.
  std::vector<std::uint8_t> plain(start + n, 0x5A);
  if (testing_support::PlainDecodeBlock(stream, plain, start, n) != used) std::abort();
  if (used >= 0 && plain != out) std::abort();

  // Whatever the bytes, they encode to something that decodes back to them, consuming all of it.
  static formats::BlockEncoder encoder;  // its 1 MiB table, allocated once
  std::vector<std::uint8_t> encoded(formats::MaxEncodedSize(stream.size()));
  encoded.resize(encoder.Encode(stream, encoded));
  if (encoded.empty() != stream.empty()) std::abort();
  std::vector<std::uint8_t> back(stream.size());
  if (testing_support::Used(formats::DecodeBlock(encoded, back)) != static_cast<std::ptrdiff_t>(encoded.size())) std::abort();
  if (!stream.empty() && std::memcmp(back.data(), stream.data(), stream.size()) != 0) std::abort();
  return 0;
}
