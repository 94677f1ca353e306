// Pack archive: layout, lookups, levels, the older form, and damaged packs.
#include "formats/pack.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes B(std::string_view s) { return {s.begin(), s.end()}; }

Bytes Compressible(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>("snowfall "[i % 9] + (i / 4000) % 3);
  return out;
}

Bytes Noise(std::size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

void Put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

formats::PackReader Reader(Bytes bytes) {
  auto r = formats::PackReader::FromBytes(std::move(bytes));
  EXPECT_TRUE(r.has_value());
  return std::move(*r);
}

// Every test's folder has the one prefix, so leftovers are easy to spot.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("frostkeld-pack-") {}
};

void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                          static_cast<std::streamsize>(b.size()));
}

TEST(Pack, LayoutOfBothForms) {
  Bytes data = B("xyz");
  formats::PackInput in[] = {{"a/b", data}};
  Bytes expected = B("2zlp");
  Bytes header(18, 0);
  header[0] = 3;
  header[8] = 3;
  header[16] = 3;
  expected.insert(expected.end(), header.begin(), header.end());
  expected.insert(expected.end(), {'a', '/', 'b', 'x', 'y', 'z'});
  EXPECT_EQ(formats::BuildPack(in, 8), expected);

  Bytes legacy = B("1zlp");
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
  EXPECT_EQ(r.Entries()[0].offset, 4u + 24 + 3);
  EXPECT_EQ(r.Read("a/b"), data);
}

TEST(Pack, EmptyPack) {
  formats::PackReader r = Reader(B("2zlp"));
  EXPECT_TRUE(r.Examine());
  EXPECT_FALSE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "");
  EXPECT_EQ(r.EntryType(), -1);
  EXPECT_EQ(r.EntrySize(0), -1);
  Bytes buf(16);
  EXPECT_EQ(r.Unpack(buf, "anything"), -1);
  EXPECT_EQ(r.Unpack(buf), -1);  // no current entry
}

TEST(Pack, NotAPack) {
  for (const char* bytes : {"", "2zl", "3zlp", "2ZLP", "1zlb...."}) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(formats::PackReader::FromBytes(B(bytes)).has_value());
  }
  TempDir dir;
  EXPECT_FALSE(formats::PackReader::Open(dir.path / "missing.data").has_value());
  EXPECT_FALSE(formats::PackReader::Open(dir.path).has_value());
}

// The same entries written at every level and in both forms, read back from memory and file.
TEST(Pack, EveryLevelAndFormReadsBack) {
  const Bytes big = Compressible(3 * 1048576 + 123);  // several blocks at every level
  const Bytes noise = Noise(70000);
  const Bytes small = B("[Settings]\r\nMusic = 1\r\n");
  const Bytes empty;
  const Bytes first = B("first"), second = B("second");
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
      std::optional<formats::PackReader> fromFile = formats::PackReader::Open(dir.path / "p.data");
      ASSERT_TRUE(fromFile.has_value());
      formats::PackReader fromMemory = Reader(pack);
      for (formats::PackReader* r : {&*fromFile, &fromMemory}) {
        const auto& entries = r->Entries();
        ASSERT_EQ(entries.size(), std::size(inputs));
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
        EXPECT_FALSE(r->Read("dir/name").has_value());
        EXPECT_FALSE(r->Read("BIG.BIN").has_value());
        Bytes none(1);
        EXPECT_EQ(r->Unpack(std::span(none).first(0), "empty"), 0);
      }
      if (level == 8) {
        // The block size of the level reaches the container header.
        std::uint64_t blockSize = 0;
        const auto& e = fromMemory.Entries()[0];
        for (int i = 7; i >= 0; --i) blockSize = blockSize << 8 | pack[e.offset + 16 + i];
        EXPECT_EQ(blockSize, 1048576u);
      }
    }
  }
  EXPECT_EQ(formats::PackBlockSize(0), 8192u);
  EXPECT_EQ(formats::PackBlockSize(3), 98304u);
  EXPECT_EQ(formats::PackBlockSize(7), 786432u);
  EXPECT_EQ(formats::PackBlockSize(-1), 1048576u);
}

TEST(Pack, WalkAndBufferLimits) {
  const Bytes text = Compressible(5000);
  const Bytes two = B("22");
  const formats::PackInput inputs[] = {{"one", text}, {"two", two}};
  formats::PackReader r = Reader(formats::BuildPack(inputs, 0));
  ASSERT_TRUE(r.Examine());
  ASSERT_TRUE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "one");
  EXPECT_EQ(r.EntryType(), 0);
  EXPECT_EQ(r.EntrySize(0), 5000);
  EXPECT_LT(r.EntrySize(1), 5000);
  Bytes buf(5000);
  EXPECT_EQ(r.Unpack(buf), 5000) << "an empty name unpacks the current entry";
  EXPECT_EQ(buf, text);
  EXPECT_EQ(r.Unpack(std::span(buf).first(4999)), -1) << "one byte too small";
  EXPECT_EQ(r.Unpack(std::span(buf).first(1), "two"), -1);
  ASSERT_TRUE(r.NextEntry());
  EXPECT_EQ(r.EntryName(), "two");
  EXPECT_FALSE(r.NextEntry());
  EXPECT_EQ(r.EntryType(), -1);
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
  const std::size_t cData = 4 + 18 + 1;
  std::uint64_t cStored = 0;
  for (int i = 7; i >= 0; --i) cStored = cStored << 8 | good[4 + 8 + i];
  ASSERT_LT(cStored, text.size());
  const std::size_t rHeader = cData + cStored;

  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int entries;  // index length after the damage; -1 where the rest of the list is noise
    bool cReads, rReads;
  };
  const Case cases[] = {
      {"intact", [](Bytes&) {}, 2, true, true},
      {"stored size past the end of the file",
       [&](Bytes& b) { Put64(b, 4 + 8, b.size()); }, 1, false, false},
      {"stored size near 2^64", [&](Bytes& b) { Put64(b, 4 + 8, ~0ull - 3); }, 1, false, false},
      {"raw entry cut short", [&](Bytes& b) { b.pop_back(); }, 2, true, false},
      {"header cut short", [&](Bytes& b) { b.resize(rHeader + 17); }, 1, true, false},
      {"name cut short", [&](Bytes& b) { b.resize(rHeader + 18); }, 1, true, false},
      {"negative name length", [&](Bytes& b) { b[rHeader + 17] = 0x80; }, 1, true, false},
      {"container magic", [&](Bytes& b) { b[cData + 3] = 'x'; }, 2, false, true},
      {"container size differs from the entry",
       [&](Bytes& b) { Put64(b, cData + 8, text.size() - 1); }, 2, false, true},
      {"container size beyond any buffer", [&](Bytes& b) { Put64(b, cData + 8, ~0ull); }, 2, false,
       true},
      {"block size zero", [&](Bytes& b) { Put64(b, cData + 16, 0); }, 2, false, true},
      {"block size larger than a block", [&](Bytes& b) { Put64(b, cData + 16, 1u << 20); }, 2, false,
       true},
      {"block stream damaged", [&](Bytes& b) { std::memset(&b[cData + 25], 0xFF, cStored - 25); }, 2, false,
       true},
      {"entry size larger than the data", [&](Bytes& b) { Put64(b, 4, text.size() + 1); }, 2, false,
       true},
      {"container shorter than its header", [&](Bytes& b) { Put64(b, 4 + 8, 10); }, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = good;
    c.damage(bytes);
    formats::PackReader r = Reader(bytes);
    if (c.entries >= 0) {
      EXPECT_EQ(r.Entries().size(), static_cast<std::size_t>(c.entries));
    }
    Bytes buf(text.size() + 16);
    EXPECT_EQ(r.Unpack(buf, "c") == static_cast<std::int64_t>(text.size()), c.cReads);
    EXPECT_EQ(r.Read("c").has_value(), c.cReads);
    EXPECT_EQ(r.Unpack(buf, "r") == static_cast<std::int64_t>(raw.size()), c.rReads);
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
  Bytes container(30, 0);
  std::memcpy(container.data(), "1zlb", 4);
  Put64(container, 8, 1ull << 62);
  Put64(container, 16, 1ull << 62);
  pack.insert(pack.end(), container.begin(), container.end());
  formats::PackReader r = Reader(pack);
  ASSERT_EQ(r.Entries().size(), 1u);
  EXPECT_FALSE(r.Read("huge").has_value());
  Bytes buf(64);
  EXPECT_EQ(r.Unpack(buf, "huge"), -1);
}

TEST(Pack, UnpackToFile) {
  TempDir dir;
  const Bytes text = Compressible(100000);
  const formats::PackInput inputs[] = {{"t", text}, {"bad", text}};
  Bytes pack = formats::BuildPack(inputs, 2);
  // Damage the second entry's block stream.
  formats::PackReader probe = Reader(pack);
  std::memset(&pack[probe.Entries()[1].offset + 40], 0xFF, 64);
  formats::PackReader r = Reader(pack);

  fs::path out = dir.path / "t.out";
  WriteFile(out, B("old content"));
  EXPECT_EQ(r.UnpackToFile(out, "t"), 100000);
  std::ifstream f(out, std::ios::binary);
  Bytes back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, text);

  EXPECT_EQ(r.UnpackToFile(dir.path / "missing.out", "nope"), -1);
  EXPECT_EQ(r.UnpackToFile(dir.path / "bad.out", "bad"), -1);
  EXPECT_EQ(r.UnpackToFile(dir.path / "no" / "such" / "dir", "t"), -1);
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"t.out"}) << "failures leave no file behind";
}

}  // namespace
