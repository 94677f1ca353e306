// The upper-case tables generated at build time from Unicode's case data.
#pragma once

#include <cstddef>

namespace presentation::detail {

struct UpperCaseEntry {
  char32_t lower;     // any character that has an upper case
  char32_t upper[3];  // its full upper case, padded with 0
};

// A mapping one language makes in place of the table's, where its context holds.
struct LanguageUpperCase {
  enum Context { kAlways, kAfterSoftDotted };
  char language[4];   // the language part of a language id, "tr"
  char32_t lower;
  char32_t upper[3];  // padded with 0; all 0 drops the character
  Context context;
};

struct CodeRange {
  char32_t first, last;
};

struct BaseLetter {
  char32_t code, base;  // an accented character and the letter it is built on
};

// Sorted by lower.
extern const UpperCaseEntry kUpperCaseTable[];
extern const std::size_t kUpperCaseTableSize;
extern const LanguageUpperCase kLanguageUpperCase[];
extern const std::size_t kLanguageUpperCaseSize;
// Sorted ranges: the Soft_Dotted characters, and the combining marks of a class other than 0
// and above (230), which lie between a soft-dotted letter and its marks without breaking them.
extern const CodeRange kSoftDotted[];
extern const std::size_t kSoftDottedSize;
extern const CodeRange kOtherMarks[];
extern const std::size_t kOtherMarksSize;
// Sorted by code.
extern const BaseLetter kBaseLetters[];
extern const std::size_t kBaseLettersSize;

}  // namespace presentation::detail
