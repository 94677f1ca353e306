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

TEST(UpperCase, TheLanguagesOwnRules) {
  const struct {
    const char* language;
    const char* in;
    const char* out;
  } cases[] = {
      {"tr_TR", "M\u00FCzik \u0131\u015F\u0131k i\u00E7in", "M\u00DCZ\u0130K I\u015EIK \u0130\u00C7\u0130N"},
      {"tr", "iI\u0130\u0131", "\u0130I\u0130I"},       // capitals stay as they are
      {"TR-cy", "i", "\u0130"},                            // the language part, any case
      {"az_AZ", "bir", "B\u0130R"},
      {"en_GB", "M\u00FCzik", "M\u00DCZIK"},              // elsewhere the dot goes
      {"trk", "i", "I"},                                    // not Turkish
      {"de_DE", "Gr\u00F6\u00DFe", "GR\u00D6SSE"},       // one letter becomes two everywhere
      {"tr_TR", "Gr\u00F6\u00DFe", "GR\u00D6SSE"},
      // Lithuanian drops a dot above after an i, its own dot, also past a mark below...
      {"lt_LT", "i\u0307", "I"},
      {"lt", "j\u0307 \u012F\u0307 i\u0328\u0307", "J \u012E I\u0328"},
      // ...but keeps one that is not on an i, or that stands above another accent.
      {"lt", "a\u0307 i\u0301\u0307 \u0307", "A\u0307 I\u0301\u0307 \u0307"},
      {"", "i\u0307", "I\u0307"},
      {"tr", "bad \xC3i", "BAD \xC3\u0130"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(presentation::UpperCase(c.in, c.language), c.out) << c.language << " " << c.in;
}

TEST(UpperCase, NamesOrderByTheirLettersAccentsSetAside) {
  using presentation::NameOrderKey;
  EXPECT_EQ(NameOrderKey("\u010Ce\u0161tina"), U"CESTINA");
  EXPECT_EQ(NameOrderKey("Ro\u0302man\u0103"), U"ROMANA");  // an accent typed apart as well
  EXPECT_LT(NameOrderKey("Catal\u00E0"), NameOrderKey("\u010Ce\u0161tina"));
  EXPECT_LT(NameOrderKey("\u010Ce\u0161tina"), NameOrderKey("Dansk"));
  EXPECT_LT(NameOrderKey("espa\u00F1ol"), NameOrderKey("Fran\u00E7ais"));
  EXPECT_LT(NameOrderKey("Svenska"), NameOrderKey("T\u00FCrk\u00E7e"));
  EXPECT_LT(NameOrderKey("T\u00FCrk\u00E7e"), NameOrderKey("\u0411\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438"));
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
  EXPECT_GE(shipped, 14u);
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
