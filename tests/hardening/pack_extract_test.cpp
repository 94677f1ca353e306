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

// A link in the target folder, at an entry's name or at a name the tool writes on the way, must
// be replaced or refused, never written through.
TEST(PackExtract, ALinkPlacedInTheTargetIsNeverWrittenThrough) {
  const char* linkNames[] = {"notes.txt", "notes.txt.part"};
  for (const char* linkName : linkNames) {
    for (const bool all : {true, false}) {
      SCOPED_TRACE(std::string(linkName) + (all ? " extract-all" : " extract"));
      TempFolder t;
      const std::string victim = t.path + "victim";
      WriteBytes(victim, BytesOf("outside the target"));
      fs::create_directories(t.path + "out");
      ASSERT_EQ(symlink(victim.c_str(), (t.path + "out/" + linkName).c_str()), 0);
      WritePack(t.path + "p.data", {{"notes.txt", "from the pack"}});
      std::string err;
      const int code = all ? Tool({"extract-all", t.path + "p.data", t.path + "out"}, &err)
                           : Tool({"extract", t.path + "p.data", "notes.txt", t.path + "out/notes.txt"}, &err);
      EXPECT_EQ(Text(victim), "outside the target");
      if (code == 0) {
        EXPECT_EQ(Text(t.path + "out/notes.txt"), "from the pack");
        EXPECT_FALSE(fs::is_symlink(t.path + "out/notes.txt"));
      }
    }
  }
}

}  // namespace
}  // namespace hardening
