// The splash shown first with the rest loading behind it: the same log in the same order however
// the loading runs, the same fatal stops, and pictures made on demand exactly as before.
#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/asset_manifest.h"
#include "formats/pack.h"
#include "state/game.h"
#include "state/layout.h"
#include "puzzle/geometry.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
using testing_support::GameOptions;
using Bytes = std::vector<std::uint8_t>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LogOf(const GameFixture& f) {
  for (const auto& e : std::filesystem::directory_iterator(f.UserDir()))
    if (e.path().filename().string().rfind("Log ", 0) == 0) return ReadFile(e.path().string());
  return {};
}

// The log's lines without those that tell the moment, the machine's state or the test's folders.
std::vector<std::string> SteadyLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const bool moment = lines.size() == 1 && line.find("--") != std::string::npos;
    if (!moment && line.rfind("Available CPU cores:", 0) != 0 && line.rfind("Free physical memory:", 0) != 0 &&
        line.find("/frostkeld-test-") == std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

// The first line where two logs part, or "" when they are the same.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
    if (x != y) return "line " + std::to_string(i) + ": " + x + " | " + y;
  }
  return "";
}

// Runs the test body with the process's threads limited to the first `cores` processors.
class Cores {
 public:
  explicit Cores(int cores) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cores; ++c)
      if (CPU_ISSET(c, &saved_)) CPU_SET(c, &set), ++taken;
    sched_setaffinity(0, sizeof set, &set);
  }
  ~Cores() { sched_setaffinity(0, sizeof saved_, &saved_); }

 private:
  cpu_set_t saved_;
};

// The real start: the splash on screen after the start-up, the rest loaded by the frames of the
// splash, which lasts its 101 frames at least and gives way only once everything is loaded.
std::vector<std::string> StartThroughTheSplash(int gameScreen, int cores) {
  Cores limit(cores);
  // Paced as the game runs, so that the worker has the frames' time to decode in.
  GameFixture f({.gameScreen = gameScreen, .arguments = {"/LOG"}, .paced = true});
  state::Game& g = f.game();
  EXPECT_TRUE(f.StartUpOnly());
  EXPECT_TRUE(g.media.IsSprite(state::sprite::kSplash));
  EXPECT_TRUE(g.loading) << "nothing was left to load behind the splash";
  int splashFrames = 0;
  for (int i = 0; i < 400 && g.State != state::ScreenState::MainMenu; ++i) {
    if (g.State == state::ScreenState::Splash) ++splashFrames;
    if (g.State == state::ScreenState::MenuIntro) {
      EXPECT_FALSE(g.loading) << "the intro began before the loading ended";
    }
    f.StepFrames(1);
  }
  EXPECT_EQ(g.State, state::ScreenState::MainMenu);
  EXPECT_GE(splashFrames, 101);
  // The menu then takes clicks.
  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[1]);
  EXPECT_EQ(g.State, state::ScreenState::PictureSelect);
  f.ShutDown();
  return SteadyLines(LogOf(f));
}

TEST(SplashFirst, TheLogIsTheSameOnOneAndTwoCoresAndAsWhenLoadedAtOnce) {
  for (const int gameScreen : {1, 0}) {
    SCOPED_TRACE(gameScreen == 1 ? "windowed" : "full screen");
    std::vector<std::string> atOnce;
    {
      GameFixture f({.gameScreen = gameScreen, .arguments = {"/LOG"}});
      ASSERT_TRUE(f.Start());
      ASSERT_TRUE(f.ReachMainMenu());
      f.ShutDown();
      atOnce = SteadyLines(LogOf(f));
    }
    ASSERT_GT(atOnce.size(), 60u);
    for (const int cores : {1, 2}) {
      SCOPED_TRACE(cores);
      EXPECT_EQ(FirstDifference(StartThroughTheSplash(gameScreen, cores), atOnce), "");
    }
  }
}

// A pack whose entry `name` has been changed by `damage`.
Bytes PackWith(const std::string& name, const std::function<void(Bytes&)>& damage) {
  const std::string file = ReadFile(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
  const Bytes real(file.begin(), file.end());
  auto reader = formats::PackReader::FromBytes(real);
  EXPECT_TRUE(reader);
  std::vector<Bytes> contents;
  for (const auto& e : reader->Entries()) {
    contents.push_back(*reader->Read(e.name, 1u << 26));
    if (e.name == name) damage(contents.back());
  }
  std::vector<formats::PackInput> inputs;
  for (std::size_t i = 0; i < contents.size(); ++i) inputs.push_back({reader->Entries()[i].name, contents[i]});
  return formats::BuildPack(inputs, 0);
}

void Noise(Bytes& b, std::size_t from) {
  std::mt19937 noise(11);
  for (std::size_t i = from; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(noise());
}

void WritePack(const GameFixture& f, const Bytes& pack) {
  std::ofstream(f.GameDir() + "Frostkeld.data", std::ios::binary)
      .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
}

// The log ends with the failed line, followed at most by the line that gives its reason.
bool OnlyAReasonAfter(const std::string& log, const std::string& failed) {
  const auto at = log.find(failed);
  if (at == std::string::npos) return false;
  const std::string rest = log.substr(at + failed.size());
  return rest.empty() || (rest.rfind("  Reason: ", 0) == 0 && rest.find("\r\n") == rest.size() - 2);
}

struct Outcome {
  std::string log, message;
  bool fatal = false;
};

Outcome StartOn(const Bytes& pack, bool throughTheSplash) {
  GameFixture f({.arguments = {"/LOG"}, .leaveOut = {"Frostkeld.data"}, .paced = throughTheSplash});
  WritePack(f, pack);
  testing::internal::CaptureStderr();
  if (throughTheSplash) {
    if (f.StartUpOnly()) f.ReachMainMenu();
  } else {
    f.Start();
  }
  Outcome o;
  o.message = testing::internal::GetCapturedStderr();
  o.fatal = f.game().fatal;
  f.ShutDown();
  o.log = LogOf(f);
  return o;
}

// A damaged picture, sound effect or music track stops the start as it always did: the asset
// error with the entry's name in the log and the asset message, whether it is met behind the
// splash or in a start-up that loads everything at once.
TEST(SplashFirst, ADamagedPictureSoundOrTrackStopsTheStartAsBefore) {
  for (const char* name :
       {"image09.jpg", "chimes_magic_bell_ding_1.ogg", "music_complete.ogg", "grid.png", "credits.png"}) {
    SCOPED_TRACE(name);
    const Bytes pack = PackWith(name, [](Bytes& b) { Noise(b, 16); });
    const Outcome splash = StartOn(pack, true), atOnce = StartOn(pack, false);
    EXPECT_TRUE(splash.fatal);
    const std::string failed = std::string("Load asset (") + name + "):\t\tFAILED\r\n";
    EXPECT_NE(splash.log.find(failed), std::string::npos) << splash.log;
    // Nothing after the failure but its reason, and no line of a later stage before it.
    EXPECT_TRUE(OnlyAReasonAfter(splash.log, failed)) << splash.log;
    EXPECT_EQ(splash.log.find("TileSize:"), std::string::npos);
    EXPECT_EQ(FirstDifference(SteadyLines(splash.log), SteadyLines(atOnce.log)), "");
    EXPECT_NE(splash.message.find("Frostkeld::"), std::string::npos);
    EXPECT_EQ(splash.message, atOnce.message);
  }
}

// A splash that cannot be made for the first frame leaves the start-up to run the same steps at
// once: the font, the sounds and the screen are loaded and logged as always, and the splash's
// own step reports the damage and stops the game.
TEST(SplashFirst, ASplashThatCannotBeMadeAheadIsReportedInItsTurn) {
  const Bytes pack = PackWith("dusk_1920x1080.jpg", [](Bytes& b) { Noise(b, 16); });
  const Outcome o = StartOn(pack, true);
  EXPECT_TRUE(o.fatal);
  EXPECT_NE(o.message.find("Frostkeld::"), std::string::npos);
  const std::string failed = "Load asset (image - dusk):\t\tFAILED\r\n";
  EXPECT_TRUE(OnlyAReasonAfter(o.log, failed)) << o.log;
  std::size_t at = 0;
  for (const char* line : {"Load asset (BebasNeue-Regular.ttf):\t\tOK", "Load asset (ui_menu_popup_02.ogg):\t\tOK",
                           "Opening screen (Windowed):\t\tOK", "AspectRatio:  16:9", "Load asset (image - dusk):"}) {
    at = o.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << o.log;
  }
}

// At the screen sizes the splash has an entry of its own for, it shows what the art it stands
// for gives fitted to the screen, within what the faster form's compression changes.
TEST(SplashFirst, AtASizeOfItsOwnTheSplashIsTheFittedArt) {
  for (const int resolution : {3, 8}) {
    SCOPED_TRACE(resolution);
    GameFixture f({.resolution = resolution});
    state::Game& g = f.game();
    ASSERT_TRUE(f.StartUpOnly());
    const int w = g.display.ScreenWidth, h = g.display.ScreenHeight;
    ASSERT_EQ(w * 9, h * 16);
    const media::Pixels shown = g.media.SpritePixels(state::sprite::kSplash);
    auto pack = formats::PackReader::Open(g.paths.GameDir + "Frostkeld.data");
    ASSERT_TRUE(pack);
    ASSERT_TRUE(pack->Find("dusk_" + std::to_string(w) + "x" + std::to_string(h) + ".jpg"));
    const auto art = pack->Read("dusk_16x9.png", 1u << 26);
    ASSERT_TRUE(art);
    const int image = g.media.CatchImage(media::kAny, *art);
    ASSERT_TRUE(g.media.ResizeImage(image, w, h));
    const int sprite = g.media.SpriteFromImage(media::kAny, image, 0, 0, w, h);
    const media::Pixels fitted = g.media.SpritePixels(sprite);
    ASSERT_EQ(shown.argb.size(), fitted.argb.size());
    double total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < shown.argb.size(); ++i)
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>(shown.argb[i] >> shift & 0xFF) - static_cast<int>(fitted.argb[i] >> shift & 0xFF));
        total += d;
        worst = std::max(worst, d);
      }
    EXPECT_LT(total / (3.0 * static_cast<double>(shown.argb.size())), 1.0);
    EXPECT_LT(worst, 64);
    f.ShutDown();
  }
}

// Chosen pictures are decoded again from the pack: the board's tiles are the whole-picture
// decode and resize cut up, pixel for pixel, and no picture is kept at that size beside them.
TEST(PicturesOnDemand, TheChosenBoardIsTheWholePictureResizedAndNoCopyIsKept) {
  GameFixture f;
  state::Game& g = f.game();
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(f.ReachMainMenu());
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    EXPECT_GE(g.puzzle.PictureSlots[static_cast<std::size_t>(n)].thumbSprite, 0);
    EXPECT_LT(g.puzzle.PictureSlots[static_cast<std::size_t>(n)].picture, 0);
  }
  auto pack = formats::PackReader::Open(g.paths.GameDir + "Frostkeld.data");
  ASSERT_TRUE(pack);
  const auto bytes = pack->Read("image03.jpg", formats::manifest::kPictureLimit);
  ASSERT_TRUE(bytes);
  const int expected = g.media.CatchImage(media::kAny, *bytes);
  const int t = g.puzzle.TileSize;
  ASSERT_TRUE(g.media.ResizeImage(expected, 16 * t, 9 * t));

  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[1]);
  f.ClickRow(g.puzzle.PictureSlots[3]);
  ASSERT_EQ(g.State, state::ScreenState::StartPopup);
  f.ClickRow(g.menus[state::ScreenState::StartPopup].buttons[2]);  // START
  ASSERT_EQ(g.State, state::ScreenState::Reveal);
  ASSERT_EQ(g.puzzle.TileSet.size(), static_cast<std::size_t>(puzzle::kClassicGrid.Cells()));
  for (int index = 0; index < puzzle::kClassicGrid.Cells(); ++index) {
    const puzzle::Rect cut = puzzle::CellRect({t, 0, 0}, puzzle::kClassicGrid, index);
    const int sprite = g.media.SpriteFromImage(media::kAny, expected, cut.left, cut.top, t, t);
    const media::Pixels want = g.media.SpritePixels(sprite);
    g.media.FreeSprite(sprite);
    const media::Pixels tile = g.media.SpritePixels(g.puzzle.TileSet[static_cast<std::size_t>(index)].sprite);
    ASSERT_EQ(tile.argb, want.argb) << "tile " << index;
  }
  for (int n = 1; n <= puzzle::kPictures; ++n)
    EXPECT_LT(g.puzzle.PictureSlots[static_cast<std::size_t>(n)].picture, 0) << n;
  f.ShutDown();
}

// The board never shows the menu's background, so it is not held during a game; back at the
// menu it is the same picture again, and the log has no new line for it.
TEST(PicturesOnDemand, TheMenuBackgroundIsLetGoDuringAGameAndBackWithTheMenu) {
  GameFixture f({.arguments = {"/LOG"}});
  state::Game& g = f.game();
  ASSERT_TRUE(f.Start());
  g.media.SetFrameRate(100000);
  ASSERT_TRUE(f.ReachMainMenu());
  const media::Pixels menuBack = g.media.SpritePixels(state::sprite::kMenuBackground);
  ASSERT_FALSE(menuBack.argb.empty());
  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[1]);
  f.ClickRow(g.puzzle.PictureSlots[3]);
  ASSERT_EQ(g.State, state::ScreenState::StartPopup);
  f.ClickRow(g.menus[state::ScreenState::StartPopup].buttons[2]);  // START
  ASSERT_EQ(g.State, state::ScreenState::Reveal);
  EXPECT_FALSE(g.media.IsSprite(state::sprite::kMenuBackground));
  for (int i = 0; i < 200 && g.State == state::ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, state::ScreenState::Playing);
  const std::string logBefore = LogOf(f);
  f.Press(media::key::kEscape);
  f.ClickRow(g.menus[state::ScreenState::InGameMenu].buttons[3]);
  f.ClickRow(g.menus[state::ScreenState::InGameQuitConfirm].buttons[1]);
  ASSERT_EQ(g.State, state::ScreenState::MainMenu);
  EXPECT_EQ(g.media.SpritePixels(state::sprite::kMenuBackground).argb, menuBack.argb);
  EXPECT_EQ(LogOf(f), logBefore);
  f.ShutDown();
}

// A picture that decoded at the start but is damaged by the time it is chosen (the pack written
// again in place) stops the game; after start-up the saves are written first, and the message,
// shown after them, says the data file changed.
TEST(PicturesOnDemand, APictureDamagedAfterTheStartStopsTheGameWhenChosen) {
  GameFixture f({.arguments = {"/LOG"}, .leaveOut = {"Frostkeld.data"}});
  WritePack(f, PackWith("", [](Bytes&) {}));
  state::Game& g = f.game();
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(f.ReachMainMenu());
  WritePack(f, PackWith("image05.jpg", [](Bytes& b) { Noise(b, 0); }));
  testing::internal::CaptureStderr();
  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[1]);
  f.ClickRow(g.puzzle.PictureSlots[5]);
  ASSERT_EQ(g.State, state::ScreenState::StartPopup);
  f.ClickRow(g.menus[state::ScreenState::StartPopup].buttons[2]);  // START
  EXPECT_TRUE(g.fatal);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Frostkeld::"), std::string::npos)
      << "the message came before the saves";
  testing::internal::CaptureStderr();
  f.ShutDown();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("Frostkeld::"), std::string::npos);
  EXPECT_NE(message.find("The game's data file changed or is missing"), std::string::npos) << message;
  const std::string log = LogOf(f);
  const std::string failed = "Load asset (image05.jpg):\t\tFAILED\r\n";
  const auto at = log.find(failed);
  ASSERT_NE(at, std::string::npos) << log;
  const std::string rest = log.substr(at + failed.size());
  EXPECT_EQ(rest.rfind("  Reason: ", 0), 0u) << log;
  EXPECT_NE(rest.find("Data file:"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(f.UserDir() + "Frostkeld.scores"));
}

}  // namespace
