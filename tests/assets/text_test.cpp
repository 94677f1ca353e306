// The generator's text code: the rasterised line.
#include <gtest/gtest.h>

#include <string>

#include "assets/generated.h"
#include "common/text.h"

namespace {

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
    // Rows from the baseline down count as below it; a pixel is ink only when its coverage exceeds
    // 128.
    for (int x = 0; x < mask.width; ++x) (y < mask.baseline ? inkAbove : inkBelow) += mask.at(x, y) > 128;
  }
  // On average more than ten inked pixels per column: a mask 200 wide needs over 2000, and then
  // fewer than 40 may lie below the baseline.
  EXPECT_GT(inkAbove, mask.width * 10) << "capitals stand above the baseline";
  EXPECT_LT(inkBelow, inkAbove / 50) << "and hardly any ink below it";
  EXPECT_EQ(font->MissingGlyphs("A \t\u00C5"), U"");
  // A character the face lacks must be reported, or the empty result above would prove nothing.
  EXPECT_EQ(font->MissingGlyphs("\u4E2D"), U"\u4E2D");
}

}  // namespace
