// The whole layer headless (SDL's dummy drivers): drawing through the display list, text,
// sprites, input with the no-lost-click rule, window events, and sounds with no real device.
#include "media/media.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixtures.h"
#include "media/decode.h"
#include "media/system.h"
#include "media/timing.h"

namespace media_test {
namespace {

using media::Rgb;

std::uint32_t At(const media::Pixels& p, int x, int y) {
  return p.argb[static_cast<std::size_t>(y) * p.width + x] & 0x00FFFFFFu;
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(m.InitSprites());
    ASSERT_TRUE(m.InitKeyboard());
    ASSERT_TRUE(m.InitMouse());
    ASSERT_TRUE(m.OpenWindow(160, 90, "Test", false));
    ASSERT_TRUE(m.OpenWindowedScreen(160, 90));
    m.ShowWindow();
    m.SetFrameRate(0);
  }
  // A sprite of one colour, from a PNG as the game's are.
  void SolidSprite(int number, int w, int h, std::uint32_t argb) {
    ASSERT_EQ(m.CatchSprite(number, EncodePng(Solid(w, h, argb)), media::SpriteKind::Alpha), number);
  }
  // A blue sprite the size of the screen, drawn as the game draws its own.
  int BlueBackground() {
    const int back = m.CreateSprite(media::kAny, 160, 90);
    EXPECT_TRUE(m.StartDrawingOnSprite(back));
    m.Box(0, 0, 160, 90, {0, 0, 255});
    m.StopDrawing();
    return back;
  }
  media::Media m;
};

TEST_F(Headless, FrameDrawsInCallOrderWithBlendingAndKeying) {
  const int back = m.CreateSprite(media::kAny, 100, 50);
  ASSERT_GE(back, media::kFirstAutoNumber);
  ASSERT_TRUE(m.StartDrawingOnSprite(back));
  m.Box(0, 0, 100, 50, {0, 0, 255});
  m.StopDrawing();
  media::Pixels half = Solid(10, 10, 0x80FF0000u);
  ASSERT_EQ(m.CatchSprite(5, EncodePng(half), media::SpriteKind::Alpha), 5);
  media::Pixels keyed = Solid(10, 10, 0xFF00FF00u);
  keyed.argb[0] = 0xFF000000u;  // pure black: transparent when keyed
  ASSERT_EQ(m.CatchSprite(6, EncodePng(keyed), media::SpriteKind::Keyed), 6);

  m.ClearScreen({10, 20, 30});
  m.DisplaySprite(back, 10, 10);
  m.DisplayTransparentSprite(5, 20, 20);
  m.DisplayTransparentSprite(6, 40, 20);
  m.DisplaySprite(5, 60, 20);  // opaque: alpha ignored
  m.FlipBuffers();
  const media::Pixels p = m.ScreenPixels();
  ASSERT_EQ(p.width, 160);
  EXPECT_EQ(At(p, 0, 0), 0x0A141Eu);
  EXPECT_EQ(At(p, 10, 10), 0x0000FFu);
  EXPECT_EQ(At(p, 25, 25), 0x80007Fu);  // half red over blue
  EXPECT_EQ(At(p, 40, 20), 0x0000FFu);  // the keyed black pixel shows what is below
  EXPECT_EQ(At(p, 41, 20), 0x00FF00u);
  EXPECT_EQ(At(p, 65, 25), 0xFF0000u);
  EXPECT_EQ(At(p, 150, 80), 0x0A141Eu);

  // The next frame moves one sprite; the rest stays, the old place is drawn anew.
  m.ClearScreen({10, 20, 30});
  m.DisplaySprite(back, 10, 10);
  m.DisplayTransparentSprite(5, 20, 20);
  m.DisplayTransparentSprite(6, 40, 20);
  m.DisplaySprite(5, 130, 70);
  m.FlipBuffers();
  const media::Pixels q = m.ScreenPixels();
  EXPECT_EQ(At(q, 65, 25), 0x0000FFu);
  EXPECT_EQ(At(q, 135, 75), 0xFF0000u);
  EXPECT_EQ(At(q, 25, 25), 0x80007Fu);
  // A frame with nothing drawn keeps the last one on screen.
  m.FlipBuffers();
  EXPECT_EQ(m.ScreenPixels().argb, q.argb);
}

// An opaque sprite sliding down over the screen (the splash leaving the menu): where it hides
// a whole strip of tile rows nothing under it is drawn, and where it hides part of one the rest
// of that strip still shows what is under it.
TEST_F(Headless, ASlidingOpaqueSpriteHidesOnlyWhatIsUnderIt) {
  const int back = BlueBackground();
  SolidSprite(5, 160, 90, 0xFFFF0000u);
  SolidSprite(6, 8, 8, 0x80FFFFFFu);
  for (const int top : {0, 50, 70, 89}) {
    SCOPED_TRACE(top);
    m.DisplaySprite(back, 0, 0);
    m.DisplayTransparentSprite(6, 20, 60);  // across the edge of the first strip
    m.DisplaySprite(5, 0, top);
    m.FlipBuffers();
    const media::Pixels p = m.ScreenPixels();
    for (const int y : {0, 49, 50, 59, 63, 64, 67, 69, 70, 88, 89}) {
      const bool red = y >= top;
      const bool white = !red && y >= 60 && y < 68;
      EXPECT_EQ(At(p, 24, y), red ? 0xFF0000u : white ? 0x8080FFu : 0x0000FFu) << y;
      EXPECT_EQ(At(p, 100, y), red ? 0xFF0000u : 0x0000FFu) << y;
    }
  }
}

// Opaque tiles side by side over a cleared screen and a background (the board), listed right to
// left: each hides what is under it, a cell across a tile's edge shows both tiles, beyond the
// tiles the background or the clear colour shows, and what is blended on top shows.
TEST_F(Headless, TilesSideBySideEachHideWhatIsUnderThem) {
  const int back = BlueBackground();
  SolidSprite(5, 70, 64, 0xFF00FF00u);
  SolidSprite(6, 70, 64, 0xFFFFFF00u);
  SolidSprite(7, 8, 8, 0x80FFFFFFu);
  for (const int left : {0, 3, 150}) {
    SCOPED_TRACE(left);
    const int flake = 60 + left / 30;
    m.ClearScreen({255, 0, 0});
    m.DisplaySprite(back, left, 0);
    m.DisplaySprite(6, 70, 0);
    m.DisplaySprite(5, 0, 0);
    m.DisplayTransparentSprite(7, flake, 40);
    m.FlipBuffers();
    const media::Pixels p = m.ScreenPixels();
    for (const int x : {0, 30, 63, 64, 69, 70, 100, 127, 128, 139, 140, 159}) {
      const bool white = x >= flake && x < flake + 8;
      const std::uint32_t under = x >= left ? 0x0000FFu : 0xFF0000u;
      const std::uint32_t tile = x < 70 ? (white ? 0x80FF80u : 0x00FF00u)
                                 : x < 140 ? (white ? 0xFFFF80u : 0xFFFF00u)
                                           : under;
      EXPECT_EQ(At(p, x, 44), tile) << x;
      EXPECT_EQ(At(p, x, 80), under) << x;
    }
  }
}

TEST_F(Headless, DrawingAfterDisplayDoesNotChangeTheFrameAlreadyListed) {
  const int s = m.CreateSprite(1, 20, 20);
  m.DisplaySprite(s, 0, 0);
  m.StartDrawingOnSprite(s);
  m.Box(0, 0, 20, 20, {255, 255, 255});
  m.StopDrawing();
  m.FlipBuffers();
  EXPECT_EQ(At(m.ScreenPixels(), 5, 5), 0u);
  m.DisplaySprite(s, 0, 0);
  m.FlipBuffers();
  EXPECT_EQ(At(m.ScreenPixels(), 5, 5), 0xFFFFFFu);
}

// A whole image handed over as a sprite has the pixels a black sprite with the image drawn on it
// has, for an opaque image and for one with partial and clear pixels, and the image is gone.
TEST_F(Headless, WholeImageBecomesTheSpriteItWouldBeDrawnOn) {
  media::Pixels opaque = Solid(7, 5, 0xFF336699u);
  media::Pixels mixed = Solid(7, 5, 0xFF336699u);
  mixed.argb[3] = 0x80FF8040u;
  mixed.argb[9] = 0x00FFFFFFu;
  mixed.argb[20] = 0x01102030u;
  for (const media::Pixels& source : {opaque, mixed}) {
    const auto png = EncodePng(source);
    const int drawnOn = m.CatchImage(media::kAny, png);
    const int expected = m.CreateSprite(media::kAny, 7, 5);
    ASSERT_TRUE(m.StartDrawingOnSprite(expected));
    m.DrawImage(drawnOn, 0, 0);
    m.StopDrawing();
    const int taken = m.CatchImage(media::kAny, png);
    const int sprite = m.SpriteFromWholeImage(media::kAny, taken);
    ASSERT_NE(sprite, media::kNone);
    EXPECT_FALSE(m.IsImage(taken));
    EXPECT_EQ(m.SpritePixels(sprite).argb, m.SpritePixels(expected).argb);
    m.FreeImage(drawnOn);
  }
  EXPECT_EQ(m.SpriteFromWholeImage(media::kAny, 12345), media::kNone);
}

TEST_F(Headless, ZoomResamplesOnceAndComesBackSharp) {
  media::Pixels pattern = Solid(40, 40, 0xFFFFFFFFu);
  for (int i = 0; i < 40; ++i) pattern.argb[static_cast<std::size_t>(i * 40 + i)] = 0xFF000000u;
  ASSERT_EQ(m.CatchSprite(3, EncodePng(pattern), media::SpriteKind::Alpha), 3);
  m.ZoomSprite(3, 10, 10);
  EXPECT_EQ(m.SpriteWidth(3), 10);
  EXPECT_EQ(m.SpriteImageWidth(3), 40);
  m.ZoomSprite(3, 80, 80);
  m.ZoomSprite(3, 40, 40);
  // Back at its own size the sprite has its own pixels, not a blur of the small copy.
  EXPECT_EQ(m.SpritePixels(3).argb, pattern.argb);
}

// A JPEG far larger than the screen is decoded at a reduced scale, but the game still sees the
// picture's own size, and anything that needs every pixel gets the whole picture.
TEST_F(Headless, LargeJpegsKeepTheirSizeWhateverScaleTheyAreDecodedAt) {
  media::Pixels picture = Solid(640, 360, 0xFF2060A0u);
  // A one-pixel white line: sharp in the whole picture, smeared by any reduced copy.
  for (int y = 0; y < 360; ++y) picture.argb[static_cast<std::size_t>(y * 640 + 100)] = 0xFFFFFFFFu;
  const Bytes jpeg = EncodeJpeg(picture);
  const int a = m.CatchImage(media::kAny, jpeg);
  ASSERT_NE(a, media::kNone);
  EXPECT_EQ(m.ImageWidth(a), 640);
  EXPECT_EQ(m.ImageHeight(a), 360);
  // Shrunk to the screen: the colours of the picture, the line averaged into its neighbours.
  const int b = m.CopyImage(a, media::kAny);
  ASSERT_TRUE(m.ResizeImage(a, 160, 90));
  EXPECT_EQ(m.ImageWidth(a), 160);
  const int shrunk = m.SpriteFromImage(media::kAny, a, 0, 0, 160, 90);
  const media::Pixels s = m.SpritePixels(shrunk);
  EXPECT_NEAR(static_cast<int>(At(s, 100, 50) & 0xFF), 0xA0, 4);
  EXPECT_LT(static_cast<int>((At(s, 25, 50) >> 16) & 0xFF), 0x70);
  // A whole-size cut of the copy has the picture's full detail.
  const int whole = m.SpriteFromImage(media::kAny, b, 0, 0, 640, 360);
  const media::Pixels w = m.SpritePixels(whole);
  EXPECT_GT(static_cast<int>((At(w, 100, 100) >> 16) & 0xFF), 0xD0);
  EXPECT_NEAR(static_cast<int>((At(w, 110, 100) >> 16) & 0xFF), 0x20, 8);
  EXPECT_EQ(m.CatchImage(media::kAny, Bytes(jpeg.begin(), jpeg.begin() + 300)), media::kNone);
  EXPECT_NE(m.DecodeFailure().find("end of JPEG"), std::string::npos) << m.DecodeFailure();
  EXPECT_EQ(m.CatchSprite(media::kAny, Bytes(20, 7), media::SpriteKind::Alpha), media::kNone);
  EXPECT_EQ(m.DecodeFailure(), "not a PNG, JPEG or BMP file");
  EXPECT_NE(m.CatchImage(media::kAny, jpeg), media::kNone);
  EXPECT_EQ(m.DecodeFailure(), "");
}

// The benchmarks time the layer through its marks: each begin has its end, also on failure.
std::vector<std::pair<media::Stage, bool>> g_marks;
TEST_F(Headless, TimingMarksReachAHookOnlyWhileOneIsSet) {
  const Bytes jpeg = EncodeJpeg(Solid(32, 16, 0xFF2060A0u));
  media::SetTimingHook([](media::Stage stage, bool begin) { g_marks.emplace_back(stage, begin); });
  m.FlipBuffers();
  EXPECT_NE(m.CatchImage(media::kAny, jpeg), media::kNone);
  EXPECT_EQ(m.CatchImage(media::kAny, Bytes(8, 1)), media::kNone);
  media::SetTimingHook(nullptr);
  m.FlipBuffers();
  using media::Stage;
  EXPECT_EQ(g_marks, (std::vector<std::pair<Stage, bool>>{{Stage::Flip, true},
                                                          {Stage::Flip, false},
                                                          {Stage::CatchImage, true},
                                                          {Stage::CatchImage, false},
                                                          {Stage::CatchImage, true},
                                                          {Stage::CatchImage, false}}));
}

TEST_F(Headless, TextFillsItsCellAndReturnsTheXAfterIt) {
  const auto font = media::ReadWholeFile("/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf");
  if (!font) GTEST_SKIP() << "fonts-bebas-neue is not installed";
  ASSERT_TRUE(m.RegisterFont(*font));
  EXPECT_EQ(m.LoadFont(0, "No Such Family", 20), media::kNone);
  ASSERT_EQ(m.LoadFont(0, "Bebas Neue", 30), 0);  // 40 pixels per em at 96 dpi
  const int s = m.CreateSprite(media::kAny, 200, 60);
  ASSERT_TRUE(m.StartDrawingOnSprite(s));
  m.DrawingFont(0);
  const int w = m.TextWidth("FROST"), h = m.TextHeight("FROST");
  EXPECT_GT(w, 40);
  EXPECT_GE(h, 40);
  EXPECT_LE(h, 60);
  EXPECT_EQ(m.TextWidth("FROSTFROST"), 2 * w);
  EXPECT_EQ(m.DrawText(5, 2, "FROST", {255, 255, 255}, {255, 0, 0}), 5 + w);
  m.StopDrawing();
  const media::Pixels p = m.SpritePixels(s);
  int white = 0, red = 0, other = 0;
  for (int y = 2; y < 2 + h; ++y)
    for (int x = 5; x < 5 + w; ++x) {
      const std::uint32_t v = At(p, x, y);
      white += v == 0xFFFFFFu;
      red += v == 0xFF0000u;
      other += v != 0xFFFFFFu && v != 0xFF0000u;
    }
  EXPECT_GT(white, 100);
  EXPECT_GT(red, white);
  EXPECT_GT(other, 0);  // anti-aliased edges
  EXPECT_EQ(At(p, 4, 10), 0u);  // outside the cell the sprite is untouched
  EXPECT_EQ(At(p, 5 + w + 1, 10), 0u);
}

TEST_F(Headless, ScaledFontsAndWhereTheirGlyphsReach) {
  const auto font = media::ReadWholeFile("/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf");
  if (!font) GTEST_SKIP() << "fonts-bebas-neue is not installed";
  ASSERT_TRUE(m.RegisterFont(*font));
  ASSERT_EQ(m.LoadFont(0, "Bebas Neue", 60), 0);  // 80 pixels per em
  const int s = m.CreateSprite(media::kAny, 300, 40);
  ASSERT_TRUE(m.StartDrawingOnSprite(s));
  m.DrawingFont(0, 0.25);  // rasterised at 20 pixels per em, not shrunk afterwards
  const int small = m.TextWidth("FRANÇAIS");
  m.DrawingFont(0);
  const int large = m.TextWidth("FRANÇAIS");
  EXPECT_NEAR(small * 4, large, 8);
  // The cedilla reaches below the capitals, the accent above them.
  const media::InkBox cap = m.TextInk("H"), cedilla = m.TextInk("Ç"), grave = m.TextInk("À");
  EXPECT_GT(cedilla.bottom, cap.bottom);
  EXPECT_LT(grave.top, cap.top);

  m.DrawingFont(0, 0.25);
  const media::InkBox ink = m.TextInk("FRANÇAIS");
  m.DrawText(10, 40 - ink.bottom + 3, "FRANÇAIS", {255, 255, 255}, {191, 4, 0});  // 3 rows past the edge
  m.StopDrawing();
  const media::InkBox drawn = m.SpriteTextInk(s);
  EXPECT_EQ(drawn.bottom, 43);  // clipping does not hide a cut mark
  EXPECT_EQ(drawn.left, 10 + ink.left);
  EXPECT_DOUBLE_EQ(m.SpriteTextSize(s), 20.0);
  m.ZoomSprite(s, 150, 20);  // the record is of the pixels drawn on, so a zoom drops it
  EXPECT_TRUE(m.SpriteTextInk(s).Empty());
}

TEST_F(Headless, GrabAndSaveTheFrameAsBmp) {
  m.ClearScreen({1, 2, 3});
  const int s = m.CreateSprite(media::kAny, 2, 2);
  m.StartDrawingOnSprite(s);
  m.Box(0, 0, 2, 2, {200, 100, 50});
  m.StopDrawing();
  m.DisplaySprite(s, 159, 89);
  // The grab sees what is drawn so far in this frame, before the flip.
  ASSERT_EQ(m.GrabSprite(0, 0, 0, 160, 90), 0);
  const media::Pixels g = m.SpritePixels(0);
  EXPECT_EQ(At(g, 0, 0), 0x010203u);
  EXPECT_EQ(At(g, 159, 89), 0xC86432u);
  const std::string path = media::TemporaryFolder() + "frostkeld-media-grab.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(m.SaveSpritePng(0, path));
  const auto bytes = media::ReadWholeFile(path);
  errno = 0;
  EXPECT_FALSE(m.SaveSpritePng(0, path)) << "an existing file was replaced";
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(media::ReadWholeFile(path), bytes);
  std::filesystem::remove(path);
  ASSERT_TRUE(bytes);
  // The file holds the grabbed pixels, opaque.
  media::Pixels read;
  ASSERT_TRUE(media::DecodeImage(*bytes, read));
  ASSERT_EQ(read.width, 160);
  ASSERT_EQ(read.height, 90);
  for (std::size_t i = 0; i < read.argb.size(); ++i)
    ASSERT_EQ(read.argb[i], 0xFF000000u | (g.argb[i] & 0xFFFFFFu)) << i;
  EXPECT_FALSE(m.SaveSpritePng(12345, path));
}

TEST_F(Headless, ClicksAndKeyTapsBetweenTwoPollsAreNotLost) {
  using Kind = media::KeyStroke::Kind;
  using Strokes = std::vector<media::KeyStroke>;
  auto strokes = [&] { return Strokes(m.KeyStrokes().begin(), m.KeyStrokes().end()); };
  m.InjectMouseMove(30, 40);
  m.InjectMouseButton(media::MouseButton::Left, true);
  m.InjectMouseButton(media::MouseButton::Left, false);
  ASSERT_TRUE(m.ExamineMouse());
  EXPECT_TRUE(m.MouseButtonDown(media::MouseButton::Left));
  EXPECT_FALSE(m.MouseButtonDown(media::MouseButton::Right));
  m.ExamineMouse();
  EXPECT_FALSE(m.MouseButtonDown(media::MouseButton::Left));

  // A tap between two readings: its press and its release, in order, and down once.
  m.InjectKey(media::key::kF2, true);
  m.InjectKey(media::key::kF2, false);
  ASSERT_TRUE(m.ExamineKeyboard());
  EXPECT_EQ(strokes(), (Strokes{{media::key::kF2, Kind::Press}, {media::key::kF2, Kind::Release}}));
  EXPECT_TRUE(m.KeyboardPushed(media::key::kF2));
  m.ExamineKeyboard();
  EXPECT_TRUE(strokes().empty());  // one reading only
  EXPECT_FALSE(m.KeyboardPushed(media::key::kF2));

  // Two quick taps of a held key between two readings: each release and press is seen once.
  m.InjectKey(media::key::kRight, true);
  m.ExamineKeyboard();
  EXPECT_EQ(strokes(), (Strokes{{media::key::kRight, Kind::Press}}));
  m.InjectKey(media::key::kRight, false);
  m.InjectKey(media::key::kRight, true);
  m.ExamineKeyboard();
  EXPECT_EQ(strokes(), (Strokes{{media::key::kRight, Kind::Release}, {media::key::kRight, Kind::Press}}));
  m.InjectKey(media::key::kRight, false);
  m.ExamineKeyboard();
  EXPECT_EQ(strokes(), (Strokes{{media::key::kRight, Kind::Release}}));
  m.ExamineKeyboard();
  EXPECT_TRUE(strokes().empty());
  EXPECT_FALSE(m.KeyboardPushed(media::key::kRight));

  m.InjectKey(media::key::kPadPlus, true);
  for (int i = 0; i < 3; ++i) {
    m.ExamineKeyboard();
    EXPECT_TRUE(m.KeyboardPushed(media::key::kPadPlus));
  }
}

TEST_F(Headless, KeyStrokesCarryTheModifiersOfTheirOwnEvents) {
  namespace key = media::key;
  using Kind = media::KeyStroke::Kind;
  // Ctrl let go before the examination: Z's press still came with it, its release without.
  for (int k : {key::kLeftCtrl, key::kZ}) m.InjectKey(k, true);
  for (int k : {key::kLeftCtrl, key::kZ}) m.InjectKey(k, false);
  m.ExamineKeyboard();
  const std::vector<media::KeyStroke> seen(m.KeyStrokes().begin(), m.KeyStrokes().end());
  const std::vector<media::KeyStroke> expected = {
      {key::kLeftCtrl, Kind::Press, true, false, false},
      {key::kZ, Kind::Press, true, false, false},
      {key::kLeftCtrl, Kind::Release, false, false, false},
      {key::kZ, Kind::Release, false, false, false},
  };
  EXPECT_EQ(seen, expected);
  // A held key's repeats come with the modifiers held at the examination.
  for (int k : {key::kRightShift, key::kRightAlt, key::kDown}) m.InjectKey(k, true);
  int repeats = 0;
  for (int exam = 1; exam <= media::kRepeatDelay + 1; ++exam) {
    m.ExamineKeyboard();
    for (const media::KeyStroke& s : m.KeyStrokes()) {
      if (s.kind != Kind::Repeat || s.key != key::kDown) continue;
      ++repeats;
      EXPECT_EQ(s, (media::KeyStroke{key::kDown, Kind::Repeat, false, true, true}));
    }
  }
  EXPECT_EQ(repeats, 1);
}

TEST_F(Headless, ThePointerIsWhereTheScreenSeesIt) {
  int x = 0, y = 0;
  m.PointerPosition(x, y);
  EXPECT_EQ(x, -1);  // no pointer seen yet
  // In a window: where it was last seen, examined or not; outside the client area -1, -1.
  m.InjectMouseMove(30, 40);
  m.PollWindowEvent();
  m.PointerPosition(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  m.InjectMouseMove(500, -20);
  m.PollWindowEvent();
  m.PointerPosition(x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);

  // In full screen: where the mouse was last examined, kept inside the screen.
  m.CloseScreenAndWindow();
  ASSERT_TRUE(m.OpenFullScreen(160, 90, "Test"));
  m.InjectMouseMove(500, -20);
  m.ExamineMouse();
  m.InjectMouseMove(10, 20);
  m.QuitRequested();  // the move is taken, but not examined
  m.PointerPosition(x, y);
  EXPECT_EQ(x, 159);
  EXPECT_EQ(y, 0);
  m.ExamineMouse();
  m.PointerPosition(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(Headless, WindowEventsReleasesAndTheActiveScreen) {
  while (m.PollWindowEvent() != media::WindowEvent::None) {
  }
  EXPECT_TRUE(m.ScreenActive());
  int x = 0, y = 0;
  m.PointerPosition(x, y);
  EXPECT_EQ(x, -1);  // no pointer seen yet
  m.InjectMouseMove(12, 34);
  m.InjectMouseButton(media::MouseButton::Right, true);
  m.InjectMouseButton(media::MouseButton::Right, false);
  m.InjectWindowEvent(media::WindowEvent::Minimised);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::RightReleased);
  m.PointerPosition(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::Minimised);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::None);
  EXPECT_FALSE(m.ScreenActive());
  m.InjectWindowEvent(media::WindowEvent::Restored);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::Restored);
  EXPECT_TRUE(m.ScreenActive());
  m.InjectWindowEvent(media::WindowEvent::Deactivated);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::Deactivated);
  EXPECT_FALSE(m.ScreenActive());
  m.InjectWindowEvent(media::WindowEvent::Activated);
  m.InjectWindowEvent(media::WindowEvent::Close);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::Activated);
  EXPECT_EQ(m.PollWindowEvent(), media::WindowEvent::Close);
  EXPECT_TRUE(m.ScreenActive());
}

TEST_F(Headless, AKeyLetGoWhileTheScreenIsAwayIsNotSeenLater) {
  m.InjectKey(media::key::kM, true);
  m.ExamineKeyboard();
  m.InjectWindowEvent(media::WindowEvent::Deactivated);
  m.InjectKey(media::key::kM, false);
  EXPECT_FALSE(m.ScreenActive());
  m.InjectWindowEvent(media::WindowEvent::Activated);
  EXPECT_TRUE(m.ScreenActive());
  m.ExamineKeyboard();
  EXPECT_TRUE(m.KeyStrokes().empty());
  // Nor is a key held through: it acts again once let go and pressed anew.
  m.InjectKey(media::key::kM, true);
  m.ExamineKeyboard();
  m.InjectWindowEvent(media::WindowEvent::Deactivated);
  EXPECT_FALSE(m.ScreenActive());
  m.InjectWindowEvent(media::WindowEvent::Activated);
  EXPECT_TRUE(m.ScreenActive());
  m.InjectKey(media::key::kM, false);
  m.ExamineKeyboard();
  EXPECT_TRUE(m.KeyStrokes().empty());
}

TEST(Sound, PlaysAndAnswersWithoutAnyAudioDevice) {
  // A driver that cannot open a device: the layer still works, silently.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  media::Media m;
  ASSERT_TRUE(m.InitSound());
  EXPECT_FALSE(m.SoundDeviceOpen());
  EXPECT_EQ(m.CatchSound(3, Bytes(10, 1)), media::kNone);
  EXPECT_EQ(m.DecodeFailure(), "not an Ogg Vorbis stream");
  ASSERT_EQ(m.CatchSound(3, EncodeOgg(44100, 1, 0.05, 800)), 3);
  EXPECT_EQ(m.DecodeFailure(), "");
  const int ch = m.PlaySound(3, false, true, 60);
  ASSERT_NE(ch, media::kNone);
  EXPECT_EQ(m.GetSoundStatus(3, ch), media::SoundStatus::Playing);
  // Time passes for a silent layer too, so a sound played once ends.
  m.Delay(120);
  EXPECT_EQ(m.GetSoundStatus(3, ch), media::SoundStatus::Stopped);
  EXPECT_EQ(m.GetSoundStatus(4, ch), media::SoundStatus::NoSuchChannel);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A device that would not open at start (a sound server not up yet) is asked for again until
// it opens; till then time passes for the sounds as without any device.
TEST(Sound, ADeviceThatWouldNotOpenIsAskedForAgainUntilItDoes) {
  char pattern[] = "/tmp/frostkeld-sound-XXXXXX";
  const std::string folder = std::string(mkdtemp(pattern)) + "/later";
  // SDL's disk driver opens its device only where it can write its file.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (folder + "/out.raw").c_str(), 1);
  {
    media::Media m;
    ASSERT_TRUE(m.InitSound());
    EXPECT_FALSE(m.SoundDeviceOpen());
    ASSERT_EQ(m.CatchSound(3, EncodeOgg(44100, 1, 0.05, 800)), 3);
    const int ch = m.PlaySound(3, false, true, 60);
    m.Delay(120);
    EXPECT_EQ(m.GetSoundStatus(3, ch), media::SoundStatus::Stopped);
    std::filesystem::create_directory(folder);
    for (int i = 0; i < 200 && !m.SoundDeviceOpen(); ++i) {
      m.Delay(10);
      m.FlipBuffers();
    }
    EXPECT_TRUE(m.SoundDeviceOpen()) << "the device was not asked for again";
  }
  std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Whether SDL's audio threads of this process, known by the names they give themselves, come to
// number n within a second (a new one names itself once it runs).
int AudioThreads() {
  int found = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    found += name.starts_with("SDLAudio");
  }
  return found;
}

// Polled for up to ten seconds: on a busy machine the audio thread may wait long for a core.
bool AudioThreadsBecome(int n) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (AudioThreads() == n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(Headless, ASoundDeviceLongSilentIsClosedAndTheNextSoundOpensItAgain) {
  ASSERT_TRUE(m.InitSound());
  ASSERT_TRUE(m.SoundDeviceOpen());
  ASSERT_EQ(m.CatchSound(3, EncodeOgg(44100, 1, 0.05, 800)), 3);
  m.CloseSoundDeviceAsleepAfter(0);
  EXPECT_TRUE(AudioThreadsBecome(1));
  // Nothing plays: the first flip pauses the device, the next one closes it.
  m.FlipBuffers();
  m.FlipBuffers();
  EXPECT_TRUE(AudioThreadsBecome(0));
  EXPECT_TRUE(m.SoundDeviceOpen());  // it is there for the next sound
  const int ch = m.PlaySound(3, false, true, 60);
  ASSERT_NE(ch, media::kNone);
  EXPECT_TRUE(AudioThreadsBecome(1));
  EXPECT_EQ(m.GetSoundStatus(3, ch), media::SoundStatus::Playing);
  for (int waited = 0; waited < 10000 && m.GetSoundStatus(3, ch) != media::SoundStatus::Stopped; waited += 10)
    m.Delay(10);
  EXPECT_EQ(m.GetSoundStatus(3, ch), media::SoundStatus::Stopped);
  // A paused sound leaves it silent too (once the pause's fade is mixed), and resuming it opens
  // the device again.
  const int looped = m.PlaySound(3, true, true, 60);
  m.PauseSound(3, looped);
  bool closed = false;
  for (int waited = 0; waited < 10000 && !closed; waited += 10) {
    m.Delay(10);
    m.FlipBuffers();
    m.FlipBuffers();
    closed = AudioThreads() == 0;
  }
  EXPECT_TRUE(closed);
  m.ResumeSound(3, looped);
  EXPECT_TRUE(AudioThreadsBecome(1));
  EXPECT_EQ(m.GetSoundStatus(3, looped), media::SoundStatus::Playing);
}

}  // namespace
}  // namespace media_test
