// The string table: texts by exact key, never emptied.
#include "state/string_table.h"

namespace state {

const std::string& StringTable::Text(const std::string& key) {
  // A missing key stays in the table with an empty text, so later lookups agree.
  return texts_[key];
}

void StringTable::Set(const std::string& key, const std::string& text) { texts_[key] = text; }

}  // namespace state
