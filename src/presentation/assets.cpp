// Asset loading from the pack: font, sounds, artwork and pictures, and the layout values.
#include "presentation/assets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "formats/asset_manifest.h"
#include "formats/pack.h"
#include "media/trouble.h"
#include "presentation/fatal.h"
#include "presentation/menu_sprites.h"
#include "presentation/own_page.h"
#include "presentation/pack_sound_bytes.h"
#include "presentation/pictures.h"
#include "presentation/display.h"
#include "puzzle/geometry.h"
#include "state/game.h"

namespace presentation {

using state::Display;
using state::Layout;
namespace font = state::font;
namespace colour = state::colour;
using puzzle::MenuWidth;

namespace {

// A solid white arm of a corner mark, edged in black by line pixels all round.
void EdgedArm(media::Media& m, int number, int w, int h, int line) {
  if (m.CreateSprite(number, w, h) == media::kNone || !m.StartDrawingOnSprite(number)) return;
  m.Box(0, 0, w, h, media::Rgb{0, 0, 0});
  m.Box(line, line, w - 2 * line, h - 2 * line, colour::kWhite);
  m.StopDrawing();
}

// The tile cursor: a white frame edged in the selection mark's deep blue outside and inside, so
// that it reads on light snow and dark forest alike.
int CursorEdge(int tile) { return std::max(4, tile / 12); }

void MakeTileCursor(media::Media& m, int tile) {
  const int edge = CursorEdge(tile), dark = std::max(1, edge / 4);
  constexpr media::Rgb kDeep{10, 30, 70};
  const auto build = [&](int number, bool across, bool far) {
    const int w = across ? tile : edge, h = across ? edge : tile;
    if (m.CreateSprite(number, w, h) == media::kNone || !m.StartDrawingOnSprite(number)) return;
    // In the edge's own terms: u along it, v across it from the tile's outside inwards.
    const auto box = [&](int u, int v, int length, int depth, media::Rgb c) {
      const int across0 = far ? edge - v - depth : v;
      if (across) m.Box(u, across0, length, depth, c);
      else m.Box(across0, u, depth, length, c);
    };
    box(0, 0, tile, edge, colour::kWhite);
    box(0, 0, tile, dark, kDeep);
    box(0, 0, dark, edge, kDeep);
    box(tile - dark, 0, dark, edge, kDeep);
    box(edge - 1, edge - 1, tile - 2 * (edge - 1), 1, kDeep);
    m.StopDrawing();
  };
  build(state::sprite::kCursorTop, true, false);
  build(state::sprite::kCursorBottom, true, true);
  build(state::sprite::kCursorLeft, false, false);
  build(state::sprite::kCursorRight, false, true);
}

// Strong marks, told apart by shape and readable in greyscale: the pick a full frame striped
// black and white, the cursor four solid white corners edged in black.
void MakeStrongMarks(media::Media& m, int tile) {
  const int thick = std::max(6, tile / 7), line = std::max(1, thick / 5), stripe = std::max(4, tile / 8);
  constexpr media::Rgb kBlack{0, 0, 0};
  const auto pick = [&](int number, bool across) {
    const int w = across ? tile : thick, h = across ? thick : tile;
    if (m.CreateSprite(number, w, h) == media::kNone || !m.StartDrawingOnSprite(number)) return;
    m.Box(0, 0, w, h, kBlack);
    for (int u = 0; u < tile; u += 2 * stripe) {
      const int length = std::min(stripe, tile - u);
      if (across) m.Box(u, line, length, thick - 2 * line, colour::kWhite);
      else m.Box(line, u, thick - 2 * line, length, colour::kWhite);
    }
    m.StopDrawing();
  };
  pick(state::sprite::kStrongPickTop, true);
  pick(state::sprite::kStrongPickBottom, true);
  pick(state::sprite::kStrongPickLeft, false);
  pick(state::sprite::kStrongPickRight, false);
  const int arm = std::max(thick * 2, tile * 2 / 5);
  EdgedArm(m, state::sprite::kStrongCursorAcross, arm, thick, line);
  EdgedArm(m, state::sprite::kStrongCursorDown, thick, arm, line);
}

// The veil over a tile at home (the shadow of the popups on every other square of a checker, so
// the tile is dimmed by about half as much and marked by the pattern) and the glint of one come
// home: thin white corner arms edged in black, readable on any picture.
void MakeHomeMarks(media::Media& m, int tile) {
  m.FreeSprite(state::sprite::kHomeDim);
  if (m.CopySprite(state::sprite::kShadow, state::sprite::kHomeDim) != media::kNone)
    m.ZoomSprite(state::sprite::kHomeDim, std::max(1, tile / kHomeVeilSquares), std::max(1, tile / kHomeVeilSquares));
  const int thick = std::max(3, tile / 16), line = std::max(1, thick / 3), arm = std::max(thick * 2, tile / 4);
  EdgedArm(m, state::sprite::kGlintAcross, arm, thick, line);
  EdgedArm(m, state::sprite::kGlintDown, thick, arm, line);
}

using Bytes = std::vector<std::uint8_t>;

// Index = aspect class, as the manifest's shapes: the proportion each class stands for.
constexpr std::array<double, 7> kClassRatios = {1.5, 4.0 / 3.0, 1.25, 16.0 / 9.0, 1.6, 17.0 / 9.0, 2560.0 / 1080.0};
static_assert(kClassRatios.size() == formats::manifest::kShapes.size());
static_assert(formats::manifest::kPictures.size() == puzzle::kPictures);
constexpr std::array<const char*, 8> kClassLabels = {"3:2",  "4:3",   "5:4",  "16:9",
                                                     "16:10", "17:9", "21:9", "custom"};

const char* Extension(const std::string& stem) { return stem == formats::manifest::kSplashStem ? ".png" : ".jpg"; }

void LogAspectClass(state::Game& game) {
  game.log.Append(std::string("AspectRatio:  ") + kClassLabels[std::clamp(game.display.AspectRatio, 0, 7)]);
}

}  // namespace

// Unpacking, decoding and logging one entry, with the asset error on failure.
class Loader {
 public:
  Loader(state::Game& game, formats::PackReader& pack) : game_(game), pack_(pack) {}
  // Failures return false without the asset error, for a stage that is tried early and done
  // again in its place when it fails.
  void Quietly() { quiet_ = true; }
  // Success writes nothing to the log, for an entry made again after the start.
  void Unlogged() { unlogged_ = true; }

  // The entry's bytes within limit, or the asset error with label (the name when empty).
  std::optional<Bytes> Unpack(const std::string& name, std::size_t limit, const std::string& label = {}) {
    auto bytes = pack_.Read(name, limit);
    if (!bytes) AssetError(game_, label.empty() ? name : label, bytes.Reason(), bytes.failure().error);
    return std::move(bytes).Optional();
  }
  void Logged(const std::string& name) {
    if (!unlogged_) game_.log.Line("Load asset (" + name + "):", "OK");
  }

  bool Sprite(int number, const std::string& name, media::SpriteKind kind) {
    const auto bytes = Unpack(name, formats::manifest::kInterfaceLimit);
    if (!bytes) return false;
    if (game_.media.CatchSprite(number, *bytes, kind) == media::kNone) {
      AssetError(game_, name, game_.media.DecodeFailure());
      return false;
    }
    Logged(name);
    return true;
  }

  // Splash (sprite 2) or background (sprite 4): decoded, widened or narrowed to the screen.
  bool ScreenImage(int number, const std::string& stem) {
    const Display& s = game_.display;
    if (!unlogged_) LogAspectClass(game_);
    const double ratio = static_cast<double>(s.ScreenWidth) / std::max(1, s.ScreenHeight);
    std::string name = SizedVariant(pack_, stem, s.ScreenWidth, s.ScreenHeight);
    if (name.empty()) name = ChooseVariant(pack_, stem, s.AspectRatio, ratio);
    if (name.empty()) {
      Fail("image - " + stem);
      return false;
    }
    const auto bytes = pack_.Read(name, formats::manifest::kScreenImageLimit);
    const int image = bytes ? game_.media.CatchImage(media::kAny, *bytes) : media::kNone;
    if (image == media::kNone) {
      if (bytes) Fail("image - " + stem, game_.media.DecodeFailure());
      else Fail("image - " + stem, name + ": " + bytes.Reason(), bytes.failure().error);
      return false;
    }
    const VariantCover cover = number == state::sprite::kMenuBackground ? VariantCover::Whole : VariantCover::Sides;
    const VariantFit fit = FitVariant(game_.media.ImageWidth(image), game_.media.ImageHeight(image), s.ScreenWidth,
                                      s.ScreenHeight, cover);
    if (fit.width != game_.media.ImageWidth(image) || fit.height != game_.media.ImageHeight(image))
      game_.media.ResizeImage(image, fit.width, fit.height);
    bool made;
    if (fit.x == 0 && fit.y == 0 && fit.width == s.ScreenWidth && fit.height == s.ScreenHeight) {
      // The image fills the screen exactly: it becomes the sprite, without a second screenful.
      made = game_.media.SpriteFromWholeImage(number, image) != media::kNone;
    } else {
      made = game_.media.CreateSprite(number, s.ScreenWidth, s.ScreenHeight) != media::kNone &&
             game_.media.StartDrawingOnSprite(number);
      if (made) {
        game_.media.DrawImage(image, fit.x, fit.y);
        game_.media.StopDrawing();
      }
    }
    game_.media.FreeImage(image);
    if (!made) {
      Fail("memory - " + stem);
      return false;
    }
    Logged(stem);
    return true;
  }

 private:
  void Fail(const std::string& label, const std::string& reason = {}, int error = 0) {
    if (!quiet_) AssetError(game_, label, reason, error);
  }

  state::Game& game_;
  formats::PackReader& pack_;
  bool quiet_ = false, unlogged_ = false;
};

namespace {

// A screen image made on the sprite worker from a pack of its own, drawn where FitVariant puts it.
media::Media::SpriteRecipe ScreenImageRecipe(std::shared_ptr<formats::PackReader> pack, const std::string& name,
                                             int screenWidth, int screenHeight, VariantCover cover) {
  return {[pack, name]() -> std::shared_ptr<const Bytes> {
            auto bytes = pack->Read(name, formats::manifest::kScreenImageLimit);
            return bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr;
          },
          media::SpriteKind::Alpha,
          [screenWidth, screenHeight, cover](int iw, int ih) {
            const VariantFit fit = FitVariant(iw, ih, screenWidth, screenHeight, cover);
            return media::Media::Placement{fit.x, fit.y, fit.width, fit.height};
          },
          screenWidth, screenHeight};
}

// The game's data file, opened once and then held (Game::pack); each caller reads through a
// share of its own, which a worker thread may use.
formats::Result<formats::PackReader> OpenPack(state::Game& game) {
  if (!game.pack) {
    auto opened = formats::PackReader::Open(PackPath(game));
    if (!opened) return opened.failure();
    game.pack = std::make_shared<formats::PackReader>(std::move(*opened));
  }
  return game.pack->Share();
}

// The message box text: the cause when it is known and not the pack's fault, else the advice
// to reinstall.
std::string AssetErrorText(state::Game& game, media::Trouble trouble) {
  using media::Trouble;
  const std::string reinstall = FatalText(game, "tErrorASSET");
  switch (trouble) {
    case Trouble::OutOfMemory: return FatalText(game, "tErrorMEMORY");
    case Trouble::TooManyFiles:
      return game.strings.TextOr("tErrorFILES",
                                 "Too many files are open for Frostkeld to read its own. "
                                 "Close other programs and start Frostkeld again.");
    case Trouble::MissingFile:
      return game.strings.TextOr("tErrorMISSING", "The game file Frostkeld.data is missing.") + "\n" + reinstall;
    case Trouble::None:
    case Trouble::Unreadable: break;
  }
  return reinstall;
}

}  // namespace

VariantFit FitVariant(int imageWidth, int imageHeight, int screenWidth, int screenHeight, VariantCover cover) {
  VariantFit fit;
  if (imageWidth <= 0 || imageHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return fit;
  double scale = static_cast<double>(screenHeight) / imageHeight;
  // Narrower than the screen: enlarged towards its width as far as the height may be cropped.
  if (imageWidth * scale < screenWidth)
    scale = cover == VariantCover::Whole
                ? static_cast<double>(screenWidth) / imageWidth
                : std::min(static_cast<double>(screenWidth) / imageWidth,
                           screenHeight / (imageHeight * (1.0 - kMostHeightCropped)));
  fit.width = std::max(1, static_cast<int>(std::lround(imageWidth * scale)));
  fit.height = std::max(1, static_cast<int>(std::lround(imageHeight * scale)));
  fit.x = (screenWidth - fit.width) / 2;
  fit.y = (screenHeight - fit.height) / 2;
  return fit;
}

std::string ChooseVariant(formats::PackReader& pack, const std::string& stem, int aspectClass,
                          double ratio) {
  // A custom shape has no art of its own; the 16:9 art is only its fallback among the others.
  const std::string own = aspectClass == 7 ? "" : VariantEntry(stem, aspectClass);
  if (!own.empty() && pack.Find(own)) return own;
  // Otherwise the variant that leaves the least of the screen bare, then crops the least of itself.
  std::string best;
  double bestBare = 2, bestCropped = 2;
  constexpr int kHeight = 1000;
  const int width = static_cast<int>(std::lround(ratio * kHeight));
  for (std::size_t v = 0; v < kClassRatios.size(); ++v) {
    const std::string name = stem + "_" + std::string(formats::manifest::kShapes[v].suffix) + Extension(stem);
    if (!pack.Find(name)) continue;
    const int imageWidth = static_cast<int>(std::lround(kClassRatios[v] * kHeight));
    const VariantFit fit = FitVariant(imageWidth, kHeight, width, kHeight);
    const double shownW = std::min(fit.width, width), shownH = std::min(fit.height, kHeight);
    const double bare = 1.0 - shownW / width;
    const double cropped = 1.0 - shownW * shownH / (static_cast<double>(fit.width) * fit.height);
    if (bare < bestBare - 1e-6 || (bare < bestBare + 1e-6 && cropped < bestCropped)) {
      bestBare = bare;
      bestCropped = cropped;
      best = name;
    }
  }
  return best;
}

std::string SizedVariant(formats::PackReader& pack, const std::string& stem, int width, int height) {
  const std::string exact = stem + "_" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
  if (pack.Find(exact)) return exact;
  const int aspect = puzzle::ClassifyAspectRatio(width, height);
  if (aspect == 7) return "";  // a custom shape takes its art from ChooseVariant
  // The smallest that is no smaller than the screen, else the largest there is.
  std::string best;
  long long bestArea = 0;
  bool bestCovers = false;
  const std::string prefix = stem + "_";
  for (const formats::PackEntry& e : pack.Entries()) {
    const std::string_view name = e.name;
    if (!name.starts_with(prefix) || !name.ends_with(".jpg")) continue;
    const std::string_view size = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // "menuback_16x9.jpg" names a shape, not a size.
    if (std::any_of(formats::manifest::kShapes.begin(), formats::manifest::kShapes.end(),
                    [&](const formats::manifest::Shape& shape) { return size == shape.suffix; }))
      continue;
    int w = 0, h = 0;
    if (!ParseResolution(std::string(size), w, h) || puzzle::ClassifyAspectRatio(w, h) != aspect) continue;
    const bool covers = w >= width && h >= height;
    const long long area = static_cast<long long>(w) * h;
    const bool better = best.empty() || (covers && !bestCovers) ||
                        (covers == bestCovers && (covers ? area < bestArea : area > bestArea));
    if (better) {
      best = std::string(name);
      bestArea = area;
      bestCovers = covers;
    }
  }
  return best;
}

std::string PackPath(const state::Game& game) { return game.paths.DataDir + "Frostkeld.data"; }

std::string VariantEntry(const std::string& stem, int aspectClass) {
  int variant = aspectClass;
  if (aspectClass == 7) variant = 3;  // custom proportions use the 16:9 art
  if (variant < 0 || variant > 6) return "";
  const formats::manifest::Shape& shape = formats::manifest::kShapes[static_cast<std::size_t>(variant)];
  if (stem != formats::manifest::kSplashStem && !shape.background) return "";  // a splash but no background
  return stem + "_" + std::string(shape.suffix) + Extension(stem);
}

void AssetError(state::Game& game, const std::string& label, const std::string& reason, int error) {
  game.log.Line("Load asset (" + label + "):", "FAILED");
  if (!reason.empty()) game.log.Append("  Reason: " + reason);
  if (game.display.open) {
    game.media.CloseScreenAndWindow();
    game.display.open = false;
  }
  const media::Trouble noted = game.media.TakeTrouble();
  const media::Trouble trouble = error != 0 ? media::TroubleFromErrno(error) : noted;
  const char* causes[] = {"", "out of memory", "too many open files", "missing file", "unreadable"};
  if (trouble != media::Trouble::None) game.log.Line("Cause:", causes[static_cast<int>(trouble)]);
  if (game.State == state::ScreenState::Splash) {
    FatalStopWithText(game, AssetErrorText(game, trouble));
    return;
  }
  // After start-up everything was read once already: what fails now most likely changed under
  // the running game, which is no reason to lose what the player kept.
  const bool changed = game.pack && game.pack->SourceChanged();
  if (changed) game.log.Line("Data file:", "changed or removed since the start");
  const bool shortage = trouble == media::Trouble::OutOfMemory || trouble == media::Trouble::TooManyFiles;
  FatalStopAfterSaves(game, changed && !shortage ? FatalText(game, "tErrorCHANGED") : AssetErrorText(game, trouble));
}

std::vector<std::function<bool()>> FontAndSoundSteps(state::Game& game) {
  std::vector<std::function<bool()>> steps;
  steps.push_back([&game] {
    auto pack = OpenPack(game);
    if (!pack) {
      AssetError(game, "font", pack.Reason(), pack.failure().error);
      return false;
    }
    Loader load(game, *pack);
    for (const formats::manifest::Entry* entry : {&formats::manifest::kFont, &formats::manifest::kBodyFont}) {
      const auto font = load.Unpack(std::string(entry->name), entry->limit, "font");
      if (!font) return false;
      if (!game.media.RegisterFont(*font)) {
        AssetError(game, "font");
        return false;
      }
      load.Logged(std::string(entry->name));
    }
    return true;
  });
  namespace snd = state::sound;
  namespace m = formats::manifest;
  const std::array<std::pair<int, const m::Entry*>, 11> sounds = {{
      {snd::kMenuMusic, &m::kMenuMusic},
      {snd::kInGameMusic, &m::kInGameMusic},
      {snd::kCompleteMusic, &m::kCompleteMusic},
      {snd::kChime, &m::kChimeSound},
      {snd::kClick, &m::kClickSound},
      {snd::kInGameHarp, &m::kInGameHarpMusic},
      {snd::kInGamePiano, &m::kInGamePianoMusic},
      {snd::kInGameStill, &m::kInGameStillMusic},
      {snd::kChime2, &m::kChimeSound2},
      {snd::kChime3, &m::kChimeSound3},
      {snd::kChime4, &m::kChimeSound4},
  }};
  // One pack for them all, opened by the first.
  auto pack = std::make_shared<std::optional<formats::PackReader>>();
  for (std::size_t i = 0; i < sounds.size(); ++i)
    steps.push_back([&game, pack, number = sounds[i].first, entry = sounds[i].second, first = i == 0] {
      if (first) {
        auto opened = OpenPack(game);
        if (!opened) {
          AssetError(game, "music and sfx", opened.Reason(), opened.failure().error);
          return false;
        }
        *pack = std::move(opened).Optional();
      }
      Loader load(game, **pack);
      const std::string name(entry->name);
      // Music is read from the pack as it plays rather than held in memory; an entry that is
      // not stored raw (or not there) is read whole as before, with the same failures.
      int caught = media::kNone;
      if (auto range = (*pack)->RawRange(name, entry->limit)) {
        caught = game.media.CatchSound(number, std::make_shared<PackSoundBytes>(*std::move(range)));
      } else {
        const auto bytes = load.Unpack(name, entry->limit);
        if (!bytes) return false;
        caught = game.media.CatchSound(number, *bytes);
      }
      if (caught == media::kNone) {
        AssetError(game, name, game.media.DecodeFailure());
        return false;
      }
      load.Logged(name);
      return true;
    });
  return steps;
}

void FitTileSprites(state::Game& game) {
  media::Media& m = game.media;
  const int tile = std::max(1, game.puzzle.TileSize);
  namespace sprite = state::sprite;
  // The pick inside the cursor's frame: the two marks nest instead of covering each other.
  const int inset = std::max(1, tile - 2 * CursorEdge(tile));
  if (m.SpriteWidth(sprite::kGridOverlay) == tile && m.SpriteWidth(sprite::kCursorTop) == tile &&
      m.SpriteWidth(sprite::kHomeDim) == std::max(1, tile / kHomeVeilSquares) &&
      m.SpriteWidth(sprite::kSelectedInset) == inset)
    return;
  m.ZoomSprite(sprite::kGridOverlay, tile, tile);
  m.ZoomSprite(sprite::kSelected, tile, tile);
  MakeTileCursor(m, tile);
  m.FreeSprite(sprite::kSelectedInset);
  if (m.CopySprite(sprite::kSelected, sprite::kSelectedInset) != media::kNone)
    m.ZoomSprite(sprite::kSelectedInset, inset, inset);
  MakeStrongMarks(m, tile);
  MakeHomeMarks(m, tile);
}

void ComputeLayout(state::Game& game) {
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  Layout& l = game.layout;
  l.SplashStep = h / 25;
  const puzzle::BarGeometry bar = puzzle::ComputeBar(w, h);
  l.BarWidth = bar.BarWidth;
  l.BarHeight = bar.BarHeight;
  l.IconHeight = bar.IconHeight;
  l.IconWidth = bar.IconWidth;
  l.MenuCentreX = w - w / 4;
  presentation::LayoutPictureGrid(game);
  presentation::LayoutBoard(game);
  presentation::PlaceSnowflakes(game);
}

namespace sp = state::sprite;
using media::SpriteKind;

// How a sprite of the pack is sized on this screen, from the size of its own image.
enum class SizeRule {
  Own,          // as it comes
  Screen,       // the whole screen
  HalfMenu,     // half the menu's width, in its own proportion
  Bar,          // the long bar under the icons
  Icon,         // an icon of the bottom bar
  Tile,         // a board tile
  QuarterTile,  // a quarter of a classic board's tile each way
  Panel,        // a master: its own size, and made ahead at the size its panels will likely get too
};

// One sprite of the pack: what it becomes, from which entry, of which kind, at which size.
struct ArtRow {
  int sprite;
  const formats::manifest::Entry* entry;
  SpriteKind kind;
  SizeRule size;
};

namespace {

namespace m = formats::manifest;
// The menus' art, before the thumbnails, in the order it is made and logged.
constexpr ArtRow kMenuArt[] = {
    {sp::kShadow, &m::kShadow, SpriteKind::Alpha, SizeRule::Screen},
    {sp::kPointer, &m::kPointer, SpriteKind::Alpha, SizeRule::Own},
    {sp::kLogo, &m::kLogo, SpriteKind::Alpha, SizeRule::HalfMenu},
    // The masters of the menus' panels, each copied anew when its menus are built.
    {sp::kPageMaster, &m::kCreditsPanel, SpriteKind::Keyed, SizeRule::Panel},
    {sp::kQuitMaster, &m::kQuitPanel, SpriteKind::Keyed, SizeRule::Panel},
    {sp::kMainMenuMaster, &m::kMainMenuPanel, SpriteKind::Keyed, SizeRule::Panel},
    {sp::kPopupMaster, &m::kInGameMenuPanel, SpriteKind::Keyed, SizeRule::Panel},
    {sp::kSettingsMaster, &m::kSettingsPanel, SpriteKind::Keyed, SizeRule::Panel},
    {sp::kButton, &m::kButton, SpriteKind::Keyed, SizeRule::Own},
    {sp::kButtonActive, &m::kButtonActive, SpriteKind::Keyed, SizeRule::Own},
    {sp::kLongBar, &m::kLongBar, SpriteKind::Alpha, SizeRule::Bar},
    {sp::kPause, &m::kPauseIcon, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kPauseActive, &m::kPauseIconActive, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kHome, &m::kHomeIcon, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kHomeActive, &m::kHomeIconActive, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kGrid, &m::kGridIcon, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kGridActive, &m::kGridIconActive, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kPreview, &m::kHelpIcon, SpriteKind::Alpha, SizeRule::Icon},
    {sp::kPreviewActive, &m::kHelpIconActive, SpriteKind::Alpha, SizeRule::Icon},
};
// The board's art, after the thumbnails.
constexpr ArtRow kBoardArt[] = {
    {sp::kGridOverlay, &m::kTileGrid, SpriteKind::Alpha, SizeRule::Tile},
    {sp::kSelected, &m::kSelectedMark, SpriteKind::Alpha, SizeRule::Tile},
    {sp::kSnowflake, &m::kSnowflake, SpriteKind::Alpha, SizeRule::QuarterTile},
};

// What the size rules need, taken on the game's thread: the rules run on the worker too.
struct Sizes {
  int screenW = 0, screenH = 0, menuW = 0, barW = 0, barH = 0, iconW = 0, iconH = 0, tile = 1;
  int pictureTile = 1;  // the classic board's: the snow keeps its size at every board size
};

Sizes SizesOf(const state::Game& game) {
  const Display& s = game.display;
  const Layout& l = game.layout;
  return {s.ScreenWidth, s.ScreenHeight, MenuWidth(s.ScreenWidth, s.ScreenHeight), l.BarWidth, l.BarHeight,
          l.IconWidth, l.IconHeight, std::max(1, game.puzzle.TileSize), std::max(1, game.puzzle.PictureTile)};
}

// The display size (0 x 0: its own) of a sprite whose image is iw x ih.
std::pair<int, int> DisplaySize(SizeRule rule, const Sizes& s, int iw, int ih) {
  switch (rule) {
    case SizeRule::Own:
    case SizeRule::Panel: return {0, 0};
    case SizeRule::Screen: return {s.screenW, s.screenH};
    case SizeRule::HalfMenu: {
      const int logoH = static_cast<int>(std::lround(static_cast<double>(ih) / std::max(1, iw) * (s.menuW / 2.0)));
      return {s.menuW / 2, std::max(1, logoH)};
    }
    case SizeRule::Bar: return {s.barW, s.barH};
    case SizeRule::Icon: return {s.iconW, s.iconH};
    case SizeRule::Tile: return {s.tile, s.tile};
    case SizeRule::QuarterTile: return {std::max(1, s.pictureTile / 4), std::max(1, s.pictureTile / 4)};
  }
  return {0, 0};
}

media::Media::SpriteRecipe ArtRecipe(std::shared_ptr<formats::PackReader> pack, const ArtRow& row, const Sizes& sizes) {
  media::Media::SpriteRecipe recipe{
      [pack, name = std::string(row.entry->name), limit = row.entry->limit]() -> std::shared_ptr<const Bytes> {
        auto bytes = pack->Read(name, limit);
        return bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr;
      },
      row.kind,
      [rule = row.size, sizes](int iw, int ih) {
        const auto [w, h] = DisplaySize(rule, sizes, iw, ih);
        return media::Media::Placement{0, 0, w, h};
      },
      0, 0};
  if (row.size == SizeRule::Panel)
    recipe.zoomedToo = [sizes, number = row.sprite](int iw, int ih) {
      const auto [pw, ph] = PanelSizeAhead(sizes.screenW, sizes.screenH, number, iw, ih);
      return media::Media::Placement{0, 0, pw, ph};
    };
  return recipe;
}

}  // namespace

// A step of the loading: what it does and to which row, picture slot or menu part.
struct ArtworkLoader::StepRow {
  enum class Do { Call, Splash, OpenPack, PrefetchThumbnails, MenuBackground, Sprite, Thumbnail, TileCursor,
                  Finish, MenuPart };
  Do what;
  int index = 0;  // the call, the art row, the picture slot, the builder
  int part = 0;   // the builder's part
};

ArtworkLoader::ArtworkLoader(state::Game& game, bool splashMade, std::vector<std::function<bool()>> beforeSplash,
                             std::vector<std::function<bool()>> afterSplash)
    : game_(game), splashMade_(splashMade) {
  using Do = StepRow::Do;
  const auto calls = [this](std::vector<std::function<bool()>>& list) {
    for (auto& call : list) {
      steps_.push_back({Do::Call, static_cast<int>(calls_.size())});
      calls_.push_back(std::move(call));
    }
  };
  calls(beforeSplash);
  steps_.push_back({Do::Splash});
  calls(afterSplash);
  steps_.push_back({Do::OpenPack});
  steps_.push_back({Do::PrefetchThumbnails});
  steps_.push_back({Do::MenuBackground});
  const auto art = [this](const ArtRow& row) {
    steps_.push_back({Do::Sprite, static_cast<int>(art_.size())});
    art_.push_back(&row);
  };
  for (const ArtRow& row : kMenuArt) art(row);
  for (int slot = 1; slot <= puzzle::kPictures; ++slot) steps_.push_back({Do::Thumbnail, slot});
  for (const ArtRow& row : kBoardArt) art(row);
  steps_.push_back({Do::TileCursor});
  steps_.push_back({Do::Finish});
  for (std::size_t menu = 0; menu < std::size(kMenuScreens); ++menu)
    for (int part = 0; part < kMenuScreens[menu].parts; ++part)
      steps_.push_back({Do::MenuPart, static_cast<int>(menu), part});
}

ArtworkLoader::~ArtworkLoader() = default;

Loader ArtworkLoader::Load() { return Loader(game_, *pack_); }

bool ArtworkLoader::Waited() {
  waiting_ = !blocking_ && game_.media.PrefetchBusy();
  return !waiting_;
}

bool ArtworkLoader::WaitedForArt() {
  waiting_ = !blocking_ && game_.media.SpritesAheadBusy();
  return !waiting_;
}

bool ArtworkLoader::Run(const StepRow& step) {
  using Do = StepRow::Do;
  media::Media& m = game_.media;
  switch (step.what) {
    case Do::Call: return calls_[static_cast<std::size_t>(step.index)]();
    case Do::Splash: return MakeOrLogSplash();
    case Do::OpenPack: return OpenPackAndStartWorkers();
    case Do::PrefetchThumbnails: return PrefetchThumbnails();
    case Do::MenuBackground: return TakeOrMakeMenuBackground();
    case Do::Sprite: return TakeOrMakeSprite(static_cast<std::size_t>(step.index));
    case Do::Thumbnail: return MakeThumbnail(step.index);
    case Do::TileCursor:
      MakeTileCursor(m, std::max(1, game_.puzzle.TileSize));
      MakeStrongMarks(m, std::max(1, game_.puzzle.TileSize));
      return true;
    case Do::Finish: return FinishArtwork();
    case Do::MenuPart: {
      const MenuScreen& menu = kMenuScreens[static_cast<std::size_t>(step.index)];
      menu.build(game_, menu, step.part);
      return true;
    }

  }
  return true;
}

bool ArtworkLoader::MakeOrLogSplash() {
  if (splashMade_) {
    LogSplashMade(game_);
    return true;
  }
  auto pack = OpenPack(game_);
  if (!pack) {
    AssetError(game_, "", pack.Reason(), pack.failure().error);
    return false;
  }
  return Loader(game_, *pack).ScreenImage(sp::kSplash, std::string(m::kSplashStem));
}

// The background and the sprites are made on a worker, reading a pack of its own, while the
// steps before theirs run; each is still taken, logged and refused in its turn, and what the
// worker could not read or decode its step reads and decodes again, to report it.
bool ArtworkLoader::OpenPackAndStartWorkers() {
  auto opened = OpenPack(game_);
  if (!opened) {
    AssetError(game_, "", opened.Reason(), opened.failure().error);
    return false;
  }
  pack_ = std::move(opened).Optional();
  const Display& s = game_.display;
  const double ratio = static_cast<double>(s.ScreenWidth) / std::max(1, s.ScreenHeight);
  const std::string back = ChooseVariant(*pack_, std::string(m::kBackgroundStem), s.AspectRatio, ratio);
  std::shared_ptr<formats::PackReader> own;
  if (!back.empty()) own = std::make_shared<formats::PackReader>(pack_->Share());
  std::vector<media::Media::SpriteRecipe> recipes;
  if (own) {
    const Sizes sizes = SizesOf(game_);
    recipes.push_back(ScreenImageRecipe(own, back, s.ScreenWidth, s.ScreenHeight, VariantCover::Whole));
    for (const ArtRow* row : art_) recipes.push_back(ArtRecipe(own, *row, sizes));
    backAhead_ = true;
    artAhead_ = art_.size();
  }
  game_.media.MakeSpritesAhead(std::move(recipes));
  return true;
}

// The pictures are decoded at thumbnail scale on another worker, which reads each from a pack
// of its own when it comes to it, so they are never all held at once. One it could not read or
// decode its own thumbnail step reads and decodes again, to report it.
bool ArtworkLoader::PrefetchThumbnails() {
  const puzzle::PictureGrid& g = game_.puzzle.grid;
  auto own = std::make_shared<formats::PackReader>(pack_->Share());
  std::vector<media::Media::ImageRequest> line;
  for (const m::Entry& entry : m::kPictures)
    line.push_back({nullptr, std::max(1, g.ThumbWidth), std::max(1, g.ThumbHeight),
                    [own, name = std::string(entry.name), limit = entry.limit]() -> std::shared_ptr<const Bytes> {
                      auto bytes = own->Read(name, limit);
                      return bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr;
                    }});
  game_.media.PrefetchImages(std::move(line));
  return true;
}

bool ArtworkLoader::TakeOrMakeMenuBackground() {
  const std::string stem(m::kBackgroundStem);
  if (!backAhead_) return Load().ScreenImage(sp::kMenuBackground, stem);
  if (!WaitedForArt()) return true;
  // One that could not be made ahead is made again here, which reports why.
  if (game_.media.TakeSpriteAhead(sp::kMenuBackground) == media::kNone) {
    artAhead_ = 0;
    return Load().ScreenImage(sp::kMenuBackground, stem);
  }
  LogAspectClass(game_);
  Load().Logged(stem);
  return true;
}

// Zoomed to its display size from the size of its own image, which it keeps until the next
// screen opening: its image before the zoom is not kept.
bool ArtworkLoader::TakeOrMakeSprite(std::size_t index) {
  media::Media& m = game_.media;
  const ArtRow& row = *art_[index];
  const std::string name(row.entry->name);
  if (index < artAhead_) {
    if (!WaitedForArt()) return true;
    if (m.TakeSpriteAhead(row.sprite) != media::kNone) {
      Load().Logged(name);
      return true;
    }
    artAhead_ = 0;
  }
  if (!Load().Sprite(row.sprite, name, row.kind)) return false;
  const auto [w, h] = DisplaySize(row.size, SizesOf(game_), m.SpriteImageWidth(row.sprite), m.SpriteImageHeight(row.sprite));
  if (w > 0 && h > 0) m.ZoomSprite(row.sprite, w, h);
  m.SettleSprite(row.sprite);
  return true;
}

// The pictures at the size of their thumbnails; the rest of a picture is made when it is chosen.
bool ArtworkLoader::MakeThumbnail(int slot) {
  if (!Waited()) return true;
  media::Media& m = game_.media;
  const m::Entry& entry = m::kPictures[static_cast<std::size_t>(slot) - 1];
  const std::string name(entry.name);
  const std::optional<Bytes> unpacked = Load().Unpack(name, entry.limit);
  if (!unpacked) return false;
  const puzzle::PictureGrid& g = game_.puzzle.grid;
  const int image = m.CatchImage(media::kAny, *unpacked, std::max(1, g.ThumbWidth), std::max(1, g.ThumbHeight));
  if (image == media::kNone) {
    AssetError(game_, name, m.DecodeFailure());
    return false;
  }
  PrepareThumbnail(game_, slot, image);
  m.FreeImage(image);
  Load().Logged(name);
  return true;
}

namespace {

// The box of the pixels that are not wholly transparent.
media::InkBox OpaqueBox(const media::Pixels& p) {
  int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.argb[static_cast<std::size_t>(y) * p.width + x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  return x1 < 0 ? media::InkBox{} : media::InkBox{x0, y0, x1 + 1, y1 + 1};
}

}  // namespace

// The near and far snowflakes from the one in the pack: the far one small, the near one larger
// and soft, as if out of focus (made small first, then enlarged from those pixels).
void MakeSnowflakeDepths(media::Media& m) {
  const int mid = std::max(1, m.SpriteWidth(sp::kSnowflake));
  m.FreeSprite(sp::kSnowflakeFar);
  if (m.CopySprite(sp::kSnowflake, sp::kSnowflakeFar) != media::kNone)
    m.ZoomSprite(sp::kSnowflakeFar, std::max(1, mid * 2 / 5), std::max(1, mid * 2 / 5));
  m.FreeSprite(sp::kSnowflakeNear);
  if (m.CopySprite(sp::kSnowflake, sp::kSnowflakeNear) != media::kNone) {
    m.ZoomSprite(sp::kSnowflakeNear, std::max(1, mid / 3), std::max(1, mid / 3));
    m.SettleSprite(sp::kSnowflakeNear);
    m.ZoomSprite(sp::kSnowflakeNear, std::max(1, mid * 8 / 5), std::max(1, mid * 8 / 5));
  }
}

// The logo's place, the fonts and the row base.
bool ArtworkLoader::FinishArtwork() {
  media::Media& m = game_.media;
  pack_.reset();
  MakeSnowflakeDepths(m);
  const int w = game_.display.ScreenWidth, h = game_.display.ScreenHeight;
  Layout& layout = game_.layout;
  layout.LogoWidth = m.SpriteWidth(sp::kLogo);
  layout.LogoHeight = m.SpriteHeight(sp::kLogo);
  layout.LogoX = w - w / 4 - layout.LogoWidth / 2;
  layout.LogoY = static_cast<int>(std::lround(layout.LogoHeight / 1.5 - layout.LogoHeight / 2.0));
  // Above the panels, with the lettering as far from the screen's right edge as from its top:
  // half the difference is taken from each side.
  if (const media::InkBox ink = OpaqueBox(m.SpritePixels(sp::kLogo)); !ink.Empty()) {
    const int top = layout.LogoY + ink.top, right = w - (layout.LogoX + ink.right);
    const int shift = std::min((top - right) / 2, top);
    if (shift > 0) {
      layout.LogoX -= shift;
      layout.LogoY -= shift;
    }
  }
  layout.MenuCentreY = (h - layout.LogoHeight) / 2 + layout.LogoHeight;

  for (const font::Face& face : font::kFaces)
    m.LoadFont(face.number, std::string(face.family), static_cast<int>(std::lround(face.size / game_.display.ScaleY)));

  if (m.CreateSprite(sp::kRowBase, 1200, 60) != media::kNone && m.StartDrawingOnSprite(sp::kRowBase)) {
    m.Box(0, 0, 1200, 60, colour::kPanelRed);
    m.StopDrawing();
  }
  return true;
}

bool ArtworkLoader::Step() {
  if (Done()) return true;
  stalled_ = false;
  const bool ok = Run(steps_[next_]);
  // A step that found its work still on the worker is run again later, not waited for.
  stalled_ = waiting_;
  if (!waiting_) ++next_;
  waiting_ = false;
  return ok;
}

bool ArtworkLoader::Stalled() const { return stalled_; }
void ArtworkLoader::Block() { blocking_ = true; }

bool ArtworkLoader::Done() const { return next_ >= steps_.size(); }

bool LoadArtwork(state::Game& game) {
  ArtworkLoader loader(game, false);
  loader.Block();
  while (!loader.Done())
    if (!loader.Step()) return false;
  return true;
}

void StartSplashAhead(state::Game& game) {
  auto opened = OpenPack(game);
  if (!opened) return;  // MakeSplash finds out
  const Display& s = game.display;
  const double ratio = static_cast<double>(s.ScreenWidth) / std::max(1, s.ScreenHeight);
  // The class the screen will be given when it opens.
  const int aspect = puzzle::ClassifyAspectRatio(s.ScreenWidth, s.ScreenHeight);
  const std::string stem(formats::manifest::kSplashStem);
  std::string name = SizedVariant(*opened, stem, s.ScreenWidth, s.ScreenHeight);
  if (name.empty()) name = ChooseVariant(*opened, stem, aspect, ratio);
  if (name.empty()) return;
  auto pack = std::make_shared<formats::PackReader>(std::move(*opened));
  game.media.MakeSpritesAhead({ScreenImageRecipe(pack, name, s.ScreenWidth, s.ScreenHeight, VariantCover::Sides)}, false);
}

bool MakeSplash(state::Game& game) {
  const Display& s = game.display;
  // Made ahead for the screen that opened, or made now.
  if (game.media.TakeSpriteAhead(state::sprite::kSplash) != media::kNone &&
      game.media.SpriteWidth(state::sprite::kSplash) == s.ScreenWidth &&
      game.media.SpriteHeight(state::sprite::kSplash) == s.ScreenHeight &&
      puzzle::ClassifyAspectRatio(s.ScreenWidth, s.ScreenHeight) == s.AspectRatio)
    return true;
  auto pack = OpenPack(game);
  if (!pack) return false;
  Loader load(game, *pack);
  load.Quietly();
  load.Unlogged();
  return load.ScreenImage(state::sprite::kSplash, std::string(formats::manifest::kSplashStem));
}

void LogSplashMade(state::Game& game) {
  LogAspectClass(game);
  game.log.Line("Load asset (" + std::string(formats::manifest::kSplashStem) + "):", "OK");
}

bool LoadChosenPicture(state::Game& game, int slot) {
  if (slot == state::kOwnSlot) return LoadOwnChosenPicture(game);
  if (slot < 1 || slot > puzzle::kPictures) return false;
  const formats::manifest::Entry& entry = formats::manifest::kPictures[static_cast<std::size_t>(slot) - 1];
  const std::string name(entry.name);
  auto pack = OpenPack(game);
  if (!pack) {
    AssetError(game, name, pack.Reason(), pack.failure().error);
    return false;
  }
  const auto bytes = pack->Read(name, entry.limit);
  if (!bytes) {
    AssetError(game, name, bytes.Reason(), bytes.failure().error);
    return false;
  }
  const int image = game.media.CatchImage(media::kAny, *bytes);
  if (image == media::kNone) {
    AssetError(game, name, game.media.DecodeFailure());
    return false;
  }
  PreparePicture(game, slot, image);
  return true;
}

void ReleaseMenuBackground(state::Game& game) { game.media.FreeSprite(state::sprite::kMenuBackground); }

bool RestoreMenuBackground(state::Game& game) {
  if (game.media.IsSprite(state::sprite::kMenuBackground)) return true;
  auto pack = OpenPack(game);
  if (!pack) {
    AssetError(game, "image - menuback", pack.Reason(), pack.failure().error);
    return false;
  }
  Loader load(game, *pack);
  load.Unlogged();
  return load.ScreenImage(state::sprite::kMenuBackground, std::string(formats::manifest::kBackgroundStem));
}

void PrefetchPicture(state::Game& game, int slot) {
  if (slot < 1 || slot > puzzle::kPictures) return;
  const formats::manifest::Entry& entry = formats::manifest::kPictures[static_cast<std::size_t>(slot) - 1];
  auto pack = OpenPack(game);
  if (!pack) return;  // choosing it reports the failure
  auto bytes = pack->Read(std::string(entry.name), entry.limit);
  if (!bytes) return;
  game.media.PrefetchImages({media::Media::ImageRequest{std::make_shared<const Bytes>(std::move(*bytes)), 0, 0}});
}

void FinishScreenSetUp(state::Game& game) {
  game.log.Line("TileSize: ", std::to_string(game.puzzle.TileSize));
  game.media.SetFrameRate(60);
  game.media.SetSpriteFiltering(true);
}

}  // namespace presentation
