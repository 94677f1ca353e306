// The block codec of pack entries: an LZ77 bitstream of literals, matches and 16-bit control words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/result.h"

namespace formats {

// The most bytes EncodeBlock writes for an n-byte block.
constexpr std::size_t MaxEncodedSize(std::size_t n) { return n + n / 8 + 64; }

// Decodes one block of n bytes into output[start, start + n). A match may reach back into
// output[0, start), so blocks of one entry decode into one contiguous buffer.
// Reads at most stream.size() bytes and writes only output[start, start + n).
// Returns the number of stream bytes consumed (0 for n = 0), or a failure saying which of these
// happened: start + n exceeds output.size(), the stream ends before the block is complete, a
// match's codes are cut short or too large, a match would produce more than n bytes, or a match
// reaches before output[0].
Result<std::size_t> DecodeBlock(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                std::size_t start, std::size_t n);

// Decodes a block of exactly output.size() bytes with no earlier output.
inline Result<std::size_t> DecodeBlock(std::span<const std::uint8_t> stream,
                                  std::span<std::uint8_t> output) {
  return DecodeBlock(stream, output, 0, output.size());
}

// The greedy encoder with its 2^18-position hash table, kept between blocks so that
// a pack writer allocates it once. Entries are stamped with a running base instead of being
// cleared for each block, which is the same as clearing but costs nothing for small blocks.
class BlockEncoder {
 public:
  BlockEncoder();
  // Encodes input into output. Writes at most MaxEncodedSize(input.size()) bytes, and never
  // more than output.size(). Returns the encoded length (0 for empty input, 1 for one byte),
  // or 0 when output is smaller than MaxEncodedSize(input.size()).
  std::size_t Encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

 private:
  std::vector<std::uint32_t> table_;
  std::uint32_t base_ = 0;  // table entries at or below it are empty
};

// One-shot encoding: the encoded block (empty for empty input).
std::vector<std::uint8_t> EncodeBlock(std::span<const std::uint8_t> input);

}  // namespace formats
