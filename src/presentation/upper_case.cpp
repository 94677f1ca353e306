// Upper case by Unicode's full case mappings, looked up in the table generated from its data.
#include "presentation/upper_case.h"

#include <algorithm>

#include "formats/utf8.h"
#include "presentation/upper_case_table.h"

namespace presentation {
namespace {

const detail::UpperCaseEntry* Find(char32_t c) {
  const detail::UpperCaseEntry* begin = detail::kUpperCaseTable;
  const detail::UpperCaseEntry* end = begin + detail::kUpperCaseTableSize;
  const auto* found = std::lower_bound(begin, end, c, [](const auto& e, char32_t v) { return e.lower < v; });
  return found != end && found->lower == c ? found : nullptr;
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const formats::Utf8Char c = formats::DecodeUtf8At(utf8, i);
    const detail::UpperCaseEntry* entry = c.valid ? Find(c.code) : nullptr;
    if (entry) {
      for (char32_t u : entry->upper)
        if (u != 0) formats::AppendUtf8(out, u);
    } else {
      out.append(utf8.substr(i, c.length));  // no upper case, or malformed: kept byte for byte
    }
    i += c.length;
  }
  return out;
}

}  // namespace presentation
