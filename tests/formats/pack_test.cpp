// Pack archive: layout, lookups, levels, the older form, and damaged packs.
#include "formats/pack.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Checks the pack archive from both ends: BuildPack turns named contents into an archive, and a
// PackReader, made from bytes in memory or from an open file, finds the entries and reads them
// back. The helpers supply contents that compress well, contents that do not, and little-endian
// fields for changing or forging a pack by hand. A name leads to an index entry, whose offset and
// stored size lead to the data, either raw or in a "1zlb" container of compressed blocks. Failures
// are compared by their reason text, so a changed wording breaks these tests.
Bytes B(std::string_view s) { return {s.begin(), s.end()}; }

// Repeats a nine-byte phrase and shifts its letters by 0, 1 or 2, changing every 4000 bytes. Byte
// 4000 is phrase[4], 'f', plus 1, so 'g'. Blocks taken from different places can therefore differ,
// and a block read from the wrong place can show up in a comparison.
Bytes Compressible(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>("snowfall "[i % 9] + (i / 4000) % 3);
  return out;
}

// The fixed seed gives the same bytes on each run. Tests rely on the result not compressing, so
// that the entry is stored raw.
Bytes Noise(std::size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// Writes v low byte first over eight bytes already in b. The caller must make sure that at + 8
// does not pass the end.
void Put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The bytes must start with a pack magic: the result is dereferenced even after a failed
// expectation, since gtest's ASSERT macros cannot be used in a function that returns a value.
formats::PackReader Reader(Bytes bytes) {
  auto r = formats::PackReader::FromBytes(std::move(bytes));
  EXPECT_TRUE(r.has_value());
  return std::move(*r);
}

// Every test's folder has the one prefix, so leftovers are easy to spot.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("frostkeld-pack-") {}
};

// The unnamed stream is closed at the end of the statement, so the bytes are in the file before
// the caller opens it. An existing file is replaced.
void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                          static_cast<std::streamsize>(b.size()));
}

TEST(Pack, LayoutOfBothForms) {
  Bytes data = B("xyz");
  formats::PackInput in[] = {{"a/b", data}};
  Bytes expected = B("2zlp");
  // The header holds the size at byte 0, the stored size at 8 and a two-byte name length at 16.
  // All three are 3 here, as "xyz" is stored raw and "a/b" has three letters.
  Bytes header(18, 0);
  header[0] = 3;
  header[8] = 3;
  header[16] = 3;
  expected.insert(expected.end(), header.begin(), header.end());
  expected.insert(expected.end(), {'a', '/', 'b', 'x', 'y', 'z'});
  EXPECT_EQ(formats::BuildPack(in, 8), expected);

  Bytes legacy = B("1zlp");
  // The older header has the same fields at the same offsets but is 24 bytes long, which moves the
  // name and the data six bytes further on.
  Bytes legacyHeader(24, 0);
  legacyHeader[0] = legacyHeader[8] = legacyHeader[16] = 3;
  legacy.insert(legacy.end(), legacyHeader.begin(), legacyHeader.end());
  legacy.insert(legacy.end(), {'a', '/', 'b', 'x', 'y', 'z'});
  EXPECT_EQ(formats::BuildPack(in, 8, true), legacy);
  // Bytes 18 to 23 of an older header are not interpreted.
  for (int i = 18; i < 24; ++i) legacy[4 + i] = 0xCC;
  formats::PackReader r = Reader(legacy);
  EXPECT_TRUE(r.Legacy());
  ASSERT_EQ(r.Entries().size(), 1u);
  // Offsets count from the start of the pack, magic included: 4 + 24 + 3 = 31.
  EXPECT_EQ(r.Entries()[0].offset, 4u + 24 + 3);
  EXPECT_EQ(r.Read("a/b"), data);
}

// The magic alone is a valid pack with no entries. Examine succeeds, and the current-entry calls
// answer with an empty name or -1 until NextEntry has found something.
TEST(Pack, EmptyPack) {
  formats::PackReader r = Reader(B("2zlp"));
  EXPECT_TRUE(r.Examine());
  EXPECT_FALSE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "");
  EXPECT_EQ(r.EntryType(), -1);
  EXPECT_EQ(r.EntrySize(0), -1);
  Bytes buf(16);
  EXPECT_EQ(r.Unpack(buf, "anything").Reason(), "entry missing");
  EXPECT_EQ(r.Unpack(buf).Reason(), "no current entry");
  EXPECT_EQ(r.Read("anything").Reason(), "entry missing");
}

TEST(Pack, NotAPack) {
  // The last case starts with the magic of a compressed container, one letter away from the older
  // pack's "1zlp".
  for (const char* bytes : {"", "2zl", "3zlp", "2ZLP", "1zlb...."}) {
    SCOPED_TRACE(bytes);
    const auto r = formats::PackReader::FromBytes(B(bytes));
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(r.Reason(), "not a pack (no \"2zlp\" or \"1zlp\" magic)");
  }
  TempDir dir;
  // The errno goes with the reason, so that the game can tell a missing file from damage.
  const auto missing = formats::PackReader::Open(dir.path / "missing.data");
  EXPECT_FALSE(missing.has_value());
  EXPECT_EQ(missing.failure().error, ENOENT);
  EXPECT_EQ(missing.Reason(), std::string("cannot be opened: ") + std::strerror(ENOENT));
  const auto folder = formats::PackReader::Open(dir.path);
  EXPECT_FALSE(folder.has_value());
  EXPECT_EQ(folder.Reason(), "not a regular file");
  EXPECT_EQ(folder.failure().error, EISDIR);
}

// A reader over a file keeps it open: the pack removed or replaced reads on as it was; cut
// short, it fails with a reason and says the file changed. A share reads the same.
TEST(Pack, HeldFileOutlivesItsName) {
  // One compressed and one raw entry, so that both ways of reading go through the held file.
  const Bytes text = Compressible(300000);
  const Bytes noise = Noise(5000);
  const formats::PackInput inputs[] = {{"c", text}, {"r", noise}};
  const Bytes pack = formats::BuildPack(inputs, 0);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    bool reads;
  };
  const Case cases[] = {
      {"removed", [](const fs::path& p) { fs::remove(p); }, true},
      {"replaced by rename", [](const fs::path& p) {
         // The new file is a valid pack without entries. A reader that went back to the path would
         // find "c" missing, so a good read shows that it still uses the file it opened.
         WriteFile(p.string() + ".new", B("2zlp"));
         fs::rename(p.string() + ".new", p);
       }, true},
      {"cut short in place", [](const fs::path& p) { fs::resize_file(p, 100); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path path = dir.path / "p.data";
    WriteFile(path, pack);
    auto r = formats::PackReader::Open(path);
    ASSERT_TRUE(r.has_value());
    formats::PackReader share = r->Share();
    // SourceChanged turns true in all three cases, though only the cut file stops reading. A
    // change is a hint for explaining a failure, not a failure itself.
    EXPECT_FALSE(r->SourceChanged());
    c.change(path);
    EXPECT_TRUE(r->SourceChanged());
    for (formats::PackReader* reader : {&*r, &share}) {
      const auto c1 = reader->Read("c");
      const auto r1 = reader->Read("r");
      EXPECT_EQ(c1.has_value(), c.reads);
      EXPECT_EQ(r1.has_value(), c.reads);
      if (c.reads) {
        EXPECT_EQ(c1, text);
        EXPECT_EQ(r1, noise);
      } else {
        EXPECT_EQ(c1.Reason(), "stored bytes cut short (the file changed?)");
      }
    }
  }
}

// The same entries written at every level and in both forms, read back from memory and file.
TEST(Pack, EveryLevelAndFormReadsBack) {
  const Bytes big = Compressible(3 * 1048576 + 123);  // several blocks at every level
  const Bytes noise = Noise(70000);
  const Bytes small = B("[Settings]\r\nMusic = 1\r\n");
  const Bytes empty;
  const Bytes first = B("first"), second = B("second");
  // The list mixes ordinary entries with the awkward ones: an empty file, two entries of one name,
  // a backslash in a name and an empty name.
  const formats::PackInput inputs[] = {
      {"big.bin", big},   {"noise.jpg", noise}, {"small.txt", small}, {"empty", empty},
      {"dup", first},     {"dup", second},      {"dir\\name", small}, {"", small},
  };
  TempDir dir;
  for (bool legacy : {false, true}) {
    for (int level = 0; level <= 9; ++level) {
      SCOPED_TRACE("level " + std::to_string(level) + (legacy ? " legacy" : ""));
      Bytes pack = formats::BuildPack(inputs, level, legacy);
      WriteFile(dir.path / "p.data", pack);
      auto fromFile = formats::PackReader::Open(dir.path / "p.data");
      ASSERT_TRUE(fromFile.has_value());
      formats::PackReader fromMemory = Reader(pack);
      for (formats::PackReader* r : {&*fromFile, &fromMemory}) {
        const auto& entries = r->Entries();
        ASSERT_EQ(entries.size(), std::size(inputs));
        // The index keeps the input order and both "dup" entries. Only the lookup by name settles
        // on the first.
        for (std::size_t i = 0; i < entries.size(); ++i) {
          EXPECT_EQ(entries[i].name, inputs[i].name);
          EXPECT_EQ(entries[i].size, inputs[i].data.size());
        }
        EXPECT_LT(entries[0].storedSize, big.size()) << "compressible data is compressed";
        EXPECT_TRUE(entries[1].Raw()) << "noise is stored raw";
        EXPECT_EQ(entries[3].storedSize, 0u);
        EXPECT_EQ(r->Read("big.bin"), big);
        EXPECT_EQ(r->Read("noise.jpg"), noise);
        EXPECT_EQ(r->Read("small.txt"), small);
        EXPECT_EQ(r->Read("dup"), first) << "the first of two equal names";
        EXPECT_EQ(r->Read("dir\\name"), small);
        // Names are matched byte for byte: a backslash does not stand for a slash, and case
        // counts.
        EXPECT_FALSE(r->Read("dir/name").has_value());
        EXPECT_FALSE(r->Read("BIG.BIN").has_value());
        // Unpacking nothing into a buffer of no length is a success of 0 bytes, not a refusal. The
        // one-byte vector gives the empty span a real address.
        Bytes none(1);
        EXPECT_EQ(r->Unpack(std::span(none).first(0), "empty"), 0u);
      }
      if (level == 8) {
        // The block size of the level reaches the container header.
        std::uint64_t blockSize = 0;
        const auto& e = fromMemory.Entries()[0];
        // The field lies at byte 16 of the container and is little-endian, so the loop takes the
        // highest byte first. Only byte 2 is set, to 0x10, which gives 0x100000 = 1048576.
        for (int i = 7; i >= 0; --i) blockSize = blockSize << 8 | pack[e.offset + 16 + i];
        EXPECT_EQ(blockSize, 1048576u);
      }
    }
  }
  EXPECT_EQ(formats::PackBlockSize(0), 8192u);
  EXPECT_EQ(formats::PackBlockSize(3), 98304u);
  EXPECT_EQ(formats::PackBlockSize(7), 786432u);
  // A level below the range gets 1 MiB, the same size that level 8 wrote above.
  EXPECT_EQ(formats::PackBlockSize(-1), 1048576u);
}

TEST(Pack, WalkAndBufferLimits) {
  const Bytes text = Compressible(5000);
  const Bytes two = B("22");
  const formats::PackInput inputs[] = {{"one", text}, {"two", two}};
  formats::PackReader r = Reader(formats::BuildPack(inputs, 0));
  ASSERT_TRUE(r.Examine());
  // Examine puts the walk before the first entry, so one NextEntry is needed to reach "one".
  ASSERT_TRUE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "one");
  EXPECT_EQ(r.EntryType(), 0);
  // Index 0 asks for the unpacked size and index 1 for the stored size.
  EXPECT_EQ(r.EntrySize(0), 5000);
  EXPECT_LT(r.EntrySize(1), 5000);
  Bytes buf(5000);
  EXPECT_EQ(r.Unpack(buf), 5000u) << "an empty name unpacks the current entry";
  EXPECT_EQ(buf, text);
  EXPECT_EQ(r.Unpack(std::span(buf).first(4999)).Reason(), "entry larger than the buffer") << "one byte too small";
  EXPECT_EQ(r.Unpack(std::span(buf).first(1), "two").Reason(), "entry larger than the buffer");
  EXPECT_EQ(r.Read("one", 4999).Reason(), "entry larger than the limit");
  // The calls above that named an entry left the walk alone. Had the one for "two" moved it there,
  // this step would have run off the end.
  ASSERT_TRUE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "two");
  EXPECT_FALSE(r.NextEntry());
  EXPECT_EQ(r.EntryType(), -1);
  // A second Examine rewinds a walk that has ended.
  EXPECT_TRUE(r.Examine());
  EXPECT_TRUE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "one");
}

// Damage applied to a two-entry pack: the compressed "c" (offset 4) and the raw "r" after it.
TEST(Pack, DamagedPacks) {
  const Bytes text = Compressible(20000);
  const Bytes raw = B("raw!");
  const formats::PackInput inputs[] = {{"c", text}, {"r", raw}};
  const Bytes good = formats::BuildPack(inputs, 0);
  // The data of "c" starts at 23, after the magic, one header and a name of one letter.
  const std::size_t cData = 4 + 18 + 1;
  std::uint64_t cStored = 0;
  for (int i = 7; i >= 0; --i) cStored = cStored << 8 | good[4 + 8 + i];
  // A smaller stored size means that "c" is in a container. The cases below write into that
  // container's header and stream, so they need it to be there.
  ASSERT_LT(cStored, text.size());
  // Entries lie back to back, so the header of "r" starts where the data of "c" ends.
  const std::size_t rHeader = cData + cStored;

  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int entries;  // index length after the damage; -1 where the rest of the list is noise
    bool cReads, rReads;
    const char* cReason = "";  // why "c" does not read
  };
  const char* const past = "stored bytes past the end";
  const char* const damagedBlock = "damaged block: ";  // and the codec's reason
  // The reader finds "r" by adding up the sizes of "c", so a stored size past the end leaves "c"
  // listed and "r" unreachable. The size near 2^64 is 2^64 - 4: added to offset 23 in 64 bits it
  // wraps to 19, which looks in range, so a plain sum would not catch it. Byte 17 of a header is
  // the high byte of the name length, and 0x80 makes it negative. A stored size of 10 puts the
  // next header inside the container, so the rest of that list is not checked.
  const Case cases[] = {
      {"intact", [](Bytes&) {}, 2, true, true},
      {"stored size past the end of the file",
       [&](Bytes& b) { Put64(b, 4 + 8, b.size()); }, 1, false, false, past},
      {"stored size near 2^64", [&](Bytes& b) { Put64(b, 4 + 8, ~0ull - 3); }, 1, false, false, past},
      {"raw entry cut short", [&](Bytes& b) { b.pop_back(); }, 2, true, false},
      {"header cut short", [&](Bytes& b) { b.resize(rHeader + 17); }, 1, true, false},
      {"name cut short", [&](Bytes& b) { b.resize(rHeader + 18); }, 1, true, false},
      {"negative name length", [&](Bytes& b) { b[rHeader + 17] = 0x80; }, 1, true, false},
      {"container magic", [&](Bytes& b) { b[cData + 3] = 'x'; }, 2, false, true,
       "compressed entry without \"1zlb\" magic"},
      {"container size differs from the entry",
       [&](Bytes& b) { Put64(b, cData + 8, text.size() - 1); }, 2, false, true,
       "compressed size differs from the entry's"},
      {"container size beyond any buffer", [&](Bytes& b) { Put64(b, cData + 8, ~0ull); }, 2, false,
       true, "compressed size differs from the entry's"},
      {"block size zero", [&](Bytes& b) { Put64(b, cData + 16, 0); }, 2, false, true,
       "compressed entry with no block size"},
      {"block size larger than a block", [&](Bytes& b) { Put64(b, cData + 16, 1u << 20); }, 2, false,
       true, damagedBlock},
      {"block stream damaged", [&](Bytes& b) { std::memset(&b[cData + 25], 0xFF, cStored - 25); }, 2, false,
       true, damagedBlock},
      {"entry size larger than the data", [&](Bytes& b) { Put64(b, 4, text.size() + 1); }, 2, false,
       true, "compressed size differs from the entry's"},
      {"container shorter than its header", [&](Bytes& b) { Put64(b, 4 + 8, 10); }, -1, false, false,
       "compressed entry shorter than its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, because the offsets above hold only for the undamaged
    // pack.
    Bytes bytes = good;
    c.damage(bytes);
    formats::PackReader r = Reader(bytes);
    if (c.entries >= 0) {
      EXPECT_EQ(r.Entries().size(), static_cast<std::size_t>(c.entries));
    }
    // The 16 spare bytes leave room for the case that claims 20001 bytes instead of 20000. It must
    // fail on the mismatch with the container, not on the size of the buffer.
    Bytes buf(text.size() + 16);
    const auto unpacked = r.Unpack(buf, "c");
    EXPECT_EQ(unpacked == text.size(), c.cReads);
    const auto read = r.Read("c");
    EXPECT_EQ(read.has_value(), c.cReads);
    if (!c.cReads) {
      // Read checks the container before allocating, Unpack as it decodes: the same reason.
      EXPECT_TRUE(read.Reason().starts_with(c.cReason)) << read.Reason();
      EXPECT_TRUE(unpacked.Reason().starts_with(c.cReason)) << unpacked.Reason();
    }
    // Damage inside "c" must not stop "r" from unpacking as long as the index still reaches it.
    EXPECT_EQ(r.Unpack(buf, "r") == raw.size(), c.rReads);
  }
}

TEST(Pack, HugeClaimsAreRefusedWithoutAllocating) {
  // An entry claiming 2^62 bytes, compressed in a 30-byte container with a consistent header:
  // Read refuses it before allocating, and Unpack into a small buffer fails at once.
  Bytes pack = B("2zlp");
  Bytes header(18, 0);
  Put64(header, 0, 1ull << 62);
  Put64(header, 8, 30);
  header[16] = 4;
  pack.insert(pack.end(), header.begin(), header.end());
  pack.insert(pack.end(), {'h', 'u', 'g', 'e'});
  // The container is a 24-byte header and six zero bytes. Its size agrees with the entry's and all
  // 30 stored bytes are present, so neither a mismatch nor a short file can be the reason for the
  // refusal.
  Bytes container(30, 0);
  std::memcpy(container.data(), "1zlb", 4);
  Put64(container, 8, 1ull << 62);
  Put64(container, 16, 1ull << 62);
  pack.insert(pack.end(), container.begin(), container.end());
  formats::PackReader r = Reader(pack);
  ASSERT_EQ(r.Entries().size(), 1u);
  EXPECT_EQ(r.Read("huge").Reason(), "entry larger than the limit");
#if !defined(__SANITIZE_ADDRESS__)
  // The address sanitizer ends the run on an allocation this large instead of failing it.
  EXPECT_EQ(r.Read("huge", ~0ull).Reason(), "not enough memory");
#endif
  Bytes buf(64);
  EXPECT_EQ(r.Unpack(buf, "huge").Reason(), "entry larger than the buffer");
}

TEST(Pack, UnpackToFile) {
  TempDir dir;
  const Bytes text = Compressible(100000);
  const formats::PackInput inputs[] = {{"t", text}, {"bad", text}};
  Bytes pack = formats::BuildPack(inputs, 2);
  // Damage the second entry's block stream.
  formats::PackReader probe = Reader(pack);
  // Byte 40 lies beyond the 24-byte container header, so the sizes still agree and the failure
  // comes only while blocks are being decoded. The probe has its own copy of the pack, and the
  // reader under test is made after the change.
  std::memset(&pack[probe.Entries()[1].offset + 40], 0xFF, 64);
  formats::PackReader r = Reader(pack);

  fs::path out = dir.path / "t.out";
  // The target already exists, so a successful unpack has to replace its content.
  WriteFile(out, B("old content"));
  EXPECT_EQ(r.UnpackToFile(out, "t"), 100000u);
  std::ifstream f(out, std::ios::binary);
  // The parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  Bytes back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, text);

  EXPECT_EQ(r.UnpackToFile(dir.path / "missing.out", "nope").Reason(), "entry missing");
  EXPECT_TRUE(r.UnpackToFile(dir.path / "bad.out", "bad").Reason().starts_with("damaged block: "));
  // Folders missing from the target path are not created, so the write fails with ENOENT.
  const auto unwritten = r.UnpackToFile(dir.path / "no" / "such" / "dir", "t");
  EXPECT_TRUE(unwritten.Reason().starts_with("cannot write the file")) << unwritten.Reason();
  EXPECT_EQ(unwritten.failure().error, ENOENT);
  std::vector<fs::path> left;
  // Listing the folder would also reveal a leftover under some temporary name, which checking for
  // "bad.out" alone would miss.
  for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"t.out"}) << "failures leave no file behind";
}

// A raw entry's range reads its bytes from the file later; what Read would refuse, and a
// compressed entry, give no range.
TEST(Pack, RawRangeReadsTheEntryWhereItLies) {
  TempDir dir;
  const Bytes noise = Noise(50000), text = Compressible(100000);
  const formats::PackInput inputs[] = {{"raw", noise}, {"packed", text}};
  WriteFile(dir.path / "p.data", formats::BuildPack(inputs, 2));
  auto opened = formats::PackReader::Open(dir.path / "p.data");
  ASSERT_TRUE(opened);
  formats::PackReader r = std::move(*opened);
  auto range = r.RawRange("raw");
  ASSERT_TRUE(range) << range.Reason();
  ASSERT_EQ(range->size, noise.size());
  Bytes back(noise.size());
  // The range's offset counts from the start of the file, so its source can be read without going
  // through the reader.
  EXPECT_EQ(range->source->ReadAt(range->offset, back), noise.size());
  EXPECT_EQ(back, noise);

  // The stored bytes of a compressed entry are not its content, so a range over them would be of
  // no use to the caller.
  EXPECT_EQ(r.RawRange("packed").Reason(), "entry stored compressed");
  EXPECT_EQ(r.RawRange("raw", noise.size() - 1).Reason(), "entry larger than the limit");
  EXPECT_EQ(r.RawRange("nope").Reason(), "entry missing");
}

}  // namespace
