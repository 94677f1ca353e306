// Sprites made ahead on a worker: the same pixels and sizes as making them in turn on the game's
// thread, with or without a worker, and a failure in its own turn.
#include <gtest/gtest.h>
#include <sched.h>

#include <functional>
#include <memory>

#include "fixtures.h"
#include "media/media.h"
#include "media/threads.h"

namespace media_test {
namespace {

using Recipe = media::Media::SpriteRecipe;
using Placement = media::Media::Placement;

// A picture with something in every row and column, so that a resize or a place that is off shows.
media::Pixels Pattern(int w, int h, bool withBlack) {
  media::Pixels p = Solid(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool black = withBlack && (x / 7 + y / 5) % 3 == 0;
      p.argb[static_cast<std::size_t>(y * w + x)] =
          black ? 0xFF000000u : (static_cast<std::uint32_t>(55 + (x * 3 + y) % 200) << 24) | (x * 5 % 256) << 16 |
                                    (y * 3 % 256) << 8 | ((x + y) % 256);
    }
  return p;
}

std::function<std::shared_ptr<const Bytes>()> From(const Bytes& bytes) {
  auto file = std::make_shared<const Bytes>(bytes);
  return [file] { return file; };
}

class SpriteAhead : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 90;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(m.InitSprites());
    ASSERT_TRUE(m.OpenWindow(kW, kH, "Test", false));
    ASSERT_TRUE(m.OpenWindowedScreen(kW, kH));
    m.SetSpriteFiltering(true);
    const Bytes keyed = EncodePng(Pattern(60, 40, true));
    const Bytes alpha = EncodePng(Pattern(90, 30, false));
    // Four times the screen (decoded at a reduced scale), smaller than it (enlarged from the
    // whole picture), and a PNG narrower than the screen (black at both sides).
    const Bytes large = EncodeJpeg(Pattern(4 * kW, 4 * kH, false));
    const Bytes small = EncodeJpeg(Pattern(100, 50, false));
    const Bytes narrow = EncodePng(Pattern(120, 90, false));
    recipes = {
        // A panel's master: its own size, zoomed ahead to its panels' size too.
        {From(keyed), media::SpriteKind::Keyed, nullptr, 0, 0, [](int w, int h) { return Placement{0, 0, w / 2, h / 3}; }},
        {From(alpha), media::SpriteKind::Alpha, [](int w, int h) { return Placement{0, 0, w / 2, h * 3}; }},
        {From(large), media::SpriteKind::Alpha, [](int, int) { return Placement{-4, 0, kW + 8, kH}; }, kW, kH},
        {From(small), media::SpriteKind::Alpha, [](int, int) { return Placement{-10, 0, kW + 20, kH}; }, kW, kH},
        {From(narrow), media::SpriteKind::Alpha, [](int w, int h) { return Placement{20, 0, w, h}; }, kW, kH},
    };
    files = {keyed, alpha, large, small, narrow};
  }

  // What the recipe makes when made now, a call at a time.
  media::Pixels MadeInTurn(const Recipe& r, const Bytes& file, int& imageWidth) {
    constexpr int kSprite = 50;
    if (r.canvasWidth > 0) {
      const int image = m.CatchImage(media::kAny, file);
      EXPECT_NE(image, media::kNone);
      const Placement at = r.place(m.ImageWidth(image), m.ImageHeight(image));
      if (at.width != m.ImageWidth(image) || at.height != m.ImageHeight(image)) {
        EXPECT_TRUE(m.ResizeImage(image, at.width, at.height));
      }
      EXPECT_NE(m.CreateSprite(kSprite, r.canvasWidth, r.canvasHeight), media::kNone);
      EXPECT_TRUE(m.StartDrawingOnSprite(kSprite));
      m.DrawImage(image, at.x, at.y);
      m.StopDrawing();
      m.FreeImage(image);
    } else {
      EXPECT_NE(m.CatchSprite(kSprite, file, r.kind), media::kNone);
      const Placement at = r.place ? r.place(m.SpriteImageWidth(kSprite), m.SpriteImageHeight(kSprite)) : Placement{};
      if (at.width > 0 && at.height > 0) m.ZoomSprite(kSprite, at.width, at.height);
      m.SettleSprite(kSprite);
    }
    imageWidth = m.SpriteImageWidth(kSprite);
    media::Pixels p = m.SpritePixels(kSprite);
    m.FreeSprite(kSprite);
    return p;
  }

  media::Media m;
  std::vector<Recipe> recipes;
  std::vector<Bytes> files;
};

TEST_F(SpriteAhead, MakesWhatMakingInTurnMakesWithOrWithoutAWorker) {
  std::vector<media::Pixels> expected;
  std::vector<int> widths;
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    int w = 0;
    expected.push_back(MadeInTurn(recipes[i], files[i], w));
    widths.push_back(w);
  }
  ASSERT_NE(expected[2].argb, expected[3].argb);
  // One core (made as taken), a worker, and a worker that could not be started.
  for (const int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    cpu_set_t saved, one;
    sched_getaffinity(0, sizeof saved, &saved);
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &saved)) {
        CPU_SET(c, &one);
        break;
      }
    if (mode == 1) sched_setaffinity(0, sizeof one, &one);
    if (mode == 3) media::FailThreadStartForTest(1);
    m.MakeSpritesAhead(recipes);
    media::FailThreadStartForTest(0);
    for (std::size_t i = 0; i < recipes.size(); ++i) {
      SCOPED_TRACE(i);
      const int number = 60 + static_cast<int>(i);
      ASSERT_EQ(m.TakeSpriteAhead(number), number);
      EXPECT_EQ(m.SpriteImageWidth(number), widths[i]);
      const media::Pixels made = m.SpritePixels(number);
      EXPECT_EQ(made.width, expected[i].width);
      EXPECT_EQ(made.height, expected[i].height);
      EXPECT_TRUE(made.argb == expected[i].argb);
      if (recipes[i].zoomedToo) {
        // Zoomed to the size made ahead: what zooming it now gives, and zoomed back its own image.
        ASSERT_NE(m.CatchSprite(50, files[i], recipes[i].kind), media::kNone);
        m.ZoomSprite(50, 30, 13);
        m.ZoomSprite(number, 30, 13);
        EXPECT_TRUE(m.SpritePixels(number).argb == m.SpritePixels(50).argb);
        m.ZoomSprite(number, 60, 40);
        EXPECT_TRUE(m.SpritePixels(number).argb == expected[i].argb);
        m.FreeSprite(50);
      }
      m.FreeSprite(number);
    }
    // The line is used up.
    EXPECT_EQ(m.TakeSpriteAhead(70), media::kNone);
    EXPECT_FALSE(m.SpritesAheadBusy());
    sched_setaffinity(0, sizeof saved, &saved);
  }
}

// A master let go of its own image zooms to a new size from the image read and decoded again, as a
// master that kept it; when its file can no longer be read, from the pixels it shows.
TEST_F(SpriteAhead, AMasterLetGoOfItsOriginalReadsItAgainToZoom) {
  ASSERT_NE(m.CatchSprite(50, files[0], recipes[0].kind), media::kNone);
  bool readable = true;
  int reads = 0;
  std::vector<Recipe> line = {recipes[0]};
  line[0].read = [&, file = std::make_shared<const Bytes>(files[0])]() -> std::shared_ptr<const Bytes> {
    ++reads;
    return readable ? file : nullptr;
  };
  m.MakeSpritesAhead(line);
  ASSERT_EQ(m.TakeSpriteAhead(60), 60);
  m.ZoomSprite(60, 30, 13);
  const int readsBefore = reads;
  m.LetGoOfOriginal(60);
  m.ZoomSprite(60, 30, 13);  // the size it shows: nothing to read
  EXPECT_EQ(reads, readsBefore);
  for (const auto& [w, h] : {std::pair{45, 20}, std::pair{60, 40}, std::pair{90, 55}}) {
    SCOPED_TRACE(w);
    m.ZoomSprite(50, w, h);
    m.ZoomSprite(60, w, h);
    EXPECT_TRUE(m.SpritePixels(60).argb == m.SpritePixels(50).argb);
  }
  EXPECT_EQ(reads, readsBefore + 3);
  readable = false;
  m.ZoomSprite(60, 20, 10);
  EXPECT_EQ(m.SpritePixels(60).width, 20);
  EXPECT_EQ(m.SpritePixels(60).height, 10);
}

TEST_F(SpriteAhead, AFileThatCannotBeReadOrDecodedFailsInItsOwnTurn) {
  const Bytes broken(files[0].begin(), files[0].begin() + static_cast<long>(files[0].size() / 2));
  std::vector<Recipe> line = {recipes[1], {From(broken), media::SpriteKind::Keyed, nullptr},
                              {[] { return std::shared_ptr<const Bytes>(); }, media::SpriteKind::Alpha, nullptr},
                              recipes[0]};
  m.MakeSpritesAhead(line);
  EXPECT_EQ(m.TakeSpriteAhead(60), 60);
  EXPECT_EQ(m.TakeSpriteAhead(61), media::kNone);
  EXPECT_FALSE(m.IsSprite(61));
  EXPECT_EQ(m.TakeSpriteAhead(62), media::kNone);
  EXPECT_EQ(m.TakeSpriteAhead(63), 63);
}

TEST_F(SpriteAhead, ClosingTheScreenDropsWhatWasNotTaken) {
  m.MakeSpritesAhead(recipes);
  EXPECT_EQ(m.TakeSpriteAhead(60), 60);
  m.CloseScreenAndWindow();
  EXPECT_EQ(m.TakeSpriteAhead(61), media::kNone);
  m.MakeSpritesAhead(recipes);
  m.ReleaseAll();  // left making when the layer goes
}

}  // namespace
}  // namespace media_test
