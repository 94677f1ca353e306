// Rich text layout with the real font: wrapping, line feeds and highlights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "formats/pack.h"
#include "media/media.h"
#include "presentation/rich_text.h"
#include "presentation/sprite_text.h"
#include "state/layout.h"

namespace {

using presentation::DrawRichText;

constexpr media::Rgb kNormal{255, 255, 255}, kLight{246, 130, 52};

struct Piece {
  int x, y;
  std::string text;
  bool highlighted;
  friend bool operator==(const Piece&, const Piece&) = default;
};
std::ostream& operator<<(std::ostream& o, const Piece& p) {
  return o << "(" << p.x << "," << p.y << " '" << p.text << "'" << (p.highlighted ? " hl" : "") << ")";
}

// Measures with the game's font at the help size and records each line's runs where they would go.
class Recorder : public presentation::RichTextTarget {
 public:
  explicit Recorder(media::Media& m) : media_(m) {}
  int Width(const std::string& t) override { return media_.TextWidth(t); }
  void DrawLine(int x, int y, const std::vector<presentation::RichRun>& runs) override {
    for (const auto& run : runs) {
      pieces.push_back({x, y, run.text, run.front == kLight});
      x += media_.TextWidth(run.text);
    }
  }
  std::vector<Piece> pieces;

 private:
  media::Media& media_;
};

class RichText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    media_ = new media::Media;
    ASSERT_TRUE(media_->InitSprites());
    auto pack = formats::PackReader::Open(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
    ASSERT_TRUE(pack);
    const auto font = pack->Read("BebasNeue-Regular.ttf");
    ASSERT_TRUE(font);
    ASSERT_TRUE(media_->RegisterFont(*font));
    ASSERT_NE(media_->LoadFont(state::font::kHelp, "Bebas Neue", 40), media::kNone);
    const auto body = pack->Read("NotoSans-Regular.ttf");
    ASSERT_TRUE(body);
    ASSERT_TRUE(media_->RegisterFont(*body));
    ASSERT_NE(media_->LoadFont(kBodyFont, "Noto Sans", 27), media::kNone);
    ASSERT_NE(media_->CreateImage(1, 64, 64), media::kNone);
  }
  static void TearDownTestSuite() { delete media_; }
  void SetUp() override {
    ASSERT_TRUE(media_->StartDrawingOnImage(1));
    media_->DrawingFont(state::font::kHelp);
  }
  void TearDown() override { media_->StopDrawing(); }
  int W(const std::string& t) { return media_->TextWidth(t); }
  std::vector<Piece> Lay(const std::string& text, int right = 1200) {
    Recorder r(*media_);
    DrawRichText(r, 40, 160, right, 60, text, kNormal, kLight);
    return r.pieces;
  }
  static constexpr int kBodyFont = 7;
  static media::Media* media_;
};
media::Media* RichText::media_ = nullptr;

TEST_F(RichText, WordsOfALineFormOneRunWithTheirBlanks) {
  EXPECT_EQ(Lay("SWAP TILES"), (std::vector<Piece>{{40, 160, "SWAP TILES", false}}));
  EXPECT_EQ(Lay(""), std::vector<Piece>{});
  EXPECT_EQ(Lay("A  B"), (std::vector<Piece>{{40, 160, "A  B", false}}));
}

TEST_F(RichText, WrapsBeforeAWordThatWouldPassTheRightEdge) {
  const int right = 40 + W("SWAP TILES");
  // "TILES" ends exactly at right and stays; "NOW" moves down.
  EXPECT_EQ(Lay("SWAP TILES NOW", right),
            (std::vector<Piece>{{40, 160, "SWAP TILES", false}, {40, 220, "NOW", false}}));
  // A word wider than the whole box leaves the first line empty and runs past right.
  EXPECT_EQ(Lay("ENORMOUSLYLONGWORD", 40 + W("ENORMOUS")), (std::vector<Piece>{{40, 220, "ENORMOUSLYLONGWORD", false}}));
  // The codes do not count when measuring.
  EXPECT_EQ(Lay("SWAP c{TILES}", right),
            (std::vector<Piece>{{40, 160, "SWAP ", false}, {40 + W("SWAP "), 160, "TILES", true}}));
}

TEST_F(RichText, LineFeeds) {
  EXPECT_EQ(Lay("A n{1} B")[1], (Piece{40, 220, "B", false}));
  EXPECT_EQ(Lay("A n{2} B")[1], (Piece{40, 280, "B", false}));
  EXPECT_EQ(Lay("A n{0} B")[1], (Piece{40, 160, "B", false}));
  EXPECT_EQ(Lay("A n{} B")[1], (Piece{40, 160, "B", false}));
  // Not a line feed: drawn without its brace.
  EXPECT_EQ(Lay("n{2}x"), (std::vector<Piece>{{40, 160, "n{2x", false}}));
}

TEST_F(RichText, Highlights) {
  EXPECT_EQ(Lay("c{GRID}"), (std::vector<Piece>{{40, 160, "GRID", true}}));
  EXPECT_EQ(Lay("c{RIGHT BUTTON} CANCELS"),
            (std::vector<Piece>{{40, 160, "RIGHT BUTTON", true}, {40 + W("RIGHT BUTTON"), 160, " CANCELS", false}}));
  EXPECT_EQ(Lay("PLAIN}"), (std::vector<Piece>{{40, 160, "PLAIN", false}}));
  // Codes inside a word: the part before, the highlighted part, the part after.
  const int x1 = 40 + W("(");
  EXPECT_EQ(Lay("(c{F2}),"), (std::vector<Piece>{{40, 160, "(", false}, {x1, 160, "F2", true},
                                                 {x1 + W("F2"), 160, "),", false}}));
}

// The title face carries a kerning table and is set with it; "HH" has no pair, so it adds up.
TEST_F(RichText, TextIsKernedByTheFontsOwnPairs) {
  for (const char* pair : {"AV", "VA"}) {
    const std::string p(pair);
    EXPECT_LT(W(p), W(p.substr(0, 1)) + W(p.substr(1))) << pair;
  }
  EXPECT_EQ(W("HH"), 2 * W("H"));
  // A kerned pair keeps its ink where the width says: the text's ink ends inside its cell's end.
  const media::InkBox ink = media_->TextInk("AVA");
  EXPECT_LE(ink.right, W("AVA") + 1);
}

// The faults seen on small and large screens: words run together or gaps that differ from line to
// line. A line with highlights, set on a sprite shown at three sizes, must come out pixel for pixel
// as the same words drawn as one text at that size, and its words must stand apart: in the title
// face's capitals and in the body face's sentence case.
TEST_F(RichText, WordGapsAreTheDrawnFontsOwnAtEverySize) {
  media_->StopDrawing();
  constexpr media::Rgb kBack{191, 4, 0}, kAlmostNormal{254, 255, 255};
  struct Line {
    int font;
    const char* rich;
    const char* plain;
  };
  const Line lines[] = {
      {state::font::kHelp, "c{MIDDLE BUTTON} AND c{ESCAPE}", "MIDDLE BUTTON AND ESCAPE"},
      {state::font::kHelp, "M c{MUSIC} BUTTON, c{H}", "M MUSIC BUTTON, H"},
      {state::font::kHelp, "WYBIERZ c{OBRAZEK}", "WYBIERZ OBRAZEK"},
      {state::font::kHelp, "AUGEN-KNOPF c{ZEIGEN}", "AUGEN-KNOPF ZEIGEN"},
      {state::font::kHelp, "c{AUSWAHL} AUF DER", "AUSWAHL AUF DER"},
      {kBodyFont, "the c{middle button} or the c{eye button} shows it", "the middle button or the eye button shows it"},
      {kBodyFont, "c{M} music, c{N} sound effects, c{F2} screenshot", "M music, N sound effects, F2 screenshot"},
      {kBodyFont, "c{Wybierz obrazek} i c{rozmiar}: kafelków", "Wybierz obrazek i rozmiar: kafelków"},
      {kBodyFont, "der c{Augen-Knopf} zeigt das ganze Bild", "der Augen-Knopf zeigt das ganze Bild"},
      {kBodyFont, "Avec c{Échap} ou la c{manette}, il y a « Oui »", "Avec Échap ou la manette, il y a « Oui »"},
  };
  constexpr int kImageW = 1280, kImageH = 100;
  for (const double scale : {0.47, 0.8, 1.5}) {
    const int w = static_cast<int>(kImageW * scale), h = static_cast<int>(kImageH * scale);
    for (const auto& [font, rich, plain] : lines) {
      SCOPED_TRACE(std::string(plain) + " at " + std::to_string(w));
      ASSERT_NE(media_->CreateSprite(2, kImageW, kImageH), media::kNone);
      media_->ZoomSprite(2, w, h);
      {
        presentation::SpriteText text(*media_, 2);
        text.Font(font);
        presentation::SpriteText::Rich target(text, kBack);
        DrawRichText(target, 40, 20, 1240, 60, rich, kNormal, kAlmostNormal);
      }
      ASSERT_NE(media_->CreateSprite(3, kImageW, kImageH), media::kNone);
      media_->ZoomSprite(3, w, h);
      ASSERT_TRUE(media_->StartDrawingOnSprite(3));
      media_->DrawingFont(font, static_cast<double>(h) / kImageH);
      const int x0 = static_cast<int>(std::lround(40.0 * w / kImageW)), y0 = static_cast<int>(std::lround(20.0 * h / kImageH));
      const int blank = media_->TextWidth(" "), cellH = media_->TextHeight(plain);
      media_->DrawText(x0, y0, plain, kNormal, kBack);
      media_->StopDrawing();
      const media::Pixels got = media_->SpritePixels(2), want = media_->SpritePixels(3);
      ASSERT_EQ(got.argb.size(), want.argb.size());
      int differing = 0;
      for (std::size_t i = 0; i < got.argb.size(); ++i)
        for (int shift : {0, 8, 16})
          differing += std::abs(static_cast<int>((got.argb[i] >> shift) & 0xFF) - static_cast<int>((want.argb[i] >> shift) & 0xFF)) > 1;
      EXPECT_EQ(differing, 0);
      // Words apart: as many blank stretches of two thirds of a blank or more as gaps between words
      // (the widest gap between two letters is about half a blank).
      std::vector<bool> inked(static_cast<std::size_t>(w), false);
      for (int y = y0; y < std::min(h, y0 + cellH); ++y)
        for (int x = 0; x < w; ++x) {
          const std::uint32_t p = want.argb[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
          if (p != 0 && p != (0xBFu << 16 | 0x04u << 8)) inked[static_cast<std::size_t>(x)] = true;
        }
      int gaps = 0, run = 0;
      bool seenInk = false;
      for (int x = 0; x < w; ++x) {
        if (inked[static_cast<std::size_t>(x)]) {
          if (seenInk && 3 * run >= 2 * blank) ++gaps;
          seenInk = true;
          run = 0;
        } else {
          ++run;
        }
      }
      const std::string words = plain;
      EXPECT_EQ(gaps, static_cast<int>(std::count(words.begin(), words.end(), ' ')));
    }
  }
}

}  // namespace
