// The player's own pictures as the player meets them: taken in from the command line and from
// drops, framed in the crop step by keys and by a drag, shown on their pages beside the sixteen,
// played, kept by QUIT and YES and continued in the next run, and removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/raster.h"
#include "play_helpers.h"
#include "puzzle/crop_frame.h"
#include "puzzle/picture_pages.h"
#include "screens/board_screen.h"
#include "state/picture_pages.h"

namespace play_test {
namespace {

namespace fs = std::filesystem;
namespace key = media::key;
using state::kOwnSlot;

// A PNG photo of that size: a gradient with a bright square, so its parts differ.
std::string WritePhoto(const GameFixture& f, const std::string& name, int width, int height) {
  media::Pixels p;
  p.width = width;
  p.height = height;
  p.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / width), g = static_cast<std::uint32_t>(y * 255 / height);
      const bool square = x > width / 3 && x < width / 2 && y > height / 3 && y < height / 2;
      p.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          square ? 0xFFFFFFFFu : 0xFF000000u | (r << 16) | (g << 8) | 0x40u;
    }
  const std::vector<std::uint8_t> png = media::EncodePng(p);
  const std::string path = f.Root() + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return path;
}

int OwnCount(state::Game& g) { return static_cast<int>(state::OwnPictureIds(g).size()); }

// Steps until the files waiting are all taken in (or the crop step waits for the player).
void TakeIn(GameFixture& f) {
  for (int i = 0; i < 100 && (f.game().pages.takingIn || !f.game().pages.waiting.empty()) &&
                  f.game().State != ScreenState::CropPicture;
       ++i)
    f.StepFrames(1);
}

void Drop(GameFixture& f, const std::vector<std::string>& paths) {
  for (const std::string& p : paths) f.game().media.InjectDroppedFile(p);
  f.StepFrames(1);
  TakeIn(f);
}

void PlayUntilPlaying(GameFixture& f) {
  state::Game& g = f.game();
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  ASSERT_EQ(g.State, ScreenState::Preview);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, ScreenState::Playing);
}

void OpenPictures(GameFixture& f) {
  ClickRow(f, f.game().menus[ScreenState::MainMenu].buttons[1]);
  ASSERT_EQ(f.game().State, ScreenState::PictureSelect);
}

TEST(OwnPictures, APhotoOnTheCommandLineIsPlayedOnceTheGameHasLoadedAndNothingIsListedBefore) {
  GameFixture probe;
  GameOptions o;
  o.resolution = 0;
  o.arguments = {"/LOG", WritePhoto(probe, "screenshot.png", 1280, 720)};
  GameFixture f(o);
  ASSERT_TRUE(f.Start());
  state::Game& g = f.game();
  // The start-up and the splash read nothing of the Pictures folder.
  EXPECT_FALSE(g.ownPictures.listed);
  ASSERT_TRUE(f.ReachMainMenu());
  TakeIn(f);
  // A 16:9 picture skips the crop step and is played at once.
  ASSERT_EQ(g.State, ScreenState::Reveal);
  EXPECT_EQ(g.puzzle.currentPicture, kOwnSlot);
  ASSERT_EQ(OwnCount(g), 1);
  EXPECT_TRUE(fs::exists(f.UserDir() + "Pictures/" + state::OwnPictureIds(g)[0] + ".jpg"));
  EXPECT_EQ(g.saves.messagesShown, 0);
}

TEST(OwnPictures, DroppedFilesAreEachAddedOrRefusedWithOneMessage) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  const std::string text = f.Root() + "/notes.txt";
  std::ofstream(text) << "not a picture\n";
  fs::create_directories(f.Root() + "/a folder");
  Drop(f, {WritePhoto(f, "one.png", 1280, 720), text, f.Root() + "/a folder", WritePhoto(f, "small.png", 320, 180),
           WritePhoto(f, "two.png", 1920, 1080), f.Root() + "/gone.png"});
  EXPECT_EQ(OwnCount(g), 2);
  EXPECT_EQ(g.saves.messagesShown, 1);  // the four refusals told together
  // Several kept: their page is shown, not a game.
  ASSERT_EQ(g.State, ScreenState::PictureSelect);
  EXPECT_EQ(g.pages.page, 1);
  EXPECT_EQ(g.pages.shownIds[1], state::OwnPictureIds(g)[0]);
  EXPECT_EQ(g.pages.shownIds[2], state::OwnPictureIds(g)[1]);

  // More than the game takes at once: the first are read, the rest told of in the same message.
  std::vector<std::string> many(40, WritePhoto(f, "tiny.png", 64, 36));
  Drop(f, many);
  EXPECT_EQ(OwnCount(g), 2);
  EXPECT_EQ(g.saves.messagesShown, 2);
}

TEST(OwnPictures, TheCropStepMovesByKeysAndByADragAndKeepsThatPart) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  Drop(f, {WritePhoto(f, "portrait.png", 1080, 1920)});
  ASSERT_EQ(g.State, ScreenState::CropPicture);
  const state::CropStep& c = g.pages.crop;
  const int w = c.picture.pixels.width, h = c.picture.pixels.height;
  const puzzle::Rect start = puzzle::StartCropFrame(w, h);
  EXPECT_EQ(c.frame.top, start.top);
  EXPECT_EQ(c.frame.right - c.frame.left, w);  // a portrait's frame spans its width

  f.Press(key::kDown);
  f.Press(key::kDown);
  const puzzle::Rect keyed = puzzle::StepCropFrame(puzzle::StepCropFrame(start, w, h, 0, 1), w, h, 0, 1);
  EXPECT_EQ(c.frame.top, keyed.top);
  f.Press(key::kUp);
  f.Press(key::kLeft);  // the frame spans the width: nothing to move across
  EXPECT_EQ(c.frame.top, puzzle::StepCropFrame(keyed, w, h, 0, -1).top);
  EXPECT_EQ(c.frame.left, 0);

  // A drag from inside the frame moves it by the distance shown, the whole drag from its start.
  const puzzle::Rect before = c.frame;
  const puzzle::Rect on = state::CropFrameOnScreen(c);
  const int x = (on.left + on.right) / 2, y = (on.top + on.bottom) / 2;
  f.MoveTo(x, y);
  g.media.InjectMouseButton(media::MouseButton::Left, true);
  f.StepFrames(1);
  f.MoveTo(x + 7, y + 40);
  f.MoveTo(x + 3, y + 60);
  g.media.InjectMouseButton(media::MouseButton::Left, false);
  f.StepFrames(2);
  EXPECT_EQ(g.State, ScreenState::CropPicture);  // letting go on the picture keeps nothing yet
  const int shownH = c.shown.bottom - c.shown.top;
  EXPECT_EQ(c.frame.top, puzzle::MoveCropFrame(before, w, h, 0, puzzle::DragToPicture(60, shownH, h)).top);
  EXPECT_GT(c.frame.top, before.top);

  // A drag past the edge stops at it.
  f.MoveTo(x, y);
  g.media.InjectMouseButton(media::MouseButton::Left, true);
  f.StepFrames(1);
  f.MoveTo(x, g.display.ScreenHeight - 2);
  g.media.InjectMouseButton(media::MouseButton::Left, false);
  f.StepFrames(2);
  EXPECT_EQ(c.frame.bottom, h);
  f.Press(key::kUp);
  f.Press(key::kUp);
  EXPECT_LT(c.frame.bottom, h);

  ClickRect(f, c.useButton);
  TakeIn(f);
  ASSERT_EQ(g.State, ScreenState::Reveal);
  ASSERT_EQ(OwnCount(g), 1);
  PlayUntilPlaying(f);
  SaveAndLeave(f);

  // Escape lets the picture go: nothing kept, back where the player was.
  ASSERT_EQ(g.State, ScreenState::MainMenu);
  Drop(f, {WritePhoto(f, "panorama.png", 3000, 800)});
  ASSERT_EQ(g.State, ScreenState::CropPicture);
  EXPECT_EQ(c.frame.bottom - c.frame.top, c.picture.pixels.height);  // a panorama's spans its height
  f.Press(key::kEscape);
  f.StepFrames(2);
  EXPECT_EQ(g.State, ScreenState::MainMenu);
  EXPECT_EQ(OwnCount(g), 1);
}

// The page for each screen shape: the player's places stand where the sixteen do, the page
// buttons on the bar clear of the home button, and the arrows and shoulders turn the pages.
TEST(OwnPictures, PagesLayOutAndTurnOnEveryScreenShape) {
  struct Shape {
    int gameScreen, resolution;
  };
  for (const Shape shape : {Shape{1, 0}, Shape{1, 3}, Shape{0, 3}}) {
    GameOptions o;
    o.gameScreen = shape.gameScreen;
    o.resolution = shape.resolution;
    GameFixture f(o);
    StartAtMainMenu(f);
    state::Game& g = f.game();
    const int sw = g.display.ScreenWidth, sh = g.display.ScreenHeight;
    SCOPED_TRACE(std::to_string(sw) + " x " + std::to_string(sh));
    std::vector<std::string> photos;
    for (int i = 0; i < 18; ++i)
      photos.push_back(WritePhoto(f, std::string("p").append(std::to_string(i)).append(".png"), 1280, 720));
    Drop(f, photos);
    ASSERT_EQ(OwnCount(g), 18);
    ASSERT_EQ(g.State, ScreenState::PictureSelect);
    ASSERT_EQ(g.pages.page, 2);  // the last added is shown: 17 and 18 on the second of the player's pages
    f.StepFrames(1);
    const state::PicturePages& pg = g.pages;
    const int barLeft = sw / 2 - g.layout.BarWidth / 2, barRight = barLeft + g.layout.BarWidth;
    for (const puzzle::Rect& b : {pg.previousButton, pg.nextButton}) {
      EXPECT_GE(b.left, 0);
      EXPECT_LE(b.right, sw);
      EXPECT_EQ(b.bottom, sh);
      EXPECT_EQ(b.bottom - b.top, g.layout.IconHeight);
      EXPECT_TRUE(b.right <= barLeft || b.left >= barRight) << "a page button over the bottom bar";
    }
    EXPECT_LT(pg.previousButton.right, pg.nextButton.left);
    EXPECT_EQ(g.media.SpriteWidth(state::own_sprite::kThumbBase + 1), g.puzzle.grid.SlotWidth);
    EXPECT_TRUE(g.media.IsSprite(state::own_sprite::kAddPlace));

    // The page buttons: on to the sixteen (wrapping), back to the player's last page.
    ClickRect(f, pg.nextButton);
    EXPECT_EQ(pg.page, 0);
    ClickRect(f, pg.previousButton);
    EXPECT_EQ(pg.page, 2);
    // Page Down and Up (as the shoulder buttons) go through all three pages.
    for (const int expected : {0, 1, 2}) {
      f.Press(key::kPageDown);
      EXPECT_EQ(pg.page, expected);
    }
    f.Press(key::kPageUp);
    EXPECT_EQ(pg.page, 1);
    // Right at the grid's right edge turns to the next page, in the same row; Left comes back.
    f.Press(key::kPageUp);
    ASSERT_EQ(pg.page, 0);
    EXPECT_EQ(g.puzzle.PictureSlots[1].hovered, 1);  // a page turned by a key lights its first picture
    for (int i = 0; i < 3; ++i) f.Press(key::kRight);
    EXPECT_EQ(g.puzzle.PictureSlots[4].hovered, 1);
    f.Press(key::kRight);
    EXPECT_EQ(pg.page, 1);
    EXPECT_TRUE(pg.hovered[1]);
    f.Press(key::kLeft);
    EXPECT_EQ(pg.page, 0);
    EXPECT_EQ(g.puzzle.PictureSlots[4].hovered, 1);
    // Inside the grid Right still goes to the next picture.
    f.Press(key::kLeft);
    EXPECT_EQ(g.puzzle.PictureSlots[3].hovered, 1);
  }
}

TEST(OwnPictures, AGameKeptByQuitAndYesIsContinuedCellForCellInTheNextRunAndEndsCleared) {
  GameFixture probe;
  const std::string photo = WritePhoto(probe, "kept.png", 1280, 720);
  GameOptions o;
  o.resolution = 0;
  o.arguments = {photo};
  puzzle::Arrangement played;
  GameFixture first(o);
  StartAtMainMenu(first);
  TakeIn(first);
  PlayUntilPlaying(first);
  for (auto [a, b] : {std::pair{0, 143}, {1, 142}, {10, 20}}) {
    ClickCell(first, a);
    ClickCell(first, b);
  }
  played = screens::ReadArrangement(first.game());
  SaveAndLeave(first);
  ASSERT_EQ(first.game().State, ScreenState::MainMenu);
  first.Press(key::kEscape);  // ends the run in order
  first.ShutDown();

  GameFixture next(GameOptions{.resolution = 0});
  fs::copy(first.UserDir(), next.UserDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  StartAtMainMenu(next);
  state::Game& g = next.game();
  OpenPictures(next);
  ClickRect(next, g.pages.nextButton);
  ASSERT_EQ(g.pages.page, 1);
  ClickSlot(next, 1);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  ClickRow(next, g.menus[ScreenState::StartPopup].buttons[1]);  // CONTINUE
  PlayUntilPlaying(next);
  ASSERT_EQ(screens::ReadArrangement(g), played);

  // Solved to the end: its kept game goes, and the picture starts afresh.
  for (int cell = 0; cell < g.puzzle.play.Cells() && g.State == ScreenState::Playing; ++cell) {
    if (g.puzzle.play.TileAt(cell) == cell) continue;
    int from = cell + 1;
    while (g.puzzle.play.TileAt(from) != cell) ++from;
    ClickCell(next, cell);
    ClickCell(next, from);
  }
  ASSERT_EQ(g.State, ScreenState::Completed);
  EXPECT_FALSE(g.ownPictures.games.HasAny(state::OwnPictureIds(g)[0]));

  // START ANEW in another run forgets the kept game and deals afresh.
  GameFixture anew(GameOptions{.resolution = 0});
  fs::copy(first.UserDir(), anew.UserDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  StartAtMainMenu(anew);
  state::Game& a = anew.game();
  OpenPictures(anew);
  ClickRect(anew, a.pages.nextButton);
  ClickSlot(anew, 1);
  ASSERT_EQ(a.State, ScreenState::StartPopup);
  ClickRow(anew, a.menus[ScreenState::StartPopup].buttons[2]);  // START ANEW
  PlayUntilPlaying(anew);
  EXPECT_NE(screens::ReadArrangement(a), played);
  EXPECT_FALSE(a.ownPictures.games.HasAny(state::OwnPictureIds(a)[0]));
}

TEST(OwnPictures, RemovingOneAsksFirstWithNoLitAndTakesItsGameWithIt) {
  GameFixture f(GameOptions{.resolution = 0});
  StartAtMainMenu(f);
  state::Game& g = f.game();
  Drop(f, {WritePhoto(f, "a.png", 1280, 720)});
  PlayUntilPlaying(f);
  ClickCell(f, 0);
  ClickCell(f, 1);
  SaveAndLeave(f);
  const std::string id = state::OwnPictureIds(g)[0];
  ASSERT_TRUE(g.ownPictures.games.HasAny(id));
  Drop(f, {WritePhoto(f, "b.png", 1280, 720)});  // played at once
  PlayUntilPlaying(f);
  SaveAndLeave(f);
  OpenPictures(f);
  ASSERT_EQ(g.pages.page, 1);
  ASSERT_EQ(g.pages.shownIds[1], id);

  // The right button asks; the question comes with NO lit, and Enter answers it.
  const state::PictureSlot& first = g.puzzle.PictureSlots[1];
  f.Click((first.left + first.right) / 2, (first.top + first.bottom) / 2, media::MouseButton::Right);
  ASSERT_EQ(g.State, ScreenState::RemovePicture);
  EXPECT_EQ(g.menus[ScreenState::RemovePicture].hover, 2);
  f.Press(key::kReturn);
  ASSERT_EQ(g.State, ScreenState::PictureSelect);
  EXPECT_EQ(OwnCount(g), 2);

  // The mark on the hovered picture asks too; YES removes the picture, its files and its game.
  f.MoveTo((first.left + first.right) / 2, (first.top + first.bottom) / 2);
  const int side = g.media.SpriteWidth(state::own_sprite::kRemoveMark);
  const puzzle::PictureGrid& grid = g.puzzle.grid;
  f.Click(first.left - grid.HoverShiftX + grid.HoverWidth - grid.FrameWidth - side / 2,
          first.top - grid.HoverShiftY + grid.FrameWidth + side / 2);
  ASSERT_EQ(g.State, ScreenState::RemovePicture);
  ClickRow(f, g.menus[ScreenState::RemovePicture].buttons[1]);
  ASSERT_EQ(g.State, ScreenState::PictureSelect);
  EXPECT_EQ(OwnCount(g), 1);
  EXPECT_FALSE(g.ownPictures.games.HasAny(id));
  EXPECT_FALSE(fs::exists(f.UserDir() + "Pictures/" + id + ".jpg"));
  EXPECT_NE(g.pages.shownIds[1], id);
  // Delete asks about the focused picture; Escape goes back and keeps it.
  f.Press(key::kDown);
  f.Press(key::kDelete);
  ASSERT_EQ(g.State, ScreenState::RemovePicture);
  f.Press(key::kEscape);
  EXPECT_EQ(g.State, ScreenState::PictureSelect);
  EXPECT_EQ(OwnCount(g), 1);
}

}  // namespace
}  // namespace play_test
