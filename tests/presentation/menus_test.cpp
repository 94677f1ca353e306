// Menu geometry at several screen sizes, the settings rows, the help text in every language.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>

#include "formats/pack.h"
#include "presentation/languages.h"
#include "presentation/menu_sprites.h"
#include "presentation/rich_text.h"
#include "presentation/sprite_text.h"
#include "presentation/upper_case.h"
#include "frame/saves.h"
#include "screens/settings_screen.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
namespace sp = state::sprite;

// Starts the game once per windowed resolution and compares the computed menu sizes with figures
// written out by hand. It then checks that the loaded sprites and the button rectangles agree with
// those sizes, so a rounding change in one place shows up against the others.
TEST(Menus, GeometryAtEveryWindowedSizeWorkedOut) {
  struct Case {
    int resolution, panelW, buttonW, buttonH, centreX, rowW, rowH;
  };
  const Case cases[] = {
      {3, 320, 260, 70, 1440, 600, 30},
      {0, 170, 138, 37, 768, 318, 15},
      {2, 227, 184, 49, 1025, 425, 21},
  };
  for (const Case& c : cases) {
    // Each size gets its own fixture, so no geometry or sprite from the previous case carries
    // over. A failed start ends the whole test, and the remaining sizes are not tried.
    GameFixture fixture({.resolution = c.resolution});
    ASSERT_TRUE(fixture.Start());
    const state::Game& game = fixture.game();
    const state::MenuGeometry& g = game.menus;
    EXPECT_EQ(g.PanelW, c.panelW);
    EXPECT_EQ(g.ButtonW, c.buttonW);
    EXPECT_EQ(g.ButtonH, c.buttonH);
    EXPECT_EQ(game.layout.MenuCentreX, c.centreX);
    EXPECT_EQ(g.RowW, c.rowW);
    EXPECT_EQ(g.RowH, c.rowH);
    // The sprites are measured as well as the stored geometry, because a button drawn at another
    // size than ButtonW by ButtonH would no longer match the rectangle checked below.
    EXPECT_EQ(game.media.SpriteWidth(sp::kStartButton), c.buttonW);
    EXPECT_EQ(game.media.SpriteHeight(sp::kStartButton), c.buttonH);
    EXPECT_EQ(game.media.SpriteWidth(sp::kMusicOnRow), c.rowW);
    EXPECT_EQ(game.media.SpriteWidth(sp::kLogo), game.display.ScreenWidth / 2);

    // The main menu's rows sit at their fractions of the panel, centred on MenuCentreX.
    const int panelH = game.media.SpriteHeight(sp::kMainMenuPanel);
    const auto& main = game.menus[state::ScreenState::MainMenu].buttons;
    const int buttons[] = {sp::kStartButton, sp::kSettingsButton, sp::kHelpButton, sp::kCreditsButton, sp::kQuitButton};
    // Menu buttons count from 1 while the local array counts from 0, hence buttons[i - 1]. The
    // rows start at 160/1060 of the panel height and step by 180/1060, so the fifth is at
    // 880/1060. The product is taken before the integer division, since dividing first would give
    // zero.
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(main[i].x, c.centreX - c.buttonW / 2);
      EXPECT_EQ(main[i].y, game.menus[state::ScreenState::MainMenu].place.y + panelH * (160 + 180 * (i - 1)) / 1060);
      EXPECT_EQ(main[i].right - main[i].left, c.buttonW);
      EXPECT_EQ(main[i].sprite, buttons[i - 1]);
    }
    EXPECT_EQ(game.media.SpriteWidth(sp::kSettingsPanel), 2 * c.panelW);
    const auto& settings = game.menus[state::ScreenState::Settings].buttons;
    // Each edge is rounded down by itself and then subtracted. With PanelW 320 that is 620 - 20 =
    // 600, equal to RowW; with 170 it is 329 - 10 = 319, one pixel more than the RowW of 318.
    // Comparing with c.rowW here would therefore fail at the smallest size.
    EXPECT_EQ(settings[1].right - settings[1].left, 2 * c.panelW * 1240 / 1280 - 2 * c.panelW * 40 / 1280);
    EXPECT_EQ(settings[5].bottom - settings[5].top, c.rowH);
  }
}

// Walks the settings menu through several pending values without applying any of them. The row
// sprites must follow settings.pending and the lit row number passed in.
TEST(Menus, HighlightSettingsFollowsThePendingValues) {
  GameFixture fixture({.gameScreen = 1, .resolution = 3});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  screens::EnterSettingsScreen(game);
  // A reference, so each later check sees the sprites that the latest HighlightSettings call
  // chose.
  auto& rows = game.menus[state::ScreenState::Settings].buttons;
  // Indexed by resolution number; each entry holds separate normal, active and disabled sprites,
  // whereas the music, sound and screen mode rows reach their lit sprite by adding kActive.
  const auto& res = game.rows.resolution;
  const auto& lang = game.rows.language[game.languages.current];
  EXPECT_EQ(rows[1].sprite, lang.normal);
  EXPECT_EQ(rows[2].sprite, sp::kMusicOnRow);
  EXPECT_EQ(rows[4].sprite, sp::kWindowedRow);
  EXPECT_EQ(rows[5].sprite, res[3].normal);

  presentation::HighlightSettings(game, 1);
  EXPECT_EQ(rows[1].sprite, lang.active);
  game.settings.pending.Music = 0;
  game.settings.pending.Sounds = 0;
  // One call refreshes more than the row it lights: music switches to its off sprite unlit, sounds
  // becomes off and lit, and the language row lit before goes back to normal.
  presentation::HighlightSettings(game, 3);
  EXPECT_EQ(rows[2].sprite, sp::kMusicOffRow);
  EXPECT_EQ(rows[3].sprite, sp::kSoundsOffRow + sp::kActive);
  EXPECT_EQ(rows[1].sprite, lang.normal);
  presentation::HighlightSettings(game, 5);
  EXPECT_EQ(rows[5].sprite, res[3].active);

  // Outside windowed mode the resolution row is disabled, even when asked to be active.
  game.settings.pending.GameScreen = state::DisplayMode::FullScreen;
  presentation::HighlightSettings(game, 5);
  EXPECT_EQ(rows[4].sprite, sp::kFullScreenRow);
  EXPECT_EQ(rows[5].sprite, res[3].disabled);
  game.settings.pending.GameScreen = state::DisplayMode::Borderless;
  // The disabled row still follows the pending resolution: it moves from res[3] to res[8] although
  // the choice has no effect in borderless mode.
  game.settings.pending.Resolution = 8;
  presentation::HighlightSettings(game, 4);
  EXPECT_EQ(rows[4].sprite, sp::kBorderlessRow + sp::kActive);
  EXPECT_EQ(rows[5].sprite, res[8].disabled);
  presentation::HighlightSettings(game, 7);
  EXPECT_EQ(rows[7].sprite, sp::kCancelButton + sp::kActive);
  EXPECT_EQ(rows[6].sprite, sp::kOkButton);

  presentation::Highlight(game, state::ScreenState::MainMenu, 4);
  EXPECT_EQ(game.menus[state::ScreenState::MainMenu].buttons[4].sprite, sp::kCreditsButton + sp::kActive);
  EXPECT_EQ(game.menus[state::ScreenState::MainMenu].buttons[1].sprite, sp::kStartButton);
  presentation::Highlight(game, state::ScreenState::QuitConfirm, 2);
  EXPECT_EQ(game.menus[state::ScreenState::QuitConfirm].buttons[2].sprite, sp::kNoButton + sp::kActive);
  // Buttons count from 1, so 0 lights none of them and the quit button keeps its plain sprite.
  presentation::Highlight(game, state::ScreenState::InGameMenu, 0);
  EXPECT_EQ(game.menus[state::ScreenState::InGameMenu].buttons[3].sprite, sp::kInGameQuitButton);
}

// Looks at the finished screen instead of sprite numbers, so it also catches a label or button
// face that is chosen correctly but drawn in the wrong place.
TEST(Menus, TextLandsOnTheButtonsAndPanel) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  fixture.StepFrames(1);
  const media::Pixels screen = fixture.Pixels();
  ASSERT_EQ(screen.width, 1920);
  const auto& start = game.menus[state::ScreenState::MainMenu].buttons[1];
  int white = 0, red = 0;
  for (int y = start.top; y < start.bottom; ++y)
    for (int x = start.left; x < start.right; ++x) {
      // The mask drops the alpha byte so that only the colour is compared. Blended pixels at the
      // edges of letters match neither exact colour and are not counted, which is why the limits
      // below are loose.
      const std::uint32_t p = screen.argb[y * screen.width + x] & 0xFFFFFF;
      white += p == 0xFFFFFF;
      red += p == 0xFF0000;
    }
  // For a button of 260 by 70 the limit is 18200 / 3 = 6066 pixels, so at least 6067 must be pure
  // red.
  EXPECT_GT(red, (start.right - start.left) * (start.bottom - start.top) / 3);  // the button face
  EXPECT_GT(white, 50);                                                          // its label
}

TEST(Menus, HelpTextFitsItsPanelInEveryShippedLanguage) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  // With a single language the loop below would pass while saying little about translations.
  ASSERT_GE(game.languages.LanguageList.size(), 2u);
  // Nothing is drawn on this small image. It only gives the media layer a drawing target, so that
  // a font can be selected and text measured.
  const int image = game.media.CreateImage(media::kAny, 8, 8);
  for (const auto& entry : game.languages.LanguageList) {
    ASSERT_TRUE(presentation::LoadLanguage(game, entry.id)) << entry.id;
    ASSERT_TRUE(game.media.StartDrawingOnImage(image));
    game.media.DrawingFont(state::font::kHelp);
    presentation::MediaTextTarget measure(game.media, state::colour::kPanelRed);
    // Stands between the layout and the real measuring target: widths are passed through, but
    // lines are inspected instead of drawn. The layout thus wraps with true font widths.
    struct Widest : presentation::RichTextTarget {
      explicit Widest(presentation::RichTextTarget& t) : inner(t) {}
      int Width(const std::string& s) override { return inner.Width(s); }
      void DrawLine(int left, int, const std::vector<presentation::RichRun>& runs) override {
        // The runs are joined and measured as one text, so a highlight in the middle of a line
        // does not affect the result. Trailing blanks are cut because they show nothing; for a
        // line of blanks only, npos + 1 wraps to 0 and leaves an empty string.
        std::string line;
        for (const auto& run : runs) line += run.text;
        // A line may only pass the box when it is one word wider than the box itself.
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        // After the trim, a remaining blank means at least two words, so the line could have been
        // wrapped earlier. The flag is never reset within a language, so one bad line is enough.
        if (left + inner.Width(line) > presentation::kHelpRight && line.find(' ') != std::string::npos) overflow = true;
      }
      presentation::RichTextTarget& inner;
      bool overflow = false;
    } target(measure);
    const std::string text = game.strings.Text("tHelpTEXT");
    const int lastLine = presentation::DrawRichText(target, presentation::kHelpLeft, presentation::kHelpTop,
                                                    presentation::kHelpRight, presentation::kHelpLineHeight,
                                                    text, state::colour::kWhite,
                                                    state::colour::kHighlight);
    // DrawRichText returns the top of the last line, so one text height is added to reach its
    // bottom. This has to happen before StopDrawing, while the help font is still selected.
    const int lineBottom = lastLine + game.media.TextHeight("A");
    game.media.StopDrawing();
    // An empty text would pass both checks below, so a missing translation is caught here.
    EXPECT_FALSE(text.empty()) << entry.id;
    EXPECT_FALSE(target.overflow) << entry.id;
    EXPECT_LE(lineBottom, presentation::kPageButtonTop) << entry.id << " ends at " << lineBottom;
  }
}

// The contrast ratio of two colours as the web's accessibility guidelines define it.
double Luminance(media::Rgb c) {
  // Turns one 8-bit channel into linear light, since the weights below apply to light and not to
  // stored values. They add up to 1, so white has luminance 1 and black 0.
  const auto lane = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lane(c.r) + 0.7152 * lane(c.g) + 0.0722 * lane(c.b);
}
double Contrast(media::Rgb a, media::Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  // Taking the larger value on top makes the order of the arguments irrelevant. Equal colours give
  // 1, and black against white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Menus, HighlightsAndFocusStandOutFromTheirBackgrounds) {
  namespace colour = state::colour;
  // White has luminance 1, so a ratio of 6.5 means 1.05 / 6.5, about 0.16, or a panel luminance
  // near 0.11.
  EXPECT_NEAR(Contrast(colour::kWhite, colour::kPanelRed), 6.5, 0.05);  // the measure itself
  const struct {
    const char* what;
    media::Rgb front, back;
    double least;
  } pairs[] = {
      {"highlighted words and credit headings on the panel", colour::kHighlight, colour::kPanelRed, 4.5},
      {"a lit row's text on its bar", colour::kLitText, colour::kLitBar, 4.5},
      {"a lit row's bar on the panel", colour::kLitBar, colour::kPanelRed, 4.5},
      {"an unavailable row on the panel", colour::kDisabled, colour::kPanelRed, 3.0},
      {"CONTINUE with nothing to continue on its button", colour::kDisabled, colour::kButtonRed, 2.0},
  };
  for (const auto& p : pairs) EXPECT_GE(Contrast(p.front, p.back), p.least) << p.what;
  // Dimmed reads as dimmed: well below the white of the rows that can change.
  EXPECT_LT(Contrast(colour::kDisabled, colour::kPanelRed), Contrast(colour::kWhite, colour::kPanelRed) - 2);

  // As drawn: the lit language row is mostly bar, and its text stands on it.
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  const int lit = game.rows.language.at(0).active;
  const media::Pixels pixels = game.media.SpritePixels(lit);
  std::map<std::uint32_t, int> count;
  for (std::uint32_t p : pixels.argb) ++count[p & 0xFFFFFF];
  // The most frequent colour is taken as the bar, which holds as long as the letters cover less of
  // the row than the bar does.
  const auto bar = std::max_element(count.begin(), count.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; })->first;
  const auto rgb = [](std::uint32_t p) {
    // Each cast keeps the low 8 bits, so 0xBF0400 becomes 191, 4, 0.
    return media::Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
  };
  double text = 1;
  // Letter edges blend into the bar and have lower contrast, so the strongest ratio found stands
  // for the solid part of the letters. The start value of 1 is the lowest ratio possible.
  for (const auto& [p, n] : count) text = std::max(text, Contrast(rgb(p), rgb(bar)));
  EXPECT_GE(Contrast(rgb(bar), colour::kPanelRed), 4.5);
  EXPECT_GE(text, 4.5);
}

// A save that failed says why in the player's language; a reason the game does not know stays
// as the system put it.
TEST(Menus, TheReasonsOfFailedSavesAreTranslated) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(presentation::LoadLanguage(game, "pl_PL"));
  const std::pair<int, const char*> cases[] = {
      {EACCES, "gra nie ma prawa tam zapisywa\xC4\x87"},
      {EROFS, "folder jest tylko do odczytu"},
      {ENOSPC, "dysk jest pe\xC5\x82ny"},
  };
  // The path is error number, then system text, then translation: ReasonForPlayer works on the
  // text and not on the number, which is why the next check can pass it a plain phrase.
  for (const auto& [error, polish] : cases) EXPECT_EQ(frame::ReasonForPlayer(game, frame::ErrorText(error)), polish);
  EXPECT_EQ(frame::ReasonForPlayer(game, "not a plain file"), "to nie jest zwyk\xC5\x82y plik");
  EXPECT_EQ(frame::ReasonForPlayer(game, frame::ErrorText(EXDEV)), frame::ErrorText(EXDEV));
}

TEST(Menus, UpperCaseOfLanguageNames) {
  // Some literals are split because a hex escape swallows every hex digit after it: the "a" of
  // "ais" and the final "e" would become part of the escape. "ol" needs no split, as "o" is not a
  // hex digit. The last case ends in an incomplete UTF-8 sequence, which must come through
  // unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"English", "ENGLISH"},
      {"Fran\xC3\xA7" "ais", "FRAN\xC3\x87" "AIS"},
      {"Espa\xC3\xB1ol", "ESPA\xC3\x91OL"},
      {"Polski \xC5\x82\xC4\x85\xC5\xBC", "POLSKI \xC5\x81\xC4\x84\xC5\xBB"},
      {"\xD1\x80\xD1\x83\xD1\x81", "\xD0\xA0\xD0\xA3\xD0\xA1"},
      {"stra\xC3\x9F" "e", "STRASSE"},
      {"bad \xC3", "BAD \xC3"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(presentation::UpperCase(in), out) << in;
}

// The display face has capitals only: a Turkish "i" must come out as the dotted capital, not as
// the dotless I every other language shows, in every text the face draws.
TEST(Menus, TheDisplayFaceDrawsTheCapitalsOfTheTextsLanguage) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  media::Media& m = fixture.game().media;
  // Draws "Kis" on a copy of the row sprite and returns the y of its highest ink; a smaller value
  // is higher up. The K gives the height of a plain capital, so only a dot on the i can rise above
  // it.
  const auto inkTop = [&](int font, const char* language) {
    const int sprite = m.CopySprite(sp::kRowBase, media::kAny);
    {
      // The inner block ends the SpriteText before the ink is measured and the sprite is freed.
      presentation::SpriteText text(m, sprite);
      text.Font(font);
      text.Language(language);
      text.LineBox("Kis", presentation::Align::Left, 0, 0, state::colour::kPanelRed);
      text.LineGlyphs("Kis", presentation::Align::Left, 0, 0, state::colour::kWhite);
    }
    const int top = m.SpriteTextInk(sprite).top;
    m.FreeSprite(sprite);
    return top;
  };
  // Every font in the display face (the help page's is the body face now).
  for (int font : {state::font::kButton, state::font::kSettingsRow, state::font::kTitle}) {
    SCOPED_TRACE(font);
    EXPECT_EQ(inkTop(font, "en_GB"), inkTop(font, "de_DE"));
    EXPECT_LT(inkTop(font, "tr_TR"), inkTop(font, "en_GB"));  // the dot stands above the capitals
    // An empty language code must give the same capitals as English.
    EXPECT_EQ(inkTop(font, "en_GB"), inkTop(font, ""));
  }
  // A face with small letters draws the text as it is written, in every language.
  const std::string body = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
  std::ifstream in(body, std::ios::binary);
  // The skip comes after the display face checks, so those have already run on a machine without
  // this font.
  if (!in) GTEST_SKIP() << body << " is not installed";
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(m.RegisterFont(bytes));
  // This is the font's slot number; the 40 passed last to LoadFont is its size, and the two are
  // equal only by chance of value.
  constexpr int kBody = 40;
  ASSERT_GE(m.LoadFont(kBody, "Noto Sans", 40), 0);
  EXPECT_EQ(inkTop(kBody, "tr_TR"), inkTop(kBody, "en_GB"));
}

TEST(Assets, AnImageBeyondItsBufferStopsTheStartWithItsName) {
  // The fixture leaves out the data pack so that the test can write its own in that place, and
  // /LOG asks for the log that is read at the end.
  GameFixture fixture({.arguments = {"/LOG"}, .leaveOut = {"Frostkeld.data"}});
  auto real = formats::PackReader::Open(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
  ASSERT_TRUE(real);
  std::vector<std::vector<std::uint8_t>> contents;
  std::vector<formats::PackInput> inputs;
  for (const auto& e : real->Entries()) {
    if (e.name.find("image") == 0 && e.name != "image01.jpg") continue;  // keep the pack small
    // The logo keeps its name but gets 204801 bytes of filler, one more than 200 * 1024. Other
    // kept entries are copied unchanged.
    contents.push_back(e.name == "logo.png" ? std::vector<std::uint8_t>(204801, 7) : *real->Read(e.name));
  }
  std::size_t i = 0;
  for (const auto& e : real->Entries()) {
    // This filter must match the one in the first loop, or i would pair names with the wrong
    // contents. Filling contents completely first also means that its elements no longer move once
    // inputs are built from them.
    if (e.name.find("image") == 0 && e.name != "image01.jpg") continue;
    inputs.push_back({e.name, contents[i++]});
  }
  const auto pack = formats::BuildPack(inputs, 1);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Start opens it.
  std::ofstream(fixture.GameDir() + "Frostkeld.data", std::ios::binary)
      .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  EXPECT_FALSE(fixture.Start());
  EXPECT_TRUE(fixture.game().fatal);
  std::string log;
  for (const auto& f : std::filesystem::directory_iterator(fixture.UserDir()))
    if (f.path().filename().string().rfind("Log ", 0) == 0) {
      // Binary mode keeps the \r\n pairs that the check below looks for. If several logs exist,
      // assign keeps only the last one visited.
      std::ifstream in(f.path(), std::ios::binary);
      log.assign(std::istreambuf_iterator<char>(in), {});
    }
  // Both lines are searched for as one string, so the failure must directly follow the successful
  // load of pointer.png and name logo.png.
  EXPECT_NE(log.find("Load asset (pointer.png):\t\tOK\r\nLoad asset (logo.png):\t\tFAILED\r\n"), std::string::npos)
      << log;
}

}  // namespace
