// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
#include "formats/utf8.h"

namespace formats {

// Converts between UTF-8 and code points, one character at a time. DecodeUtf8At takes the sequence
// length from the lead byte, gathers six bits from each byte that follows and then checks the
// result. DecodeUtf8 moves on by the length it returns, which is at least 1 even for invalid
// input, so its loop ends. AppendUtf8 picks the length from the size of the code and does not
// check for surrogates.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
  static constexpr char32_t Minimum[] = {0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text[at]);
  const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  const Utf8Char invalid{U'\uFFFD', 1, false};
  if (extra < 0) return invalid;
  // The bytes left include the lead itself, so there must be more than extra of them.
  if (text.size() - at <= static_cast<std::size_t>(extra)) return invalid;
  char32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return invalid;
    code = (code << 6) | (next & 0x3F);
  }
  // 0xC0 0x80 passes the bit tests and yields 0, but a two-byte form must reach 0x80, so it is
  // refused as overlong.
  if (code < Minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return invalid;
  return {code, static_cast<std::size_t>(extra) + 1, true};
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, i);
    out.push_back(c.code);
    i += c.length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes 0xE2 0x82 0xAC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace formats
