// The menu sprites with their texts drawn in, the buttons laid out from the menu records, and
// the highlights.
#include "presentation/menu_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "presentation/assets.h"
#include "presentation/plural.h"
#include "presentation/own_page.h"
#include "presentation/rich_text.h"
#include "presentation/sprite_text.h"
#include "presentation/upper_case.h"
#include "state/game.h"

namespace presentation {

using state::MenuGeometry;
using state::ButtonRow;
using state::ScreenState;
using state::RowSprites;
using state::kResolutions;
using state::kResolutionCount;
namespace font = state::font;
namespace colour = state::colour;
using puzzle::MenuWidth;

namespace {

using state::Game;
namespace sp = state::sprite;

constexpr int kRowBaseWidth = 1200;

// A panel copied anew from its master, given its display size, then its title drawn in. The
// master is zoomed, not the copy, so the copy is made at the display size; then the master lets
// go of its pixels (kept beside its panels they cost as much as the panels do) and is read and
// decoded again for the next panel made from it.
template <typename Extra>
void TitledPanel(Game& game, int panel, int master, const char* titleKey, int w, int h, Extra extra) {
  media::Media& m = game.media;
  m.FreeSprite(panel);
  m.ZoomSprite(master, w, h);
  const bool copied = m.CopySprite(master, panel) != media::kNone;
  m.LetGoOfPixels(master);
  if (!copied) return;
  m.ZoomSprite(panel, w, h);
  const int iw = m.SpriteImageWidth(panel);
  SpriteText text(m, panel);
  text.Font(font::kTitle);
  text.Language(game.languages.shown);
  // On the band itself: a box behind the title would cut a notch into its wavy edge.
  text.CentredGlyphs(game.strings.Text(titleKey), iw / 2, 60, colour::kPanelRed);
  extra(text, iw);
}
void TitledPanel(Game& game, int panel, int master, const char* titleKey, int w, int h) {
  TitledPanel(game, panel, master, titleKey, w, h, [](SpriteText&, int) {});
}

// A button sprite: the face `look` at the buttons' size with the text centred on it.
void ButtonLook(Game& game, int number, int look, const std::string& label, media::Rgb front, media::Rgb back) {
  media::Media& m = game.media;
  m.FreeSprite(number);
  if (m.CopySprite(look, number) == media::kNone) return;
  m.ZoomSprite(number, game.menus.ButtonW, game.menus.ButtonH);
  SpriteText text(m, number);
  text.Font(font::kButton);
  text.Language(game.languages.shown);
  text.Centred(label, m.SpriteImageWidth(number) / 2, m.SpriteImageHeight(number) / 2, front, back);
}

// Normal and active looks (normal, normal + kActive) of a button with this text.
void ButtonTextPair(Game& game, int normal, const std::string& label) {
  ButtonLook(game, normal, sp::kButton, label, colour::kWhite, colour::kButtonRed);
  ButtonLook(game, normal + sp::kActive, sp::kButtonActive, label, colour::kWhite, colour::kActiveBlue);
}

// Normal and active button sprites (normal, normal + kActive) with the label centred on the face.
void ButtonPair(Game& game, int normal, const char* key) { ButtonTextPair(game, normal, game.strings.Text(key)); }

// How a settings row looks: as it stands, lit (a white bar under panel-red text, the focus), or
// unavailable (dimmed).
enum class RowLook { Normal, Lit, Unavailable };

// A value the row steps through, marked as one.
std::string Stepped(const std::string& value) { return "< " + value + " >"; }

// One settings row: the label at the left, the value right-aligned, on a copy of the row base.
int RowSprite(Game& game, int number, const std::string& label, const std::string& value, RowLook look) {
  media::Media& m = game.media;
  if (number != media::kAny) m.FreeSprite(number);
  const int made = m.CopySprite(sp::kRowBase, number);
  if (made == media::kNone) return media::kNone;
  m.ZoomSprite(made, game.menus.RowW, game.menus.RowH);
  SpriteText text(m, made);
  text.Font(font::kSettingsRow);
  text.Language(game.languages.shown);
  const media::Rgb back = look == RowLook::Lit ? colour::kLitBar : colour::kPanelRed;
  const media::Rgb front = look == RowLook::Lit          ? colour::kLitText
                           : look == RowLook::Unavailable ? colour::kDisabled
                                                          : colour::kWhite;
  if (look == RowLook::Lit) text.Fill(back);
  text.Row(label, value, front, back);
  return made;
}

// The normal and lit looks of a row at number and number + kActive.
void RowPair(Game& game, int number, const std::string& label, const std::string& value) {
  RowSprite(game, number, label, value, RowLook::Normal);
  RowSprite(game, number + sp::kActive, label, value, RowLook::Lit);
}

const MenuScreen& MenuOf(ScreenState s) { return *FindMenu(s); }

// The point a menu's panel and its centred buttons stand about: the menu's centre beside the
// logo, or the screen's for a popup.
MenuGeometry::Place CentreOf(const Game& game, const MenuScreen& menu) {
  if (menu.over == Backdrop::MenuBackground) return {game.layout.MenuCentreX, game.layout.MenuCentreY};
  return {game.display.ScreenWidth / 2, game.display.ScreenHeight / 2};
}

// The panel's place for its display size w x h: about its centre, moved onto the screen where
// large text makes it reach past an edge.
// Panels grown for larger text keep off the screen's edges.
int ScreenMargin(const Game& game) {
  if (game.settings.TextSize <= 0) return 0;
  return std::min(game.display.ScreenWidth, game.display.ScreenHeight) / 50;
}

// Kept inside [margin, room - margin] where it fits there, else inside the room.
int Inside(int at, int size, int room, int margin) {
  if (size + 2 * margin > room) margin = 0;
  return std::clamp(at, margin, std::max(margin, room - size - margin));
}

void PlacePanel(Game& game, const MenuScreen& menu, int w, int h) {
  const MenuGeometry::Place c = CentreOf(game, menu);
  const int margin = ScreenMargin(game);
  game.menus[menu.state].place = {Inside(c.x - w / 2, w, game.display.ScreenWidth, margin),
                                  Inside(c.y - h / 2, h, game.display.ScreenHeight, margin)};
}

// Button i (from 0) of the menu where its record puts it on the panel of display size w x h.
void PlaceButton(Game& game, const MenuScreen& menu, std::size_t i, int w, int h) {
  const MenuGeometry& g = game.menus;
  const MenuButton& b = menu.buttons[i];
  ButtonRow& row = MenuButtons(game, menu)[i + 1];
  const MenuGeometry::Place at = game.menus[menu.state].place;
  int x = at.x + w / 2 - g.ButtonW / 2, right = x + g.ButtonW, height = g.ButtonH;
  switch (b.column) {
    case Column::Centre: break;
    // OK and CANCEL line up with the rows' ends, as far from the panel's sides as from its bottom.
    case Column::Left: x = at.x + w * 40 / 1280; right = x + g.ButtonW; break;
    case Column::Right: x = at.x + w - g.ButtonW - w * 40 / 1280; right = x + g.ButtonW; break;
    case Column::Row:
      x = at.x + w * 40 / 1280;
      right = at.x + w * 1240 / 1280;
      height = g.RowH;
      break;
  }
  // A value row keeps the look its highlight gave it.
  if (b.sprite != 0) row.sprite = b.sprite;
  row.x = row.left = x;
  row.y = row.top = at.y + h * b.top / menu.designHeight;
  row.right = right;
  row.bottom = row.top + height;
}

// The panel placed for its display size w x h, then every button on it.
void LayOut(Game& game, const MenuScreen& menu, int w, int h) {
  PlacePanel(game, menu, w, h);
  for (std::size_t i = 0; i < menu.buttons.size(); ++i) PlaceButton(game, menu, i, w, h);
}

// The normal and active looks of the menu's labelled buttons.
void ButtonPairs(Game& game, const MenuScreen& menu) {
  for (const MenuButton& b : menu.buttons)
    if (b.label != nullptr) ButtonPair(game, b.sprite, b.label);
}

// Each button's normal look, the lit one's active look.
void LightButtons(Game& game, const MenuScreen& menu, int row) {
  std::vector<ButtonRow>& rows = MenuButtons(game, menu);
  for (std::size_t i = 0; i < menu.buttons.size(); ++i)
    if (const int normal = menu.buttons[i].sprite; normal != 0)
      rows[i + 1].sprite = normal + (static_cast<int>(i + 1) == row ? sp::kActive : 0);
}

// The panels' sizes from their masters' own sizes (iw x ih) and the main panel's width.
int HeightAt(int width, int iw, int ih) { return iw > 0 ? width * ih / iw : 0; }
// The main panel at the usual width (a sixth of the menu's) keeps that width's fraction.
int MainPanelHeightAt(int panelW, int menuW, int iw, int ih) {
  const double exactW = panelW == menuW / 6 ? menuW / 6.0 : panelW;
  return iw > 0 ? static_cast<int>(std::lround(exactW * ih / iw)) : 0;
}
// Settings is twice as wide as the main panel.
int WideHeightAt(int mainW, int iw, int ih) { return iw > 0 ? mainW * 2 * ih / iw : 0; }
// A page to read (help, credits) is as tall as the screen leaves room for, keeping its art's
// proportions, and no wider than the menus: its text is set large enough to read on any screen.
std::pair<int, int> PageSizeAt(int screenW, int screenH, int iw, int ih) {
  if (iw <= 0 || ih <= 0) return {0, 0};
  int h = screenH * 96 / 100;
  const int widest = MenuWidth(screenW, screenH) * 96 / 100;
  if (h * iw / ih > widest) h = widest * ih / iw;
  return {h * iw / ih, h};
}

// Panel height from its master's proportions: width x image height / image width.
int PanelHeight(const Game& game, int master, int width) {
  return HeightAt(width, game.media.SpriteImageWidth(master), game.media.SpriteImageHeight(master));
}

int MainPanelWidth(const Game& game) { return game.media.SpriteWidth(sp::kMainMenuPanel); }

// The credits and help pages share the page image, its size and its placement.
void PageSize(const Game& game, int& w, int& h) {
  std::tie(w, h) = PageSizeAt(game.display.ScreenWidth, game.display.ScreenHeight,
                              game.media.SpriteImageWidth(sp::kPageMaster), game.media.SpriteImageHeight(sp::kPageMaster));
}

// A page (help, credits): its panel with the title and its own text, then its BACK button.
void PagePanel(Game& game, const MenuScreen& menu, const auto& extra) {
  int w = 0, h = 0;
  PageSize(game, w, h);
  TitledPanel(game, menu.panel, menu.master, menu.title, w, h, extra);
  ButtonPairs(game, menu);
  LayOut(game, menu, w, h);
}

}  // namespace

std::pair<int, int> PanelSizeAhead(int screenW, int screenH, int master, int iw, int ih) {
  const int menuW = MenuWidth(screenW, screenH), mainW = menuW / 6;
  switch (master) {
    case sp::kMainMenuMaster: return {mainW, MainPanelHeightAt(mainW, menuW, iw, ih)};
    case sp::kSettingsMaster: return {2 * mainW, WideHeightAt(mainW, iw, ih)};
    case sp::kPageMaster: return PageSizeAt(screenW, screenH, iw, ih);
    case sp::kQuitMaster:
    case sp::kPopupMaster: return {mainW, HeightAt(mainW, iw, ih)};
    default: return {0, 0};
  }
}

double SmallestMenuText(const Game& game, int panelW) {
  const media::Media& m = game.media;
  // Display height over image height of a sprite shown displayW wide, as the builders size it.
  const auto down = [&](int master, int displayW) {
    const int iw = m.SpriteImageWidth(master), ih = m.SpriteImageHeight(master);
    return iw > 0 && ih > 0 ? static_cast<double>(displayW * ih / iw) / ih : 1.0;
  };
  const int buttonW = panelW * 520 / 640, rowW = 2 * panelW * 1200 / 1280;
  // The pages take their size from the screen, not from the panels, and their text has its own floor.
  const double titles = std::min({down(sp::kMainMenuMaster, panelW), down(sp::kSettingsMaster, 2 * panelW),
                                  down(sp::kQuitMaster, panelW), down(sp::kPopupMaster, panelW)});
  return std::min({m.FontPixelSize(font::kTitle) * titles, m.FontPixelSize(font::kButton) * down(sp::kButton, buttonW),
                   m.FontPixelSize(font::kSettingsRow) * (rowW * 60 / kRowBaseWidth) / 60.0});
}

namespace {

int MainPanelHeight(const Game& game) {
  return MainPanelHeightAt(game.menus.PanelW, MenuWidth(game.display.ScreenWidth, game.display.ScreenHeight),
                           game.media.SpriteImageWidth(sp::kMainMenuMaster),
                           game.media.SpriteImageHeight(sp::kMainMenuMaster));
}

// Every panel built from a main panel panelW wide fits the screen: the pages and the settings
// are twice as wide, the pages the tallest, the start popup taller than its art.
bool PanelsFit(const Game& game, int panelW) {
  const media::Media& m = game.media;
  const int sw = game.display.ScreenWidth - 2 * ScreenMargin(game), sh = game.display.ScreenHeight - 2 * ScreenMargin(game);
  const auto height = [&](int master, int w) { return HeightAt(w, m.SpriteImageWidth(master), m.SpriteImageHeight(master)); };
  return 2 * panelW <= sw && height(sp::kPageMaster, 2 * panelW) <= sh && height(sp::kSettingsMaster, 2 * panelW) <= sh &&
         height(sp::kMainMenuMaster, panelW) <= sh && height(sp::kPopupMaster, panelW) * 880 / 700 <= sh;
}

}  // namespace

void BuildMainMenu(Game& game, const MenuScreen& menu, int part) {
  MenuGeometry& g = game.menus;
  if (part == 0) {
    const int w = MenuWidth(game.display.ScreenWidth, game.display.ScreenHeight);
    // Small screens grow the panels until no text is smaller than the floor; the others keep w / 6.
    g.PanelW = w / 6;
    while (SmallestMenuText(game, g.PanelW) < kSmallestText && g.PanelW < w / 3) ++g.PanelW;
    // Larger text is larger panels, as far as the screen has room for them.
    const int floor = g.PanelW;
    g.PanelW = static_cast<int>(std::lround(floor * state::TextScale(game.settings.TextSize)));
    while (g.PanelW > floor && !PanelsFit(game, g.PanelW)) --g.PanelW;
    const int panelH = MainPanelHeight(game);
    TitledPanel(game, menu.panel, menu.master, menu.title, g.PanelW, panelH);
    PlacePanel(game, menu, g.PanelW, panelH);
    g.ButtonW = g.PanelW * 520 / 640;
    g.ButtonH = g.ButtonW * 140 / 520;
    return;
  }
  const auto i = static_cast<std::size_t>(part - 1);
  if (i >= menu.buttons.size()) return;
  ButtonPair(game, menu.buttons[i].sprite, menu.buttons[i].label);
  PlaceButton(game, menu, i, g.PanelW, MainPanelHeight(game));
}

void FreeMenuRows(Game& game) {
  for (RowSprites& r : game.rows.resolution) {
    for (int n : {r.normal, r.active, r.disabled})
      if (n != media::kNone) game.media.FreeSprite(n);
    r = RowSprites{};
  }
  for (const RowSprites& r : game.rows.language)
    for (int n : {r.normal, r.active})
      if (n != media::kNone) game.media.FreeSprite(n);
  game.rows.language.clear();
}

void BuildSettingsScreen(Game& game, const MenuScreen& menu, int part) {
  MenuGeometry& g = game.menus;
  state::StringTable& t = game.strings;
  switch (part) {
    case 0: {
      const int mainW = MainPanelWidth(game);
      const int w = 2 * mainW;
      const int h = WideHeightAt(mainW, game.media.SpriteImageWidth(menu.master),
                                 game.media.SpriteImageHeight(menu.master));
      TitledPanel(game, menu.panel, menu.master, menu.title, w, h);
      g.RowW = (2 * mainW) * 1200 / 1280;
      g.RowH = g.RowW * 60 / 1200;
      LayOut(game, menu, w, h);
      return;
    }
    case 1: {
      struct Fixed {
        int number;
        const char* label;
        const char* value;
      };
      const std::array<Fixed, 7> fixed = {{
          {sp::kMusicOnRow, "tSettingsMUSIC", "tSettingsON"},
          {sp::kMusicOffRow, "tSettingsMUSIC", "tSettingsOFF"},
          {sp::kSoundsOnRow, "tSettingsSOUNDFX", "tSettingsON"},
          {sp::kSoundsOffRow, "tSettingsSOUNDFX", "tSettingsOFF"},
          {sp::kWindowedRow, "tSettingsSCREENMODE", "tSettingsWINDOWED"},
          {sp::kFullScreenRow, "tSettingsSCREENMODE", "tSettingsFULLSCREEN"},
          {sp::kBorderlessRow, "tSettingsSCREENMODE", "tSettingsBORDERLESS"},
      }};
      for (const Fixed& f : fixed) RowPair(game, f.number, t.Text(f.label), Stepped(t.Text(f.value)));
      RowPair(game, sp::kComfortRow, t.Text("tSettingsCOMFORT"), ">");
      FreeMenuRows(game);
      return;
    }
    case 2:
    case 3: {
      const std::string resolutionLabel = t.Text("tSettingsRESOLUTION");
      const int half = (kResolutionCount + 1) / 2;
      for (int i = part == 2 ? 0 : half; i < (part == 2 ? half : kResolutionCount); ++i) {
        const std::string value(kResolutions[i]);
        RowSprites& r = game.rows.resolution[i];
        r.normal = RowSprite(game, media::kAny, resolutionLabel, Stepped(value), RowLook::Normal);
        r.active = RowSprite(game, media::kAny, resolutionLabel, Stepped(value), RowLook::Lit);
        r.disabled = RowSprite(game, media::kAny, resolutionLabel, value, RowLook::Unavailable);
      }
      return;
    }
    case 4: {
      const std::string languageLabel = t.Text("tSettingsLANGUAGE");
      const auto& list = game.languages.LanguageList;
      // With no language at all the row still shows its label.
      const std::size_t count = list.empty() ? 1 : list.size();
      for (std::size_t i = 0; i < count; ++i) {
        // Each name in its own language's capitals, which the language shown leaves as they are.
        const std::string value = list.empty() ? "" : UpperCase(list[i].name, list[i].id);
        RowSprites r;
        r.normal = RowSprite(game, media::kAny, languageLabel, Stepped(value), RowLook::Normal);
        r.active = RowSprite(game, media::kAny, languageLabel, Stepped(value), RowLook::Lit);
        game.rows.language.push_back(r);
      }
      return;
    }
    default:
      ButtonPairs(game, menu);
      HighlightSettings(game, 0);
      return;
  }
}

namespace {

struct CreditLine {
  int y;
  const char* text;  // a key of the string table, or for a fixed line the text itself
  enum Kind { Fixed, Heading, Line } kind;
};
// Headings in the title face above their lines in the body face; rows stand 44 apart within a
// block and 72 between blocks, which leaves a clear band above BACK. The product, the rights
// notice and the address stay the same in every language.
constexpr std::array<CreditLine, 15> kCredits = {{
    {150, "Frostkeld 1.0.0.0", CreditLine::Fixed},
    {222, "tCreditsCODEDESIGN", CreditLine::Heading},
    {266, "tCreditsTEAM", CreditLine::Line},
    {310, "\xC2\xA9 2026 Quellmark Interactive Ltd.  \xC2\xB7  duskwane.example", CreditLine::Fixed},
    {382, "tCreditsGFX", CreditLine::Heading},
    {426, "tCreditsPICTURES", CreditLine::Line},
    {470, "tCreditsINTERFACE", CreditLine::Line},
    {542, "tCreditsMUSIC", CreditLine::Heading},
    {586, "tCreditsMUSICBY", CreditLine::Line},
    {658, "tCreditsSFX", CreditLine::Heading},
    {702, "tCreditsSFXBY", CreditLine::Line},
    {774, "tCreditsFONT", CreditLine::Heading},
    {818, "tCreditsFONTTITLES", CreditLine::Line},
    {862, "tCreditsFONTBODY", CreditLine::Line},
    {906, "tCreditsFONTLICENCE", CreditLine::Line},
}};

}  // namespace

// The page image zoomed first, on its own: the largest resample of the menus.
void BuildCredits(Game& game, const MenuScreen& menu, int part) {
  if (part == 0) {
    int w = 0, h = 0;
    PageSize(game, w, h);
    game.media.ZoomSprite(sp::kPageMaster, w, h);
    return;
  }
  PagePanel(game, menu, [&](SpriteText& text, int iw) {
    const auto lineText = [&](const CreditLine& line) {
      return line.kind == CreditLine::Fixed ? std::string(line.text) : game.strings.Text(line.text);
    };
    const auto face = [](const CreditLine& line) {
      return line.kind == CreditLine::Heading ? font::kCreditsHeading : font::kCredits;
    };
    // The lines stand closer than their cells are tall: every cell first, then every line's
    // glyphs, so no cell covers the accents of the line above or the marks of the line below.
    // The fixed lines are English in every language, and in capitals are English capitals.
    const std::string shown = game.languages.shown;
    for (const CreditLine& line : kCredits) {
      text.Font(face(line));
      text.Language(line.kind == CreditLine::Fixed ? "en_GB" : shown);
      text.LineBox(lineText(line), Align::Centre, iw / 2, line.y, colour::kPanelRed);
    }
    for (const CreditLine& line : kCredits) {
      text.Font(face(line));
      text.Language(line.kind == CreditLine::Fixed ? "en_GB" : shown);
      text.LineGlyphs(lineText(line), Align::Centre, iw / 2, line.y,
                      line.kind == CreditLine::Heading ? colour::kHighlight : colour::kWhite);
    }
  });
}

namespace {

// Lays rich text out without drawing it, for where its last line falls.
class MeasuredText : public RichTextTarget {
 public:
  explicit MeasuredText(media::Media& m) : m_(m) {}
  int Width(const std::string& utf8) override {
    m_.DrawingFont(font::kHelp);
    return m_.TextWidth(utf8);
  }
  void DrawLine(int, int, const std::vector<RichRun>&) override {}

 private:
  media::Media& m_;
};

// The help, and the line on the player's own pictures after it where the page has room for it
// above its button.
std::string HelpText(Game& game) {
  std::string text = game.strings.Text("tHelpTEXT");
  const std::string own = game.strings.TextOr("tHelpOWNPICTURES", "");
  if (own.empty()) return text;
  const std::string longer = text + " n{1} " + own;
  MeasuredText measure(game.media);
  const int last = DrawRichText(measure, kHelpLeft, kHelpTop, kHelpRight, kHelpLineHeight, longer, colour::kWhite,
                                colour::kHighlight);
  return last + kHelpLineHeight <= kPageButtonTop ? longer : text;
}

}  // namespace

void BuildHelp(Game& game, const MenuScreen& menu, int) {
  PagePanel(game, menu, [&](SpriteText& text, int) {
    text.Font(font::kHelp);
    SpriteText::Rich target(text, colour::kPanelRed);
    DrawRichText(target, kHelpLeft, kHelpTop, kHelpRight, kHelpLineHeight, HelpText(game),
                 colour::kWhite, colour::kHighlight);
  });
}

void BuildTitledPanel(Game& game, const MenuScreen& menu, int) {
  const int w = game.menus.PanelW, h = PanelHeight(game, menu.master, w);
  TitledPanel(game, menu.panel, menu.master, menu.title, w, h);
  ButtonPairs(game, menu);
  LayOut(game, menu, w, h);
}

void BuildStartPopup(Game& game, const MenuScreen& menu, int) {
  // The in-game menu's panel art, drawn taller for the size row above the buttons.
  const int w = game.menus.PanelW, h = PanelHeight(game, menu.master, w) * menu.designHeight / 700;
  TitledPanel(game, menu.panel, menu.master, menu.title, w, h);
  TitledPanel(game, sp::kNewPuzzlePanel, menu.master, "tStartNEWTITLE", w, h);
  ButtonPairs(game, menu);
  ButtonPair(game, sp::kPopupStartButton, "tStartSTART");
  const std::string& size = game.strings.Text("tStartSIZE");
  for (std::size_t i = 0; i < state::kGridChoices.size(); ++i) {
    const puzzle::Grid g = state::kGridChoices[i];
    ButtonTextPair(game, sp::kGridSizeRow + 2 * static_cast<int>(i),
                   "< " + size + " " + std::to_string(g.columns) + " x " + std::to_string(g.rows) + " >");
  }
  ButtonLook(game, sp::kContinueUnavailable, sp::kButton, game.strings.Text("tStartCONTINUE"), colour::kDisabled,
             colour::kButtonRed);
  LayOut(game, menu, w, h);
  HighlightStartPopup(game, game.menus[menu.state].hover);
  // The board's words are built with the popup over the pictures: in every language and at
  // every screen size the menus are.
  BuildCaptions(game);
}

namespace {

// A caption over the board: one line of rich text in the body face on the panel red, as wide as
// its words with a margin of half its height on either side.
void CaptionSprite(Game& game, int number, const std::string& text) {
  constexpr int kDesignHeight = 64, kDesignTop = 6;
  media::Media& m = game.media;
  m.FreeSprite(number);
  // A twentieth of the screen's height at the usual text size, never lower than the bar's icons.
  const double scale0 = state::TextScale(game.settings.TextSize);
  const int h = std::max({1, game.layout.IconHeight,
                          static_cast<int>(std::lround(game.display.ScreenHeight / 20.0 * scale0))});
  const double scale = static_cast<double>(h) / kDesignHeight;
  // The words' width at the drawn size, measured on a scratch image.
  int words = 0;
  const int scratch = m.CreateImage(media::kAny, 8, 8);
  if (scratch != media::kNone && m.StartDrawingOnImage(scratch)) {
    m.DrawingFont(font::kHelp, scale);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "c{") == 0) ++i;
      else if (text[i] != '}') plain += text[i];
    }
    words = m.TextWidth(plain);
    m.StopDrawing();
  }
  if (scratch != media::kNone) m.FreeImage(scratch);
  const int w = words + h;
  const int designW = static_cast<int>(std::lround(w / scale));
  if (m.CreateSprite(number, designW, kDesignHeight) == media::kNone) return;
  m.ZoomSprite(number, w, h);
  SpriteText caption(m, number);
  caption.Fill(colour::kPanelRed);
  caption.Font(font::kHelp);
  SpriteText::Rich target(caption, colour::kPanelRed);
  DrawRichText(target, kDesignHeight / 2, kDesignTop, designW, kDesignHeight, text, colour::kWhite,
               colour::kHighlight);
}

}  // namespace

void BuildCaptions(Game& game) {
  state::StringTable& t = game.strings;
  CaptionSprite(game, sp::kPreviewCaption, t.Text("tPreviewPLAY"));
  CaptionSprite(game, sp::kCompleteCaption, "c{" + t.Text("tCompleteTITLE") + "} " + t.Text("tCompleteHINT"));
}

void HighlightStartPopup(Game& game, int row) {
  const MenuScreen& menu = MenuOf(ScreenState::StartPopup);
  LightButtons(game, menu, row);
  auto& rows = MenuButtons(game, menu);
  const int choice = std::clamp(game.settings.GridSize, 0, static_cast<int>(state::kGridChoices.size()) - 1);
  rows[start_row::kGridSize].sprite = sp::kGridSizeRow + 2 * choice + (row == start_row::kGridSize ? sp::kActive : 0);
  if (!state::HasSavedGame(game, game.puzzle.ChosenSlot, state::GridChoice(game.settings.GridSize))) {
    // Nothing of this size to continue: START deals a new game, with nothing to lose.
    rows[start_row::kContinue].sprite = sp::kContinueUnavailable;
    rows[start_row::kStartAnew].sprite = sp::kPopupStartButton + (row == start_row::kStartAnew ? sp::kActive : 0);
  }
}

void BuildQuitConfirm(Game& game, const MenuScreen& menu, int part) {
  BuildTitledPanel(game, menu, part);
  // The question over the board: the same panel and answers, its title saying what YES keeps.
  const MenuScreen& inGame = MenuOf(ScreenState::InGameQuitConfirm);
  const int w = game.menus.PanelW, h = PanelHeight(game, inGame.master, w);
  TitledPanel(game, inGame.panel, inGame.master, inGame.title, w, h);
  LayOut(game, inGame, w, h);
}

void RebuildMenusForLanguage(Game& game) {
  for (const MenuScreen& menu : kMenuScreens)
    for (int part = 0; part < menu.parts; ++part) menu.build(game, menu, part);
  ForgetOwnSprites(game);  // their labels are made again in the new language when next shown
}

std::vector<ButtonRow>& MenuButtons(Game& game, const MenuScreen& menu) {
  std::vector<ButtonRow>& rows = game.menus[menu.state].buttons;
  if (rows.size() < menu.buttons.size() + 1) rows.resize(menu.buttons.size() + 1);
  return rows;
}

void Highlight(Game& game, ScreenState state, int row) {
  const MenuScreen* menu = FindMenu(state);
  if (menu == nullptr) return;
  if (menu->highlight != nullptr)
    menu->highlight(game, row);
  else
    LightButtons(game, *menu, row);
}

// The settings screen numbers its rows by name; its record lists them in that order.
static_assert(std::size(menu_buttons::kSettings) == state::settings_row::kComfort &&
              menu_buttons::kSettings[state::settings_row::kOk - 1].sprite == sp::kOkButton &&
              menu_buttons::kSettings[state::settings_row::kResolution - 1].column == Column::Row);

void HighlightSettings(Game& game, int row) {
  const state::SettingsValues& pending = game.settings.pending;
  namespace button = state::settings_row;
  using state::DisplayMode;
  auto& rows = MenuButtons(game, MenuOf(ScreenState::Settings));
  const auto& languages = game.rows.language;
  const int current = game.languages.current;
  const RowSprites* language =
      current >= 0 && current < static_cast<int>(languages.size()) ? &languages[current] : nullptr;
  const int r = pending.Resolution;
  const RowSprites* resolution = r >= 0 && r < kResolutionCount ? &game.rows.resolution[r] : nullptr;
  const int music = pending.Music == 1 ? sp::kMusicOnRow : sp::kMusicOffRow;
  const int sounds = pending.Sounds == 1 ? sp::kSoundsOnRow : sp::kSoundsOffRow;
  int mode = -1;
  switch (pending.GameScreen) {
    case DisplayMode::FullScreen: mode = sp::kFullScreenRow; break;
    case DisplayMode::Windowed: mode = sp::kWindowedRow; break;
    case DisplayMode::Borderless: mode = sp::kBorderlessRow; break;
    default: break;
  }

  if (language) rows[button::kLanguage].sprite = language->normal;
  rows[button::kMusic].sprite = music;
  rows[button::kSounds].sprite = sounds;
  if (mode >= 0) rows[button::kGameScreen].sprite = mode;
  if (resolution) rows[button::kResolution].sprite = resolution->normal;
  rows[button::kOk].sprite = sp::kOkButton;
  rows[button::kCancel].sprite = sp::kCancelButton;
  rows[button::kComfort].sprite = sp::kComfortRow;

  switch (row) {
    case button::kLanguage: if (language) rows[row].sprite = language->active; break;
    case button::kMusic: rows[row].sprite = music + sp::kActive; break;
    case button::kSounds: rows[row].sprite = sounds + sp::kActive; break;
    case button::kGameScreen: if (mode >= 0) rows[row].sprite = mode + sp::kActive; break;
    case button::kResolution: if (resolution) rows[row].sprite = resolution->active; break;
    case button::kOk: rows[row].sprite = sp::kOkButton + sp::kActive; break;
    case button::kCancel: rows[row].sprite = sp::kCancelButton + sp::kActive; break;
    case button::kComfort: rows[row].sprite = sp::kComfortRow + sp::kActive; break;
    default: break;
  }
  // A window size that does not fit the desktop is as unavailable as any size outside a window.
  if (resolution && (pending.GameScreen != DisplayMode::Windowed || !game.display.windowFits[r]))
    rows[button::kResolution].sprite = resolution->disabled;
}

// The comfort page numbers its rows by name as well.
static_assert(std::size(menu_buttons::kComfort) == state::comfort_row::kTextSize &&
              menu_buttons::kComfort[state::comfort_row::kOk - 1].sprite == sp::kOkButton &&
              menu_buttons::kComfort[state::comfort_row::kStrongMarks - 1].column == Column::Row);

// Its OK and CANCEL are the settings screen's sprites, built with that screen.
void BuildComfortScreen(Game& game, const MenuScreen& menu, int) {
  state::StringTable& t = game.strings;
  const int mainW = MainPanelWidth(game);
  const int w = 2 * mainW;
  const int h = WideHeightAt(mainW, game.media.SpriteImageWidth(menu.master), game.media.SpriteImageHeight(menu.master));
  TitledPanel(game, menu.panel, menu.master, menu.title, w, h);
  LayOut(game, menu, w, h);
  struct Fixed {
    int number;
    const char* label;
    const char* value;
  };
  const std::array<Fixed, 4> fixed = {{
      {sp::kReducedMotionOnRow, "tComfortREDUCEDMOTION", "tSettingsON"},
      {sp::kReducedMotionOffRow, "tComfortREDUCEDMOTION", "tSettingsOFF"},
      {sp::kStrongMarksOnRow, "tComfortSTRONGMARKS", "tSettingsON"},
      {sp::kStrongMarksOffRow, "tComfortSTRONGMARKS", "tSettingsOFF"},
  }};
  for (const Fixed& f : fixed) RowPair(game, f.number, t.Text(f.label), Stepped(t.Text(f.value)));
  RowPair(game, sp::kHelpersRow, t.Text("tComfortHELPERS"), ">");
  const std::string textSize = t.Text("tComfortTEXTSIZE");
  for (int i = 0; i <= state::SettingKeyNamed("TextSize").high; ++i) {
    const std::string value = std::to_string(static_cast<int>(std::lround(100 * state::TextScale(i)))) + " %";
    RowPair(game, sp::kTextSizeRow + 2 * i, textSize, Stepped(value));
  }
  game.rows.volumeShown = {-1, -1};  // drawn by the highlight in the new language
  HighlightComfort(game, 0);
}

VolumeBar VolumeBarOf(int width, int height) {
  return {width * 55 / 100, width * 88 / 100, height * 7 / 20, height * 13 / 20};
}

int VolumeAt(const VolumeBar& bar, int x, int low, int high, int step) {
  const int span = std::max(1, bar.right - bar.left);
  const double share = std::clamp(static_cast<double>(x - bar.left) / span, 0.0, 1.0);
  const int steps = std::max(1, (high - low) / std::max(1, step));
  return low + static_cast<int>(std::lround(share * steps)) * (high - low) / steps;
}

namespace {

// The helpers' labels, in the page's order, and each one's value in the pending copy.
constexpr std::array<const char*, 5> kHelperLabels = {"tHelpersHOMECUE", "tHelpersLOCKHOME", "tHelpersSHOWHOME",
                                                      "tHelpersHINTS", "tHelpersINPLACE"};
constexpr std::array<int state::SettingsValues::*, 5> kHelperValues = {
    &state::SettingsValues::HomeCue, &state::SettingsValues::LockHome, &state::SettingsValues::ShowHome,
    &state::SettingsValues::Hints, &state::SettingsValues::InPlaceCount};
static_assert(std::size(menu_buttons::kHelpers) == state::helpers_row::kCancel &&
              menu_buttons::kHelpers[state::helpers_row::kOk - 1].sprite == sp::kOkButton &&
              kHelperLabels.size() == state::helpers_row::kInPlaceCount);

}  // namespace

void BuildHelpersScreen(Game& game, const MenuScreen& menu, int) {
  state::StringTable& t = game.strings;
  const int mainW = MainPanelWidth(game);
  const int w = 2 * mainW;
  const int h = WideHeightAt(mainW, game.media.SpriteImageWidth(menu.master), game.media.SpriteImageHeight(menu.master));
  TitledPanel(game, menu.panel, menu.master, menu.title, w, h);
  LayOut(game, menu, w, h);
  for (std::size_t i = 0; i < kHelperLabels.size(); ++i) {
    const std::string label = t.Text(kHelperLabels[i]);
    const int on = sp::kHelperRows + 4 * static_cast<int>(i);
    for (const auto& [number, value] : {std::pair{on, "tSettingsON"}, std::pair{on + 2, "tSettingsOFF"}})
      RowPair(game, number, label, Stepped(t.Text(value)));
  }
  HighlightHelpers(game, 0);
}

std::string InPlaceText(const Game& game, int n, int total) {
  const std::string form(FormName(CardinalForm(game.settings.Language, n)));
  std::string text =
      game.strings.TextOr("tInGameINPLACE" + form, game.strings.TextOr("tInGameINPLACEother", "{n} of {total} in place"));
  for (const auto& [name, value] : {std::pair<std::string, int>{"{n}", n}, {"{total}", total}})
    if (const auto at = text.find(name); at != std::string::npos) text.replace(at, name.size(), std::to_string(value));
  return text;
}

void BuildInPlaceCount(Game& game, int n, int total) {
  // A row of the settings' look as wide as the in-game menu's panel, the words centred on it.
  media::Media& m = game.media;
  m.FreeSprite(sp::kInPlaceText);
  if (m.CopySprite(sp::kRowBase, sp::kInPlaceText) == media::kNone) return;
  m.ZoomSprite(sp::kInPlaceText, m.SpriteWidth(sp::kInGameMenuPanel), game.menus.RowH);
  SpriteText text(m, sp::kInPlaceText);
  text.Font(font::kSettingsRow);
  text.Centred(InPlaceText(game, n, total), m.SpriteImageWidth(sp::kInPlaceText) / 2,
               m.SpriteImageHeight(sp::kInPlaceText) / 2, colour::kWhite, colour::kPanelRed);
}

void HighlightHelpers(Game& game, int row) {
  namespace button = state::helpers_row;
  auto& rows = MenuButtons(game, MenuOf(ScreenState::Helpers));
  for (int i = button::kHomeCue; i <= button::kInPlaceCount; ++i) {
    const bool on = game.settings.pending.*kHelperValues[static_cast<std::size_t>(i - 1)] == 1;
    rows[static_cast<std::size_t>(i)].sprite = sp::kHelperRows + 4 * (i - 1) + (on ? 0 : 2);
  }
  rows[button::kOk].sprite = sp::kOkButton;
  rows[button::kCancel].sprite = sp::kCancelButton;
  if (row >= button::kHomeCue && row <= button::kCancel) rows[static_cast<std::size_t>(row)].sprite += sp::kActive;
}

namespace {

// The level drawn on a volume row: a dark groove, filled up to the level in the row's text
// colour, and a knob there.
void DrawVolumeBar(media::Media& m, int number, int volume, media::Rgb front) {
  const int w = m.SpriteWidth(number), h = m.SpriteHeight(number);
  if (!m.StartDrawingOnSprite(number)) return;
  const VolumeBar bar = VolumeBarOf(w, h);
  const int filled = bar.left + (bar.right - bar.left) * std::clamp(volume, 0, 100) / 100;
  const int edge = std::max(1, h / 30);
  m.Box(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, colour::kWhite);
  m.Box(bar.left + edge, bar.top + edge, bar.right - bar.left - 2 * edge, bar.bottom - bar.top - 2 * edge,
        media::Rgb{110, 2, 0});
  m.Box(bar.left + edge, bar.top + edge, std::max(0, filled - bar.left - edge), bar.bottom - bar.top - 2 * edge, front);
  const int knob = std::max(4, h / 3), knobTop = h / 8;
  m.Box(filled - knob / 2, knobTop, knob, h - 2 * knobTop, colour::kWhite);
  m.Box(filled - knob / 2 + 2 * edge, knobTop + 2 * edge, knob - 4 * edge, h - 2 * knobTop - 4 * edge, front);
  m.StopDrawing();
}

// A volume row's two looks, drawn again only when the volume they show has changed.
void VolumeRow(Game& game, std::size_t which, int number, const char* label, int volume) {
  int& shown = game.rows.volumeShown[which];
  if (shown == volume) return;
  const std::string text = game.strings.Text(label), value = Stepped(std::to_string(volume) + " %");
  RowSprite(game, number, text, value, RowLook::Normal);
  DrawVolumeBar(game.media, number, volume, colour::kWhite);
  RowSprite(game, number + sp::kActive, text, value, RowLook::Lit);
  DrawVolumeBar(game.media, number + sp::kActive, volume, colour::kLitText);
  shown = volume;
}

}  // namespace

void HighlightComfort(Game& game, int row) {
  const state::SettingsValues& pending = game.settings.pending;
  namespace button = state::comfort_row;
  auto& rows = MenuButtons(game, MenuOf(ScreenState::Comfort));
  VolumeRow(game, 0, sp::kMusicVolumeRow, "tComfortMUSICVOLUME", pending.MusicVolume);
  VolumeRow(game, 1, sp::kEffectsVolumeRow, "tComfortEFFECTSVOLUME", pending.EffectsVolume);
  const int textSize = std::clamp(pending.TextSize, 0, state::SettingKeyNamed("TextSize").high);
  const std::array<int, 9> looks = {
      0,
      sp::kMusicVolumeRow,
      sp::kEffectsVolumeRow,
      pending.ReducedMotion == 1 ? sp::kReducedMotionOnRow : sp::kReducedMotionOffRow,
      pending.StrongMarks == 1 ? sp::kStrongMarksOnRow : sp::kStrongMarksOffRow,
      sp::kOkButton,
      sp::kCancelButton,
      sp::kHelpersRow,
      sp::kTextSizeRow + 2 * textSize,
  };
  for (int i = button::kMusicVolume; i <= button::kTextSize; ++i)
    rows[static_cast<std::size_t>(i)].sprite = looks[static_cast<std::size_t>(i)] + (i == row ? sp::kActive : 0);
}

}  // namespace presentation
