// Menu texts at their final size: every glyph inside its sprite in every shipped language, the
// smallest text size on small screens, and panels that grow only where the floor asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/game.h"
#include "presentation/languages.h"
#include "presentation/assets.h"
#include "presentation/menu_sprites.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
namespace sp = state::sprite;

struct TextSprite {
  int number;
  std::string what;
};

// Every sprite the builders draw a text on: the panels with their titles, the buttons, the rows.
std::vector<TextSprite> TextSprites(const state::Game& game) {
  std::vector<TextSprite> all;
  for (int panel : {sp::kMainMenuPanel, sp::kSettingsPanel, sp::kCreditsPanel, sp::kHelpPanel, sp::kQuitPanel, sp::kInGameQuitPanel,
                    sp::kInGameMenuPanel, sp::kStartPopupPanel})
    all.push_back({panel, "panel " + std::to_string(panel)});
  for (int n = 20; n <= 67; ++n) all.push_back({n, (n >= 42 && n <= 55 ? "row " : "button ") + std::to_string(n)});
  for (int i = 0; i < state::kResolutionCount; ++i) {
    const auto& r = game.rows.resolution[i];
    for (int n : {r.normal, r.active, r.disabled}) all.push_back({n, "resolution row " + std::to_string(i)});
  }
  for (std::size_t i = 0; i < game.rows.language.size(); ++i)
    for (int n : {game.rows.language[i].normal, game.rows.language[i].active})
      all.push_back({n, "language row " + game.languages.LanguageList[i].id});
  all.push_back({sp::kPreviewCaption, "the preview's caption"});
  all.push_back({sp::kCompleteCaption, "the finished picture's banner"});
  return all;
}

// The language files of the sources, each of which the game must have found.
std::size_t SourceLanguageCount() {
  std::size_t count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(FROSTKELD_SOURCE_DIR) + "/assets/languages"))
    count += entry.path().extension() == ".language";
  return count;
}

// The game's screen changed to w x h as an opening would lay it out, with every menu rebuilt.
void ScreenOf(state::Game& game, int w, int h) {
  game.display.ScreenWidth = w;
  game.display.ScreenHeight = h;
  presentation::ComputeLayout(game);
  ASSERT_TRUE(presentation::LoadArtwork(game));
}

TEST(MenuText, EveryGlyphOfEveryLanguageLiesInsideItsSprite) {
  const struct {
    int width, height;
    int resolution;  // the window it is opened as, or -1: laid out anew as a reopen does
  } screens[] = {
      {1024, 576, 0}, {3840, 2160, 8},  // the smallest and the largest windowed screens
      {800, 600, -1}, {1024, 768, -1}, {1920, 1080, 3}, {5120, 1440, -1},  // and the shapes between
  };
  const std::size_t languages = SourceLanguageCount();
  ASSERT_GE(languages, 8u);
  for (const auto& screen : screens) {
    GameFixture fixture({.resolution = screen.resolution < 0 ? 0 : screen.resolution});
    ASSERT_TRUE(fixture.Start());
    state::Game& game = fixture.game();
    if (screen.resolution < 0) {
      game.display.ScreenWidth = screen.width;
      game.display.ScreenHeight = screen.height;
      presentation::ComputeLayout(game);
      ASSERT_TRUE(presentation::LoadArtwork(game));
    }
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    ASSERT_EQ(game.display.ScreenWidth, screen.width) << size;
    ASSERT_EQ(game.languages.LanguageList.size(), languages) << "a language file was not found";
    for (const auto& language : game.languages.LanguageList) {
      ASSERT_TRUE(presentation::LoadLanguage(game, language.id));
      presentation::RebuildMenusForLanguage(game);
      for (const TextSprite& s : TextSprites(game)) {
        const media::InkBox ink = game.media.SpriteTextInk(s.number);
        const int w = game.media.SpriteWidth(s.number), h = game.media.SpriteHeight(s.number);
        SCOPED_TRACE(language.id + " at " + size + ", " + s.what);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, 0);
        EXPECT_GE(ink.top, 0);
        EXPECT_LE(ink.right, w);
        EXPECT_LE(ink.bottom, h);
        EXPECT_LE(w, game.display.ScreenWidth);
      }
    }
  }
}

// The height of the body face's capitals on a page, in screen pixels.
double PageCapitals(state::Game& game, int page) {
  const int image = game.media.CreateImage(media::kAny, 8, 8);
  EXPECT_TRUE(game.media.StartDrawingOnImage(image));
  const double size = game.media.FontPixelSize(state::font::kHelp);
  game.media.DrawingFont(state::font::kHelp, 200.0 / size);
  const media::InkBox cap = game.media.TextInk("H");
  game.media.StopDrawing();
  game.media.FreeImage(image);
  return game.media.SpriteTextSize(page) * (cap.bottom - cap.top) / 200.0;
}

TEST(MenuText, PagesSetTheirParagraphsLargeEnoughToReadOnEveryShape) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  const struct {
    int w, h;
    double capitals;  // at least, in screen pixels
  } cases[] = {{800, 600, 11}, {1024, 768, 14}, {1280, 720, 14}, {1920, 1080, 14}, {5120, 1440, 14}};
  for (const auto& c : cases) {
    ScreenOf(game, c.w, c.h);
    for (int page : {sp::kHelpPanel, sp::kCreditsPanel}) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " page " + std::to_string(page));
      EXPECT_GE(PageCapitals(game, page), c.capitals);
      // The page stands whole on the screen.
      const auto& place = game.menus[page == sp::kHelpPanel ? state::ScreenState::Help : state::ScreenState::Credits].place;
      EXPECT_GE(place.x, 0);
      EXPECT_GE(place.y, 0);
      EXPECT_LE(place.x + game.media.SpriteWidth(page), c.w);
      EXPECT_LE(place.y + game.media.SpriteHeight(page), c.h);
    }
  }
}

// The smallest text any sprite of the menus carries.
double SmallestText(const state::Game& game) {
  double smallest = 1e9;
  for (const TextSprite& s : TextSprites(game)) smallest = std::min(smallest, game.media.SpriteTextSize(s.number));
  return smallest;
}

// The same without the two reading pages, whose text is set by the screen's height (the page is
// as tall as the screen allows) rather than by the text size.
double SmallestMenuTextOutsidePages(const state::Game& game) {
  double smallest = 1e9;
  for (const TextSprite& s : TextSprites(game))
    if (s.number != sp::kHelpPanel && s.number != sp::kCreditsPanel)
      smallest = std::min(smallest, game.media.SpriteTextSize(s.number));
  return smallest;
}

TEST(MenuText, NoTextUnderTheFloorOnSmallScreens) {
  // The dummy display is 1024 x 768: the full screen takes it.
  GameFixture fixture({.gameScreen = 0});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_EQ(game.display.ScreenWidth, 1024);
  ASSERT_EQ(game.display.ScreenHeight, 768);
  EXPECT_GE(SmallestText(game), presentation::kSmallestText);
  EXPECT_EQ(game.menus.PanelW, 1024 / 6);  // large enough already
  ScreenOf(game, 800, 600);
  EXPECT_GE(SmallestText(game), presentation::kSmallestText);
  EXPECT_EQ(game.menus.PanelW, 800 / 6);

  // A smaller screen grows the panels until the sizes they are built at reach the floor, still
  // centred where the layout places them.
  ScreenOf(game, 640, 480);
  EXPECT_GT(game.menus.PanelW, 640 / 6);
  EXPECT_LT(presentation::SmallestMenuText(game, game.menus.PanelW - 1), presentation::kSmallestText);
  const int w = game.media.SpriteWidth(sp::kSettingsPanel), h = game.media.SpriteHeight(sp::kSettingsPanel);
  EXPECT_EQ(game.menus[state::ScreenState::Settings].place.x, game.layout.MenuCentreX - w / 2);
  EXPECT_EQ(game.menus[state::ScreenState::Settings].place.y, game.layout.MenuCentreY - h / 2);
  EXPECT_LE(game.menus[state::ScreenState::Settings].place.x + w, 640);
}

// Each text size on the small screens: the texts grow with their panels, every panel and
// button stays on the screen, and every glyph inside its sprite.
TEST(MenuText, LargerTextGrowsThePanelsWhichStayOnTheScreen) {
  GameFixture fixture({.gameScreen = 0});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  struct Size {
    int w, h;
  };
  for (const Size screen : {Size{1024, 768}, Size{800, 600}, Size{1024, 576}}) {
    double smallest[3] = {}, pages[3] = {};
    for (int textSize = 0; textSize <= 2; ++textSize) {
      game.settings.TextSize = textSize;
      game.display.ScreenWidth = screen.w;
      game.display.ScreenHeight = screen.h;
      presentation::ComputeLayout(game);
      ASSERT_TRUE(presentation::LoadArtwork(game));
      for (const auto& entry : game.languages.LanguageList) {
        const std::string& language = entry.id;
        ASSERT_TRUE(presentation::LoadLanguage(game, language));
        presentation::RebuildMenusForLanguage(game);
        const std::string where = std::to_string(screen.w) + "x" + std::to_string(screen.h) + " at text size " +
                                  std::to_string(textSize) + " in " + language;
        std::vector<TextSprite> sprites = TextSprites(game);
        for (int n : {sp::kComfortPanel, sp::kComfortRow, sp::kComfortRow + 1})
          sprites.push_back({n, "comfort " + std::to_string(n)});
        for (int n = sp::kReducedMotionOnRow; n <= sp::kEffectsVolumeRow + 1; ++n)
          sprites.push_back({n, "comfort row " + std::to_string(n)});
        for (int n = sp::kTextSizeRow; n < sp::kTextSizeRow + 6; ++n)
          sprites.push_back({n, "text size row " + std::to_string(n)});
        for (const TextSprite& t : sprites) {
          SCOPED_TRACE(where + ", " + t.what);
          const media::InkBox ink = game.media.SpriteTextInk(t.number);
          ASSERT_FALSE(ink.Empty());
          EXPECT_GE(ink.left, 0);
          EXPECT_GE(ink.top, 0);
          EXPECT_LE(ink.right, game.media.SpriteWidth(t.number));
          EXPECT_LE(ink.bottom, game.media.SpriteHeight(t.number));
        }
        for (const presentation::MenuScreen& menu : presentation::kMenuScreens) {
          SCOPED_TRACE(where + ", menu " + std::to_string(state::ToInt(menu.state)));
          const auto place = game.menus[menu.state].place;
          EXPECT_GE(place.x, 0);
          EXPECT_GE(place.y, 0);
          EXPECT_LE(place.x + game.media.SpriteWidth(menu.panel), screen.w);
          EXPECT_LE(place.y + game.media.SpriteHeight(menu.panel), screen.h);
          const auto& rows = game.menus[menu.state].buttons;
          for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GE(rows[i].left, place.x) << i;
            EXPECT_LE(rows[i].right, place.x + game.media.SpriteWidth(menu.panel)) << i;
            EXPECT_LE(rows[i].bottom, place.y + game.media.SpriteHeight(menu.panel)) << i;
          }
        }
      }
      smallest[textSize] = SmallestMenuTextOutsidePages(game);
      pages[textSize] = std::min(game.media.SpriteTextSize(sp::kHelpPanel), game.media.SpriteTextSize(sp::kCreditsPanel));
    }
    // A long row on a panel the screen holds back (a language's own name with its < > in the
    // settings) is fitted to its width, so the step to 125 % may grow it a little less.
    EXPECT_GE(smallest[1], 1.15 * smallest[0]) << screen.w << "x" << screen.h;
    EXPECT_GE(smallest[2], 1.4 * smallest[0]) << screen.w << "x" << screen.h;
    // The pages never shrink, and their text stays above the menus' at the usual size.
    EXPECT_GE(pages[2], pages[0]) << screen.w << "x" << screen.h;
    EXPECT_GE(pages[0], smallest[0]) << screen.w << "x" << screen.h;
  }
}

TEST(MenuText, LargeScreensDrawTextsAtTheLayoutsOwnScale) {
  GameFixture fixture;  // 1920 x 1080: the panels are at half their image size
  ASSERT_TRUE(fixture.Start());
  const state::Game& game = fixture.game();
  EXPECT_EQ(game.menus.PanelW, 320);
  struct Case {
    int sprite;
    double pixels;
  };
  // Fonts of 80, 61 px per em, halved; the pages' body face of 36 and 34.7 px per em at the
  // page's scale, 1036 / 1200.
  const Case cases[] = {{sp::kMainMenuPanel, 40}, {sp::kStartButton, 40}, {sp::kMusicOnRow, 30.5},
                        {sp::kHelpPanel, 36.0 * 1036 / 1200}, {sp::kCreditsPanel, 34.67 * 1036 / 1200}};
  for (const Case& c : cases) EXPECT_NEAR(game.media.SpriteTextSize(c.sprite), c.pixels, 0.3) << c.sprite;
}

}  // namespace
