// Settings-file syntax: reading, lookups, enumeration, edits and the exact bytes written.
#include "formats/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formats::SettingsFile;

std::vector<std::uint8_t> B(std::string_view s) { return {s.begin(), s.end()}; }
std::string S(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }
SettingsFile Parse(std::string_view text) { return SettingsFile::Open(B(text)); }

const std::string Bom = "\xEF\xBB\xBF";

TEST(SettingsFile, NewPreferencesFileHasExactBytes) {
  SettingsFile f = SettingsFile::Create();
  f.AddComment("Frostkeld Preferences");
  EXPECT_FALSE(f.SelectGroup("Settings"));
  f.WriteNumber("Music", 1);
  EXPECT_TRUE(f.NeedsWrite());
  EXPECT_EQ(S(f.Serialize()), Bom + "\r\n; Frostkeld Preferences\r\n[Settings]\r\nMusic = 1\r\n");
  // The six keys the game writes, numbers with a sign and no leading zeros.
  f.WriteText("Language", "en");
  f.WriteNumber("GameScreen", 2);
  f.WriteNumber("Resolution", -3);
  f.WriteNumber("Sounds", 0);
  f.WriteNumber("MusicVolume", 60);
  EXPECT_EQ(S(f.Serialize()), Bom +
                                  "\r\n; Frostkeld Preferences\r\n[Settings]\r\nMusic = 1\r\n"
                                  "Language = en\r\nGameScreen = 2\r\nResolution = -3\r\n"
                                  "Sounds = 0\r\nMusicVolume = 60\r\n");
  SettingsFile back = SettingsFile::Open(f.Serialize());
  ASSERT_TRUE(back.SelectGroup("Settings"));
  EXPECT_EQ(back.ReadNumber("Resolution", 9), -3);
  EXPECT_EQ(back.ReadText("Language", ""), "en");
}

TEST(SettingsFile, KeyLinesReadWhateverTheBlanks) {
  const char* lines[] = {"Music=0", "Music = 0", "  Music\t =  \t0 \t", "\tMusic   =0  ", "music=0"};
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (const char* line : lines) {
    for (const char* end : ends) {
      for (bool lastEnd : {true, false}) {
      SettingsFile f = Parse(std::string("[Settings]") + end + line + (lastEnd ? end : ""));
      SCOPED_TRACE(line);
      ASSERT_TRUE(f.SelectGroup("Settings"));
      EXPECT_EQ(f.ReadNumber("Music", 7), 0);
      EXPECT_EQ(f.ReadText("Music", "x"), "0");
      }
    }
  }
}

TEST(SettingsFile, NumbersAndDefaults) {
  SettingsFile f = Parse(
      "MusicVolume = loud\nEmpty =\nBare\nSigned = -12px\nPlus = +5\nBig = 99999999999\n"
      "Small = -99999999999\nEq = a=b = c\n");
  struct Case {
    const char* key;
    int number;
    const char* text;
  } cases[] = {
      {"MusicVolume", 0, "loud"}, {"Empty", 0, ""},       {"Bare", 0, ""},
      {"Signed", -12, "-12px"},   {"Plus", 5, "+5"},      {"Big", 2147483647, "99999999999"},
      {"Small", -2147483647 - 1, "-99999999999"},         {"Eq", 0, "a=b = c"},
      {"Missing", 42, "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(f.ReadNumber(c.key, 42), c.number);
    EXPECT_EQ(f.ReadText(c.key, "default"), c.text);
  }
}

TEST(SettingsFile, LineSyntax) {
  SettingsFile f = Parse(
      "\r\n\n  ;  two spaces\n;none\nTop = 1\n[ Settings]\n[settings] trailing\n[Open\nkey\n"
      "  \t \n[x]y]\n");
  const auto& items = f.Items();
  using K = SettingsFile::ItemKind;
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0].kind, K::Comment);
  EXPECT_EQ(items[0].value, " two spaces");
  EXPECT_EQ(items[1].value, "none");
  EXPECT_EQ(items[2].kind, K::Key);
  EXPECT_EQ(items[3].name, " Settings");
  EXPECT_EQ(items[4].name, "settings");
  EXPECT_EQ(items[5].name, "Open");
  EXPECT_EQ(items[6].name, "key");
  EXPECT_EQ(items[7].name, "x");
  // Ungrouped keys are found with the empty group, and not from inside a group.
  EXPECT_TRUE(f.SelectGroup(""));
  EXPECT_EQ(f.ReadNumber("Top", 0), 1);
  // The lower-case group is the first match; the one with a leading blank never matches.
  ASSERT_TRUE(f.SelectGroup("SETTINGS"));
  EXPECT_EQ(f.GroupName(), "settings");
  EXPECT_EQ(f.ReadNumber("Top", 5), 5);
}

TEST(SettingsFile, Encodings) {
  // Without a mark each byte is ISO 8859-1; with one the bytes are UTF-8 already.
  std::vector<std::uint8_t> latin = B("Name = Ren\xE9\n");
  EXPECT_EQ(SettingsFile::Open(latin).ReadText("Name", ""), "Ren\xC3\xA9");
  EXPECT_EQ(Parse(Bom + "Name = Ren\xC3\xA9\n").ReadText("Name", ""), "Ren\xC3\xA9");
  // Shorter than a mark: ISO 8859-1.
  EXPECT_EQ(SettingsFile::Open(B("\xEF\xBB")).Items().at(0).name, "\xC3\xAF\xC2\xBB");
  SettingsFile onlyMark = Parse(Bom);
  EXPECT_TRUE(onlyMark.IsOpen());
  EXPECT_TRUE(onlyMark.Items().empty());
}

TEST(SettingsFile, UnchangedFileKeepsItsBytes) {
  const std::string original = "x=1\n\n\n  [G]  \n;c\n\xE9=\xFF";
  SettingsFile f = Parse(original);
  f.SelectGroup("G");
  f.ReadText("x", "");
  f.StartGroups();
  while (f.NextGroup()) {
    f.StartKeys();
    while (f.NextKey()) f.KeyValue();
  }
  EXPECT_FALSE(f.NeedsWrite());
  EXPECT_EQ(S(f.Serialize()), original);
}

TEST(SettingsFile, WritingKeys) {
  SettingsFile f = Parse("[A]\nmusic=1\n\n[B]\nx=1\n");
  ASSERT_TRUE(f.SelectGroup("a"));
  f.WriteNumber("MUSIC", 0);  // replaces, takes the new letter case
  f.WriteText("New", "v");    // goes at the end of [A], before [B]
  EXPECT_TRUE(f.SelectGroup(""));
  f.WriteText("Top", "t");  // list starts with a group: very start
  EXPECT_FALSE(f.SelectGroup("C"));
  EXPECT_EQ(f.ReadText("x", "d"), "d");  // a pending group reads defaults
  f.AddComment("c");                     // appends the pending group first
  f.WriteNumber("k", 3);
  EXPECT_EQ(S(f.Serialize()),
            Bom + "\r\nTop = t\r\n[A]\r\nMUSIC = 0\r\nNew = v\r\n[B]\r\nx = 1\r\n[C]\r\n; c\r\nk = 3\r\n");
}

TEST(SettingsFile, CommentGoesAfterTheCurrentPosition) {
  SettingsFile f = Parse("[A]\na=1\nb=2\n");
  f.SelectGroup("A");
  f.WriteNumber("a", 5);
  f.AddComment("after a");
  f.AddComment("then this");
  f.SelectGroup("");
  f.AddComment("first");
  EXPECT_EQ(S(f.Serialize()),
            Bom + "\r\n; first\r\n[A]\r\na = 5\r\n; after a\r\n; then this\r\nb = 2\r\n");
  EXPECT_TRUE(f.SelectGroup("A"));
  EXPECT_EQ(f.ReadNumber("b", 0), 2);
}

TEST(SettingsFile, EnumerationListsEveryKeyInFileOrder) {
  SettingsFile f = Parse("u=0\n[One]\na=1\n;skip\na=2\nb = spaced \n[Two]\n[Three]\nc=3\n");
  ASSERT_TRUE(f.SelectGroup("One"));
  EXPECT_EQ(f.ReadText("a", ""), "1");  // the first of two
  std::vector<std::string> seen;
  f.StartGroups();
  while (f.NextGroup()) {
    std::string group = "[";  // not "[" + name: that trips a false -Wrestrict in GCC 12 at -O3
    group += f.GroupName();
    seen.push_back(group + "]");
    ASSERT_TRUE(f.StartKeys());
    while (f.NextKey()) seen.push_back(f.KeyName() + "=" + f.KeyValue());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"[One]", "a=1", "a=2", "b=spaced", "[Two]", "[Three]",
                                            "c=3"}));
  // The ungrouped section after Start groups.
  f.StartGroups();
  ASSERT_TRUE(f.StartKeys());
  ASSERT_TRUE(f.NextKey());
  EXPECT_EQ(f.KeyName(), "u");
  EXPECT_FALSE(f.NextKey());
  EXPECT_FALSE(f.SelectGroup("Four"));
  EXPECT_FALSE(f.StartKeys());
}

TEST(SettingsFile, OpenStates) {
  // Read-only: edits are visible but never written.
  SettingsFile ro = SettingsFile::Open(B("a=1\n"), true);
  ro.WriteNumber("a", 2);
  EXPECT_EQ(ro.ReadNumber("a", 0), 2);
  EXPECT_FALSE(ro.NeedsWrite());
  // Missing file: defaults, and a written key creates the file.
  SettingsFile missing = SettingsFile::OpenMissing();
  EXPECT_EQ(missing.ReadNumber("a", 4), 4);
  EXPECT_FALSE(missing.NeedsWrite());
  missing.WriteNumber("a", 1);
  EXPECT_EQ(S(missing.Serialize()), Bom + "\r\na = 1\r\n");
  // An existing empty file comes back without the mark and the empty line.
  SettingsFile empty = Parse("");
  empty.WriteNumber("a", 1);
  EXPECT_EQ(S(empty.Serialize()), "a = 1\r\n");
  // Nothing open (a create that failed): defaults, writes ignored.
  SettingsFile none;
  none.WriteNumber("a", 1);
  EXPECT_EQ(none.ReadNumber("a", 8), 8);
  EXPECT_FALSE(none.NeedsWrite());
}

TEST(SettingsFile, WrittenLineBreaksStayOnOneLine) {
  SettingsFile f = SettingsFile::Create();
  f.WriteText("k", "two\r\nlines");
  SettingsFile back = SettingsFile::Open(f.Serialize());
  EXPECT_EQ(back.ReadText("k", ""), "two  lines");
  EXPECT_EQ(back.Items().size(), 1u);
}

}  // namespace
