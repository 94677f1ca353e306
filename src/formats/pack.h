// The pack archive: named entries back to back after a "2zlp" (or older "1zlp") magic, each
// stored raw or as a "1zlb" container of independently encoded blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result.h"

namespace formats {

// One index record, in file order.
struct PackEntry {
  std::string name;              // bytes as stored (UTF-8), compared byte for byte
  std::uint64_t size = 0;        // uncompressed size
  std::uint64_t storedSize = 0;  // bytes stored after the name; equal to size means raw
  std::uint64_t offset = 0;      // absolute file offset of the stored bytes

  bool Raw() const { return storedSize == size; }
};

// Random access to the pack's bytes: a memory buffer or an open file.
class PackSource {
 public:
  virtual ~PackSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads up to out.size() bytes at offset; returns the count read (short at the end).
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // The whole content when it is in memory (then Size() bytes), nullptr otherwise.
  virtual const std::uint8_t* Data() const { return nullptr; }
  // Whether the file read from is no longer what was opened: cut or grown, written again,
  // removed, or another file in its place. Never for bytes in memory.
  virtual bool Changed() const { return false; }
};

// A raw entry's bytes where they lie in the pack, read through its source when wanted; the
// source keeps the pack's file open for as long as the range is held.
struct PackRange {
  std::shared_ptr<PackSource> source;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

class PackReader {
 public:
  // A pack over its whole content in memory (the bytes are kept by the reader).
  // A failure when the first four bytes are neither "2zlp" nor "1zlp".
  static Result<PackReader> FromBytes(std::vector<std::uint8_t> bytes);
  // A pack over a file, read on demand: building the index reads only headers and names, and an
  // unpack reads only that entry's stored bytes. The file stays open for the reader's life (and
  // its shares'), so a pack removed or replaced meanwhile is still read whole. A failure when
  // the file cannot be opened (with its errno), is not a regular file, or its magic is wrong.
  static Result<PackReader> Open(const std::filesystem::path& path);

  PackReader(PackReader&&) noexcept;
  PackReader& operator=(PackReader&&) noexcept;
  ~PackReader();

  bool Legacy() const { return legacy_; }  // a "1zlp" pack, 24-byte entry headers

  // Another reader over the same open file or bytes, with the index built and copied: readers
  // may each be used on a thread of their own.
  PackReader Share();
  // Whether the file is no longer the one opened (PackSource::Changed).
  bool SourceChanged() const;

  // Every entry in file order; the index is built on first use. A header or name cut short by
  // the end of the file, or a negative name length, ends the list before that entry.
  const std::vector<PackEntry>& Entries();
  // The first entry whose name equals name byte for byte (case-sensitive); nullptr when none.
  const PackEntry* Find(std::string_view name);

  // Entry walk: Examine places the position before the first entry (always true);
  // NextEntry moves on and is false after the last, leaving no current entry.
  bool Examine();
  bool NextEntry();
  const PackEntry* Current() const;
  std::string EntryName() const;           // "" without a current entry
  int EntryType() const;                   // 0, or -1 without a current entry
  std::int64_t EntrySize(int kind) const;  // kind 1: stored size, else uncompressed; -1 without one

  // Unpacks the named entry (the current one for an empty name) into buffer and returns its
  // uncompressed size, or a failure: no such entry, buffer.size() below the entry's size, stored
  // bytes reaching past the end of the pack or cut short on reading, a damaged container or
  // block stream. Writes only buffer[0, size); the buffer content is undefined after a failure.
  // Allocates at most the stored size, and only after checking it against the pack's size.
  Result<std::size_t> Unpack(std::span<std::uint8_t> buffer, std::string_view name = {});
  Result<std::size_t> Unpack(const PackEntry& entry, std::span<std::uint8_t> buffer);

  // The largest entry Read and UnpackToFile allocate for unless told otherwise.
  static constexpr std::uint64_t DefaultMaxSize = std::uint64_t{1} << 30;

  // The named entry's content (the current one for an empty name), or a failure: any Unpack
  // failure, its size above maxSize, or the memory not to be had (error ENOMEM).
  Result<std::vector<std::uint8_t>> Read(std::string_view name,
                                         std::uint64_t maxSize = DefaultMaxSize);

  // The named entry's range, to be read later rather than held in memory: a failure as for Read,
  // and when the entry is stored compressed.
  Result<PackRange> RawRange(std::string_view name, std::uint64_t maxSize = DefaultMaxSize);

  // Writes the entry's content to destination with WriteFileAtomically. Returns the bytes
  // written, or a failure (a Read failure, or the file not written, with its errno: no
  // temporary file is left).
  Result<std::uint64_t> UnpackToFile(const std::filesystem::path& destination,
                                     std::string_view name = {},
                                     std::uint64_t maxSize = DefaultMaxSize);

 private:
  PackReader(std::shared_ptr<PackSource> source, bool legacy);
  // The entry of a name (the current one for an empty name), or why there is none.
  Result<const PackEntry*> Lookup(std::string_view name);
  // The same, refused when larger than maxSize or when its stored bytes reach past the end.
  Result<const PackEntry*> LookupWithin(std::string_view name, std::uint64_t maxSize);
  void BuildIndex();

  std::shared_ptr<PackSource> source_;
  bool legacy_ = false;
  bool indexed_ = false;
  std::vector<PackEntry> entries_;
  std::size_t position_ = 0;  // 0 before the first entry, i + 1 at entry i
};

// Block size of a writer level: 0..7 as in the level table, any other level 1 MiB.
std::size_t PackBlockSize(int level);

struct PackInput {
  std::string name;
  std::span<const std::uint8_t> data;
};

// Appends one entry to pack bytes: compressed in blocks of PackBlockSize(level) when the
// container comes out smaller than the data, raw otherwise. legacy writes the 24-byte "1zlp"
// header. False (pack unchanged) when the name is longer than 32767 bytes.
bool AppendPackEntry(std::vector<std::uint8_t>& pack, const PackInput& entry, int level,
                     bool legacy = false);

// A whole pack: magic ("2zlp", or "1zlp" when legacy) and the entries in order.
// Empty (never a valid pack) when a name is longer than 32767 bytes.
std::vector<std::uint8_t> BuildPack(std::span<const PackInput> entries, int level,
                                    bool legacy = false);

}  // namespace formats
