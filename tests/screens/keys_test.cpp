// The key table: the order of the strokes within a frame, chords sent at once, the volume keys,
// music keys per screen, full screen and back, screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "frame/shortcuts.h"
#include "media/decode.h"
#include "media/system.h"
#include "presentation/note.h"
#include "play_helpers.h"
#include "screens/board_screen.h"

namespace play_test {
namespace {

class Keys : public testing::Test {
 protected:
  void SetUp() override { StartAtMainMenu(f); }
  state::Game& g() { return f.game(); }
  void Hold(int key, int frames) {
    g().media.InjectKey(key, true);
    f.StepFrames(frames);
  }
  GameFixture f{Windowed()};
};

TEST_F(Keys, KeysLetGoInOneFrameActInTheOrderTheyCame) {
  StartPicture(f, 3);
  // H opens the preview, then Escape in the same frame closes it again.
  g().media.InjectKey(media::key::kH, true);
  g().media.InjectKey(media::key::kEscape, true);
  f.StepFrames(1);
  g().media.InjectKey(media::key::kH, false);
  g().media.InjectKey(media::key::kEscape, false);
  f.StepFrames(1);
  EXPECT_EQ(g().State, ScreenState::Playing);

  // M switches the in-game track off and on again, N the effects; the grid key only here.
  f.Press(media::key::kM);
  EXPECT_EQ(g().settings.Music, 0);
  EXPECT_NE(Track(g(), sound::kInGameMusic), media::SoundStatus::Playing);
  f.Press(media::key::kM);
  EXPECT_EQ(g().settings.Music, 1);
  EXPECT_EQ(Track(g(), sound::kInGameMusic), media::SoundStatus::Playing);
  f.Press(media::key::kN);
  EXPECT_EQ(g().settings.Sounds, 0);
  f.Press(media::key::kEscape);
  ASSERT_EQ(g().State, ScreenState::InGameMenu);
  const bool grid = g().puzzle.gridShown;
  f.Press(media::key::kG);
  EXPECT_EQ(g().puzzle.gridShown, grid);

  // The same two let go the other way round: Escape opens the menu first, where H does nothing.
  f.Press(media::key::kEscape);
  ASSERT_EQ(g().State, ScreenState::Playing);
  g().media.InjectKey(media::key::kH, true);
  g().media.InjectKey(media::key::kEscape, true);
  f.StepFrames(1);
  g().media.InjectKey(media::key::kEscape, false);
  g().media.InjectKey(media::key::kH, false);
  f.StepFrames(1);
  EXPECT_EQ(g().State, ScreenState::InGameMenu);
}

// Key tools, remote desktops and on-screen keyboards send a chord at once: its presses and
// releases all between two frames, or the modifier let go within a frame of the key.
TEST_F(Keys, ChordsSentAtOnceActAsHeldOnes) {
  namespace key = media::key;
  StartPicture(f, 3);
  std::vector<puzzle::Arrangement> boards = {screens::ReadArrangement(g())};
  for (const auto& [a, b] : {std::pair{0, 143}, std::pair{5, 9}}) {
    ClickCell(f, a);
    ClickCell(f, b);
    f.StepFrames(30);
    boards.push_back(screens::ReadArrangement(g()));
  }
  ASSERT_NE(boards[1], boards[0]);
  ASSERT_NE(boards[2], boards[1]);
  constexpr int kFrame = 0;  // a frame passes between the events before and after
  struct Event {
    int key;
    bool down;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::size_t board;  // the board after, of those made above
    int volume;         // its change
  };
  const int lc = key::kLeftCtrl, rc = key::kRightCtrl, ls = key::kLeftShift;
  const Case cases[] = {
      {"Ctrl+Z, Ctrl let go first", {{lc, true}, {key::kZ, true}, {lc, false}, {key::kZ, false}}, 1, 0},
      {"Ctrl+Z, Ctrl let go last", {{lc, true}, {key::kZ, true}, {key::kZ, false}, {lc, false}}, 0, 0},
      {"Ctrl+Y", {{rc, true}, {key::kY, true}, {key::kY, false}, {rc, false}}, 1, 0},
      {"Ctrl+Shift+Z",
       {{lc, true}, {ls, true}, {key::kZ, true}, {key::kZ, false}, {ls, false}, {lc, false}}, 2, 0},
      {"Ctrl held over two frames, Z and its release in the second",
       {{lc, true}, {kFrame, false}, {key::kZ, true}, {lc, false}, {key::kZ, false}}, 1, 0},
      {"Ctrl let go before Y is pressed", {{lc, true}, {lc, false}, {key::kY, true}, {key::kY, false}}, 1, 0},
      {"Z pressed before Ctrl", {{key::kZ, true}, {lc, true}, {key::kZ, false}, {lc, false}}, 1, 0},
      {"keypad +", {{key::kPadPlus, true}, {key::kPadPlus, false}}, 1, +1},
      {"keypad -", {{key::kPadMinus, true}, {key::kPadMinus, false}}, 1, -1},
  };
  for (const Case& c : cases) {
    const int volume = g().settings.MusicVolume;
    for (const Event& e : c.events) {
      if (e.key == kFrame) f.StepFrames(1);
      else g().media.InjectKey(e.key, e.down);
    }
    f.StepFrames(30);  // an undone or redone swap is shown as a swap is
    const auto board = std::find(boards.begin(), boards.end(), screens::ReadArrangement(g()));
    EXPECT_EQ(board - boards.begin(), static_cast<std::ptrdiff_t>(c.board)) << c.name;
    EXPECT_EQ(g().settings.MusicVolume, volume + c.volume) << c.name;
  }
}

TEST_F(Keys, VolumeKeysActEveryFrameWithinTheirRangeAndMusicKeysNotInSettings) {
  Hold(media::key::kPadPlus, 50);
  EXPECT_EQ(g().settings.MusicVolume, 100);
  g().media.InjectKey(media::key::kPadPlus, false);
  f.StepFrames(1);
  Hold(media::key::kPadMinus, 40);
  EXPECT_EQ(g().settings.MusicVolume, 60);
  Hold(media::key::kPadPlus, 5);  // both held: each undoes the other
  EXPECT_EQ(g().settings.MusicVolume, 60);
  g().media.InjectKey(media::key::kPadPlus, false);
  g().media.InjectKey(media::key::kPadMinus, false);
  f.StepFrames(1);
  const int afterDown = g().settings.MusicVolume;

  ClickRow(f, g().menus[state::ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g().State, ScreenState::Settings);
  f.Press(media::key::kM);
  f.Press(media::key::kN);
  EXPECT_EQ(g().settings.Music, 1);
  EXPECT_EQ(g().settings.Sounds, 1);
  EXPECT_EQ(Track(g(), sound::kMenuMusic), media::SoundStatus::Playing);
  Hold(media::key::kPadMinus, 10);
  EXPECT_EQ(g().settings.MusicVolume, afterDown - 10);
}

TEST_F(Keys, TheMainRowPlusAndMinusAreTheKeypadsAndTogetherCountOnce) {
  struct Case {
    std::vector<int> held;
    int change;  // per frame
  };
  const Case cases[] = {
      {{media::key::kEquals}, +1},
      {{media::key::kMinus}, -1},
      {{media::key::kEquals, media::key::kPadPlus}, +1},
      {{media::key::kMinus, media::key::kPadMinus}, -1},
      {{media::key::kEquals, media::key::kPadMinus}, 0},
  };
  for (const Case& c : cases) {
    const int before = g().settings.MusicVolume;
    for (int k : c.held) g().media.InjectKey(k, true);
    f.StepFrames(5);
    for (int k : c.held) g().media.InjectKey(k, false);
    f.StepFrames(1);
    EXPECT_EQ(g().settings.MusicVolume, before + 5 * c.change) << c.held.size() << " keys, " << c.change;
  }
}

// The volume keys and a screenshot say what they did in a note over the screen, which fades
// away, or with reduced motion goes at once.
TEST_F(Keys, TheNoteSaysWhatAKeyDidAndFades) {
  const auto at = [&](const media::Pixels& p) {
    const std::size_t i = static_cast<std::size_t>(g().note.y + 4) * static_cast<std::size_t>(p.width) +
                          static_cast<std::size_t>(g().note.x + 4);
    return p.argb[i] & 0xFFFFFFu;
  };
  const std::uint32_t red = 0xBF0400u;  // the panels' red
  for (const int reduced : {0, 1}) {
    g().settings.ReducedMotion = reduced;
    const media::Pixels under = f.Pixels();  // the main menu without the note
    Hold(media::key::kEquals, 3);
    g().media.InjectKey(media::key::kEquals, false);
    f.StepFrames(1);
    ASSERT_TRUE(presentation::NoteShown(g()));
    f.StepFrames(2);
    EXPECT_EQ(at(f.Pixels()), red) << reduced;
    f.StepFrames(presentation::kNoteFrames - presentation::kNoteFadeFrames / 2 - 3);
    const std::uint32_t fading = at(f.Pixels());
    if (reduced == 1) {
      EXPECT_EQ(fading, red);
    } else {
      EXPECT_NE(fading, red);
      EXPECT_NE(fading, at(under));
    }
    f.StepFrames(presentation::kNoteFadeFrames);
    EXPECT_FALSE(presentation::NoteShown(g()));
    EXPECT_EQ(at(f.Pixels()), at(under)) << reduced;
  }
  // The screenshot's note, naming its file, is wider than the volume's.
  const int volumeWidth = g().media.SpriteWidth(state::sprite::kNote);
  f.Press(media::key::kF2);
  ASSERT_TRUE(presentation::NoteShown(g()));
  EXPECT_GT(g().media.SpriteWidth(state::sprite::kNote), volumeWidth + g().display.ScreenWidth / 10);
  // A second screenshot, with the first one's note up, has no note in it.
  f.StepFrames(3);
  ASSERT_EQ(at(f.Pixels()), red);
  namespace fs = std::filesystem;
  const auto shots = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(f.PicturesDir())) names.push_back(e.path().string());
    return names;
  };
  const std::vector<std::string> before = shots();
  f.Press(media::key::kF2);
  std::vector<std::string> after = shots();
  ASSERT_EQ(after.size(), before.size() + 1);
  std::string added;
  for (const std::string& name : after)
    if (std::find(before.begin(), before.end(), name) == before.end()) added = name;
  const auto png = media::ReadWholeFile(added);
  ASSERT_TRUE(png);
  media::Pixels shot;
  ASSERT_TRUE(media::DecodeImage(*png, shot));
  EXPECT_NE(at(shot), red);
}

// F11 and Alt+Enter as SDL delivers them: full screen, then back to the window mode it came
// from, on every screen, which comes back as it was.
TEST(FullScreenKeys, SwitchToFullScreenAndBackToTheLastWindowMode) {
  for (const int windowMode : {1, 2}) {
    GameOptions options;
    options.gameScreen = windowMode;
    GameFixture f(options);
    StartAtMainMenu(f);
    state::Game& g = f.game();
    const auto alt = [&](bool down) { g.media.InjectKey(media::key::kLeftAlt, down); };
    const auto mode = [&] { return static_cast<int>(g.settings.GameScreen); };

    f.Press(media::key::kF11);
    EXPECT_EQ(mode(), 0) << windowMode;
    EXPECT_EQ(g.display.mode, state::DisplayMode::FullScreen) << windowMode;
    EXPECT_EQ(g.State, ScreenState::MainMenu) << windowMode;
    const auto saved = [&] {
      std::ifstream in(g.paths.SaveTo + "Frostkeld.prefs", std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(saved().find("GameScreen = 0\r\n"), std::string::npos) << saved();
    StartAtMainMenu(f);
    alt(true);
    f.Press(media::key::kReturn);
    alt(false);
    f.StepFrames(1);
    EXPECT_EQ(mode(), windowMode);
    EXPECT_EQ(g.display.mode, static_cast<state::DisplayMode>(windowMode));
    EXPECT_NE(saved().find("GameScreen = " + std::to_string(windowMode) + "\r\n"), std::string::npos) << saved();

    EXPECT_NE(saved().find("WindowMode = " + std::to_string(windowMode) + "\r\n"), std::string::npos) << saved();

    // On the board the game stands as it was, its tiles cut for the full screen (the dummy
    // display's 1024 x 768; the window is 1920 x 1080, the borderless window the desktop's size).
    StartAtMainMenu(f);
    StartPicture(f, 3);
    ClickCell(f, 5);
    ASSERT_EQ(g.puzzle.play.PickCount(), 1);
    const puzzle::Arrangement arrangement = g.puzzle.play.arrangement();
    const int windowTile = g.puzzle.TileSize;
    f.Press(media::key::kF11);
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(g.State, ScreenState::Playing);
    EXPECT_EQ(g.puzzle.play.arrangement(), arrangement);
    EXPECT_TRUE(g.puzzle.play.IsPicked(5));
    if (windowMode == 1) {
      EXPECT_LT(g.puzzle.TileSize, windowTile);
    }
    EXPECT_EQ(g.media.SpriteWidth(g.puzzle.TileSet[0].sprite), g.puzzle.TileSize);
    // The in-game menu over it, and back to the window.
    f.Press(media::key::kEscape);
    ASSERT_EQ(g.State, ScreenState::InGameMenu);
    f.Press(media::key::kF11);
    EXPECT_EQ(mode(), windowMode);
    EXPECT_EQ(g.State, ScreenState::InGameMenu);
    EXPECT_EQ(g.puzzle.TileSize, windowTile);
    EXPECT_EQ(g.media.SpriteWidth(g.puzzle.TileSet[0].sprite), windowTile);
    EXPECT_EQ(g.puzzle.play.arrangement(), arrangement);
  }
}

// The window mode F11 goes back to is the one last chosen, in an earlier run too.
TEST(FullScreenKeys, TheWindowModeComesBackInTheNextRun) {
  GameOptions options = FullScreen();
  GameFixture f(options);
  state::Game& g = f.game();
  GameFixture::WriteSettingsFile(f.UserDir(), f.SettingsText() + "WindowMode = 1\r\n");
  StartAtMainMenu(f);
  ASSERT_EQ(g.display.mode, state::DisplayMode::FullScreen);
  f.Press(media::key::kF11);
  EXPECT_EQ(g.display.mode, state::DisplayMode::Windowed);

  // On the settings screen the mode row shows the mode now in use, and OK keeps it.
  StartAtMainMenu(f);
  ClickRow(f, g.menus[ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g.State, ScreenState::Settings);
  f.Press(media::key::kF11);
  EXPECT_EQ(g.State, ScreenState::Settings);
  ASSERT_EQ(g.display.mode, state::DisplayMode::FullScreen);
  EXPECT_EQ(g.settings.pending.GameScreen, state::DisplayMode::FullScreen);
  ClickRow(f, g.menus[ScreenState::Settings].buttons[state::settings_row::kOk]);
  EXPECT_EQ(g.State, ScreenState::MainMenu);
  EXPECT_EQ(g.display.mode, state::DisplayMode::FullScreen);
}

TEST_F(Keys, ScreenshotIsTheFrameAsAPngInThePicturesFolderNamedByTheTime) {
  namespace fs = std::filesystem;
  const std::string folder = f.PicturesDir();
  const std::int64_t before = media::LocalDate();
  f.Press(media::key::kF2);
  const std::int64_t after = media::LocalDate();
  std::string path;
  for (std::int64_t t = before; t <= after && path.empty(); ++t) {
    const std::string candidate = folder + "Frostkeld " + media::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", t) + ".png";
    if (fs::exists(candidate)) path = candidate;
  }
  ASSERT_FALSE(path.empty()) << "no screenshot in " << folder;
  EXPECT_FALSE(fs::exists(g().paths.SaveTo + fs::path(path).filename().string())) << "also in the save folder";

  const auto png = media::ReadWholeFile(path);
  ASSERT_TRUE(png);
  media::Pixels shot;
  ASSERT_TRUE(media::DecodeImage(*png, shot));
  const int w = 1920, h = 1080;
  ASSERT_EQ(shot.width, w);
  ASSERT_EQ(shot.height, h);

  // The main menu stands still, so the frame presented next is the one that was grabbed.
  const media::Pixels screen = f.Pixels();
  ASSERT_EQ(screen.argb.size(), shot.argb.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < screen.argb.size(); ++i) differing += (screen.argb[i] | 0xFF000000u) != shot.argb[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace play_test
