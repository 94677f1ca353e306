// Upper case: hand-picked cases with their reasons, then every character of the shipped
// languages and of the Latin, Greek and Cyrillic blocks against Unicode's files, read afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "formats/utf8.h"
#include "presentation/upper_case.h"

namespace {

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) formats::AppendUtf8(out, c);
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ';');) fields.push_back(f);
  return fields;
}

std::u32string Codes(const std::string& hex) {
  std::u32string out;
  std::stringstream in(hex);
  for (std::string h; in >> h;) out += static_cast<char32_t>(std::stoul(h, nullptr, 16));
  return out;
}

// The upper case Unicode gives each character: the unconditional full mapping where
// SpecialCasing.txt has one, else UnicodeData.txt's simple mapping, else the character itself.
std::map<char32_t, std::u32string> UnicodeUpperCase() {
  std::map<char32_t, std::u32string> upper;
  std::ifstream data(FROSTKELD_UNICODE_DATA);
  for (std::string line; std::getline(data, line);) {
    const auto f = Fields(line);
    if (f.size() >= 13 && !f[12].empty()) upper[Codes(f[0])[0]] = Codes(f[12]);
  }
  std::ifstream special(FROSTKELD_SPECIAL_CASING);
  for (std::string line; std::getline(special, line);) {
    line = line.substr(0, line.find('#'));
    const auto f = Fields(line);
    if (f.size() < 4) continue;
    if (f.size() >= 5 && f[4].find_first_not_of(' ') != std::string::npos) continue;  // conditional
    upper[Codes(f[0])[0]] = Codes(f[3]);
  }
  return upper;
}

TEST(UpperCase, CasesWithTheirReasons) {
  const std::pair<const char*, const char*> cases[] = {
      {"English", "ENGLISH"},
      {"Fran\u00E7ais", "FRAN\u00C7AIS"},
      {"Polski \u0142\u0105\u017C", "POLSKI \u0141\u0104\u017B"},
      {"stra\u00DFe", "STRASSE"},            // one letter becomes two
      {"\u0149", "\u02BCN"},                   // so does the apostrophe n
      {"\u00FF", "\u0178"},                    // Latin-1 letter whose capital is in Extended-A
      {"\u0131 i", "I I"},                     // dotless i; no Turkish dotted capital
      {"\u017F", "S"},                         // long s
      {"\u01C6 \u01C5 \u01C4", "\u01C4 \u01C4 \u01C4"},  // dz with caron: small, title, capital
      {"\u0180 \u01DD \u0250", "\u0243 \u018E \u2C6F"},  // Extended-B, even into three bytes
      {"\u023F", "\u2C7E"},                    // two bytes become three
      {"\u1E9B \u1EF9", "\u1E60 \u1EF8"},      // Latin Extended Additional
      {"\u03AC\u03C2 \u0390", "\u0386\u03A3 \u0399\u0308\u0301"},  // Greek, and one becomes three
      {"\u0451\u0436", "\u0401\u0416"},
      {"\uFB01", "FI"},
      {"\U00010428", "\U00010400"},            // four bytes: Deseret
      {"\U0001D41A 123 \u00F7", "\U0001D41A 123 \u00F7"},  // no upper case: unchanged
      {"bad \xC3", "BAD \xC3"},                // malformed bytes copied as they are
      {"\xC0\xAF" "a", "\xC0\xAF" "A"},        // an overlong pair too
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(presentation::UpperCase(in), out) << in;
}

TEST(UpperCase, EveryShippedLetterAndLatinBlockFollowsUnicode) {
  const auto upper = UnicodeUpperCase();
  ASSERT_GT(upper.size(), 1000u) << "Unicode's case data not read from " << FROSTKELD_UNICODE_DATA;
  std::set<char32_t> characters;
  const auto add = [&](char32_t from, char32_t to) {
    for (char32_t c = from; c <= to; ++c) characters.insert(c);
  };
  add(0x20, 0x7E);      // Basic Latin
  add(0xA0, 0x24F);     // Latin-1, Latin Extended-A and -B
  add(0x370, 0x4FF);    // Greek, Cyrillic
  add(0x1E00, 0x1EFF);  // Latin Extended Additional
  std::size_t shipped = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(FROSTKELD_SOURCE_DIR) + "/assets/languages")) {
    if (entry.path().extension() != ".language") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char32_t c : formats::DecodeUtf8(text)) characters.insert(c);
    ++shipped;
  }
  EXPECT_EQ(shipped, 8u);
  int changed = 0;
  for (char32_t c : characters) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // not characters
    const auto found = upper.find(c);
    const std::u32string expected = found != upper.end() ? found->second : std::u32string(1, c);
    const std::u32string one(1, c);
    EXPECT_EQ(presentation::UpperCase(Utf8(one)), Utf8(expected)) << "U+" << std::hex << static_cast<int>(c);
    changed += expected != one;
  }
  EXPECT_GT(changed, 500);  // the sweep met the letters, not only signs
}

}  // namespace
