// Extracting packs of unknown origin with frostkeld-pack: entries whose names meet the tool's own
// temporary names, and links someone placed in the target folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

#include "formats/pack.h"
#include "hardening/support.h"
#include "tool.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;

int Tool(std::vector<std::string> args, std::string* err = nullptr) {
  std::ostringstream out, errors;
  const int code = packtool::Run(args, out, errors);
  if (err) *err = errors.str();
  return code;
}

void WritePack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<formats::PackInput> inputs;
  for (const auto& [name, data] : entries)
    inputs.push_back({name, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())});
  WriteBytes(path, formats::BuildPack(inputs, 8));
}

std::string Text(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

// Each entry is a file of its own, whatever its name has in common with another.
TEST(PackExtract, EveryEntryKeepsItsOwnContent) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> packs = {
      {{"music.ogg.part", "first"}, {"music.ogg", "second"}},
      {{"music.ogg", "second"}, {"music.ogg.part", "first"}},
      {{"a/b.part", "first"}, {"a/b", "second"}},
  };
  for (const auto& entries : packs) {
    SCOPED_TRACE(entries[0].first + " then " + entries[1].first);
    TempFolder t;
    WritePack(t.path + "p.data", entries);
    std::string err;
    ASSERT_EQ(Tool({"extract-all", t.path + "p.data", t.path + "out"}, &err), 0) << err;
    for (const auto& [name, data] : entries) EXPECT_EQ(Text(t.path + "out/" + name), data) << name;
  }
}

// A link in the target folder, at the name of a file the tool writes or at a name it uses on
// the way, must be replaced or refused, never written through.
TEST(PackExtract, ALinkPlacedInTheTargetIsNeverWrittenThrough) {
  enum class Command { ExtractAll, Extract, Create };
  struct Case {
    const char* what;
    Command command;
    const char* link;    // placed in out/
    const char* output;  // the file the command writes, in out/
  };
  const Case cases[] = {
      {"extract-all, link at the entry", Command::ExtractAll, "notes.txt", "notes.txt"},
      {"extract-all, link at a temporary name", Command::ExtractAll, "notes.txt.part", "notes.txt"},
      {"extract, link at the output", Command::Extract, "notes.txt", "notes.txt"},
      {"extract, link at a temporary name", Command::Extract, "notes.txt.part", "notes.txt"},
      {"create, link at the pack", Command::Create, "p.data", "p.data"},
      {"create, link at a temporary name", Command::Create, "p.data.part", "p.data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    const std::string victim = t.path + "victim";
    WriteBytes(victim, BytesOf("outside the target"));
    fs::create_directories(t.path + "out");
    fs::create_directories(t.path + "in");
    WriteBytes(t.path + "in/notes.txt", BytesOf("from the pack"));
    ASSERT_EQ(symlink(victim.c_str(), (t.path + "out/" + c.link).c_str()), 0);
    WritePack(t.path + "p.data", {{"notes.txt", "from the pack"}});
    const std::string output = t.path + "out/" + c.output;
    std::string err;
    int code = 0;
    switch (c.command) {
      case Command::ExtractAll: code = Tool({"extract-all", t.path + "p.data", t.path + "out"}, &err); break;
      case Command::Extract: code = Tool({"extract", t.path + "p.data", "notes.txt", output}, &err); break;
      case Command::Create: code = Tool({"create", output, t.path + "in"}, &err); break;
    }
    EXPECT_EQ(Text(victim), "outside the target");
    if (code == 0) {
      EXPECT_FALSE(fs::is_symlink(output)) << "the output is the planted link";
      if (c.command != Command::Create) {
        EXPECT_EQ(Text(output), "from the pack");
      }
    }
  }
}

// A folder of the target that is a link, wherever it leads, is refused before anything is made
// through it: no folder or file appears outside the target.
TEST(PackExtract, AFolderLinkInTheTargetIsRefusedBeforeAnythingIsMadeThroughIt) {
  struct Case {
    const char* what;
    const char* linkAt;  // in out/, leading to elsewhere/
    const char* entry;
  };
  const Case cases[] = {
      {"the entry's folder", "link", "link/x"},
      {"a folder on the way", "link", "link/sub/deeper/x"},
      {"a nested folder", "a/link", "a/link/x"},
      {"a link to a folder inside the target", "b", "b/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    fs::create_directories(t.path + "out/a");
    fs::create_directories(t.path + "out/inside");
    fs::create_directories(t.path + "elsewhere");
    const bool inside = std::string(c.linkAt) == "b";
    ASSERT_EQ(symlink((inside ? t.path + "out/inside" : t.path + "elsewhere").c_str(),
                      (t.path + "out/" + c.linkAt).c_str()), 0);
    WritePack(t.path + "p.data", {{"fine", "ok"}, {c.entry, "evil"}});
    std::string err;
    EXPECT_EQ(Tool({"extract-all", t.path + "p.data", t.path + "out"}, &err), 1);
    EXPECT_NE(err.find("is a symbolic link"), std::string::npos) << err;
    EXPECT_NE(err.find(c.entry), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(t.path + "elsewhere"));
    EXPECT_TRUE(fs::is_empty(t.path + "out/inside"));
  }
}

}  // namespace
}  // namespace hardening
