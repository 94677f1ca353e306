// UTF-8 decoding: every kind of malformed input is replaced byte by byte.
#include "formats/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks UTF-8 decoding of whole strings and of single characters, then encoding at the points
// where the byte count changes. The whole-string table expects one U+FFFD for each bad byte, not
// one per broken sequence. The single-character call reports code, length and validity, which lets
// a caller step through text and tell a replacement from a U+FFFD that was really there.
TEST(Utf8, DecodesAndReplacesEachMalformedByte) {
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xBC"
  // followed directly by "ck" would swallow the c.
  const struct {
    std::string bytes;
    std::u32string codes;
    const char* why;
  } cases[] = {
      {"Zur\xC3\xBC" "ck", U"Zur\u00FCck", "two-byte letter"},
      {"\xE2\x80\x94", U"\u2014", "three-byte dash"},
      {"\xF0\x9F\x98\x80", U"\U0001F600", "four-byte code point"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", "last code point"},
      {"a\xC3", U"a\uFFFD", "sequence cut by the end"},
      {"\xE2\x80" "x", U"\uFFFD\uFFFDx", "sequence cut by an ASCII byte"},
      {"\x80" "b", U"\uFFFDb", "stray continuation byte"},
      {"\xC0\xAF", U"\uFFFD\uFFFD", "overlong slash"},
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", "three-byte overlong slash"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", "surrogate half"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", "beyond U+10FFFF"},
      {"\xFF", U"\uFFFD", "byte never in UTF-8"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3), "a NUL is a character"},
  };
  for (const auto& c : cases) EXPECT_EQ(formats::DecodeUtf8(c.bytes), c.codes) << c.why;
}

TEST(Utf8, OneCharacterAtATimeTellsValidFromReplaced) {
  // The three characters start at offsets 0, 2 and 4. The overlong pair is reported with length 1,
  // so its second byte is left to be judged by itself.
  const std::string text = "\xC3\xA9\xC0\x80" "\xEF\xBF\xBD";  // é, an overlong NUL, a real U+FFFD
  const formats::Utf8Char e = formats::DecodeUtf8At(text, 0);
  EXPECT_TRUE(e.valid);
  EXPECT_EQ(e.code, U'\u00E9');
  EXPECT_EQ(e.length, 2u);
  const formats::Utf8Char overlong = formats::DecodeUtf8At(text, 2);
  EXPECT_FALSE(overlong.valid);
  EXPECT_EQ(overlong.length, 1u);
  const formats::Utf8Char replacement = formats::DecodeUtf8At(text, 4);
  // Same code as a replacement, yet valid and three bytes long: only the flag and the length tell
  // them apart.
  EXPECT_TRUE(replacement.valid);
  EXPECT_EQ(replacement.code, U'\uFFFD');
  EXPECT_EQ(replacement.length, 3u);
}

}  // namespace

TEST(Utf8, EncodingReadsBackAtEveryLengthBoundary) {
  struct Case {
    char32_t code;
    std::size_t bytes;
  };
  // The last code of each length and the first of the next, for example 0x7FF in two bytes and
  // 0x800 in three, up to the highest code point.
  const Case cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3},
                        {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4}};
  for (const Case& c : cases) {
    std::string text;
    formats::AppendUtf8(text, c.code);
    EXPECT_EQ(text.size(), c.bytes) << std::hex << static_cast<unsigned>(c.code);
    const formats::Utf8Char read = formats::DecodeUtf8At(text, 0);
    EXPECT_TRUE(read.valid) << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(read.code, c.code);
    EXPECT_EQ(read.length, c.bytes);
  }
}
