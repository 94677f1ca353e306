// Scripted games on the puzzle screens: selection, reveal, in-game controls, storing and continuing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "play_helpers.h"
#include "screens/board_screen.h"

namespace play_test {
namespace {

using puzzle::BarButton;
namespace sprite = state::sprite;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureSelect, HoveredThumbnailGrowsAboutItsCentreAt1920x1080) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ASSERT_EQ(g.State, ScreenState::PictureSelect);
  const state::PictureSlot& one = g.puzzle.PictureSlots[1];
  EXPECT_EQ(one.left, 114);
  EXPECT_EQ(one.top, 38);
  EXPECT_EQ(g.puzzle.PictureSlots[16].left, 1418);
  EXPECT_EQ(g.puzzle.PictureSlots[16].top, 785);
  EXPECT_EQ(g.puzzle.PictureSlots[0].left, 929);
  EXPECT_EQ(g.puzzle.PictureSlots[0].top, 1039);

  f.MoveTo(114, 100);
  EXPECT_EQ(one.hovered, 0);
  EXPECT_EQ(g.media.SpriteWidth(one.thumbSprite), 388);
  f.MoveTo(115, 100);
  EXPECT_EQ(one.hovered, 1);
  EXPECT_EQ(g.media.SpriteWidth(one.thumbSprite), 420);
  EXPECT_EQ(g.media.SpriteHeight(one.thumbSprite), 232);
  f.StepFrames(2);
  const media::Pixels px = f.Pixels();
  auto at = [&](int x, int y) { return px.argb[static_cast<std::size_t>(y * px.width + x)] & 0xFFFFFFu; };
  EXPECT_EQ(at(97, 100), 0xA82944u);  // background just left of the enlarged frame
  EXPECT_EQ(at(98, 100), 0xFFFFFFu);  // the white frame, shifted 16 to the left
  EXPECT_EQ(at(200, 29), 0xA82944u);
  EXPECT_EQ(at(200, 30), 0xFFFFFFu);

  // A clicked thumbnail is back at its own size when the slots are seen again.
  ClickSlotAndStart(f, 1);
  EXPECT_EQ(g.media.SpriteWidth(one.thumbSprite), 388);
}

// The popup for a kept game shows which picture it is about: its thumbnail, whole, on the screen.
TEST(PictureSelect, TheStartPopupShowsThePictureItIsAbout) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  StartPicture(f, 5);
  SaveAndLeave(f);
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, 5);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  f.StepFrames(2);
  const media::Pixels screen = f.Pixels(), thumb = g.media.SpritePixels(g.puzzle.PictureSlots[5].thumbSprite);
  // Where the thumbnail's pixels are found on the screen, unshaded: the first row of its picture.
  const int row = thumb.height / 2;
  const auto thumbRow = [&](int x) { return thumb.argb[static_cast<std::size_t>(row * thumb.width + x)] & 0xFFFFFFu; };
  bool found = false;
  for (int y = 0; y + thumb.height <= screen.height && !found; ++y)
    for (int x = 0; x + thumb.width <= screen.width && !found; ++x) {
      bool same = true;
      for (int i = 0; i < thumb.width && same; i += 7)
        same = (screen.argb[static_cast<std::size_t>((y + row) * screen.width + x + i)] & 0xFFFFFFu) == thumbRow(i);
      found = same;
    }
  EXPECT_TRUE(found) << "the chosen picture is not shown beside the popup";
}

TEST(Reveal, EscapeWaitsForTheRevealToEnd) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlotAndStart(f, 1);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g.State, ScreenState::Reveal);
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  EXPECT_EQ(g.State, ScreenState::Preview);
}

class InGame : public testing::TestWithParam<int> {
 protected:
  InGame() : f(GetParam() == 0 ? FullScreen() : Windowed()) {}
  void SetUp() override {
    StartAtMainMenu(f);
    StartPicture(f, 2);
  }
  state::Game& g() { return f.game(); }
  GameFixture f;
};

TEST_P(InGame, ControlsMenuAndQuitQuestionWithTheInGameTrack) {
  using media::SoundStatus;
  EXPECT_EQ(Track(g(), sound::kInGameMusic), SoundStatus::Playing);
  EXPECT_TRUE(g().puzzle.gridShown);  // the reveal ends with the grid on

  const puzzle::Rect pause = BarRect(g(), BarButton::Pause);
  f.Click(pause.left, pause.top + 10);  // on the left edge: falls through to the board
  EXPECT_EQ(g().State, ScreenState::Playing);
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);
  f.MoveTo(pause.left + 1, pause.top + 10);
  EXPECT_EQ(g().puzzle.PauseLook, sprite::kPauseActive);

  ClickCell(f, 0);  // a pick survives the menu and the preview
  ASSERT_EQ(g().puzzle.play.PickCount(), 1);

  f.Click(pause.left + 1, pause.top + 10);
  ASSERT_EQ(g().State, ScreenState::InGameMenu);
  EXPECT_EQ(Track(g(), sound::kInGameMusic), SoundStatus::Playing);
  f.Click(5, 5);  // on no row
  EXPECT_EQ(g().State, ScreenState::InGameMenu);
  ClickRow(f, g().menus[state::ScreenState::InGameMenu].buttons[1]);  // RESUME
  EXPECT_EQ(g().State, ScreenState::Playing);
  EXPECT_EQ(g().puzzle.play.PickCount(), 1);

  ClickRect(f, BarRect(g(), BarButton::Grid));
  EXPECT_FALSE(g().puzzle.gridShown);
  f.Press(media::key::kG);
  EXPECT_TRUE(g().puzzle.gridShown);

  ClickRect(f, BarRect(g(), BarButton::Preview));
  ASSERT_EQ(g().State, ScreenState::Preview);
  EXPECT_EQ(g().puzzle.PreviewLook, sprite::kPreviewActive);
  EXPECT_EQ(Track(g(), sound::kInGameMusic), SoundStatus::Playing);
  f.Click(100, 100);
  EXPECT_EQ(g().State, ScreenState::Playing);
  EXPECT_EQ(g().puzzle.play.PickCount(), 1);  // the click closed the preview and picked nothing

  f.Click(100, 100, media::MouseButton::Middle);
  EXPECT_EQ(g().State, ScreenState::Preview);
  f.Click(100, 100, media::MouseButton::Middle);
  EXPECT_EQ(g().State, ScreenState::Playing);
  f.Press(media::key::kH);
  EXPECT_EQ(g().State, ScreenState::Preview);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g().State, ScreenState::Playing);

  f.Click(100, 100, media::MouseButton::Right);
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);
  EXPECT_FALSE(g().puzzle.play.IsPicked(0));

  f.Press(media::key::kEscape);
  ASSERT_EQ(g().State, ScreenState::InGameMenu);
  f.Click(100, 100, media::MouseButton::Middle);  // nothing over the menu
  f.Press(media::key::kH);
  EXPECT_EQ(g().State, ScreenState::InGameMenu);
  ClickRow(f, g().menus[state::ScreenState::InGameMenu].buttons[3]);  // QUIT
  ASSERT_EQ(g().State, ScreenState::InGameQuitConfirm);
  EXPECT_EQ(Track(g(), sound::kInGameMusic), SoundStatus::Playing);
  ClickRow(f, g().menus[state::ScreenState::InGameQuitConfirm].buttons[2]);  // NO
  EXPECT_EQ(g().State, ScreenState::InGameMenu);
  ClickRow(f, g().menus[state::ScreenState::InGameMenu].buttons[3]);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g().State, ScreenState::InGameMenu);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g().State, ScreenState::Playing);
}

TEST_P(InGame, RestartDealsAgainWithoutRevealAndTheGridOff) {
  ClickCell(f, 5);
  const auto before = screens::ReadArrangement(g());
  const media::Pixels tile = g().media.SpritePixels(g().puzzle.TileSet[7].sprite);
  ASSERT_FALSE(tile.argb.empty());
  f.Press(media::key::kEscape);
  ClickRow(f, g().menus[state::ScreenState::InGameMenu].buttons[2]);  // RESTART
  EXPECT_EQ(g().State, ScreenState::Playing);
  EXPECT_NE(screens::ReadArrangement(g()), before);
  // The tiles cut at the start are dealt again; the picture itself was not kept to cut anew.
  EXPECT_EQ(g().media.SpritePixels(g().puzzle.TileSet[7].sprite).argb, tile.argb);
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);
  EXPECT_FALSE(g().puzzle.gridShown);
  EXPECT_EQ(Track(g(), sound::kInGameMusic), media::SoundStatus::Playing);
}

TEST_P(InGame, SolvingThePictureCompletesWithChimeMusicAndSnow) {
  state::Game& game = g();
  // Put each home tile in its cell in board order; every swap is two clicks on the board.
  for (int k = 0; k < game.puzzle.play.Cells() && game.State == ScreenState::Playing; ++k) {
    if (game.puzzle.play.TileAt(k) == k) continue;
    int from = k + 1;
    while (game.puzzle.play.TileAt(from) != k) ++from;
    ClickCell(f, k);
    ClickCell(f, from);
    if (game.State == ScreenState::Playing) {
      ASSERT_EQ(game.puzzle.play.TileAt(k), k);
    }
  }
  ASSERT_EQ(game.State, ScreenState::Completed);
  EXPECT_EQ(game.media.GetSoundStatus(sound::kChime, media::kAll), media::SoundStatus::Playing);
  EXPECT_EQ(game.puzzle.play.CellsAtHome(), 144);
  EXPECT_EQ(Track(game, sound::kCompleteMusic), media::SoundStatus::Playing);
  EXPECT_EQ(game.media.GetSoundStatus(sound::kInGameMusic, media::kAll), media::SoundStatus::Stopped);
  EXPECT_FALSE(game.puzzle.gridShown);
  EXPECT_EQ(game.puzzle.PictureSlots[2].savedGame, 0);

  const int y0 = game.puzzle.Snowflakes[0].y;
  f.StepFrames(1);
  EXPECT_NE(game.puzzle.Snowflakes[0].y, y0);
  // The bar gives way to the banner saying the picture is complete and how to go on: its words
  // lie inside it, and it stands at the bottom in the panel red.
  {
    namespace sp = state::sprite;
    const int w = game.media.SpriteWidth(sp::kCompleteCaption), h = game.media.SpriteHeight(sp::kCompleteCaption);
    const media::InkBox ink = game.media.SpriteTextInk(sp::kCompleteCaption);
    ASSERT_FALSE(ink.Empty());
    EXPECT_TRUE(ink.left >= 0 && ink.top >= 0 && ink.right <= w && ink.bottom <= h);
    EXPECT_GT(w, 6 * h);
    f.StepFrames(2);  // a completed frame on the screen
    const media::Pixels shot = game.media.ScreenPixels();
    int red = 0;
    for (int x = shot.width / 2 - w / 2; x < shot.width / 2 + w / 2; ++x)
      red += (shot.argb[static_cast<std::size_t>(shot.height - h / 8 - 1) * shot.width + x] & 0xFFFFFF) == 0xBF0400;
    EXPECT_GT(red, w / 2);
  }
  f.Press(media::key::kM);  // the music key leaves the completion alone
  EXPECT_EQ(game.settings.Music, 1);
  EXPECT_EQ(Track(game, sound::kCompleteMusic), media::SoundStatus::Playing);

  f.Click(100, 100);
  EXPECT_EQ(game.State, ScreenState::MainMenu);
  EXPECT_EQ(Track(game, sound::kMenuMusic), media::SoundStatus::Playing);
  EXPECT_EQ(game.media.GetSoundStatus(sound::kCompleteMusic, media::kAll), media::SoundStatus::Stopped);
}

INSTANTIATE_TEST_SUITE_P(BothInputPaths, InGame, testing::Values(1, 0),
                         [](const auto& info) { return info.param == 0 ? "FullScreen" : "Windowed"; });

TEST(SavedGames, YesStoresTheBoardAndTheNextRunContinuesItCellForCell) {
  puzzle::Arrangement stored;
  std::vector<std::uint8_t> fileBytes;
  {
    GameFixture f(Windowed());
    StartAtMainMenu(f);
    state::Game& g = f.game();
    ASSERT_FALSE(std::filesystem::exists(f.UserDir() + "Frostkeld.scores"));
    StartPicture(f, 5);
    ClickCell(f, 0);  // one swap, so the board is not the dealt one
    ClickCell(f, 143);
    stored = screens::ReadArrangement(g);
    SaveAndLeave(f);
    ASSERT_EQ(g.State, ScreenState::MainMenu);
    EXPECT_EQ(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);
    EXPECT_EQ(g.puzzle.PictureSlots[5].savedGame, 1);
    f.Press(media::key::kEscape);
    ASSERT_EQ(g.QuitFlag, 1);
    f.ShutDown();
    fileBytes = ReadFile(f.UserDir() + "Frostkeld.scores");
  }
  ASSERT_EQ(fileBytes.size(), 2320u);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(fileBytes[static_cast<std::size_t>(n) * 145], n == 4 ? 1 : 0) << n;
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), fileBytes.begin() + 4 * 145 + 1));

  GameFixture f(Windowed());
  {
    std::ofstream out(f.UserDir() + "Frostkeld.scores", std::ios::binary);
    out.write(reinterpret_cast<const char*>(fileBytes.data()), static_cast<std::streamsize>(fileBytes.size()));
  }
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  // Let START's click die away: opening the popup makes no sound of its own.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ClickSlot(f, 5);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), media::SoundStatus::Stopped);
  ClickRow(f, g.menus[state::ScreenState::StartPopup].buttons[3]);  // BACK
  EXPECT_EQ(g.State, ScreenState::PictureSelect);
  ClickSlot(f, 5);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g.State, ScreenState::PictureSelect);
  ClickSlot(f, 5);
  EXPECT_EQ(Track(g, sound::kMenuMusic), media::SoundStatus::Playing);
  ClickRow(f, g.menus[state::ScreenState::StartPopup].buttons[1]);  // CONTINUE
  ASSERT_EQ(g.State, ScreenState::Reveal);
  EXPECT_EQ(Track(g, sound::kInGameMusic), media::SoundStatus::Playing);
  EXPECT_EQ(screens::ReadArrangement(g), stored);
  EXPECT_EQ(g.puzzle.PictureSlots[5].savedGame, 1);

  // START ANEW forgets the saved game for this picture: a fresh deal.
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Click(10, 10);
  SaveAndLeave(f);
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, 5);
  ClickRow(f, g.menus[state::ScreenState::StartPopup].buttons[2]);  // START ANEW
  ASSERT_EQ(g.State, ScreenState::Reveal);
  EXPECT_EQ(g.puzzle.PictureSlots[5].savedGame, 0);
  EXPECT_NE(screens::ReadArrangement(g), stored);
}

TEST(SavedGames, ADamagedBoardHasNothingToContinueAndLeavesTheOthersAlone) {
  std::vector<std::uint8_t> bytes(2320, 0);
  for (int n : {0, 1}) {
    bytes[static_cast<std::size_t>(n) * 145] = 1;
    for (int i = 0; i < 144; ++i)
      bytes[static_cast<std::size_t>(n) * 145 + 1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(143 - i);
  }
  bytes[1 + 77] = 200;  // picture 1 names a tile that does not exist
  GameFixture f(Windowed());
  std::ofstream(f.UserDir() + "Frostkeld.scores", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlotAndStart(f, 1);
  f.StepFrames(150);
  f.Click(10, 10);
  SaveAndLeave(f);
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, 2);
  EXPECT_EQ(g.State, ScreenState::StartPopup);
  EXPECT_EQ(g.menus[state::ScreenState::StartPopup].buttons[presentation::start_row::kContinue].sprite,
            state::sprite::kContinueButton);
}

}  // namespace
}  // namespace play_test
