// The string table: texts by exact key, never emptied.
#include "state/string_table.h"

namespace state {

const std::string& StringTable::Text(const std::string& key) {
  // A missing key stays in the table with an empty text, so later lookups agree.
  return texts_[key];
}

std::string StringTable::TextOr(const std::string& key, const std::string& fallback) const {
  const auto it = texts_.find(key);
  return it == texts_.end() || it->second.empty() ? fallback : it->second;
}

void StringTable::Set(const std::string& key, const std::string& text) { texts_[key] = text; }

}  // namespace state
