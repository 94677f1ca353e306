// The current language's texts by key; never emptied, a newer language overwrites what it defines.
#pragma once

#include <string>
#include <unordered_map>

namespace state {

class StringTable {
 public:
  // The text of key; a missing key reads as "" (and is added with that empty text).
  const std::string& Text(const std::string& key);
  // The text of key, or fallback (English) when no language loaded so far has it or it is empty.
  std::string TextOr(const std::string& key, const std::string& fallback) const;
  void Set(const std::string& key, const std::string& text);
  bool Has(const std::string& key) const { return texts_.count(key) != 0; }

 private:
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace state
