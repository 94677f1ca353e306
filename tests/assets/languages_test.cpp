// The shipped languages: every key the game reads, readable as UTF-8, every glyph in the font,
// every label fitting where it is drawn, and a flag for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/generated.h"
#include "common/text.h"
#include "formats/settings_file.h"
#include "presentation/plural.h"

namespace {

namespace fs = std::filesystem;

const char* const GameKeys[] = {
    "tMenuTITLE", "tMenuSTART", "tMenuSETTINGS", "tMenuHELP", "tMenuCREDITS", "tMenuQUIT",
    "tSettingsTITLE", "tSettingsLANGUAGE", "tSettingsMUSIC", "tSettingsSOUNDFX", "tSettingsON", "tSettingsOFF",
    "tSettingsSCREENMODE", "tSettingsFULLSCREEN", "tSettingsWINDOWED", "tSettingsBORDERLESS",
    "tSettingsRESOLUTION", "tSettingsOK", "tSettingsCANCEL",
    "tCreditsTITLE", "tCreditsCODEDESIGN", "tCreditsGFX", "tCreditsMUSIC", "tCreditsSFX", "tCreditsFONT",
    "tCreditsBACK", "tCreditsTEAM", "tCreditsPICTURES", "tCreditsINTERFACE", "tCreditsMUSICBY", "tCreditsSFXBY",
    "tCreditsFONTTITLES", "tCreditsFONTBODY", "tCreditsFONTLICENCE", "tHelpTITLE", "tHelpTEXT", "tHelpBACK", "tQuitTITLE", "tQuitYES", "tQuitNO",
    "tStartTITLE", "tStartCONTINUE", "tStartSTARTANEW", "tStartBACK", "tStartSIZE", "tStartNEWTITLE", "tStartSTART",
    "tComfortHELPERS", "tHelpersTITLE", "tHelpersHOMECUE", "tHelpersLOCKHOME", "tHelpersSHOWHOME", "tHelpersHINTS",
    "tHelpersINPLACE", "tInGameINPLACEother",
    "tInGameTITLE", "tInGameRESUME", "tInGameRESTART", "tInGameQUIT", "tInGameQuitTITLE",
    "tPreviewPLAY", "tCompleteTITLE", "tCompleteHINT",
    "tErrorERROR", "tErrorSUBSYSTEM", "tErrorSCREEN", "tErrorASSET",
    "tStartWINTERPAGE", "tStartOWNPAGE", "tStartADDTITLE", "tStartADDHELP", "tStartREMOVETITLE",
    "tStartCROPHINT", "tStartCROPUSE", "tStartCROPCANCEL", "tErrorPICTURE", "tErrorPICTURES",
    "tErrorPICNOTPICTURE", "tErrorPICFORMAT", "tErrorPICSMALL", "tErrorPICLARGE", "tErrorPICDAMAGED",
    "tErrorPICUNREADABLE", "tErrorPICFOLDER", "tErrorPICTOOMANY", "tErrorPICMEMORY", "tErrorPICSTORE",
    "tErrorPICTUREGONE", "tErrorPICTUREREMOVE", "tHelpOWNPICTURES"};
const char* const HeaderKeys[] = {"tLangFileNAME", "tLangFileVERSION", "tLangFileDATE",
                                  "tLangFileAUTHOR", "tLangFileLANGID", "tLangFileSOFTWARE"};
const char* const Shipped[] = {"en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL", "sv_SE", "pl_PL",
                                "nb_NO", "pt_PT", "pt_BR", "ru_RU", "bg_BG", "tr_TR",
                                "cs_CZ", "sk_SK", "hu_HU", "ro_RO", "da_DK", "fi_FI"};

struct Language {
  std::string id;
  std::vector<std::uint8_t> bytes;
  std::map<std::string, std::string> texts;  // as the game loads them: every key of every group
  std::map<std::string, std::string> header;
};

fs::path Folder() { return assets_test::DataDir() / "Frostkeld.languages"; }

std::vector<Language> LoadAll() {
  std::vector<Language> all;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error)) {
    if (entry.path().extension() != ".language") continue;
    Language language{entry.path().stem().string(), *assets_test::ReadFile(entry.path()), {}, {}};
    formats::SettingsFile file = formats::SettingsFile::Open(language.bytes, true);
    file.StartGroups();
    while (file.NextGroup()) {
      const bool header = file.GroupName() == "LANGUAGE FILE";
      if (!file.StartKeys()) continue;
      while (file.NextKey()) {
        language.texts[file.KeyName()] = file.KeyValue();
        if (header) language.header[file.KeyName()] = file.KeyValue();
      }
    }
    all.push_back(std::move(language));
  }
  std::sort(all.begin(), all.end(), [](const Language& a, const Language& b) { return a.id < b.id; });
  return all;
}

const std::vector<Language>& Languages() {
  static const std::vector<Language> all = LoadAll();
  return all;
}

TEST(Languages, EveryShippedLanguageDefinesEveryKeyAsUtf8) {
  std::set<std::string> ids, names;
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.id);
    ids.insert(language.id);
    // Without the byte-order mark the reader takes the bytes as Latin-1 and accents break.
    ASSERT_GE(language.bytes.size(), 3u);
    EXPECT_TRUE(language.bytes[0] == 0xEF && language.bytes[1] == 0xBB && language.bytes[2] == 0xBF);
    for (const char* key : HeaderKeys) {
      const auto found = language.header.find(key);
      EXPECT_TRUE(found != language.header.end() && !found->second.empty()) << key << " missing in [LANGUAGE FILE]";
    }
    // The language map is keyed by display name: a repeated name would hide a language.
    EXPECT_TRUE(names.insert(language.header.count("tLangFileNAME") ? language.header.at("tLangFileNAME") : "").second)
        << "display name used twice";
    for (const char* key : GameKeys) {
      const auto found = language.texts.find(key);
      EXPECT_TRUE(found != language.texts.end() && !found->second.empty()) << key << " missing or empty";
    }
  }
  for (const char* id : Shipped) EXPECT_TRUE(ids.count(id)) << id << " not shipped";
}

// What a translation must keep as it is: the line feeds "n{2}" and any placeholder "{name}" or
// "%s" a text fills in, in any order; and its braces paired, so no highlight runs on.
std::multiset<std::string> Kept(const std::string& text, bool& balanced) {
  std::multiset<std::string> kept;
  int depth = 0;
  balanced = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) balanced = false;
    const bool letterBefore = i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]));
    if (c == '{' && (!letterBefore || text[i - 1] == 'n')) {
      const auto close = text.find('}', i);
      kept.insert(text.substr(letterBefore ? i - 1 : i, close == std::string::npos ? 1 : close - i + 1 + letterBefore));
    }
    if (c == '%' && i + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[i + 1])))
      kept.insert(text.substr(i, 2));
  }
  balanced = balanced && depth == 0;
  return kept;
}

TEST(Languages, EveryLanguageHasEveryKeyOfTheEnglishFileTranslatedWithItsMarkupKept) {
  const auto english = std::find_if(Languages().begin(), Languages().end(),
                                    [](const Language& l) { return l.id == "en_GB"; });
  ASSERT_NE(english, Languages().end());
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.id);
    for (const auto& [key, text] : english->texts) {
      const auto found = language.texts.find(key);
      if (found == language.texts.end()) {
        ADD_FAILURE() << key << " missing";
        continue;
      }
      EXPECT_FALSE(found->second.empty()) << key << " empty";
      bool balanced = true, englishBalanced = true;
      const auto kept = Kept(found->second, balanced);
      EXPECT_TRUE(balanced) << key << " has unpaired braces";
      EXPECT_EQ(kept, Kept(text, englishBalanced)) << key << " lost or gained a line feed or placeholder";
    }
    // A plural form English does not take (few, many) stands beside the English key's other form.
    const auto pluralOfEnglish = [&](const std::string& key) {
      for (const std::string form : {"few", "many"})
        if (key.ends_with(form) && english->texts.count(key.substr(0, key.size() - form.size()) + "other")) return true;
      return false;
    };
    for (const auto& [key, text] : language.texts)
      EXPECT_TRUE(english->texts.count(key) || pluralOfEnglish(key)) << key << " is not in the English file";
  }
}

// A tiny case of the check above, so it is known to see what it looks for.
TEST(Languages, TheMarkupCheckSeesLineFeedsPlaceholdersAndUnpairedBraces) {
  bool balanced = true;
  EXPECT_EQ(Kept("c{Pick} a n{2} picture, {placed} of %d", balanced),
            (std::multiset<std::string>{"n{2}", "{placed}", "%d"}));
  EXPECT_TRUE(balanced);
  Kept("c{Pick a picture", balanced);
  EXPECT_FALSE(balanced);
}

TEST(Languages, EveryLanguageHasASmallFlagImage) {
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.id);
    const auto flag = assets_test::ReadFile(Folder() / (language.id + ".flag"));
    ASSERT_TRUE(flag.has_value());
    EXPECT_LE(flag->size(), 16000u);
    const auto picture = assets_test::DecodePng(*flag);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->width, picture->height);
  }
}

std::unique_ptr<assetgen::TextFont> PackFont(const char* name = "BebasNeue-Regular.ttf") {
  const auto bytes = assets_test::Entry(name);
  return bytes ? assetgen::TextFont::FromBytes(*bytes) : nullptr;
}
std::unique_ptr<assetgen::TextFont> BodyFont() { return PackFont("NotoSans-Regular.ttf"); }

std::string Hex(std::u32string codes) {
  std::string out;
  for (char32_t c : codes) out += " U+" + std::to_string(static_cast<unsigned>(c));
  return out;
}

TEST(Languages, EveryCharacterHasAGlyphInBothFaces) {
  ASSERT_FALSE(Languages().empty());
  for (const auto& font : {PackFont(), BodyFont()}) {
    ASSERT_NE(font, nullptr);
    for (const Language& language : Languages()) {
      for (const auto& [key, text] : language.texts) {
        EXPECT_EQ(font->MissingGlyphs(text), U"")
            << font->FamilyName() << " " << language.id << " " << key << ":" << Hex(font->MissingGlyphs(text));
      }
    }
  }
}

// Upper case of the display names as the settings row shows them (ASCII and Latin-1 letters
// plus the few others the shipped names use are enough for the measure).
std::string Upper(const std::string& text) {
  std::string out;
  for (char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return out;
}

TEST(Languages, LabelsFitWhereTheyAreDrawn) {
  const auto font = PackFont();
  ASSERT_NE(font, nullptr);
  // Widths in the pixels of the art before scaling; points at 96 dpi as the game loads them.
  const struct {
    int points, limit;
    std::vector<const char*> keys;
  } limits[] = {
      {60, 472, {"tMenuSTART", "tMenuSETTINGS", "tMenuHELP", "tMenuCREDITS", "tMenuQUIT", "tSettingsOK",
                 "tSettingsCANCEL", "tCreditsBACK", "tHelpBACK", "tQuitYES", "tQuitNO", "tStartCONTINUE",
                 "tStartSTARTANEW", "tStartBACK", "tInGameRESUME", "tInGameRESTART", "tInGameQUIT", "tStartSTART"}},
      {60, 560, {"tMenuTITLE", "tQuitTITLE", "tStartTITLE", "tInGameTITLE", "tInGameQuitTITLE", "tStartNEWTITLE",
                 "tStartREMOVETITLE"}},
      {60, 1200, {"tSettingsTITLE", "tCreditsTITLE", "tHelpTITLE"}},
  };
  // The credit lines in the body face, inside the page's rims.
  const auto body = BodyFont();
  ASSERT_NE(body, nullptr);
  body->SetPointSize(26);
  const char* const creditKeys[] = {"tCreditsCODEDESIGN", "tCreditsGFX", "tCreditsMUSIC", "tCreditsSFX", "tCreditsFONT",
                                    "tCreditsTEAM", "tCreditsPICTURES", "tCreditsINTERFACE", "tCreditsMUSICBY",
                                    "tCreditsSFXBY", "tCreditsFONTTITLES", "tCreditsFONTBODY", "tCreditsFONTLICENCE"};
  std::vector<std::string> displayNames;
  for (const Language& language : Languages()) displayNames.push_back(Upper(language.header.count("tLangFileNAME") ? language.header.at("tLangFileNAME") : ""));

  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.id);
    const auto text = [&](const char* key) { return language.texts.count(key) ? language.texts.at(key) : ""; };
    for (const auto& limit : limits) {
      font->SetPointSize(limit.points);
      for (const char* key : limit.keys) EXPECT_LE(font->Measure(text(key)), limit.limit) << key << " " << text(key);
    }
    for (const char* key : creditKeys) EXPECT_LE(body->Measure(text(key)), 1120) << key << " " << text(key);
    // A settings row: the label at the left, the value right-aligned in the same 1200 pixels.
    // Values that step are drawn between "<" and ">".
    font->SetPointSize(46);
    const auto stepped = [&](const std::string& v) { return font->Measure("< " + v + " >"); };
    int label = 0, value = stepped("3840x2160");
    for (const char* key : {"tSettingsLANGUAGE", "tSettingsMUSIC", "tSettingsSOUNDFX", "tSettingsSCREENMODE",
                            "tSettingsRESOLUTION"}) {
      label = std::max(label, font->Measure(text(key)));
    }
    for (const char* key : {"tSettingsON", "tSettingsOFF", "tSettingsFULLSCREEN", "tSettingsWINDOWED", "tSettingsBORDERLESS"}) {
      value = std::max(value, stepped(text(key)));
    }
    for (const std::string& name : displayNames) value = std::max(value, stepped(name));
    EXPECT_LE(label + value + 40, 1200) << "label and value of a settings row overlap";
    // The helpers' rows, switched on or off, and the count of tiles home on a row of its own at
    // the largest board's numbers.
    value = std::max(stepped(text("tSettingsON")), stepped(text("tSettingsOFF")));
    for (const char* key : {"tHelpersHOMECUE", "tHelpersLOCKHOME", "tHelpersSHOWHOME", "tHelpersHINTS",
                            "tHelpersINPLACE", "tComfortHELPERS"})
      EXPECT_LE(font->Measure(text(key)) + value + 40, 1200) << key << " " << text(key);
    for (const char* form : {"one", "few", "many", "other"}) {
      std::string count = text((std::string("tInGameINPLACE") + form).c_str());
      for (const auto& [name, number] : {std::pair<std::string, const char*>{"{n}", "335"}, {"{total}", "336"}})
        if (const auto at = count.find(name); at != std::string::npos) count.replace(at, name.size(), number);
      EXPECT_LE(font->Measure(count) + 40, 1200) << form << " " << count;
    }
  }
}

// The count of tiles home has a text for every plural form its language takes on the boards'
// numbers, each with both numbers in it.
TEST(Languages, TheCountOfTilesHomeHasEachPluralFormOfItsLanguage) {
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.id);
    std::set<std::string> forms;
    for (int n = 0; n <= 336; ++n) forms.insert(std::string(presentation::FormName(presentation::CardinalForm(language.id, n))));
    for (const std::string& form : forms) {
      const auto found = language.texts.find("tInGameINPLACE" + form);
      ASSERT_TRUE(found != language.texts.end()) << "tInGameINPLACE" << form << " missing";
      EXPECT_NE(found->second.find("{n}"), std::string::npos) << form;
      EXPECT_NE(found->second.find("{total}"), std::string::npos) << form;
    }
  }
}

}  // namespace
