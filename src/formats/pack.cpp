// The pack archive: the lazy index, lookups, unpacking and the writer.
#include "formats/pack.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/brieflz.h"
#include "files/atomic_file.h"

namespace formats {
namespace {

// Reads and writes archives of named entries. A PackReader gets its bytes through a shared
// PackSource, a buffer or an open file, and the first call that needs the index builds it in one
// pass over the headers. Lookups and the entry walk then work from that list, and unpacking either
// copies a raw entry or decodes its container block by block. The writer functions compress each
// entry, keep the container only when it is smaller than the data, and append header, name and
// stored bytes.
constexpr std::uint8_t MagicCurrent[4] = {'2', 'z', 'l', 'p'};
constexpr std::uint8_t MagicLegacy[4] = {'1', 'z', 'l', 'p'};
constexpr std::uint8_t ContainerMagic[4] = {'1', 'z', 'l', 'b'};
// Two 8-byte sizes and a 2-byte name length; the legacy header gives the name length 8 bytes,
// hence 24.
constexpr std::size_t HeaderSize = 18;
constexpr std::size_t LegacyHeaderSize = 24;
// Magic at 0, four bytes written as zero and not read back, the uncompressed size at 8 and the
// block size at 16.
constexpr std::size_t ContainerHeaderSize = 24;
// The largest 16-bit signed value: BuildIndex reads the length as signed and stops at a negative
// one.
constexpr std::size_t MaxNameLength = 32767;

// Low byte first whatever the host's byte order; p must have 8 readable bytes.
std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

void Store64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The buffer is not altered after construction, so the pointer from Data() stays good for the
// source's life and shared readers may read at once.
class MemorySource final : public PackSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= bytes_.size() || out.empty()) return 0;
    std::size_t count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::memcpy(out.data(), bytes_.data() + offset, count);
    return count;
  }
  const std::uint8_t* Data() const override { return bytes_.data(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Owns the descriptor and closes it in the destructor, which is why it cannot be copied: a second
// owner would close the same number again. Size, device, inode and modification time are kept from
// the moment of opening for Changed to compare with.
class FileSource final : public PackSource {
 public:
  FileSource(int fd, std::uint64_t size, std::filesystem::path path, const struct stat& opened)
      : fd_(fd), size_(size), path_(std::move(path)), device_(opened.st_dev), inode_(opened.st_ino),
        modified_(opened.st_mtim) {}
  ~FileSource() override { ::close(fd_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::uint64_t Size() const override { return size_; }
  // pread keeps no shared position, so shares of the reader may read at once. A short count
  // leaves errno as the failed read set it, or 0 at the end of a file cut meanwhile.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= size_ || out.empty()) return 0;
    // size_ is the size at opening, so bytes appended to the file later are not read.
    const std::size_t want = std::min<std::uint64_t>(out.size(), size_ - offset);
    std::size_t got = 0;
    // pread may return fewer bytes than asked for without having failed, so the loop goes on until
    // all are there, the file ends or an error comes.
    while (got < want) {
      const ssize_t n = ::pread(fd_, out.data() + got, want - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = 0;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    return got;
  }
  // Two views are compared: fstat sees the open file, so it shows a rewrite in place, while stat
  // follows the path, so it shows a removal or another file put there. A failure of either call
  // counts as a change.
  bool Changed() const override {
    struct stat now {}, there {};
    if (::fstat(fd_, &now) != 0 || static_cast<std::uint64_t>(now.st_size) != size_) return true;
    if (now.st_mtim.tv_sec != modified_.tv_sec || now.st_mtim.tv_nsec != modified_.tv_nsec) return true;
    if (::stat(path_.c_str(), &there) != 0) return true;
    return there.st_dev != device_ || there.st_ino != inode_;
  }

 private:
  int fd_;
  std::uint64_t size_;
  std::filesystem::path path_;
  dev_t device_;
  ino_t inode_;
  struct timespec modified_;  // rewritten in place at the same size
};

// Reads errno as the failed ReadAt left it, so call it straight after that read, before anything
// else can overwrite the value.
Failure CutShort() { return {"stored bytes cut short (the file changed?)", errno}; }

// Decodes a "1zlb" container into buffer; the size, or why not.
Result<std::size_t> DecodeContainer(std::span<const std::uint8_t> stored, std::span<std::uint8_t> buffer,
                                    std::uint64_t entrySize) {
  if (stored.size() < ContainerHeaderSize) return Failure{"compressed entry shorter than its header"};
  if (std::memcmp(stored.data(), ContainerMagic, 4) != 0) return Failure{"compressed entry without \"1zlb\" magic"};
  std::uint64_t size = Load64(stored.data() + 8);
  std::uint64_t blockSize = Load64(stored.data() + 16);
  // The caller sized its buffer by the index entry, so the container's own claim must agree with
  // it.
  if (size != entrySize) return Failure{"compressed size differs from the entry's"};
  if (size > buffer.size()) return Failure{"entry larger than the buffer"};
  // A zero block size would make n zero below, and the loop would never advance.
  if (size > 0 && blockSize == 0) return Failure{"compressed entry with no block size"};
  std::span<std::uint8_t> out = buffer.first(static_cast<std::size_t>(size));
  std::size_t pos = ContainerHeaderSize;
  std::uint64_t produced = 0;
  while (produced < size) {
    // The last block takes what is left: 20,000 bytes in blocks of 8192 decode as 8192, 8192 and
    // 3616.
    std::uint64_t n = std::min(blockSize, size - produced);
    Result<std::size_t> used = DecodeBlock(stored.subspan(pos), out, static_cast<std::size_t>(produced),
                                           static_cast<std::size_t>(n));
    if (!used) return Failure{"damaged block: " + used.Reason()};
    // The container stores no block lengths. The count of bytes DecodeBlock used is the only way
    // to find where the next block starts.
    pos += *used;
    produced += n;
  }
  return static_cast<std::size_t>(size);
}

}  // namespace

PackReader::PackReader(std::shared_ptr<PackSource> source, bool legacy)
    : source_(std::move(source)), legacy_(legacy) {}
PackReader::PackReader(PackReader&&) noexcept = default;
PackReader& PackReader::operator=(PackReader&&) noexcept = default;
PackReader::~PackReader() = default;

namespace {
// Nothing for a wrong magic; legacy set for "1zlp".
std::optional<bool> ReadMagic(PackSource& source) {
  std::uint8_t magic[4];
  if (source.ReadAt(0, magic) != 4) return std::nullopt;
  if (std::memcmp(magic, MagicCurrent, 4) == 0) return false;
  if (std::memcmp(magic, MagicLegacy, 4) == 0) return true;
  return std::nullopt;
}

const Failure NotAPack{"not a pack (no \"2zlp\" or \"1zlp\" magic)"};
}  // namespace

Result<PackReader> PackReader::FromBytes(std::vector<std::uint8_t> bytes) {
  auto source = std::make_shared<MemorySource>(std::move(bytes));
  std::optional<bool> legacy = ReadMagic(*source);
  if (!legacy) return NotAPack;
  return PackReader(std::move(source), *legacy);
}

Result<PackReader> PackReader::Open(const std::filesystem::path& path) {
  // Not blocking on a FIFO in the pack's place; a regular file ignores the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{std::string("cannot be opened: ") + std::strerror(errno), errno};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    // Saved before close, which may change errno. opened starts zeroed, so after a failed fstat it
    // does not look like a directory and errno is taken.
    const int error = S_ISDIR(opened.st_mode) ? EISDIR : errno;
    ::close(fd);
    return Failure{"not a regular file", error};
  }
  std::shared_ptr<FileSource> source;
  // Until the FileSource exists nothing owns fd, so a failed allocation must close it here. From
  // then on the source's destructor does, also when the magic is wrong.
  try {
    source = std::make_shared<FileSource>(fd, static_cast<std::uint64_t>(opened.st_size), path, opened);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return Failure{"not enough memory", ENOMEM};
  }
  std::optional<bool> legacy = ReadMagic(*source);
  if (!legacy) return NotAPack;
  return PackReader(std::move(source), *legacy);
}

// Building the index first means the new reader never scans the headers itself. It gets its own
// copy of the entries and starts before the first one, so the two walks do not disturb each other.
PackReader PackReader::Share() {
  BuildIndex();
  PackReader other(source_, legacy_);
  other.entries_ = entries_;
  other.indexed_ = true;
  return other;
}

bool PackReader::SourceChanged() const { return source_->Changed(); }

void PackReader::BuildIndex() {
  if (indexed_) return;
  // Set before the scan, so a list ended early by damage is not scanned again. The entries stay
  // unchanged afterwards, and the pointers given out by Find and Current rely on that.
  indexed_ = true;
  entries_.clear();
  const std::uint64_t fileSize = source_->Size();
  const std::size_t headerSize = legacy_ ? LegacyHeaderSize : HeaderSize;
  std::uint64_t at = 4;
  std::uint8_t header[LegacyHeaderSize];
  // The first comparison keeps the subtraction from wrapping.
  while (at <= fileSize && fileSize - at >= headerSize) {
    if (source_->ReadAt(at, std::span(header, headerSize)) != headerSize) break;
    // Both header forms have the low 16 bits of the name length here. 0x8000 becomes -32768 and
    // ends the list.
    auto nameLength = static_cast<std::int16_t>(header[16] | header[17] << 8);
    if (nameLength < 0) break;
    std::uint64_t nameAt = at + headerSize;
    if (fileSize - nameAt < static_cast<std::uint64_t>(nameLength)) break;
    PackEntry entry;
    entry.size = Load64(header);
    entry.storedSize = Load64(header + 8);
    entry.name.resize(static_cast<std::size_t>(nameLength));
    if (source_->ReadAt(nameAt, std::span(reinterpret_cast<std::uint8_t*>(entry.name.data()),
                                          entry.name.size())) != entry.name.size())
      break;
    entry.offset = nameAt + static_cast<std::uint64_t>(nameLength);
    // Copied out first, as entry is moved from on the next line.
    std::uint64_t stored = entry.storedSize;
    // An entry is listed even when its data runs past the end; Unpack and LookupWithin refuse it
    // later.
    entries_.push_back(std::move(entry));
    // Data running past the end leaves no room for another header.
    if (stored > fileSize - entries_.back().offset) break;
    at = entries_.back().offset + stored;
  }
  position_ = 0;
}

const std::vector<PackEntry>& PackReader::Entries() {
  BuildIndex();
  return entries_;
}

const PackEntry* PackReader::Find(std::string_view name) {
  BuildIndex();
  for (const PackEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool PackReader::Examine() {
  BuildIndex();
  position_ = 0;
  return true;
}

bool PackReader::NextEntry() {
  BuildIndex();
  if (position_ >= entries_.size()) {
    // Parks the position one past the last entry, so Current gives nullptr and further calls stay
    // false until Examine. With two entries the position goes 1, 2, 3 and remains 3.
    position_ = entries_.size() + 1;
    return false;
  }
  ++position_;
  return true;
}

const PackEntry* PackReader::Current() const {
  if (position_ == 0 || position_ > entries_.size()) return nullptr;
  return &entries_[position_ - 1];
}

std::string PackReader::EntryName() const {
  const PackEntry* e = Current();
  return e ? e->name : std::string();
}

int PackReader::EntryType() const { return Current() ? 0 : -1; }

std::int64_t PackReader::EntrySize(int kind) const {
  const PackEntry* e = Current();
  if (!e) return -1;
  std::uint64_t v = kind == 1 ? e->storedSize : e->size;
  // Sizes too large for the signed result are capped, since a plain conversion could turn them
  // negative and look like the -1 for no entry.
  return v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
             ? std::numeric_limits<std::int64_t>::max()
             : static_cast<std::int64_t>(v);
}

Result<const PackEntry*> PackReader::Lookup(std::string_view name) {
  BuildIndex();
  // An empty name means the current entry, so an entry stored with an empty name is not searched
  // for here; it can be reached by the walk or through Entries.
  if (name.empty()) {
    if (const PackEntry* e = Current()) return e;
    return Failure{"no current entry"};
  }
  if (const PackEntry* e = Find(name)) return e;
  return Failure{"entry missing"};
}

Result<std::size_t> PackReader::Unpack(std::span<std::uint8_t> buffer, std::string_view name) {
  Result<const PackEntry*> e = Lookup(name);
  if (!e) return e.failure();
  return Unpack(**e, buffer);
}

// Checks the entry in full even when LookupWithin has done so, because this overload is public and
// takes whatever PackEntry it is given.
Result<std::size_t> PackReader::Unpack(const PackEntry& entry, std::span<std::uint8_t> buffer) {
  if (entry.size > buffer.size()) return Failure{"entry larger than the buffer"};
  if (entry.size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return Failure{"entry larger than the buffer"};
  const std::uint64_t fileSize = source_->Size();
  // Compared by subtraction because the sum could wrap: offset 100 with a stored size of 2^64 - 50
  // would add up to 50 and seem to fit.
  if (entry.offset > fileSize || entry.storedSize > fileSize - entry.offset)
    return Failure{"stored bytes past the end"};
  if (entry.Raw()) {
    std::size_t n = static_cast<std::size_t>(entry.size);
    if (source_->ReadAt(entry.offset, buffer.first(n)) != n) return CutShort();
    return n;
  }
  // With the pack in memory the container is decoded where it lies, without a copy of the stored
  // bytes.
  if (const std::uint8_t* all = source_->Data())
    return DecodeContainer(std::span(all + entry.offset, static_cast<std::size_t>(entry.storedSize)),
                           buffer, entry.size);
  // The stored size was checked against the file, so this allocation is bounded by it.
  std::vector<std::uint8_t> stored;
  try {
    stored.resize(static_cast<std::size_t>(entry.storedSize));
  } catch (const std::bad_alloc&) {
    return Failure{"not enough memory", ENOMEM};
  }
  if (source_->ReadAt(entry.offset, stored) != stored.size()) return CutShort();
  return DecodeContainer(stored, buffer, entry.size);
}

Result<const PackEntry*> PackReader::LookupWithin(std::string_view name, std::uint64_t maxSize) {
  Result<const PackEntry*> found = Lookup(name);
  if (!found) return found.failure();
  const PackEntry* e = *found;
  // Refused here, before Read allocates a buffer of this size.
  if (e->size > maxSize) return Failure{"entry larger than the limit"};
  const std::uint64_t fileSize = source_->Size();
  if (e->offset > fileSize || e->storedSize > fileSize - e->offset)
    return Failure{"stored bytes past the end"};
  return e;
}

Result<std::vector<std::uint8_t>> PackReader::Read(std::string_view name, std::uint64_t maxSize) {
  Result<const PackEntry*> found = LookupWithin(name, maxSize);
  if (!found) return found.failure();
  const PackEntry* e = *found;
  // A raw entry's size equals its stored size, which LookupWithin has checked against the pack. A
  // compressed entry's size is only a claim, bounded by nothing but maxSize.
  if (!e->Raw()) {
    // Refuse a damaged container before allocating what it claims.
    std::uint8_t head[ContainerHeaderSize];
    if (e->storedSize < ContainerHeaderSize) return Failure{"compressed entry shorter than its header"};
    if (source_->ReadAt(e->offset, head) != ContainerHeaderSize) return CutShort();
    if (std::memcmp(head, ContainerMagic, 4) != 0) return Failure{"compressed entry without \"1zlb\" magic"};
    if (Load64(head + 8) != e->size) return Failure{"compressed size differs from the entry's"};
  }
  std::vector<std::uint8_t> out;
  try {
    out.resize(static_cast<std::size_t>(e->size));
  } catch (const std::bad_alloc&) {
    return Failure{"not enough memory", ENOMEM};
  }
  Result<std::size_t> unpacked = Unpack(*e, out);
  if (!unpacked) return unpacked.failure();
  return out;
}

Result<PackRange> PackReader::RawRange(std::string_view name, std::uint64_t maxSize) {
  Result<const PackEntry*> found = LookupWithin(name, maxSize);
  if (!found) return found.failure();
  const PackEntry* e = *found;
  if (!e->Raw()) return Failure{"entry stored compressed"};
  // The range shares ownership of the source, so it stays readable after the reader is gone.
  return PackRange{source_, e->offset, e->size};
}

Result<std::uint64_t> PackReader::UnpackToFile(const std::filesystem::path& destination,
                                               std::string_view name, std::uint64_t maxSize) {
  Result<std::vector<std::uint8_t>> content = Read(name, maxSize);
  if (!content) return content.failure();
  // Cleared so that a failed write which sets no errno is not reported with the reason of some
  // earlier call.
  errno = 0;
  if (!files::WriteFileAtomically(destination, *content))
    return Failure{std::string("cannot write the file") + (errno ? std::string(": ") + std::strerror(errno) : ""),
                   errno};
  return static_cast<std::uint64_t>(content->size());
}

std::size_t PackBlockSize(int level) {
  static constexpr std::size_t Sizes[] = {8192,   32768,  65536,  98304,
                                          131072, 262144, 524288, 786432};
  // Level 3 gives 98,304; level 8 or -1 falls through to 1,048,576.
  if (level >= 0 && level < 8) return Sizes[level];
  return 1048576;
}

namespace {
// The container for data, or nothing when it would not come out smaller than the data.
std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> data,
                                                  std::size_t blockSize, BlockEncoder& encoder) {
  // Empty data stays raw, with both sizes 0.
  if (data.empty()) return std::nullopt;
  std::vector<std::uint8_t> out(ContainerMagic, ContainerMagic + 4);
  out.resize(8, 0);
  Store64(out, data.size());
  Store64(out, blockSize);
  for (std::size_t at = 0; at < data.size(); at += blockSize) {
    std::span<const std::uint8_t> block = data.subspan(at, std::min(blockSize, data.size() - at));
    std::size_t used = out.size();
    // Grown to the worst case for this block, then cut back to the bytes used, so the next block
    // follows directly.
    out.resize(used + MaxEncodedSize(block.size()));
    std::size_t n = encoder.Encode(block, std::span(out).subspan(used));
    if (n == 0) return std::nullopt;
    out.resize(used + n);
    // The output only grows, so at this length it can no longer end up smaller than the data and
    // the remaining blocks need not be encoded. For 100,000 bytes that is at 100,024.
    if (out.size() >= data.size() + ContainerHeaderSize) return std::nullopt;
  }
  // A container of exactly the data's length must be dropped too: readers take equal sizes to mean
  // raw and would hand back the container undecoded.
  if (out.size() >= data.size()) return std::nullopt;
  return out;
}

bool AppendEntry(std::vector<std::uint8_t>& pack, const PackInput& entry, int level, bool legacy,
                 BlockEncoder& encoder) {
  // Tested before the first append, so a refusal leaves the pack as it was.
  if (entry.name.size() > MaxNameLength) return false;
  std::optional<std::vector<std::uint8_t>> container =
      Compress(entry.data, PackBlockSize(level), encoder);
  // A view into container or the caller's data, so container must live until the bytes are
  // inserted below.
  std::span<const std::uint8_t> stored = container ? std::span<const std::uint8_t>(*container)
                                                   : entry.data;
  Store64(pack, entry.data.size());
  Store64(pack, stored.size());
  if (legacy) {
    // Eight bytes, of which BuildIndex reads the low two; the name limit makes the rest zero.
    Store64(pack, entry.name.size());
  } else {
    pack.push_back(static_cast<std::uint8_t>(entry.name.size()));
    pack.push_back(static_cast<std::uint8_t>(entry.name.size() >> 8));
  }
  pack.insert(pack.end(), entry.name.begin(), entry.name.end());
  pack.insert(pack.end(), stored.begin(), stored.end());
  return true;
}
}  // namespace

bool AppendPackEntry(std::vector<std::uint8_t>& pack, const PackInput& entry, int level,
                     bool legacy) {
  // A fresh encoder for a single entry, where BuildPack uses one for all its entries.
  BlockEncoder encoder;
  return AppendEntry(pack, entry, level, legacy, encoder);
}

std::vector<std::uint8_t> BuildPack(std::span<const PackInput> entries, int level, bool legacy) {
  std::vector<std::uint8_t> pack(legacy ? MagicLegacy : MagicCurrent,
                                 (legacy ? MagicLegacy : MagicCurrent) + 4);
  BlockEncoder encoder;
  // One name that is too long discards the entries already built, so a caller never gets a pack
  // with an entry left out.
  for (const PackInput& entry : entries)
    if (!AppendEntry(pack, entry, level, legacy, encoder)) return {};
  return pack;
}

}  // namespace formats
