// The available languages, the language list of the settings screen, and loading a language.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace frame {

struct Game;
class StringTable;

struct LanguageEntry {
  std::string id;    // file name without ".language"
  std::string name;  // "tLangFileNAME", the map's key
  std::string version, date, author, langId, software;
  int flagImage = -1;  // media image, or -1
};

struct LanguageListEntry {
  std::string id;
  std::string name;
};

struct Languages {
  std::map<std::string, LanguageEntry> map;  // by display name
  std::vector<LanguageListEntry> LanguageList;
  int current = 0;  // position in LanguageList
};

// The user's locale as a language id ("de_DE"); "" when the platform gives none.
std::string DefaultLanguageId();
// The shipped language for a locale's default id: the id itself when shipped, otherwise the
// first shipped id (in sorted order) with the same language part ("de_AT" takes "de_DE"),
// otherwise "en_GB".
std::string ClosestLanguage(const std::string& localeId, std::vector<std::string> shipped);
// "Frostkeld.languages" in DataDir.
std::string LanguagesLocation(const Game& game);
// Fills the language map and LanguageList from a folder or a pack; false when it is neither.
bool ScanLanguages(Game& game, const std::string& location);
// Sets every key of the language's groups in the StringTable; false (table unchanged) when
// the file cannot be read.
bool LoadLanguage(Game& game, const std::string& location, const std::string& id);
bool LoadLanguage(Game& game, const std::string& id);  // from LanguagesLocation
// Makes the first entry with this id current; without one the last entry stays current.
void SelectLanguage(Game& game, const std::string& id);
// Start-up: scan, log the list, fall back to "en_GB", load and select the language.
void StartLanguages(Game& game);

}  // namespace frame
