// Rich text layout with the real font: wrapping, line feeds and highlights.
#include <gtest/gtest.h>

#include <vector>

#include "formats/pack.h"
#include "media/media.h"
#include "presentation/rich_text.h"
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

// Measures with the game's font at the help size and records what would be drawn.
class Recorder : public presentation::RichTextTarget {
 public:
  explicit Recorder(media::Media& m) : media_(m) {}
  int Width(const std::string& t) override { return media_.TextWidth(t); }
  int Draw(int x, int y, const std::string& t, media::Rgb front) override {
    pieces.push_back({x, y, t, front == kLight});
    return x + media_.TextWidth(t);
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
  static media::Media* media_;
};
media::Media* RichText::media_ = nullptr;

TEST_F(RichText, WordsFollowEachOtherWithABlank) {
  EXPECT_EQ(Lay("SWAP TILES"),
            (std::vector<Piece>{{40, 160, "SWAP ", false}, {40 + W("SWAP "), 160, "TILES ", false}}));
  EXPECT_EQ(Lay(""), (std::vector<Piece>{{40, 160, " ", false}}));
  EXPECT_EQ(Lay("A  B"), (std::vector<Piece>{{40, 160, "A ", false},
                                             {40 + W("A "), 160, " ", false},
                                             {40 + W("A  "), 160, "B ", false}}));
}

TEST_F(RichText, WrapsBeforeAWordThatWouldPassTheRightEdge) {
  const int right = 40 + W("SWAP ") + W("TILES");
  // "TILES" ends exactly at right and stays; "NOW" moves down.
  EXPECT_EQ(Lay("SWAP TILES NOW", right),
            (std::vector<Piece>{{40, 160, "SWAP ", false},
                                {40 + W("SWAP "), 160, "TILES ", false},
                                {40, 220, "NOW ", false}}));
  // A word wider than the whole box leaves the first line empty and runs past right.
  EXPECT_EQ(Lay("ENORMOUSLYLONGWORD", 40 + W("ENORMOUS")), (std::vector<Piece>{{40, 220, "ENORMOUSLYLONGWORD ", false}}));
  // The codes do not count when measuring.
  const int tight = 40 + W("SWAP ") + W("TILES");
  EXPECT_EQ(Lay("SWAP c{TILES}", tight)[1].y, 160);
}

TEST_F(RichText, LineFeeds) {
  EXPECT_EQ(Lay("A n{1} B")[1], (Piece{40, 220, "B ", false}));
  EXPECT_EQ(Lay("A n{2} B")[1], (Piece{40, 280, "B ", false}));
  EXPECT_EQ(Lay("A n{0} B")[1], (Piece{40, 160, "B ", false}));
  EXPECT_EQ(Lay("A n{} B")[1], (Piece{40, 160, "B ", false}));
  // Not a line feed: drawn around its brace.
  EXPECT_EQ(Lay("n{2}x"), (std::vector<Piece>{{40, 160, "n{2", false}, {40 + W("n{2"), 160, "x ", false}}));
}

TEST_F(RichText, Highlights) {
  EXPECT_EQ(Lay("c{GRID}"), (std::vector<Piece>{{40, 160, "GRID ", true}}));
  const auto two = Lay("c{RIGHT BUTTON} CANCELS");
  ASSERT_EQ(two.size(), 3u);
  EXPECT_TRUE(two[0].highlighted);
  EXPECT_EQ(two[1].text, "BUTTON ");
  EXPECT_TRUE(two[1].highlighted);
  EXPECT_FALSE(two[2].highlighted);
  EXPECT_EQ(Lay("PLAIN}"), (std::vector<Piece>{{40, 160, "PLAIN ", false}}));
  // Codes inside a word: the part before, the highlighted part, the part after.
  const int x1 = 40 + W("(");
  EXPECT_EQ(Lay("(c{F2}),"), (std::vector<Piece>{{40, 160, "(", false}, {x1, 160, "F2", true},
                                                 {x1 + W("F2"), 160, "), ", false}}));
}

}  // namespace
