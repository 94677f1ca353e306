// The available languages and the language list of the settings screen.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace state {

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
  std::vector<LanguageListEntry> LanguageList;  // by display name as a reader orders names
  int current = 0;  // position in LanguageList
  std::string shown;  // id of the language last loaded, whose texts the menus show
};

}  // namespace state
