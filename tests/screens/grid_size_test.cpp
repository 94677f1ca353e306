// The board's sizes: each dealt whole in the classic board's place with its own tile size, the
// picture cut to its shape, the marks fitted to its tiles, the reveal as long; the start popup's
// size row by the pointer.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "formats/pack.h"
#include "formats/saved_games.h"
#include "frame/saved_games.h"
#include "play_helpers.h"
#include "presentation/menu_screens.h"
#include "screens/board_screen.h"

namespace play_test {
namespace {

namespace sprite = state::sprite;
namespace row = presentation::start_row;

// The tiles the game cut, against the picture decoded again, resized to cover the board in its
// 16:9 shape and cut from the middle.
void ExpectTilesCutFromTheMiddle(state::Game& g, int slot, puzzle::Grid grid) {
  auto pack = formats::PackReader::Open(g.paths.GameDir + "Frostkeld.data");
  ASSERT_TRUE(pack);
  const auto bytes = pack->Read("image0" + std::to_string(slot) + ".jpg", 4000000);
  ASSERT_TRUE(bytes);
  const int t = g.puzzle.TileSize, classic = g.puzzle.PictureTile;
  // As the game makes it: the decode at the classic board's size first, then the cover.
  const int image = g.media.CatchImage(media::kAny, *bytes);
  ASSERT_TRUE(g.media.ResizeImage(image, 16 * classic, 9 * classic));
  const int h = grid.rows * t, w = (h * 16 + 8) / 9;
  ASSERT_GE(w, grid.columns * t);
  ASSERT_TRUE(g.media.ResizeImage(image, w, h));
  const int left = (w - grid.columns * t) / 2;
  for (const int index : {0, grid.rows - 1, grid.Cells() / 2, grid.Cells() - 1}) {
    const puzzle::Rect cut = puzzle::CellRect({t, left, 0}, grid, index);
    const int want = g.media.SpriteFromImage(media::kAny, image, cut.left, cut.top, t, t);
    EXPECT_EQ(g.media.SpritePixels(g.puzzle.TileSet[static_cast<std::size_t>(index)].sprite).argb,
              g.media.SpritePixels(want).argb)
        << "tile " << index;
    g.media.FreeSprite(want);
  }
  g.media.FreeImage(image);
}

TEST(GridSize, EachSizeIsDealtWholeInTheClassicPlaceWithItsMarksAtItsTileSize) {
  for (const int resolution : {0, 3}) {  // 1024 x 576, 1920 x 1080
    GameFixture f({.resolution = resolution});
    StartAtMainMenu(f);
    state::Game& g = f.game();
    const int width = g.display.ScreenWidth, height = g.display.ScreenHeight;
    const puzzle::BoardGeometry classic =
        puzzle::ComputeBoard(width, height, g.display.AspectRatio, g.layout.IconHeight, puzzle::kClassicGrid);
    for (int choice = 0; choice < static_cast<int>(state::kGridChoices.size()); ++choice) {
      const puzzle::Grid grid = state::kGridChoices[static_cast<std::size_t>(choice)];
      SCOPED_TRACE(testing::Message() << grid.columns << "x" << grid.rows << " at " << width << "x" << height);
      g.settings.GridSize = choice;
      const int slot = 3 + choice;  // a picture without a saved game: YES keeps the classic board
      ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
      ClickSlotAndStart(f, slot);
      int frames = 0;
      for (; frames < 400 && g.State == ScreenState::Reveal; ++frames) f.StepFrames(1);
      // As long as the classic board's reveal, a cell a frame, at every size.
      EXPECT_EQ(frames, puzzle::kClassicGrid.Cells());
      ASSERT_EQ(g.State, ScreenState::Preview);
      f.Click(width / 2, height / 2);
      ASSERT_EQ(g.State, ScreenState::Playing);

      const state::PuzzleState& p = g.puzzle;
      EXPECT_EQ(p.play.Size(), grid);
      ASSERT_EQ(p.TileSet.size(), static_cast<std::size_t>(grid.Cells()));
      const puzzle::BoardGeometry want =
          puzzle::ComputeBoard(width, height, g.display.AspectRatio, g.layout.IconHeight, grid);
      EXPECT_EQ(p.TileSize, want.TileSize);
      EXPECT_EQ(p.BoardLeft, want.BoardLeft);
      EXPECT_EQ(p.BoardTop, want.BoardTop);
      // Whole, and inside the classic board's place.
      const puzzle::Rect first = p.CellOnScreen(0), last = p.CellOnScreen(grid.Cells() - 1);
      EXPECT_GE(first.left, classic.BoardLeft);
      EXPECT_GE(first.top, classic.BoardTop);
      EXPECT_LE(last.right, classic.BoardLeft + 16 * classic.TileSize);
      EXPECT_LE(last.bottom, classic.BoardTop + 9 * classic.TileSize);
      EXPECT_EQ(g.media.SpriteWidth(p.TileSet[0].sprite), p.TileSize);
      for (const int mark : {sprite::kGridOverlay, sprite::kSelected, sprite::kCursorTop})
        EXPECT_EQ(g.media.SpriteWidth(mark), p.TileSize) << mark;
      EXPECT_EQ(g.media.SpriteHeight(sprite::kCursorLeft), p.TileSize);
      // The preview and the snow keep the classic board's sizes.
      EXPECT_EQ(p.grid.PreviewWidth, classic.TileSize * 16 / 2);
      EXPECT_EQ(g.media.SpriteWidth(sprite::kSnowflake), std::max(1, classic.TileSize / 4));
      if (grid != puzzle::kClassicGrid) ExpectTilesCutFromTheMiddle(g, slot, grid);

      // A click on the last cell picks it: the board is hit where it is drawn.
      ClickCell(f, grid.Cells() - 1);
      EXPECT_TRUE(p.play.IsPicked(grid.Cells() - 1));
      f.Press(media::key::kEscape);
      ClickRow(f, g.menus[state::ScreenState::InGameMenu].buttons[3]);
      ClickRow(f, g.menus[state::ScreenState::InGameQuitConfirm].buttons[1]);
      ASSERT_EQ(g.State, ScreenState::MainMenu);
    }
    f.ShutDown();
  }
}

// The size row cycles by clicks and is kept; CONTINUE is there only for the size that has the
// saved game, and START ANEW at another size leaves that game alone.
TEST(GridSize, ThePopupsSizeRowChoosesTheSizeAndContinueIsOnlyForTheSavedOne) {
  GameFixture f({.resolution = 0});
  StartAtMainMenu(f);
  state::Game& g = f.game();
  state::PictureSlot& saved = g.puzzle.PictureSlots[5];
  saved.savedGame = 1;
  for (std::size_t k = 0; k < saved.arrangement.size(); ++k)
    saved.arrangement[k] = static_cast<std::uint8_t>(saved.arrangement.size() - 1 - k);
  const auto kept = saved.arrangement;

  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, 5);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  const auto& rows = g.menus[state::ScreenState::StartPopup].buttons;
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_LT(rows[row::kStartAnew].bottom, rows[row::kGridSize].top);
  EXPECT_LT(rows[row::kGridSize].bottom, rows[row::kBack].top) << "the size row stands above BACK";
  EXPECT_EQ(rows[row::kGridSize].sprite, sprite::kGridSizeRow + 2 * 2);
  EXPECT_EQ(rows[row::kContinue].sprite, sprite::kContinueButton);

  ClickRow(f, rows[row::kGridSize]);  // 16 x 9 -> 24 x 14
  EXPECT_EQ(g.settings.GridSize, 3);
  EXPECT_EQ(rows[row::kGridSize].sprite, sprite::kGridSizeRow + 2 * 3 + sprite::kActive);
  EXPECT_EQ(rows[row::kContinue].sprite, sprite::kContinueUnavailable);
  ClickRow(f, rows[row::kContinue]);  // nothing of this size to continue
  EXPECT_EQ(g.State, ScreenState::StartPopup);
  ClickRow(f, rows[row::kGridSize]);  // wraps to 8 x 5
  EXPECT_EQ(g.settings.GridSize, 0);
  EXPECT_EQ(rows[row::kStartAnew].sprite, sprite::kPopupStartButton) << "nothing of this size to start anew";

  ClickRow(f, rows[row::kStartAnew]);
  ASSERT_EQ(g.State, ScreenState::Reveal);
  EXPECT_EQ(g.puzzle.play.Size(), (puzzle::Grid{8, 5}));
  EXPECT_EQ(saved.savedGame, 1);
  EXPECT_EQ(saved.arrangement, kept);
  f.ShutDown();
  // The choice is in the settings file for the next run.
  std::ifstream in(f.UserDir() + "Frostkeld.prefs", std::ios::binary);
  const std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(prefs.find("\r\nGridSize = 0\r\n"), std::string::npos) << prefs;
}

// A picture with nothing kept opens the popup too, silently and titled for a new puzzle: START in
// place of START ANEW, CONTINUE dimmed and refused, and the size chosen there is the one dealt.
TEST(GridSize, AFirstGameChoosesItsSizeInTheStartPopup) {
  GameFixture f({.resolution = 0});
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  g.media.StopSound(sound::kClick, media::kAll);
  ClickSlot(f, 7);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), media::SoundStatus::Stopped);
  const auto& rows = g.menus[state::ScreenState::StartPopup].buttons;
  EXPECT_EQ(rows[row::kContinue].sprite, sprite::kContinueUnavailable);
  EXPECT_EQ(rows[row::kStartAnew].sprite, sprite::kPopupStartButton);
  // The panel drawn is the one titled for a new puzzle.
  f.StepFrames(1);
  const state::MenuState& popup = g.menus[state::ScreenState::StartPopup];
  const media::Pixels shown = f.Pixels();
  const media::Pixels titled = g.media.SpritePixels(sprite::kNewPuzzlePanel);
  const media::Pixels kept = g.media.SpritePixels(sprite::kStartPopupPanel);
  ASSERT_NE(titled.argb, kept.argb) << "the two titles look the same";
  int sameAsTitled = 0, sameAsKept = 0;
  for (int y = 0; y < titled.height / 5; ++y)  // the title's band
    for (int x = 0; x < titled.width; ++x) {
      const std::uint32_t at = shown.argb[static_cast<std::size_t>((popup.place.y + y) * shown.width + popup.place.x + x)];
      sameAsTitled += at == titled.argb[static_cast<std::size_t>(y * titled.width + x)];
      sameAsKept += at == kept.argb[static_cast<std::size_t>(y * kept.width + x)];
    }
  EXPECT_GT(sameAsTitled, sameAsKept);

  ClickRow(f, rows[row::kContinue]);
  EXPECT_EQ(g.State, ScreenState::StartPopup);
  ClickRow(f, rows[row::kGridSize]);  // 16 x 9 -> 24 x 14
  ClickRow(f, rows[row::kGridSize]);  // wraps to 8 x 5
  EXPECT_EQ(rows[row::kStartAnew].sprite, sprite::kPopupStartButton);
  ClickRow(f, rows[row::kStartAnew]);
  ASSERT_EQ(g.State, ScreenState::Reveal);
  EXPECT_EQ(g.puzzle.play.Size(), (puzzle::Grid{8, 5}));
  EXPECT_FALSE(g.puzzle.changedSizedGames.any()) << "START has nothing to forget";
}

// START, the picture, START ANEW in the popup when it opens, the reveal, the preview: Playing.
void StartFresh(GameFixture& f, int slot) {
  state::Game& g = f.game();
  ClickRow(f, g.menus[ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, slot);
  if (g.State == ScreenState::StartPopup) ClickRow(f, g.menus[ScreenState::StartPopup].buttons[row::kStartAnew]);
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  ASSERT_EQ(g.State, ScreenState::Preview);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Games at 8 x 5 and 12 x 7 of one picture, kept by YES, are two records of the saved-games file;
// read back, CONTINUE at each size deals its own board cell for cell; START ANEW at one size
// clears that record only, and the progress file never holds either.
TEST(GridSize, GamesOfTwoSizesOfOnePictureAreKeptApartAndContinuedCellForCell) {
  GameFixture f({.resolution = 0});
  StartAtMainMenu(f);
  state::Game& g = f.game();
  const std::string games = f.UserDir() + "Frostkeld.games";
  constexpr std::array<int, 2> kChoices = {0, 1};
  std::array<puzzle::Arrangement, 2> kept;
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    g.settings.GridSize = kChoices[i];
    StartFresh(f, 5);
    ASSERT_EQ(g.State, ScreenState::Playing);
    ASSERT_EQ(g.puzzle.play.Size(), state::kGridChoices[static_cast<std::size_t>(kChoices[i])]);
    ClickCell(f, 0);
    ClickCell(f, 1 + static_cast<int>(i));
    f.StepFrames(2);
    kept[i] = screens::ReadArrangement(g);
    SaveAndLeave(f);
    ASSERT_EQ(g.State, ScreenState::MainMenu);
  }
  ASSERT_NE(kept[0], puzzle::SolvedArrangement({8, 5}));
  EXPECT_EQ(g.puzzle.PictureSlots[5].savedGame, 0) << "the progress file has no place for these";

  const std::array<formats::BoardSize, 4> sizes = {{{8, 5}, {12, 7}, {16, 9}, {24, 14}}};
  const auto onDisk = formats::DecodeSavedGames(FileBytes(games), {.pictures = 16, .sizes = sizes});
  ASSERT_TRUE(onDisk) << onDisk.Reason();
  ASSERT_EQ(onDisk->size(), 2u);
  EXPECT_EQ((*onDisk)[0].slot, 5);
  EXPECT_EQ((*onDisk)[0].size, (formats::BoardSize{8, 5}));
  EXPECT_EQ(puzzle::Arrangement((*onDisk)[0].arrangement.begin(), (*onDisk)[0].arrangement.end()), kept[0]);
  EXPECT_EQ((*onDisk)[1].size, (formats::BoardSize{12, 7}));
  EXPECT_EQ(puzzle::Arrangement((*onDisk)[1].arrangement.begin(), (*onDisk)[1].arrangement.end()), kept[1]);

  // As the next run finds them.
  g.puzzle.sizedGames = {};
  ASSERT_TRUE(frame::ReadSavedGames(g, g.paths.SaveTo));
  for (const std::size_t i : {std::size_t{1}, std::size_t{0}}) {
    g.settings.GridSize = kChoices[i];
    ClickRow(f, g.menus[ScreenState::MainMenu].buttons[1]);
    ClickSlot(f, 5);
    ASSERT_EQ(g.State, ScreenState::StartPopup);
    EXPECT_EQ(g.menus[ScreenState::StartPopup].buttons[row::kContinue].sprite, sprite::kContinueButton);
    ClickRow(f, g.menus[ScreenState::StartPopup].buttons[row::kContinue]);
    ASSERT_EQ(g.State, ScreenState::Reveal);
    EXPECT_EQ(g.puzzle.play.Size(), state::kGridChoices[static_cast<std::size_t>(kChoices[i])]);
    EXPECT_EQ(screens::ReadArrangement(g), kept[i]) << "size " << i;
    for (int k = 0; k < 200 && g.State == ScreenState::Reveal; ++k) f.StepFrames(1);
    f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
    SaveAndLeave(f);
  }

  // A size without a game dims CONTINUE; START ANEW at 12 x 7 leaves the 8 x 5 game alone.
  g.settings.GridSize = 3;
  ClickRow(f, g.menus[ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, 5);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  EXPECT_EQ(g.menus[ScreenState::StartPopup].buttons[row::kContinue].sprite, sprite::kContinueUnavailable);
  ClickRow(f, g.menus[ScreenState::StartPopup].buttons[row::kGridSize]);  // wraps to 8 x 5
  ClickRow(f, g.menus[ScreenState::StartPopup].buttons[row::kGridSize]);  // 12 x 7
  ClickRow(f, g.menus[ScreenState::StartPopup].buttons[row::kStartAnew]);
  ASSERT_EQ(g.State, ScreenState::Reveal);
  EXPECT_NE(screens::ReadArrangement(g), kept[1]);
  const auto after = formats::DecodeSavedGames(FileBytes(games), {.pictures = 16, .sizes = sizes});
  ASSERT_TRUE(after) << after.Reason();
  ASSERT_EQ(after->size(), 1u);
  EXPECT_EQ((*after)[0].size, (formats::BoardSize{8, 5}));
  EXPECT_TRUE(g.puzzle.HasSavedGame(5, {8, 5}));
  EXPECT_FALSE(g.puzzle.HasSavedGame(5, {12, 7}));

  // The close box in the middle of that game keeps it too.
  for (int k = 0; k < 200 && g.State == ScreenState::Reveal; ++k) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, ScreenState::Playing);
  const puzzle::Arrangement closing = screens::ReadArrangement(g);
  f.ShutDown();
  const auto closed = formats::DecodeSavedGames(FileBytes(games), {.pictures = 16, .sizes = sizes});
  ASSERT_TRUE(closed) << closed.Reason();
  ASSERT_EQ(closed->size(), 2u);
  EXPECT_EQ(puzzle::Arrangement((*closed)[1].arrangement.begin(), (*closed)[1].arrangement.end()), closing);
}

}  // namespace
}  // namespace play_test
