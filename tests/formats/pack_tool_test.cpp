// frostkeld-pack: create, list, extract and extract-all, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/pack.h"
#include "support/temp_dir.h"
#include "tool.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the pack tool inside the test process, with string streams in place of the console, and
// checks its exit code, its output and the files it leaves. Packs come from the create command,
// from WritePack when a test picks the entry names itself, or from hand-made bytes when only the
// claimed sizes matter. Code 1 stands for work that failed and code 2 for a command line that
// makes no sense, and a failure is told in one error line. Each test works in its own temporary
// folder, so leftovers and stray files can be looked for there.
struct Result {
  int code;
  std::string out, err;
};

// The arguments start at the command, without a program name.
Result Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = packtool::Run(args, out, err);
  return {code, out.str(), err.str()};
}

// Every test's folder has the one prefix, so leftovers are easy to spot.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("frostkeld-tool-") {}
};

// Makes the parent folders first, so that a test can name a nested file directly. The stream is
// closed when the statement ends, so the tool sees the whole file.
void Write(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// A file that cannot be opened reads as an empty string, just like an empty file. Tests that care
// about the difference ask fs::exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under root by relative name, with its content.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  // The walk visits files in no fixed order, but the map sorts them, so two trees compare equal
  // when names and contents agree. Folders are left out, and an empty one makes no difference.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[e.path().lexically_relative(root).generic_string()] = Read(e.path());
  return files;
}

// Counts line ends, so text without a final newline counts one less.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Names go to BuildPack as given, which lets a test make packs with names such as "../escape". The
// spans point into the strings of entries, which lives until the function returns.
void WritePack(const fs::path& p, std::vector<std::pair<std::string, std::string>> entries) {
  std::vector<formats::PackInput> inputs;
  for (auto& [name, data] : entries)
    inputs.push_back({name, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())});
  Bytes pack = formats::BuildPack(inputs, 8);
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(pack.data()),
                                          static_cast<std::streamsize>(pack.size()));
}

TEST(PackTool, FolderRoundTrip) {
  TempDir t;
  std::string big;
  std::mt19937 rng(5);
  // Every seventh byte is random and the others follow a cycle of 13 letters, so the file
  // compresses but not to almost nothing. Byte 8, for example, is 'a' + 8 = 'i'.
  for (int i = 0; i < 300000; ++i) big.push_back(i % 7 ? 'a' + static_cast<char>(i % 13) : static_cast<char>(rng()));
  // The length is given because the text holds zero bytes. Without it the string would end before
  // the first of them.
  Write(t.path / "in/gui_button.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  Write(t.path / "in/music/menu.ogg", big);
  Write(t.path / "in/empty", "");
  Write(t.path / "in/deep/er/note.txt", "snow");
  // The second pass writes the same p.data again in the older form, so create must also replace an
  // existing pack.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--level", "0", "--legacy"}}) {
    std::vector<std::string> args = {"create", (t.path / "p.data").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back((t.path / "in").string());
    Result c = Tool(args);
    ASSERT_EQ(c.code, 0) << c.err;

    Result l = Tool({"list", (t.path / "p.data").string()});
    ASSERT_EQ(l.code, 0) << l.err;
    // One line for each of the four files; the folders that hold them are not entries.
    EXPECT_EQ(Lines(l.out), 4);
    // The columns are name, size, stored size and form. The text stops after the size, because the
    // stored size depends on the level.
    EXPECT_NE(l.out.find("music/menu.ogg\t300000\t"), std::string::npos) << l.out;
    EXPECT_NE(l.out.find("compressed"), std::string::npos);
    EXPECT_NE(l.out.find("empty\t0\t0\traw"), std::string::npos);

    // Files left by the first pass would otherwise hide a second extraction that wrote too little.
    fs::remove_all(t.path / "out");
    Result x = Tool({"extract-all", (t.path / "p.data").string(), (t.path / "out").string()});
    ASSERT_EQ(x.code, 0) << x.err;
    // Comparing whole trees finds a missing, changed or extra file, and shows that entry names are
    // relative to the folder given to create.
    EXPECT_EQ(Tree(t.path / "out"), Tree(t.path / "in"));

    Result one = Tool({"extract", (t.path / "p.data").string(), "deep/er/note.txt", (t.path / "n").string()});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(Read(t.path / "n"), "snow");
  }
}

TEST(PackTool, NamedFilesAndFailures) {
  TempDir t;
  Write(t.path / "a.txt", "alpha");
  const std::string pack = (t.path / "p.data").string();
  // The pair sets the entry name apart from the file name: a.txt is stored as x/alpha.
  ASSERT_EQ(Tool({"create", pack, "x/alpha=" + (t.path / "a.txt").string()}).code, 0);
  EXPECT_EQ(Tool({"list", pack}).out, "x/alpha\t5\t5\traw\n");

  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string mentions;  // the one error line names this
  };
  const std::string missing = (t.path / "missing.data").string();
  // A missing file, pack or entry is code 1; an option or argument that cannot be used is code 2.
  // Level 9 is refused here although BuildPack itself accepts it. The entry x/ALPHA differs from
  // the stored name only in case.
  const Case cases[] = {
      {"source file missing", {"create", (t.path / "q.data").string(), "n=" + (t.path / "nope").string()}, 1, "nope"},
      {"level out of range", {"create", (t.path / "q.data").string(), "--level", "9"}, 2, "--level"},
      {"neither pair nor folder", {"create", (t.path / "q.data").string(), "loose"}, 2, "loose"},
      {"missing pack", {"list", missing}, 1, missing},
      {"not a pack", {"list", (t.path / "a.txt").string()}, 1, "a.txt"},
      {"missing entry", {"extract", pack, "x/ALPHA", (t.path / "o").string()}, 1, "x/ALPHA"},
      {"unknown command", {"pack"}, 2, "pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = Tool(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
  // The failed create and extract commands must not leave an output file, not even an empty one.
  EXPECT_FALSE(fs::exists(t.path / "q.data"));
  EXPECT_FALSE(fs::exists(t.path / "o"));
  Result help = Tool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("extract-all PACK DIR"), std::string::npos);
}

TEST(PackTool, ExtractAllRefusesNamesLeavingTheFolder) {
  // The third name shows why a check of the first part is not enough: "a/../../escape" goes down
  // one folder and up two. "a//b" and "./a" would stay inside, but names that are not plain
  // relative paths are refused too. The name with a zero byte needs its length given, or it would
  // become "a".
  const std::string names[] = {"/etc/escape", "../escape", "a/../../escape", "a\\..\\escape",
                               std::string("a\0b", 3), "", "a//b", "./a"};
  for (const std::string& bad : names) {
    SCOPED_TRACE(bad);
    TempDir t;
    const fs::path pack = t.path / "p.data";
    // The good entry comes first on purpose. A tool that checked each name just before writing it
    // would have made fine.txt by the time it met the bad one, so an absent out folder shows that
    // all names are checked beforehand.
    WritePack(pack, {{"fine.txt", "ok"}, {bad, "evil"}});
    Result r = Tool({"extract-all", pack.string(), (t.path / "out").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("refused"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(pack.string()), std::string::npos);
    // Nothing at all is written, inside or outside.
    EXPECT_FALSE(fs::exists(t.path / "out"));
    // From the out folder, "../escape" would land here.
    EXPECT_FALSE(fs::exists(t.path / "escape"));
  }
}

TEST(PackTool, ExtractAllDoesNotFollowALinkOutOfTheFolder) {
  // Both names look harmless as text; only the link already on disk leads outside. The second also
  // needs folders made on the way, which must not happen through the link either.
  for (const char* entry : {"link/x", "link/made/on/the/way/x"}) {
    SCOPED_TRACE(entry);
    TempDir t;
    fs::create_directories(t.path / "out");
    fs::create_directories(t.path / "elsewhere");
    fs::create_directory_symlink(t.path / "elsewhere", t.path / "out" / "link");
    WritePack(t.path / "p.data", {{entry, "evil"}});
    Result r = Tool({"extract-all", (t.path / "p.data").string(), (t.path / "out").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(entry), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(t.path / "elsewhere")) << "a folder was made through the link";
  }
}

// Names are listed with what could drive a terminal escaped, and everything else as it is.
TEST(PackTool, ListEscapesControlCharactersInNames) {
  struct Case {
    std::string name, shown;
  };
  const Case cases[] = {
      {"plain/name.png", "plain/name.png"},
      {"Schnee_\xC3\xA4\xE2\x9D\x84.png", "Schnee_\xC3\xA4\xE2\x9D\x84.png"},  // UTF-8 as it is
      {"\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
      {"two\nlines\ttab\rback", "two\\x0Alines\\x09tab\\x0Dback"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x9B" "31m", "c1 \\u{009B}31m"},  // CSI as a UTF-8 character
      {"raw \x9B\xFF", "raw \\x9B\\xFF"},       // bytes that are not UTF-8
      {"back\\slash", "back\\\\slash"},          // doubled, so the escapes are unambiguous
  };
  TempDir t;
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Case& c : cases) entries.push_back({c.name, "x"});
  WritePack(t.path / "p.data", entries);
  Result l = Tool({"list", (t.path / "p.data").string()});
  ASSERT_EQ(l.code, 0) << l.err;
  std::istringstream lines(l.out);
  for (const Case& c : cases) {
    std::string line;
    // Reading line by line works only because a newline inside a name is escaped; otherwise the
    // later cases would be compared with the wrong lines.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, c.shown + "\t1\t1\traw");
  }
  EXPECT_EQ(l.out.find('\x1B'), std::string::npos);
}

// A pack claiming more than the limit in all is refused before anything is written, with a
// message that says how to raise it; a higher limit lets it through.
TEST(PackTool, ExtractStopsAtTheTotalSizeLimit) {
  TempDir t;
  const std::string zeros(3 << 20, '\0');  // 3 MiB in a few KiB
  const fs::path pack = t.path / "p.data";
  WritePack(pack, {{"a", zeros}, {"b", zeros}});
  // The pack itself is far below the limits used here, so a refusal must come from the unpacked
  // sizes.
  ASSERT_LT(fs::file_size(pack), 65536u);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* mentions;  // in the one error line
  };
  const std::string out = (t.path / "out").string(), one = (t.path / "one").string();
  // With 5M either entry would fit alone, at 3145728 bytes, and only their sum is too much. In the
  // last case the digits fit in 64 bits, but multiplying them by 2^30 does not.
  const Case cases[] = {
      {"all of it above the limit", {"extract-all", pack.string(), out, "--max-size", "5M"}, 1, "--max-size"},
      {"one entry above the limit", {"extract", pack.string(), "a", one, "--max-size", "2M"}, 1, "--max-size"},
      {"a limit of nothing", {"extract-all", pack.string(), out, "--max-size", "0"}, 2, "--max-size"},
      {"a limit that is no number", {"extract-all", pack.string(), out, "--max-size", "lots"}, 2, "--max-size"},
      {"an unknown unit", {"extract-all", pack.string(), out, "--max-size", "1T"}, 2, "--max-size"},
      {"a limit left out", {"extract-all", pack.string(), out, "--max-size"}, 2, "--max-size"},
      {"a limit beyond 64 bits", {"extract-all", pack.string(), out, "--max-size", "99999999999999999G"}, 2,
       "--max-size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = Tool(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(one));
  }
  EXPECT_NE(Tool(cases[0].args).err.find("would unpack to 6291456 bytes, more than the limit of 5242880"),
            std::string::npos);
  // 6M is exactly the total, 2 x 3145728 = 6291456, so the limit itself is still allowed. The next
  // extraction tests the same edge for one entry, with a plain byte count.
  Result x = Tool({"extract-all", pack.string(), out, "--max-size", "6M"});
  ASSERT_EQ(x.code, 0) << x.err;
  EXPECT_EQ(Read(t.path / "out" / "b"), zeros);
  ASSERT_EQ(Tool({"extract", pack.string(), "a", one, "--max-size", "3145728"}).code, 0);
  EXPECT_EQ(Read(one), zeros);

  // Without the option the limit is 1 GiB: two entries claiming 600 MiB each, refused from their
  // headers alone.
  std::vector<std::uint8_t> claims = {'2', 'z', 'l', 'p'};
  for (const char* name : {"x", "y"}) {
    // One claim of 629145600 bytes is under 1 GiB, and the two together make 1258291200, which is
    // over it. Only the 24 bytes of a container header are stored, so there is no block to decode.
    const std::uint64_t size = 600ull << 20, stored = 24;
    for (int i = 0; i < 8; ++i) claims.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    for (int i = 0; i < 8; ++i) claims.push_back(static_cast<std::uint8_t>(stored >> (8 * i)));
    // The name length, 1 in two bytes, and then the name itself.
    claims.insert(claims.end(), {1, 0, static_cast<std::uint8_t>(name[0])});
    std::vector<std::uint8_t> container(24, 0);
    std::memcpy(container.data(), "1zlb", 4);
    // The container repeats the entry's size, so that the two agree and the total is what gets
    // refused.
    for (int i = 0; i < 8; ++i) container[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    container[16 + 2] = 0x10;  // 1 MiB blocks
    claims.insert(claims.end(), container.begin(), container.end());
  }
  std::ofstream(t.path / "claims.data", std::ios::binary)
      .write(reinterpret_cast<const char*>(claims.data()), static_cast<std::streamsize>(claims.size()));
  Result d = Tool({"extract-all", (t.path / "claims.data").string(), (t.path / "big").string()});
  EXPECT_EQ(d.code, 1);
  EXPECT_NE(d.err.find("more than the limit of 1073741824 bytes"), std::string::npos) << d.err;
  EXPECT_FALSE(fs::exists(t.path / "big"));
}

TEST(PackTool, DamagedEntryNamesPackAndEntryAndLeavesNoPartialFile) {
  TempDir t;
  std::string text(200000, 'q');
  // A different letter at every 97th byte keeps the text varied but still compressible, as the
  // damage below needs a compressed entry.
  for (std::size_t i = 0; i < text.size(); i += 97) text[i] = static_cast<char>('a' + i % 26);
  const fs::path pack = t.path / "p.data";
  WritePack(pack, {{"good", "fine"}, {"broken.txt", text}});
  {
    // Overwrite the middle of the second entry's block stream.
    auto reader = formats::PackReader::Open(pack);
    ASSERT_TRUE(reader);
    const formats::PackEntry* e = reader->Find("broken.txt");
    ASSERT_TRUE(e && !e->Raw());
    // Opening for both reading and writing keeps the old content, where writing alone would empty
    // the file. The stream closes with this block, so the change is on disk before the tool runs.
    std::fstream f(pack, std::ios::binary | std::ios::in | std::ios::out);
    // Byte 30 is past the 24-byte container header. The sizes stay believable and the damage is
    // met only during decoding.
    f.seekp(static_cast<std::streamoff>(e->offset + 30));
    f << std::string(static_cast<std::size_t>(e->storedSize - 30), '\xFF');
  }
  Result x = Tool({"extract", pack.string(), "broken.txt", (t.path / "b").string()});
  EXPECT_EQ(x.code, 1);
  EXPECT_EQ(Lines(x.err), 1);
  EXPECT_NE(x.err.find(pack.string()), std::string::npos);
  EXPECT_NE(x.err.find("broken.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(t.path / "b"));

  Result all = Tool({"extract-all", pack.string(), (t.path / "out").string()});
  EXPECT_EQ(all.code, 1);
  EXPECT_NE(all.err.find("broken.txt"), std::string::npos);
  // Unlike a bad name or a total over the limit, damage shows only as an entry is unpacked. The
  // good entry is therefore kept, and the broken one leaves no file.
  EXPECT_EQ(Tree(t.path / "out"), (std::map<std::string, std::string>{{"good", "fine"}}));
}

}  // namespace
