// UTF-8 decoding and encoding shared by text drawing, case mapping and the asset generator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

// One character read from UTF-8 text. A malformed, overlong, surrogate, out-of-range or
// truncated sequence is invalid and spans its first byte only, so reading resumes at the next.
struct Utf8Char {
  char32_t code = 0;    // U+FFFD when invalid
  std::size_t length = 1;
  bool valid = false;
};

// The character starting at text[at]; at must be below text.size().
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);

// Code points of UTF-8 text; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Appends c as UTF-8 (one to four bytes); c must be a code point below 0x110000.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace formats
