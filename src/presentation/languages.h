// Scanning the languages folder or pack, loading a language into the string table, the list.
#pragma once

#include <string>
#include <vector>

namespace state { struct Game; }

namespace presentation {

// The user's locale as a language id ("de_DE"), or the ids of a LANGUAGE list in order
// ("pt_BR:pt:en"); "" when the platform gives none.
std::string DefaultLanguageId();
// The shipped language for a locale's default ids, each tried in order: the id itself when
// shipped, otherwise a shipped id with the same language part (nn and no counting as nb), the
// one of the language's own country first ("pt_AO" takes "pt_PT", "de_AT" "de_DE"), else the
// first in sorted order; otherwise "en_GB".
std::string ClosestLanguage(const std::string& localeIds, std::vector<std::string> shipped);
// "Frostkeld.languages" in DataDir.
std::string LanguagesLocation(const state::Game& game);
// Fills the language map and LanguageList from a folder or a pack; false when it is neither.
bool ScanLanguages(state::Game& game, const std::string& location);
// Sets every key of the language's groups in the StringTable; false (table unchanged) when
// the file cannot be read.
bool LoadLanguage(state::Game& game, const std::string& location, const std::string& id);
bool LoadLanguage(state::Game& game, const std::string& id);  // from LanguagesLocation
// Makes the first entry with this id current; without one the last entry stays current.
void SelectLanguage(state::Game& game, const std::string& id);
// Start-up: scan, log the list, fall back to "en_GB", load and select the language.
void StartLanguages(state::Game& game);

}  // namespace presentation
