// Languages: scanning the folder or pack, loading one into the StringTable, the language list.
#include "presentation/languages.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/pack.h"
#include "formats/settings_file.h"
#include "media/system.h"
#include "presentation/upper_case.h"
#include "state/game.h"

namespace presentation {

using state::Game;
using state::Settings;
using state::Languages;
using state::LanguageEntry;

namespace {

constexpr std::size_t kMaxLanguageBytes = 4u << 20;  // far above any translation
constexpr std::size_t kMaxPackFlagBytes = 16000;
constexpr std::size_t kMaxFolderFlagBytes = 1u << 20;
constexpr std::string_view kExtension = ".language";
// A flag is drawn as a small icon: each is refused above this size, and all of them together
// above the total, before any is decoded.
constexpr int kMaxFlagSide = 256;
// A flag of the largest size has 256 x 256 = 65,536 pixels, so 30 of them (1,966,080) fit and a
// 31st is refused.
constexpr std::int64_t kMaxFlagPixelsTotal = 2'000'000;

// FileSize answers -2 for a folder and a positive size for a file with content. An empty file is
// therefore neither folder nor pack.
bool IsFolder(const std::string& path) { return media::FileSize(path) == -2; }
bool IsPackFile(const std::string& path) { return media::FileSize(path) > 0; }

// Reads the header of one language file into the map, keyed by its display name.
void AddToMap(Languages& languages, const std::string& id, std::span<const std::uint8_t> bytes) {
  auto file = formats::SettingsFile::Open(bytes, true);
  file.SelectGroup("LANGUAGE FILE");
  const std::string name = file.ReadText("tLangFileNAME", "");
  // The display name is the key, so two files with the same name share one entry and the one read
  // later replaces the earlier one's id and details.
  LanguageEntry& entry = languages.map[name];
  // The image handle is carried over the reset: SetFlag needs it to free the old picture, and
  // losing it here would leave that picture loaded.
  const int flag = entry.flagImage;
  entry = LanguageEntry{};
  entry.flagImage = flag;
  entry.id = id;
  entry.name = name;
  entry.version = file.ReadText("tLangFileVERSION", "");
  entry.date = file.ReadText("tLangFileDATE", "");
  entry.author = file.ReadText("tLangFileAUTHOR", "");
  entry.langId = file.ReadText("tLangFileLANGID", "");
  entry.software = file.ReadText("tLangFileSOFTWARE", "");
}

void RebuildList(Languages& languages) {
  auto& list = languages.LanguageList;
  list.clear();
  for (const auto& [name, entry] : languages.map) list.push_back({entry.id, entry.name});
  // The map's byte order would put "Čeština" after "Türkçe"; the player reads names.
  std::vector<std::u32string> keys;
  // Keys are made once per entry, not at each comparison. An index list is sorted, since sorting
  // the entries themselves would break their pairing with the keys.
  for (const auto& e : list) keys.push_back(NameOrderKey(e.name));
  std::vector<std::size_t> order(list.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Names with equal keys fall back to byte order. Names are unique in the map, so the order is
    // always definite.
    return keys[a] != keys[b] ? keys[a] < keys[b] : list[a].name < list[b].name;
  });
  std::vector<state::LanguageListEntry> sorted;
  for (std::size_t i : order) sorted.push_back(list[i]);
  list = std::move(sorted);
  // The old index means nothing in the rebuilt list, so SelectLanguage has to run after a scan.
  languages.current = 0;
}

void SetFlag(Game& game, LanguageEntry& entry, std::span<const std::uint8_t> bytes) {
  // The old picture goes first, whatever becomes of the new one: refused bytes leave the entry
  // without a flag.
  if (entry.flagImage != media::kNone) game.media.FreeImage(entry.flagImage);
  entry.flagImage = media::kNone;
  int w = 0, h = 0;
  // The size is read from the encoded bytes, so an oversized picture is turned away before
  // CatchImage decodes it.
  if (!media::EncodedImageSize(bytes, w, h) || w < 1 || h < 1 || w > kMaxFlagSide || h > kMaxFlagSide) return;
  std::int64_t total = std::int64_t{w} * h;
  // Sums the flags already loaded for the other entries. Which flags are refused once the total is
  // reached thus depends on the map's order.
  for (const auto& [name, other] : game.languages.map)
    if (&other != &entry && other.flagImage != media::kNone)
      total += std::int64_t{game.media.ImageWidth(other.flagImage)} * game.media.ImageHeight(other.flagImage);
  if (total > kMaxFlagPixelsTotal) return;
  entry.flagImage = game.media.CatchImage(media::kAny, bytes);
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void ScanFolder(Game& game, const std::string& folder) {
  for (const std::string& name : media::ListFolder(folder + "/", "*.language")) {
    // The ending is checked byte for byte because its length is cut off the name below:
    // "de_DE.language" loses 9 characters and leaves the id "de_DE".
    if (!EndsWith(name, kExtension)) continue;
    const auto bytes = media::ReadWholeFile(folder + "/" + name, kMaxLanguageBytes);
    if (!bytes) continue;
    AddToMap(game.languages, name.substr(0, name.size() - kExtension.size()), *bytes);
  }
  RebuildList(game.languages);
  // Flags wait until all language files are in: a later file with the same display name can still
  // change an entry's id, and the id names the flag file.
  for (auto& [name, entry] : game.languages.map) {
    const std::string flag = folder + "/" + entry.id + ".flag";
    // With no flag file, or an empty one, the entry keeps the picture it had from an earlier scan.
    if (media::FileSize(flag) <= 0) continue;
    if (const auto bytes = media::ReadWholeFile(flag, kMaxFolderFlagBytes)) SetFlag(game, entry, *bytes);
  }
}

bool ScanPack(Game& game, const std::string& path) {
  auto pack = formats::PackReader::Open(path);
  if (!pack) return false;
  const std::vector<formats::PackEntry> entries = pack->Entries();
  for (const formats::PackEntry& e : entries) {
    // The extension is what follows the last dot, compared exactly.
    const auto dot = e.name.rfind('.');
    if (dot == std::string::npos || e.name.substr(dot + 1) != "language") continue;
    const auto bytes = pack->Read(e.name, kMaxLanguageBytes);
    if (!bytes) continue;
    // Only the last extension is cut, so "a.b.language" gets the id "a.b".
    AddToMap(game.languages, e.name.substr(0, dot), *bytes);
  }
  RebuildList(game.languages);
  for (auto& [name, entry] : game.languages.map)
    if (const auto bytes = pack->Read(entry.id + ".flag", kMaxPackFlagBytes)) SetFlag(game, entry, *bytes);
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadLanguageFile(const std::string& location,
                                                          const std::string& id) {
  if (IsFolder(location)) return media::ReadWholeFile(location + "/" + id + std::string(kExtension), kMaxLanguageBytes);
  if (!IsPackFile(location)) return std::nullopt;
  auto pack = formats::PackReader::Open(location);
  if (!pack) return std::nullopt;
  return pack->Read(id + std::string(kExtension), kMaxLanguageBytes).Optional();
}

}  // namespace

std::string DefaultLanguageId() {
  std::string id = media::LocaleName();
  // "de-DE" becomes "de_DE", the form of the shipped ids. Colons stay, as ClosestLanguage splits
  // the list at them.
  for (char& c : id)
    if (c == '-') c = '_';
  return id;
}

// The list is taken by value, so sorting it leaves the caller's order alone. The sort is what
// makes "the first of the others" independent of the order passed in.
std::string ClosestLanguage(const std::string& localeIds, std::vector<std::string> shipped) {
  std::sort(shipped.begin(), shipped.end());
  // Norwegian has three codes for one written language players read: Bokmål is what we ship.
  const auto part = [](const std::string& id) {
    const std::string p = id.substr(0, id.find('_'));
    return p == "nn" || p == "no" ? std::string("nb") : p;
  };
  const auto country = [](const std::string& id) {
    const auto cut = id.find('_');
    return cut == std::string::npos ? std::string() : id.substr(cut + 1);
  };
  // True when the country repeats the language part in capitals, as in "pt_PT". "nb_NO" fails this
  // test (NB is not NO) and is found as the first match instead.
  const auto home = [&](const std::string& id) {
    std::string upper = part(id);
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return country(id) == upper;
  };
  std::size_t start = 0;
  while (start <= localeIds.size()) {
    // With no further colon, find gives npos and min turns it into the text's end. "pt_BR:pt:en"
    // yields the ranges 0-5, 6-8 and 9-11, then start is 12 and the loop ends.
    const std::size_t end = std::min(localeIds.find(':', start), localeIds.size());
    const std::string localeId = localeIds.substr(start, end - start);
    start = end + 1;
    if (localeId.empty()) continue;
    if (std::find(shipped.begin(), shipped.end(), localeId) != shipped.end()) return localeId;
    // A language's own country first (pt_PT for pt_AO), then the first of the others.
    const std::string* first = nullptr;
    for (const std::string& id : shipped) {
      if (part(id) != part(localeId)) continue;
      if (home(id)) return id;
      if (first == nullptr) first = &id;
    }
    // Each id is settled before the next is tried, so a loose match on an earlier id beats an
    // exact one on a later: "pt_BR:en_GB" with pt_PT and en_GB shipped gives pt_PT.
    if (first != nullptr) return *first;
  }
  // Returned without a look at the shipped list, so loading it can still fail.
  return "en_GB";
}

std::string LanguagesLocation(const Game& game) { return game.paths.DataDir + "Frostkeld.languages"; }

// A folder counts as scanned even when it holds no language, while a pack that cannot be opened
// gives false.
bool ScanLanguages(Game& game, const std::string& location) {
  if (IsFolder(location)) {
    ScanFolder(game, location);
    return true;
  }
  if (IsPackFile(location)) return ScanPack(game, location);
  return false;
}

bool LoadLanguage(Game& game, const std::string& location, const std::string& id) {
  const auto bytes = ReadLanguageFile(location, id);
  if (!bytes) return false;
  auto file = formats::SettingsFile::Open(*bytes, true);
  file.StartGroups();
  while (file.NextGroup()) {
    // Group names are dropped and all keys land in one table. Nothing is cleared first, so a key
    // this file lacks keeps the text set by an earlier load.
    if (!file.StartKeys()) continue;
    while (file.NextKey()) game.strings.Set(file.KeyName(), file.KeyValue());
  }
  game.languages.shown = id;
  return true;
}

bool LoadLanguage(Game& game, const std::string& id) {
  return LoadLanguage(game, LanguagesLocation(game), id);
}

void SelectLanguage(Game& game, const std::string& id) {
  auto& list = game.languages.LanguageList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == id) {
      game.languages.current = static_cast<int>(i);
      return;
    }
  }
  // An empty list leaves the index untouched.
  if (!list.empty()) game.languages.current = static_cast<int>(list.size()) - 1;
}

void StartLanguages(Game& game) {
  const std::string location = LanguagesLocation(game);
  ScanLanguages(game, location);
  game.log.Append("");
  game.log.Append("[AVAILABLE LANGUAGES]");
  for (const auto& [name, entry] : game.languages.map) game.log.Line("Language:", name);
  game.log.Append("");
  game.log.Append("[STARTING GAME]");

  Settings& s = game.settings;
  std::vector<std::string> shipped;
  for (const auto& [name, entry] : game.languages.map) shipped.push_back(entry.id);
  const bool known = std::find(shipped.begin(), shipped.end(), s.Language) != shipped.end();
  // A stored choice must match exactly; a desktop's locale may name a country we do not ship.
  if (!known) s.Language = s.languageFromLocale ? ClosestLanguage(s.Language, shipped) : "en_GB";
  const bool loaded = LoadLanguage(game, location, s.Language);
  game.log.Line("Load language (" + s.Language + "):", loaded ? "OK" : "FAILED");
  // Comes after the scan, which set the index to 0. A failed load is only logged, and start-up
  // goes on with the chosen id.
  SelectLanguage(game, s.Language);
}

}  // namespace presentation
