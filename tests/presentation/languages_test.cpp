// Languages: folder and pack scans, the en_GB fallback, loading into the StringTable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/pack.h"
#include "media/raster.h"
#include "presentation/languages.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// These tests write small language files into a temporary folder or a pack, scan them into
// game.languages, load one into game.strings and check what both then hold. A scan fills a map
// keyed by the name inside each file and a sorted list for display, while loading goes by the id,
// which is the file name without its extension. StartLanguages joins both steps and writes the
// language it settled on back to the settings. The locale tests need no files, as ClosestLanguage
// works on a plain list of ids. Each generated text begins with a key before any group, which a
// load must ignore.
std::string LanguageFile(const std::string& name, const std::string& texts) {
  return "tOrphan = before any group\r\n[LANGUAGE FILE]\r\ntLangFileNAME = " + name +
         "\r\ntLangFileVERSION = 2\r\n[Texts]\r\n" + texts;
}

// Gives each test its own game and an empty place for language files. The folder comes into being
// with the first Add, so a test has to add its files before it calls Scan.
class LanguageFolder : public ::testing::Test {
 protected:
  void Add(const std::string& file, const std::string& content) {
    std::filesystem::create_directories(folder_);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a scan reads it. Binary mode keeps the \r\n line ends as written.
    std::ofstream(folder_ + "/" + file, std::ios::binary) << content;
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
  // failed Scan still run.
  void Scan() { ASSERT_TRUE(presentation::ScanLanguages(game(), folder_)); }
  state::Game& game() { return fixture_.game(); }

  // Has to stay declared before folder_, whose initialiser calls GameDir() on it.
  GameFixture fixture_{{.writeSettings = false}};
  std::string folder_ = fixture_.GameDir() + "langs";
};

TEST_F(LanguageFolder, ScanFindsLanguageFilesOnly) {
  Add("de_DE.language", LanguageFile("Deutsch", "tMenuSTART = START\r\n"));
  Add("en_GB.language", LanguageFile("English", "tMenuSTART = START\r\n"));
  // The content is a valid language file, so only the extension can keep it out.
  Add("notes.txt", LanguageFile("Notes", ""));
  Scan();
  ASSERT_EQ(game().languages.map.size(), 2u);
  EXPECT_EQ(game().languages.map.at("Deutsch").id, "de_DE");
  EXPECT_EQ(game().languages.map.at("Deutsch").version, "2");
  // A header key that the file does not contain reads as empty and does not keep the language out.
  EXPECT_EQ(game().languages.map.at("English").author, "");
  ASSERT_EQ(game().languages.LanguageList.size(), 2u);
}

TEST_F(LanguageFolder, TheListOrdersNamesAsAReaderDoes) {
  // By bytes "Čeština" would follow "Türkçe", and "español" every capital.
  const char* const names[][2] = {
      {"tr_TR", "T\u00FCrk\u00E7e"}, {"ru_RU", "\u0420\u0443\u0441\u0441\u043A\u0438\u0439"},
      {"cs_CZ", "\u010Ce\u0161tina"}, {"es_ES", "espa\u00F1ol"}, {"de_DE", "Deutsch"},
      {"bg_BG", "\u0411\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438"},
      {"pt_PT", "Portugu\u00EAs (Portugal)"}, {"pt_BR", "Portugu\u00EAs (Brasil)"}, {"ca_ES", "Catal\u00E0"},
      {"en_GB", "English"}, {"da_DK", "Dansk"}, {"ro_RO", "Rom\u00E2n\u0103"}, {"xx_XX", "Rom\u00E2n\u0103"},
  };
  // Each file starts with a UTF-8 byte order mark, which must not disturb the reading of the lines
  // that follow.
  for (const auto& [id, name] : names) Add(std::string(id) + ".language", "\xEF\xBB\xBF" + LanguageFile(name, ""));
  Scan();
  std::vector<std::string> order;
  for (const auto& entry : game().languages.LanguageList) order.push_back(entry.id);
  // The same name twice leaves the file read last, as the map does.
  const std::string romanian = game().languages.map.at("Rom\u00E2n\u0103").id;
  // Accented letters sort with their base letter and capitals with small ones, so Čeština stands
  // between Català and Dansk, and español after English. The Cyrillic names follow all Latin ones.
  // Thirteen files give twelve entries.
  const std::vector<std::string> expected = {"ca_ES", "cs_CZ", "da_DK", "de_DE", "en_GB", "es_ES", "pt_BR",
                                             "pt_PT", romanian, "tr_TR", "bg_BG", "ru_RU"};
  EXPECT_EQ(order, expected);
}

// A flag is a small icon: one declaring a huge size is refused from its header, before anything
// is decoded, and the flags together stop at their total.
TEST_F(LanguageFolder, FlagsAreRefusedAboveTheirSizeAndTheirTotalBeforeDecoding) {
  // Builds a real, decodable picture of one colour, so a flag that is missing after the scan was
  // refused for its size and not for broken data.
  auto bmp = [](int w, int h) {
    media::Pixels p;
    p.width = w;
    p.height = h;
    p.argb.assign(static_cast<std::size_t>(w) * h, 0xFF336699u);
    const auto bytes = media::EncodeBmp(p);
    return std::string(bytes.begin(), bytes.end());
  };
  // Only the signature and the header of a PNG of 16384 x 4096: a decode would fail, a size
  // check before it refuses it unread.
  std::string huge = "\x89PNG\r\n\x1a\n";
  // The explicit length of 21 is needed because the text contains zero bytes, at the first of
  // which a plain literal would end. It covers 4 bytes of length, 4 of type and 13 of header data.
  huge += std::string("\0\0\0\x0dIHDR\0\0\x40\0\0\0\x10\0\x08\x06\0\0\0", 21);
  Add("aa_AA.language", LanguageFile("A huge flag", ""));
  Add("aa_AA.flag", huge);
  Add("ac_AC.language", LanguageFile("A wide flag", ""));
  // Only 6,000 pixels, fewer than the accepted 96 x 64 flag has, so it is its width of 300 that
  // gets it refused.
  Add("ac_AC.flag", bmp(300, 20));
  Add("ab_AB.language", LanguageFile("A small flag", ""));
  Add("ab_AB.flag", bmp(96, 64));
  // Forty flags of 62,500 pixels make 2,500,000, more than the total of 2,000,000 allows, so some
  // of them must be left out.
  for (int i = 0; i < 40; ++i) {
    // Appended, not "literal" + string: that trips a false -Wrestrict in GCC 12 at -O3.
    const std::string number = std::to_string(10 + i);
    const std::string id = std::string("l").append(number);
    Add(id + ".language", LanguageFile(std::string("Many ").append(number), ""));
    Add(id + ".flag", bmp(250, 250));
  }
  Scan();
  const auto& map = game().languages.map;
  EXPECT_EQ(map.at("A huge flag").flagImage, media::kNone);
  EXPECT_EQ(map.at("A wide flag").flagImage, media::kNone);
  ASSERT_NE(map.at("A small flag").flagImage, media::kNone);
  EXPECT_EQ(game().media.ImageWidth(map.at("A small flag").flagImage), 96);
  int loaded = 0;
  for (const auto& [name, entry] : map) loaded += name.rfind("Many ", 0) == 0 && entry.flagImage != media::kNone;
  // After the small flag's 6,144 pixels, 1,993,856 are left, room for 31 flags of 62,500; a 32nd
  // would bring the sum to 2,006,144. Without the small flag 32 would fit exactly, so the sum
  // relies on that flag having been loaded, as asserted above.
  EXPECT_EQ(loaded, (2'000'000 - 96 * 64) / (250 * 250)) << "the flags' total was not kept";
}

TEST_F(LanguageFolder, FilesWithoutANameShareOneEntry) {
  Add("aa.language", "[LANGUAGE FILE]\r\n");
  // This file does not even have the header group, and it still counts as a language with an empty
  // name. Both files then fall on the same map key, and the one read last stays.
  Add("bb.language", "[Texts]\r\nx = y\r\n");
  Scan();
  ASSERT_EQ(game().languages.map.size(), 1u);
  const std::string id = game().languages.map.begin()->second.id;
  EXPECT_TRUE(id == "aa" || id == "bb") << id;
}

TEST_F(LanguageFolder, ChosenLanguageLoadsAndAWrongCaseFallsBack) {
  Add("de_DE.language", LanguageFile("Deutsch", "tMenuSTART = LOS\r\n"));
  Add("en_GB.language", LanguageFile("English", "tMenuSTART = START\r\n"));
  Scan();
  EXPECT_TRUE(presentation::LoadLanguage(game(), folder_, "de_DE"));
  EXPECT_EQ(game().strings.Text("tMenuSTART"), "LOS");
  EXPECT_EQ(game().strings.Text("tLangFileNAME"), "Deutsch");  // header keys load too
  EXPECT_FALSE(game().strings.Has("tOrphan"));                 // keys before any group do not
  // Loading an unknown id reports failure and leaves the table as it was, so the German text is
  // still there on the next line.
  EXPECT_FALSE(presentation::LoadLanguage(game(), folder_, "xx_XX"));
  EXPECT_EQ(game().strings.Text("tMenuSTART"), "LOS");
}

TEST(Languages, StartUpFallsBackToEnglishAndSelectsIt) {
  GameFixture fixture({.writeSettings = false});
  state::Game& game = fixture.game();
  // Both paths point at the fixture's own folder, so that StartLanguages finds the files written
  // below and no others.
  game.paths.GameDir = game.paths.DataDir = fixture.GameDir();
  const std::string folder = fixture.GameDir() + "Frostkeld.languages";
  // Without this step the files below would be written through the link into the generated
  // languages. Removing a link leaves its target alone.
  std::filesystem::remove(folder);  // the symlink to the generated languages
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/de_DE.language", std::ios::binary) << LanguageFile("Deutsch", "k = de\r\n");
  std::ofstream(folder + "/en_GB.language", std::ios::binary) << LanguageFile("English", "k = en\r\n");

  // Ids are compared with their case, so this does not find de_DE. The fallback is also written to
  // the setting, which the next check reads.
  game.settings.Language = "de_de";
  presentation::StartLanguages(game);
  EXPECT_EQ(game.settings.Language, "en_GB");
  EXPECT_EQ(game.strings.Text("k"), "en");
  const auto& list = game.languages.LanguageList;
  EXPECT_EQ(list[game.languages.current].id, "en_GB");

  presentation::SelectLanguage(game, "de_DE");
  EXPECT_EQ(list[game.languages.current].id, "de_DE");
  // An unknown id selects the last entry of the list instead of keeping the current one. The list
  // holds Deutsch and English, so the index goes from 0 to 1.
  presentation::SelectLanguage(game, "nothing");
  EXPECT_EQ(game.languages.current, static_cast<int>(list.size()) - 1);
}

TEST(Languages, ALocaleTakesTheShippedLanguageOfItsLanguagePart) {
  // Deliberately not sorted, so that a result cannot come from the position in the list.
  const std::vector<std::string> shipped = {"sv_SE", "fr_FR", "de_DE", "en_GB", "de_CH", "pt_PT"};
  const struct {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"de_DE", "de_DE"}, {"de_CH", "de_CH"},  // a shipped full name wins
      {"de_AT", "de_DE"},                      // else the language's own country
      {"fr_CA", "fr_FR"}, {"pt_BR", "pt_PT"}, {"sr_Latn_RS", "en_GB"},
      {"sv", "sv_SE"},   {"en_US", "en_GB"}, {"ja_JP", "en_GB"}, {"", "en_GB"},
      {"d", "en_GB"},    {"fr_", "fr_FR"},
      // A LANGUAGE list: the first entry with a shipped match, exact or by its language part.
      {"ja_JP:fr_CA:de_DE", "fr_FR"}, {"pt_BR:pt:en", "pt_PT"}, {"ja::sv", "sv_SE"},
      {"ja:ko", "en_GB"},             {":", "en_GB"},
  };
  // The language part is compared as a whole, so "d" does not match de_DE, while "fr_" with an
  // empty country still counts as fr. Empty entries in a colon-separated list are skipped, as in
  // "ja::sv".
  for (const auto& c : cases)
    EXPECT_EQ(presentation::ClosestLanguage(c.locale, shipped), c.expected) << c.locale;
  // The answer is en_GB even when nothing is shipped, so a caller cannot take the result as proof
  // that the language exists.
  EXPECT_EQ(presentation::ClosestLanguage("de_AT", {}), "en_GB");
  // Without the language's own country, the first of its others in sorted order.
  EXPECT_EQ(presentation::ClosestLanguage("de_AT", {"en_GB", "de_LI", "de_CH"}), "de_CH");
}

TEST(Languages, EveryShippedLocaleAndItsNeighboursFindTheirLanguage) {
  const std::vector<std::string> shipped = {
      "bg_BG", "cs_CZ", "da_DK", "de_DE", "en_GB", "es_ES", "fi_FI", "fr_FR", "hu_HU", "it_IT",
      "nb_NO", "nl_NL", "pl_PL", "pt_BR", "pt_PT", "ro_RO", "ru_RU", "sk_SK", "sv_SE", "tr_TR"};
  for (const std::string& id : shipped) EXPECT_EQ(presentation::ClosestLanguage(id, shipped), id);
  // Bokmål serves for nn and no as well, but a shared country is not enough: se_NO gets English.
  // List entries are settled one at a time, so "pt_AO:pt_BR" gives pt_PT, because the first entry
  // already matches by its language part before the exact second one is reached.
  const struct {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"pt_BR", "pt_BR"}, {"pt_PT", "pt_PT"}, {"pt", "pt_PT"}, {"pt_AO", "pt_PT"}, {"pt_MZ", "pt_PT"},
      {"nb", "nb_NO"},    {"nn_NO", "nb_NO"}, {"no_NO", "nb_NO"}, {"nn", "nb_NO"}, {"nb_SJ", "nb_NO"},
      {"cs", "cs_CZ"},    {"sk", "sk_SK"},    {"hu", "hu_HU"},    {"ro_MD", "ro_RO"}, {"da", "da_DK"},
      {"fi", "fi_FI"},    {"ru_UA", "ru_RU"}, {"ru", "ru_RU"},    {"tr_CY", "tr_TR"}, {"bg", "bg_BG"},
      {"uk_UA", "en_GB"}, {"se_NO", "en_GB"}, {"az_AZ", "en_GB"},  // no language of their own
      // LANGUAGE lists as desktops write them.
      {"pt_BR:pt:en", "pt_BR"}, {"pt_AO:pt_BR", "pt_PT"}, {"nn_NO:nb_NO:en_GB", "nb_NO"},
      {"uk_UA:ru_RU:en", "ru_RU"}, {"uk:en_US", "en_GB"}, {"fo:da:sv", "da_DK"}, {"se:fi:sv", "fi_FI"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(presentation::ClosestLanguage(c.locale, shipped), c.expected) << c.locale;
}

TEST(Languages, OnlyTheLocaleDefaultIsMatchedByItsLanguagePart) {
  // The same setting, de_AT, is tried twice with a new fixture each time. As a guess from the
  // locale it becomes de_DE; as a stored choice it has to match exactly and falls back to en_GB.
  for (const bool fromLocale : {false, true}) {
    GameFixture fixture({.writeSettings = false});
    state::Game& game = fixture.game();
    game.paths.GameDir = game.paths.DataDir = fixture.GameDir();
    const std::string folder = fixture.GameDir() + "Frostkeld.languages";
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/de_DE.language", std::ios::binary) << LanguageFile("Deutsch", "k = de\r\n");
    std::ofstream(folder + "/en_GB.language", std::ios::binary) << LanguageFile("English", "k = en\r\n");
    game.settings.Language = "de_AT";
    game.settings.languageFromLocale = fromLocale;
    presentation::StartLanguages(game);
    EXPECT_EQ(game.settings.Language, fromLocale ? "de_DE" : "en_GB");
    EXPECT_EQ(game.strings.Text("k"), fromLocale ? "de" : "en");
  }
}

TEST(Languages, NoLocationLeavesAnEmptyTable) {
  GameFixture fixture({.writeSettings = false, .leaveOut = {"Frostkeld.languages"}});
  state::Game& game = fixture.game();
  game.paths.GameDir = game.paths.DataDir = fixture.GameDir();
  game.settings.Language = "de_DE";
  EXPECT_FALSE(presentation::ScanLanguages(game, presentation::LanguagesLocation(game)));
  presentation::StartLanguages(game);
  // The setting becomes en_GB although no such file could be loaded, so it does not show that any
  // texts are present.
  EXPECT_EQ(game.settings.Language, "en_GB");
  EXPECT_TRUE(game.languages.LanguageList.empty());
  EXPECT_EQ(game.strings.Text("tMenuSTART"), "");
}

TEST(Languages, PackFormReadsEntriesAndKeepsOldTexts) {
  GameFixture fixture({.writeSettings = false});
  state::Game& game = fixture.game();
  const std::string en = LanguageFile("English", "tMenuSTART = START\r\ntMenuQUIT = QUIT\r\n");
  // The lower-case key is a different key, so it must not replace tMenuQUIT, which this file does
  // not define.
  const std::string de = LanguageFile("Deutsch", "tMenuSTART = LOS\r\ntmenuquit = lower case key\r\n");
  const std::string dup = LanguageFile("Deutsch", "tMenuSTART = SPAETER\r\n");
  // The span only points into the string it is given, so en, de and dup have to outlive the call
  // of BuildPack.
  auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  const std::vector<formats::PackInput> entries = {
      {"en_GB.language", bytes(en)}, {"readme.LANGUAGE", bytes(en)},
      {"de_DE.language", bytes(de)}, {"de_AT.language", bytes(dup)}};
  const auto pack = formats::BuildPack(entries, 8);
  const std::string path = fixture.Root() + "/langs.pack";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pack.data()), pack.size());

  ASSERT_TRUE(presentation::ScanLanguages(game, path));
  ASSERT_EQ(game.languages.map.size(), 2u);  // "LANGUAGE" in capitals is no language
  EXPECT_EQ(game.languages.map.at("Deutsch").id, "de_AT");  // the later of two equal names

  ASSERT_TRUE(presentation::LoadLanguage(game, path, "en_GB"));
  // de_DE can still be loaded although the map now names de_AT for Deutsch, since a load looks for
  // the entry by its id. English has to be loaded first, or there would be no QUIT text to keep.
  ASSERT_TRUE(presentation::LoadLanguage(game, path, "de_DE"));
  EXPECT_EQ(game.strings.Text("tMenuSTART"), "LOS");
  EXPECT_EQ(game.strings.Text("tMenuQUIT"), "QUIT");  // kept from the earlier language
  EXPECT_FALSE(presentation::LoadLanguage(game, path, "fr_FR"));
  // Nothing was extracted next to the pack or into the temporary folder's name of an entry.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "de_DE.language"));
}

TEST(StringTable, MissingKeysReadEmptyAndStay) {
  state::StringTable table;
  // Reading a missing key also adds it with an empty text, which is why Has is true on the next
  // line. A test that wants to show a key was never loaded has to ask Has before Text.
  EXPECT_EQ(table.Text("tMenuSTART"), "");
  EXPECT_TRUE(table.Has("tMenuSTART"));
  table.Set("tMenuSTART", "START");
  EXPECT_EQ(table.Text("tMenuSTART"), "START");
  EXPECT_EQ(table.Text("tmenustart"), "");
}

}  // namespace
