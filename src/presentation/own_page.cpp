// The player's pages, page buttons and crop step, made on demand from the kept thumbnails and
// the picture being framed; an own picture made ready for the board.
#include "presentation/own_page.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "media/picture_store.h"
#include "media/raster.h"
#include "presentation/pictures.h"
#include "puzzle/picture_pages.h"
#include "state/game.h"

namespace presentation {
namespace {

namespace osp = state::own_sprite;
namespace font = state::font;
namespace colour = state::colour;
using state::Game;

// The largest scale, up to the font's own size, at which its cell is at most height tall and
// the text at most width long.
double FitScale(media::Media& m, int fontNumber, const std::string& text, int width, int height) {
  m.DrawingFont(fontNumber);
  const int th = m.TextHeight(text), tw = m.TextWidth(text);
  double scale = 1.0;
  if (th > height && th > 0) scale = static_cast<double>(height) / th;
  if (tw * scale > width && tw > 0) scale = std::min(scale, static_cast<double>(width) / tw);
  return scale;
}

// A flat button: the label centred in white on the colour.
void FlatButton(Game& game, int number, const std::string& label, media::Rgb back, int width, int height) {
  media::Media& m = game.media;
  m.FreeSprite(number);
  if (m.CreateSprite(number, width, height) == media::kNone || !m.StartDrawingOnSprite(number)) return;
  m.Box(0, 0, width, height, back);
  m.DrawingFont(font::kButton, FitScale(m, font::kButton, label, width - height / 2, height * 9 / 10));
  m.DrawTextOver((width - m.TextWidth(label)) / 2, (height - m.TextHeight(label)) / 2, label, colour::kWhite);
  m.StopDrawing();
}

// The normal and active looks of a bar button labelled text, as wide as the label needs up to
// most; its width.
int BarButtonPair(Game& game, int normal, const std::string& label, int most) {
  media::Media& m = game.media;
  const int h = std::max(1, game.layout.IconHeight);
  m.DrawingFont(font::kButton, FitScale(m, font::kButton, label, most, h * 9 / 10));
  const int w = std::min(most, m.TextWidth(label) + h);
  FlatButton(game, normal, label, colour::kButtonRed, w, h);
  FlatButton(game, normal + state::sprite::kActive, label, colour::kActiveBlue, w, h);
  return w;
}

// The words of text in lines at most width long in the font selected now.
std::vector<std::string> WrapWords(media::Media& m, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && m.TextWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ') flush();
    else word += c;
  }
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A white frame around the pixels scaled to width x height, as the sixteen's thumbnails are.
void FramedThumbnail(Game& game, int number, const media::Pixels& pixels) {
  media::Media& m = game.media;
  const puzzle::PictureGrid& g = game.puzzle.grid;
  const int image = m.ImageFromPixels(media::kAny, pixels);
  if (image == media::kNone) return;
  if (m.CreateSprite(number, g.SlotWidth, g.SlotHeight) != media::kNone && m.StartDrawingOnSprite(number)) {
    m.Box(0, 0, g.SlotWidth, g.SlotHeight, colour::kWhite);
    m.DrawImage(image, g.FrameWidth / 2, g.FrameWidth / 2, g.ThumbWidth, g.ThumbHeight);
    m.StopDrawing();
  }
  m.FreeImage(image);
}

// The place after the kept pictures: a framed panel saying how to add one.
void AddPlace(Game& game) {
  media::Media& m = game.media;
  const puzzle::PictureGrid& g = game.puzzle.grid;
  const int w = g.SlotWidth, h = g.SlotHeight, frame = g.FrameWidth;
  m.FreeSprite(osp::kAddPlace);
  if (m.CreateSprite(osp::kAddPlace, w, h) == media::kNone || !m.StartDrawingOnSprite(osp::kAddPlace)) return;
  m.Box(0, 0, w, h, colour::kWhite);
  m.Box(frame / 2, frame / 2, w - frame, h - frame, colour::kPanelRed);
  const std::string title = game.strings.TextOr("tStartADDTITLE", "Add your own picture");
  const std::string help = game.strings.TextOr(
      "tStartADDHELP", "Drop a photo on this window, or open one with Frostkeld from your file manager.");
  const int inner = w - 3 * frame;
  m.DrawingFont(font::kButton, FitScale(m, font::kButton, title, inner, h / 4));
  const int titleHeight = m.TextHeight(title);
  m.DrawTextOver((w - m.TextWidth(title)) / 2, frame, title, colour::kWhite);
  // The help in as many lines as it needs below the title, smaller until they fit.
  double scale = FitScale(m, font::kCredits, "Ag", inner, (h - titleHeight - 2 * frame) / 3);
  std::vector<std::string> lines;
  for (int tries = 0; tries < 8; ++tries, scale *= 0.85) {
    m.DrawingFont(font::kCredits, scale);
    lines = WrapWords(m, help, inner);
    if (static_cast<int>(lines.size()) * m.TextHeight("Ag") <= h - titleHeight - 2 * frame) break;
  }
  const int lineHeight = m.TextHeight("Ag");
  int y = frame + titleHeight + (h - frame - titleHeight - static_cast<int>(lines.size()) * lineHeight) / 2;
  for (const std::string& line : lines) {
    m.DrawTextOver((w - m.TextWidth(line)) / 2, y, line, colour::kWhite);
    y += lineHeight;
  }
  m.StopDrawing();
}

std::string PageName(Game& game, int page, int pages) {
  if (page == 0) return game.strings.TextOr("tStartWINTERPAGE", "Winter pictures");
  std::string name = game.strings.TextOr("tStartOWNPAGE", "Your pictures");
  if (pages > 2) {
    // Appended piece by piece: gcc 12 at -O3 takes " " + to_string(...) for an overlapping copy.
    name += ' ';
    name += std::to_string(page);
    name += '/';
    name += std::to_string(pages - 1);
  }
  return name;
}

void FreeRange(media::Media& m, int from, int to) {
  for (int n = from; n <= to; ++n) m.FreeSprite(n);
}

}  // namespace

void BuildOwnPage(Game& game) {
  state::PicturePages& pg = game.pages;
  if (pg.page < 1) return;
  const std::vector<std::string>& ids = state::OwnPictureIds(game);
  const int count = static_cast<int>(ids.size());
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  if (pg.builtPage == pg.page && pg.builtPictures == count && pg.builtWidth == w && pg.builtHeight == h) return;
  media::Media& m = game.media;
  FreeRange(m, osp::kThumbBase + 1, osp::kAddPlace);
  for (int n = 1; n <= puzzle::kPerPage; ++n) {
    const std::size_t at = static_cast<std::size_t>(n);
    const int place = puzzle::OwnPlace(pg.page, n, count);
    pg.shownIds[at] = place >= 0 ? ids[static_cast<std::size_t>(place)] : std::string();
    pg.hovered[at] = false;
    if (place >= 0) {
      if (const media::Pixels* pixels = game.ownPictures.thumbnails.Get(game.paths.SaveTo, pg.shownIds[at]))
        FramedThumbnail(game, osp::kThumbBase + n, *pixels);
    } else if (place == puzzle::kAddPlace) {
      AddPlace(game);
    }
  }
  pg.removeHovered = false;
  pg.builtPage = pg.page;
  pg.builtPictures = count;
  pg.builtWidth = w;
  pg.builtHeight = h;
}

void BuildPageButtons(Game& game) {
  state::PicturePages& pg = game.pages;
  const int pages = puzzle::PageCount(static_cast<int>(state::OwnPictureIds(game).size()));
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  if (pg.buttonsForPage == pg.page && pg.buttonsForPages == pages && pg.buttonsWidth == w && pg.buttonsHeight == h)
    return;
  pg.page = std::clamp(pg.page, 0, pages - 1);
  const int ih = std::max(1, game.layout.IconHeight), bar = game.layout.BarWidth;
  const int most = puzzle::PageButtonRoom(w, bar, ih);
  const int pw = BarButtonPair(game, osp::kPreviousPage, "< " + PageName(game, puzzle::NextPage(pg.page, pages, -1), pages), most);
  const int nw = BarButtonPair(game, osp::kNextPage, PageName(game, puzzle::NextPage(pg.page, pages, +1), pages) + " >", most);
  pg.previousButton = puzzle::PreviousPageButton(w, h, bar, pw, ih);
  pg.nextButton = puzzle::NextPageButton(w, h, bar, nw, ih);
  // Of two pages each has one way to the other: the sixteen's on to the right, the player's back
  // to the left.
  if (pages == 2) (pg.page == 0 ? pg.previousButton : pg.nextButton) = puzzle::Rect{};
  // The remove mark: a small square with a cross, on the corner of the thumbnail under the pointer.
  const int side = std::max(8, game.puzzle.grid.SlotHeight / 5);
  FlatButton(game, osp::kRemoveMark, "X", colour::kButtonRed, side, side);
  FlatButton(game, osp::kRemoveMark + state::sprite::kActive, "X", colour::kActiveBlue, side, side);
  pg.buttonsForPage = pg.page;
  pg.buttonsForPages = pages;
  pg.buttonsWidth = w;
  pg.buttonsHeight = h;
}

void ForgetOwnSprites(Game& game) {
  state::PicturePages& pg = game.pages;
  pg.builtPage = pg.buttonsForPage = -1;
  pg.crop.built = false;
}

void BuildCropStep(Game& game) {
  state::CropStep& c = game.pages.crop;
  if (c.built || !c.active) return;
  media::Media& m = game.media;
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight, ih = std::max(1, game.layout.IconHeight);
  const int pw = c.picture.pixels.width, ph = c.picture.pixels.height;
  if (pw <= 0 || ph <= 0) return;
  // The hint above, the buttons on the bar below, the picture as large as fits between.
  const int top = ih * 2, bottom = h - ih * 2, areaW = w - 2 * ih, areaH = std::max(1, bottom - top);
  const double scale = std::min(static_cast<double>(areaW) / pw, static_cast<double>(areaH) / ph);
  const int sw = std::max(1, static_cast<int>(pw * scale)), sh = std::max(1, static_cast<int>(ph * scale));
  c.shown = {(w - sw) / 2, top + (areaH - sh) / 2, (w - sw) / 2 + sw, top + (areaH - sh) / 2 + sh};
  media::Pixels bright = media::Resample(c.picture.pixels, sw, sh, true);
  media::Pixels dark = bright;
  // Outside the frame the picture is dimmed to a third, so the part kept stands out.
  for (std::uint32_t& px : dark.argb) px = 0xFF000000u | (((px >> 2) & 0x003F3F3Fu) + ((px >> 4) & 0x000F0F0Fu));
  if (c.brightImage >= 0) m.FreeImage(c.brightImage);
  c.brightImage = m.ImageFromPixels(media::kAny, std::move(bright));
  const int darkImage = m.ImageFromPixels(media::kAny, std::move(dark));
  m.FreeSprite(osp::kCropPicture);
  if (darkImage != media::kNone) m.SpriteFromWholeImage(osp::kCropPicture, darkImage);

  // The frame's edges, white, as long as the frame shown.
  const puzzle::Rect f = state::CropFrameOnScreen(c);
  const int edge = std::max(2, h / 360);
  for (const auto& [number, ew, eh] : {std::tuple{osp::kCropEdgeAcross, f.right - f.left + 2 * edge, edge},
                                       std::tuple{osp::kCropEdgeDown, edge, f.bottom - f.top + 2 * edge}}) {
    m.FreeSprite(number);
    if (m.CreateSprite(number, std::max(1, ew), std::max(1, eh)) != media::kNone && m.StartDrawingOnSprite(number)) {
      m.Box(0, 0, ew, eh, colour::kWhite);
      m.StopDrawing();
    }
  }

  // The hint across the top.
  const std::string hint = game.strings.TextOr(
      "tStartCROPHINT", "Drag the frame, or move it with the arrow keys, to choose the part of the picture to play.");
  m.FreeSprite(osp::kCropHint);
  if (m.CreateSprite(osp::kCropHint, w, ih * 2) != media::kNone && m.StartDrawingOnSprite(osp::kCropHint)) {
    m.Box(0, 0, w, ih * 2, colour::kGameBackground);
    m.DrawingFont(font::kCredits, FitScale(m, font::kCredits, hint, w - 2 * ih, ih));
    m.DrawTextOver((w - m.TextWidth(hint)) / 2, (ih * 2 - m.TextHeight(hint)) / 2, hint, colour::kWhite);
    m.StopDrawing();
  }
  const int most = w / 3;
  const int uw = BarButtonPair(game, osp::kCropUse, game.strings.TextOr("tStartCROPUSE", "Play this part"), most);
  const int cw = BarButtonPair(game, osp::kCropCancel, game.strings.TextOr("tStartCROPCANCEL", "Cancel"), most);
  // Side by side below the picture, the one that keeps it on the right.
  const int gap = ih;
  c.useButton = {w / 2 + gap / 2, h - ih - ih / 2, w / 2 + gap / 2 + uw, h - ih / 2};
  c.cancelButton = {w / 2 - gap / 2 - cw, h - ih - ih / 2, w / 2 - gap / 2, h - ih / 2};
  c.built = true;
  PlaceCropBright(game);
}

void PlaceCropBright(Game& game) {
  state::CropStep& c = game.pages.crop;
  if (c.brightImage < 0) return;
  const puzzle::Rect f = state::CropFrameOnScreen(c);
  game.media.SpriteFromImage(osp::kCropBright, c.brightImage, f.left - c.shown.left, f.top - c.shown.top,
                             std::max(1, f.right - f.left), std::max(1, f.bottom - f.top));
}

void ReleaseCropStep(Game& game) {
  state::CropStep& c = game.pages.crop;
  media::Media& m = game.media;
  for (int n : {osp::kCropPicture, osp::kCropBright, osp::kCropHint, osp::kCropEdgeAcross, osp::kCropEdgeDown,
                osp::kCropUse, osp::kCropUse + 1, osp::kCropCancel, osp::kCropCancel + 1})
    m.FreeSprite(n);
  if (c.brightImage >= 0) m.FreeImage(c.brightImage);
  c = state::CropStep{};
}

bool LoadOwnChosenPicture(Game& game) {
  const std::string& id = game.pages.ownSlotId;
  if (id.empty()) return false;
  media::Pixels pixels = media::LoadStoredPicture(game.paths.SaveTo, id);
  const int image = pixels.width > 0 ? game.media.ImageFromPixels(media::kAny, std::move(pixels)) : media::kNone;
  game.log.Line("Load own picture (" + id + "):", image == media::kNone ? "FAILED" : "OK");
  if (image == media::kNone) {
    ShowMessage(game, game.strings.TextOr("tErrorPICTUREGONE",
                                          "This picture could not be read from your save folder any more."));
    return false;
  }
  PreparePicture(game, state::kOwnSlot, image);
  return true;
}

void ShowMessage(Game& game, const std::string& text) {
  game.media.MessageBox("Frostkeld", text);
  ++game.saves.messagesShown;
}

}  // namespace presentation
