// Upper case by Unicode's full case mappings, looked up in the tables generated from its data.
#include "presentation/upper_case.h"

#include <algorithm>
#include <vector>

#include "formats/utf8.h"
#include "presentation/upper_case_table.h"

namespace presentation {
namespace {

using detail::LanguageUpperCase;

const detail::UpperCaseEntry* Find(char32_t c) {
  const detail::UpperCaseEntry* begin = detail::kUpperCaseTable;
  const detail::UpperCaseEntry* end = begin + detail::kUpperCaseTableSize;
  const auto* found = std::lower_bound(begin, end, c, [](const auto& e, char32_t v) { return e.lower < v; });
  return found != end && found->lower == c ? found : nullptr;
}

bool InRanges(const detail::CodeRange* ranges, std::size_t size, char32_t c) {
  const auto* end = ranges + size;
  const auto* found = std::lower_bound(ranges, end, c, [](const auto& r, char32_t v) { return r.last < v; });
  return found != end && found->first <= c;
}

// "tr_TR", "TR-cy" and "tr" all as "tr".
std::string LanguagePart(std::string_view id) {
  std::string part(id.substr(0, id.find_first_of("_-.@")));
  for (char& c : part)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return part;
}

// A soft-dotted letter before position `at`, with only marks of other classes than 0 and
// above between them.
bool AfterSoftDotted(const std::vector<char32_t>& text, std::size_t at) {
  while (at > 0) {
    const char32_t c = text[--at];
    if (InRanges(detail::kSoftDotted, detail::kSoftDottedSize, c)) return true;
    if (!InRanges(detail::kOtherMarks, detail::kOtherMarksSize, c)) return false;
  }
  return false;
}

char32_t BaseLetter(char32_t c) {
  const detail::BaseLetter* begin = detail::kBaseLetters;
  const detail::BaseLetter* end = begin + detail::kBaseLettersSize;
  const auto* found = std::lower_bound(begin, end, c, [](const auto& e, char32_t v) { return e.code < v; });
  return found != end && found->code == c ? found->base : c;
}

}  // namespace

std::u32string NameOrderKey(std::string_view utf8) {
  std::u32string key;
  for (char32_t c : formats::DecodeUtf8(UpperCase(utf8))) {
    if (c >= 0x300 && c <= 0x36F) continue;  // an accent typed apart from its letter
    key += BaseLetter(c);
  }
  return key;
}

std::string UpperCase(std::string_view utf8, std::string_view languageId) {
  const std::string language = LanguagePart(languageId);
  std::vector<const LanguageUpperCase*> special;
  for (std::size_t i = 0; i < detail::kLanguageUpperCaseSize; ++i)
    if (language == detail::kLanguageUpperCase[i].language) special.push_back(&detail::kLanguageUpperCase[i]);

  std::string out;
  out.reserve(utf8.size());
  std::vector<char32_t> before;  // the characters read so far, for the contexts
  std::size_t i = 0;
  while (i < utf8.size()) {
    const formats::Utf8Char c = formats::DecodeUtf8At(utf8, i);
    const LanguageUpperCase* own = nullptr;
    if (c.valid)
      for (const LanguageUpperCase* s : special)
        if (s->lower == c.code &&
            (s->context == LanguageUpperCase::kAlways || AfterSoftDotted(before, before.size())))
          own = s;
    const detail::UpperCaseEntry* entry = c.valid && own == nullptr ? Find(c.code) : nullptr;
    if (own) {
      for (char32_t u : own->upper)
        if (u != 0) formats::AppendUtf8(out, u);
    } else if (entry) {
      for (char32_t u : entry->upper)
        if (u != 0) formats::AppendUtf8(out, u);
    } else {
      out.append(utf8.substr(i, c.length));  // no upper case, or malformed: kept byte for byte
    }
    // A malformed byte breaks any context as an unknown character does.
    before.push_back(c.valid ? c.code : 0xFFFD);
    i += c.length;
  }
  return out;
}

}  // namespace presentation
