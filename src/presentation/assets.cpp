// Asset loading from the pack: font, sounds, artwork and pictures, and the layout values.
#include "presentation/assets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "formats/pack.h"
#include "media/trouble.h"
#include "presentation/fatal.h"
#include "presentation/menu_sprites.h"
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

// The tile cursor: a white frame edged in the selection mark's deep blue outside and inside, so
// that it reads on light snow and dark forest alike.
void MakeTileCursor(media::Media& m, int tile) {
  const int edge = std::max(4, tile / 12), dark = std::max(1, edge / 4);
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

using Bytes = std::vector<std::uint8_t>;

struct Variant {
  const char* suffix;
  double ratio;
};
// Index = aspect class; the variants the artwork comes in.
constexpr std::array<Variant, 7> kVariants = {{{"3x2", 1.5},
                                               {"4x3", 4.0 / 3.0},
                                               {"5x4", 1.25},
                                               {"16x9", 16.0 / 9.0},
                                               {"16x10", 1.6},
                                               {"17x9", 17.0 / 9.0},
                                               {"21x9", 2560.0 / 1080.0}}};
constexpr std::array<const char*, 8> kClassLabels = {"3:2",  "4:3",   "5:4",  "16:9",
                                                     "16:10", "17:9", "21:9", "custom"};

const char* Extension(const std::string& stem) { return stem == "dusk" ? ".png" : ".jpg"; }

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
    const auto bytes = Unpack(name, kImageBuffer);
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
    if (!unlogged_) game_.log.Append(std::string("AspectRatio:  ") + kClassLabels[std::clamp(s.AspectRatio, 0, 7)]);
    const double ratio = static_cast<double>(s.ScreenWidth) / std::max(1, s.ScreenHeight);
    std::string name = SizedVariant(pack_, stem, s.ScreenWidth, s.ScreenHeight);
    if (name.empty()) name = ChooseVariant(pack_, stem, s.AspectRatio, ratio);
    if (name.empty()) {
      Fail("image - " + stem);
      return false;
    }
    const auto bytes = pack_.Read(name, kSplashBuffer);
    const int image = bytes ? game_.media.CatchImage(media::kAny, *bytes) : media::kNone;
    if (image == media::kNone) {
      if (bytes) Fail("image - " + stem, game_.media.DecodeFailure());
      else Fail("image - " + stem, name + ": " + bytes.Reason(), bytes.failure().error);
      return false;
    }
    const VariantFit fit =
        FitVariant(game_.media.ImageWidth(image), game_.media.ImageHeight(image), s.ScreenWidth, s.ScreenHeight);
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

std::string PictureEntry(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "image%02d.jpg", slot);
  return name;
}

// A screen image made on the sprite worker from a pack of its own, drawn where FitVariant puts it.
media::Media::SpriteRecipe ScreenImageRecipe(std::shared_ptr<formats::PackReader> pack, const std::string& name,
                                             int screenWidth, int screenHeight) {
  return {[pack, name]() -> std::shared_ptr<const Bytes> {
            auto bytes = pack->Read(name, kSplashBuffer);
            return bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr;
          },
          media::SpriteKind::Alpha,
          [screenWidth, screenHeight](int iw, int ih) {
            const VariantFit fit = FitVariant(iw, ih, screenWidth, screenHeight);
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

VariantFit FitVariant(int imageWidth, int imageHeight, int screenWidth, int screenHeight) {
  VariantFit fit;
  if (imageWidth <= 0 || imageHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return fit;
  double scale = static_cast<double>(screenHeight) / imageHeight;
  // Narrower than the screen: enlarged towards its width as far as the height may be cropped.
  if (imageWidth * scale < screenWidth)
    scale = std::min(static_cast<double>(screenWidth) / imageWidth,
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
  for (const Variant& v : kVariants) {
    const std::string name = stem + "_" + v.suffix + Extension(stem);
    if (!pack.Find(name)) continue;
    const int imageWidth = static_cast<int>(std::lround(v.ratio * kHeight));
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
    if (std::any_of(kVariants.begin(), kVariants.end(), [&](const Variant& v) { return size == v.suffix; }))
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
  if (variant == 5 && stem != "dusk") return "";  // 17:9 has a splash but no background
  return stem + "_" + kVariants[variant].suffix + Extension(stem);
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
    const auto font = load.Unpack("BebasNeue-Regular.ttf", kFontSoundBuffer, "font");
    if (!font) return false;
    if (!game.media.RegisterFont(*font)) {
      AssetError(game, "font");
      return false;
    }
    load.Logged("BebasNeue-Regular.ttf");
    return true;
  });
  namespace snd = state::sound;
  const std::array<std::pair<int, const char*>, 5> sounds = {{
      {snd::kMenuMusic, "music_menu.ogg"},
      {snd::kInGameMusic, "music_ingame.ogg"},
      {snd::kCompleteMusic, "music_complete.ogg"},
      {snd::kChime, "chimes_magic_bell_ding_1.ogg"},
      {snd::kClick, "ui_menu_popup_02.ogg"},
  }};
  // One pack for the five, opened by the first.
  auto pack = std::make_shared<std::optional<formats::PackReader>>();
  for (std::size_t i = 0; i < sounds.size(); ++i)
    steps.push_back([&game, pack, number = sounds[i].first, name = sounds[i].second, first = i == 0] {
      if (first) {
        auto opened = OpenPack(game);
        if (!opened) {
          AssetError(game, "music and sfx", opened.Reason(), opened.failure().error);
          return false;
        }
        *pack = std::move(opened).Optional();
      }
      Loader load(game, **pack);
      const auto bytes = load.Unpack(name, kFontSoundBuffer);
      if (!bytes) return false;
      if (game.media.CatchSound(number, *bytes) == media::kNone) {
        AssetError(game, name, game.media.DecodeFailure());
        return false;
      }
      load.Logged(name);
      return true;
    });
  return steps;
}

bool LoadFontAndSounds(state::Game& game) {
  for (const auto& step : FontAndSoundSteps(game))
    if (!step()) return false;
  return true;
}

void ComputeLayout(state::Game& game) {
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  Layout& l = game.layout;
  l.SplashStep = h / 25;
  l.BarWidth = w * 1285 / 3840;
  l.BarHeight = l.BarWidth * 75 / 1285;
  l.IconHeight = l.BarHeight * 84 / 75;
  l.IconWidth = l.IconHeight * 128 / 84;
  l.MenuCentreX = w - w / 4;
  presentation::LayoutPictureGrid(game);
  presentation::LayoutBoard(game);
  presentation::PlaceSnowflakes(game);
}

ArtworkLoader::ArtworkLoader(state::Game& game, bool splashMade, std::vector<std::function<bool()>> before)
    : game_(game), steps_(std::move(before)) {
  media::Media& m = game.media;
  using media::SpriteKind;
  namespace sp = state::sprite;
  const Layout& l = game.layout;

  steps_.push_back([this] {
    auto opened = OpenPack(game_);
    if (!opened) {
      AssetError(game_, "", opened.Reason(), opened.failure().error);
      return false;
    }
    pack_ = std::move(opened).Optional();
    // The background and the sprites are made on a worker, reading a pack of its own, while
    // the steps before theirs run; each is still taken, logged and refused in its turn, and what
    // the worker could not read or decode its step reads and decodes again, to report it.
    const Display& s = game_.display;
    const double ratio = static_cast<double>(s.ScreenWidth) / std::max(1, s.ScreenHeight);
    std::vector<media::Media::SpriteRecipe> recipes;
    const std::string back = ChooseVariant(*pack_, "menuback", s.AspectRatio, ratio);
    std::shared_ptr<formats::PackReader> own;
    if (!back.empty()) own = std::make_shared<formats::PackReader>(pack_->Share());
    if (own) {
      const auto reader = [own](const std::string& name, std::size_t limit) {
        return [own, name, limit]() -> std::shared_ptr<const Bytes> {
          auto bytes = own->Read(name, limit);
          return bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr;
        };
      };
      recipes.push_back(ScreenImageRecipe(own, back, s.ScreenWidth, s.ScreenHeight));
      for (const Art& art : art_)
        recipes.push_back({reader(art.name, kImageBuffer), art.kind, art.place, 0, 0, art.zoomedToo});
      backAhead_ = true;
      artAhead_ = art_.size();
    }
    game_.media.MakeSpritesAhead(std::move(recipes));
    return true;
  });
  // The pictures are read one a step, then decoded at thumbnail scale on another worker.
  // Reading stops at the first entry that fails, which its own step then reads again to report.
  for (int slot = 1; slot <= puzzle::kPictures; ++slot) {
    steps_.push_back([this, slot] {
      // Unless reading stopped at one before that failed.
      if (static_cast<int>(pictures_.size()) == slot - 1)
        if (auto bytes = pack_->Read(PictureEntry(slot), kPictureBuffer))
          pictures_.push_back(std::make_shared<const Bytes>(std::move(*bytes)));
      if (slot < puzzle::kPictures) return true;
      const puzzle::PictureGrid& g = game_.puzzle.grid;
      std::vector<media::Media::ImageRequest> line;
      for (const auto& bytes : pictures_) line.push_back({bytes, std::max(1, g.ThumbWidth), std::max(1, g.ThumbHeight)});
      game_.media.PrefetchImages(std::move(line));
      return true;
    });
  }
  if (!splashMade) steps_.push_back([this] { return Load().ScreenImage(sp::kSplash, "dusk"); });
  steps_.push_back([this, &m] {
    if (!backAhead_) return Load().ScreenImage(sp::kMenuBackground, "menuback");
    if (!WaitedForArt()) return true;
    // One that could not be made ahead is made again here, which reports why.
    if (m.TakeSpriteAhead(sp::kMenuBackground) == media::kNone) {
      artAhead_ = 0;
      return Load().ScreenImage(sp::kMenuBackground, "menuback");
    }
    const Display& s = game_.display;
    game_.log.Append(std::string("AspectRatio:  ") + kClassLabels[std::clamp(s.AspectRatio, 0, 7)]);
    Load().Logged("menuback");
    return true;
  });

  // One sprite a step, zoomed to its display size (0 x 0: its own) from the size of its own
  // image, which it keeps until the next screen opening: its image before the zoom is not kept.
  // Their sizes are worked out on the worker, from values taken here.
  using Size = media::Media::Placement;
  auto sprite = [this, &m](int number, const char* name, SpriteKind kind, auto size, std::vector<int> copies = {}) {
    const std::size_t index = art_.size();
    art_.push_back({name, kind, [size](int iw, int ih) {
                      const auto [w, h] = size(iw, ih);
                      return Size{0, 0, w, h};
                    }});
    steps_.push_back([this, &m, number, name, kind, size, index] {
      if (index < artAhead_) {
        if (!WaitedForArt()) return true;
        if (m.TakeSpriteAhead(number) != media::kNone) {
          Load().Logged(name);
          return true;
        }
        artAhead_ = 0;
      }
      if (!Load().Sprite(number, name, kind)) return false;
      const auto [w, h] = size(m.SpriteImageWidth(number), m.SpriteImageHeight(number));
      if (w > 0 && h > 0) m.ZoomSprite(number, w, h);
      m.SettleSprite(number);
      return true;
    });
    // A copy a step: a master's copies are large.
    for (int copy : copies)
      steps_.push_back([&m, number, copy] {
        m.CopySprite(number, copy);
        return true;
      });
  };
  auto own = [](int, int) { return std::pair{0, 0}; };
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  sprite(sp::kShadow, "shadow.png", SpriteKind::Alpha, [w, h](int, int) { return std::pair{w, h}; });
  sprite(sp::kPointer, "pointer.png", SpriteKind::Alpha, own);
  sprite(sp::kLogo, "logo.png", SpriteKind::Alpha, [menuW = MenuWidth(w, h)](int iw0, int ih) {
    const int iw = std::max(1, iw0);
    const int logoH = static_cast<int>(std::lround(static_cast<double>(ih) / iw * (menuW / 2.0)));
    return std::pair{menuW / 2, std::max(1, logoH)};
  });
  struct Master {
    int number;
    const char* name;
    std::vector<int> copies;
  };
  const std::array<Master, 5> masters = {{
      {sp::kPageMaster, "credits.png", {sp::kCreditsPanel, sp::kHelpPanel}},
      {sp::kQuitMaster, "quit.png", {sp::kQuitPanel}},
      {sp::kMainMenuMaster, "mainmenu.png", {sp::kMainMenuPanel}},
      {sp::kPopupMaster, "ingame_menu.png", {sp::kInGameMenuPanel, sp::kStartPopupPanel}},
      {sp::kSettingsMaster, "settings.png", {sp::kSettingsPanel}},
  }};
  // The masters are kept at their own size (SettleSprite has nothing to drop there).
  for (const Master& master : masters) {
    sprite(master.number, master.name, SpriteKind::Keyed, own, master.copies);
    // Made ahead at the size its panels will most likely be given as well.
    art_.back().zoomedToo = [w, h, number = master.number](int iw, int ih) {
      const auto [pw, ph] = PanelSizeAhead(w, h, number, iw, ih);
      return Size{0, 0, pw, ph};
    };
  }
  sprite(sp::kButton, "button.png", SpriteKind::Keyed, own);
  sprite(sp::kButtonActive, "button_active.png", SpriteKind::Keyed, own);
  sprite(sp::kLongBar, "longbar.png", SpriteKind::Alpha,
         [bw = l.BarWidth, bh = l.BarHeight](int, int) { return std::pair{bw, bh}; });
  const std::array<std::pair<int, const char*>, 8> icons = {{
      {sp::kPause, "gui_pause.png"},
      {sp::kPauseActive, "gui_pause_active.png"},
      {sp::kHome, "gui_home.png"},
      {sp::kHomeActive, "gui_home_active.png"},
      {sp::kGrid, "gui_grid.png"},
      {sp::kGridActive, "gui_grid_active.png"},
      {sp::kPreview, "gui_help.png"},
      {sp::kPreviewActive, "gui_help_active.png"},
  }};
  for (const auto& [number, name] : icons)
    sprite(number, name, SpriteKind::Alpha,
           [iw = l.IconWidth, ih = l.IconHeight](int, int) { return std::pair{iw, ih}; });

  // The pictures at the size of their thumbnails; the rest of a picture is made when it is chosen.
  for (int slot = 1; slot <= puzzle::kPictures; ++slot) {
    steps_.push_back([this, &m, slot] {
      if (!Waited()) return true;
      const std::string name = PictureEntry(slot);
      const auto index = static_cast<std::size_t>(slot) - 1;
      std::optional<Bytes> unpacked;
      if (index >= pictures_.size()) {
        unpacked = Load().Unpack(name, kPictureBuffer);
        if (!unpacked) return false;
      }
      const puzzle::PictureGrid& g = game_.puzzle.grid;
      const int image = m.CatchImage(media::kAny, unpacked ? *unpacked : *pictures_[index],
                                     std::max(1, g.ThumbWidth), std::max(1, g.ThumbHeight));
      if (index < pictures_.size()) pictures_[index].reset();
      if (image == media::kNone) {
        AssetError(game_, name, m.DecodeFailure());
        return false;
      }
      PrepareThumbnail(game_, slot, image);
      m.FreeImage(image);
      Load().Logged(name);
      return true;
    });
  }

  const int tile = std::max(1, game_.puzzle.TileSize);
  sprite(sp::kGridOverlay, "grid.png", SpriteKind::Alpha, [tile](int, int) { return std::pair{tile, tile}; });
  sprite(sp::kSelected, "selected.png", SpriteKind::Alpha, [tile](int, int) { return std::pair{tile, tile}; });
  steps_.push_back([&m, tile] {
    MakeTileCursor(m, tile);
    return true;
  });
  sprite(sp::kSnowflake, "snowflake.png", SpriteKind::Alpha,
         [tile](int, int) { return std::pair{std::max(1, tile / 4), std::max(1, tile / 4)}; });

  steps_.push_back([this, &m, w, h] {
    pack_.reset();
    Layout& layout = game_.layout;
    layout.LogoWidth = m.SpriteWidth(sp::kLogo);
    layout.LogoHeight = m.SpriteHeight(sp::kLogo);
    layout.LogoX = w - w / 4 - layout.LogoWidth / 2;
    layout.LogoY = static_cast<int>(std::lround(layout.LogoHeight / 1.5 - layout.LogoHeight / 2.0));
    layout.MenuCentreY = (h - layout.LogoHeight) / 2 + layout.LogoHeight;

    const std::array<std::pair<int, int>, 5> fonts = {
        {{font::kTitle, 60}, {font::kButton, 60}, {font::kSettingsRow, 46}, {font::kCredits, 32}, {font::kHelp, 40}}};
    for (const auto& [number, points] : fonts)
      m.LoadFont(number, "Bebas Neue", static_cast<int>(std::lround(points / game_.display.ScaleY)));

    if (m.CreateSprite(sp::kRowBase, 1200, 60) != media::kNone && m.StartDrawingOnSprite(sp::kRowBase)) {
      m.Box(0, 0, 1200, 60, colour::kPanelRed);
      m.StopDrawing();
    }
    return true;
  });
  for (const MenuScreen& menu : kMenuScreens)
    for (int part = 0; part < menu.parts; ++part)
      steps_.push_back([this, &menu, part] {
        menu.build(game_, menu, part);
        return true;
      });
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

bool ArtworkLoader::Step() {
  if (Done()) return true;
  stalled_ = false;
  const bool ok = steps_[next_]();
  // A step that found its picture still on the worker is run again later, not waited for.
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
  std::string name = SizedVariant(*opened, "dusk", s.ScreenWidth, s.ScreenHeight);
  if (name.empty()) name = ChooseVariant(*opened, "dusk", aspect, ratio);
  if (name.empty()) return;
  auto pack = std::make_shared<formats::PackReader>(std::move(*opened));
  game.media.MakeSpritesAhead({ScreenImageRecipe(pack, name, s.ScreenWidth, s.ScreenHeight)}, false);
}

bool MakeSplash(state::Game& game) {
  const Display& s = game.display;
  // Made ahead for the screen that opened, or made now.
  if (game.media.TakeSpriteAhead(state::sprite::kSplash) != media::kNone &&
      game.media.SpriteWidth(state::sprite::kSplash) == s.ScreenWidth &&
      game.media.SpriteHeight(state::sprite::kSplash) == s.ScreenHeight &&
      puzzle::ClassifyAspectRatio(s.ScreenWidth, s.ScreenHeight) == s.AspectRatio) {
    game.log.Append(std::string("AspectRatio:  ") + kClassLabels[std::clamp(s.AspectRatio, 0, 7)]);
    game.log.Line("Load asset (dusk):", "OK");
    return true;
  }
  auto pack = OpenPack(game);
  if (!pack) return false;
  Loader load(game, *pack);
  load.Quietly();
  return load.ScreenImage(state::sprite::kSplash, "dusk");
}

bool LoadChosenPicture(state::Game& game, int slot) {
  if (slot < 1 || slot > puzzle::kPictures) return false;
  const std::string name = PictureEntry(slot);
  auto pack = OpenPack(game);
  if (!pack) {
    AssetError(game, name, pack.Reason(), pack.failure().error);
    return false;
  }
  const auto bytes = pack->Read(name, kPictureBuffer);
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
  return load.ScreenImage(state::sprite::kMenuBackground, "menuback");
}

void PrefetchPicture(state::Game& game, int slot) {
  if (slot < 1 || slot > puzzle::kPictures) return;
  auto pack = OpenPack(game);
  if (!pack) return;  // choosing it reports the failure
  auto bytes = pack->Read(PictureEntry(slot), kPictureBuffer);
  if (!bytes) return;
  game.media.PrefetchImages({media::Media::ImageRequest{std::make_shared<const Bytes>(std::move(*bytes)), 0, 0}});
}

void FinishScreenSetUp(state::Game& game) {
  game.log.Line("TileSize: ", std::to_string(game.puzzle.TileSize));
  game.media.SetFrameRate(60);
  game.media.SetSpriteFiltering(true);
}

}  // namespace presentation
