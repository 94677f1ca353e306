// The generator's text code: UTF-8 decoding of translated texts and the rasterised line.
#include <gtest/gtest.h>

#include <string>

#include "assets/generated.h"
#include "common/text.h"

namespace {

using assetgen::DecodeUtf8;

TEST(Text, DecodesUtf8AndReplacesEachMalformedByte) {
  const struct {
    std::string bytes;
    std::u32string codes;
    const char* why;
  } cases[] = {
      {"Zur\xC3\xBC" "ck", U"Zur\u00FCck", "two-byte letter"},
      {"\xE2\x80\x94", U"\u2014", "three-byte dash"},
      {"\xF0\x9F\x98\x80", U"\U0001F600", "four-byte code point"},
      {"a\xC3", U"a\uFFFD", "sequence cut by the end"},
      {"\xE2\x80" "x", U"\uFFFD\uFFFDx", "sequence cut by an ASCII byte"},
      {"\x80" "b", U"\uFFFDb", "stray continuation byte"},
      {"\xC0\xAF", U"\uFFFD\uFFFD", "overlong slash"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", "surrogate half"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", "beyond U+10FFFF"},
      {"\xFF", U"\uFFFD", "byte never in UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.codes) << c.why;
}

TEST(Text, RendersALineAsWideAsItsMeasure) {
  const auto bytes = assets_test::Entry("BebasNeue-Regular.ttf");
  ASSERT_TRUE(bytes.has_value());
  const auto font = assetgen::TextFont::FromBytes(*bytes);
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->SetPointSize(60));
  EXPECT_EQ(font->LineHeight(), 80);  // the cell the game's buttons are drawn for
  EXPECT_GT(font->Measure("WW"), font->Measure("W"));
  EXPECT_EQ(font->Measure(""), 0);

  const assetgen::TextMask mask = font->Render("FROST");
  EXPECT_GE(mask.width, font->Measure("FROST"));
  EXPECT_EQ(mask.height, font->LineHeight());
  int inkAbove = 0, inkBelow = 0;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) (y < mask.baseline ? inkAbove : inkBelow) += mask.at(x, y) > 128;
  }
  EXPECT_GT(inkAbove, mask.width * 10) << "capitals stand above the baseline";
  EXPECT_LT(inkBelow, inkAbove / 50) << "and hardly any ink below it";
  EXPECT_EQ(font->MissingGlyphs("A \t\u00C5"), U"");
  EXPECT_EQ(font->MissingGlyphs("\u4E2D"), U"\u4E2D");
}

}  // namespace
