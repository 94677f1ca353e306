// Loading the font, the sounds and the artwork from the asset pack, and the layout values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/pack.h"
#include "media/media.h"
#include "state/loading.h"

namespace state { struct Game; }

namespace presentation {

// "Frostkeld.data" in DataDir.
std::string PackPath(const state::Game& game);
// Start-up: registers the font from memory and decodes the five sounds (the tracks checked only),
// a step each. False after the asset error's fatal stop.
std::vector<std::function<bool()>> FontAndSoundSteps(state::Game& game);
// After every screen opening: the layout values, then the picture grid, the board and the snow.
void ComputeLayout(state::Game& game);
// Squares a side of the checker veiling a tile at home.
inline constexpr int kHomeVeilSquares = 4;
// The grid overlay, the selection mark, the tile cursor and the marks of tiles at home at the
// board's tile size.
void FitTileSprites(state::Game& game);
class Loader;
// One sprite of the pack in the artwork's table (assets.cpp).
struct ArtRow;

// The artwork of a screen opening, a step at a time so that frames can come between the steps:
// the splash, the pack opened (the menu background and every sprite then made ahead on a worker,
// the pictures read and their thumbnails decoded on another), then one step for each of the
// menu background, each sprite, each thumbnail, the tile cursor, the
// logo's place with the fonts, and each part of the menus' text sprites. A step takes what its
// worker made, or makes it now when the worker could not, which reports why; each logs in its
// turn, so the log reads the same however the steps were spread over frames.
class ArtworkLoader : public state::Loading {
 public:
  // splashMade: sprite 2 exists already, made by MakeSplash, and its step only logs it. The
  // start-up's own steps run before the splash's and between it and the rest, in their order.
  ArtworkLoader(state::Game& game, bool splashMade, std::vector<std::function<bool()>> beforeSplash = {},
                std::vector<std::function<bool()>> afterSplash = {});
  ~ArtworkLoader() override;
  ArtworkLoader(const ArtworkLoader&) = delete;
  ArtworkLoader& operator=(const ArtworkLoader&) = delete;
  // The next step; false after the asset error's fatal stop.
  bool Step() override;
  bool Done() const override;
  bool Stalled() const override;
  void Block() override;

 private:
  struct StepRow;
  bool Run(const StepRow& step);
  bool MakeOrLogSplash();
  bool OpenPackAndStartWorkers();
  bool PrefetchThumbnails();
  bool TakeOrMakeMenuBackground();
  bool TakeOrMakeSprite(std::size_t index);
  bool MakeThumbnail(int slot);
  bool FinishArtwork();
  Loader Load();
  // False, and the step to be run again, while the worker is still decoding what it needs.
  bool Waited();
  // The same for the worker making the background and the sprites.
  bool WaitedForArt();

  state::Game& game_;
  bool splashMade_;
  std::optional<formats::PackReader> pack_;
  std::vector<StepRow> steps_;
  std::vector<std::function<bool()>> calls_;
  // The rows of the sprites in their order.
  std::vector<const ArtRow*> art_;
  // Made ahead: the background, and this many of art_ (from the first, until one could not be read).
  bool backAhead_ = false;
  std::size_t artAhead_ = 0;
  std::size_t next_ = 0;
  bool waiting_ = false, stalled_ = false, blocking_ = false;
};

// After every screen opening: every sprite, the pictures' thumbnails, the fonts, the row base
// and the text sprites, all at once. False after the asset error's fatal stop.
bool LoadArtwork(state::Game& game);
// Start-up, before the screen opens: the splash's image decoded and fitted to the screen on a
// worker meanwhile, for MakeSplash.
void StartSplashAhead(state::Game& game);
// Start-up: the splash sprite 2 made as the artwork load makes it, so that it can be shown before
// the rest loads; its lines are written by the loader's splash step, in their turn (LogSplashMade).
// False, with nothing stopped and nothing logged, when it cannot be made.
bool MakeSplash(state::Game& game);
void LogSplashMade(state::Game& game);
// A picture when it is chosen: decoded again from the pack, its preview made and the image
// resized to the board, kept in the slot until the board cuts it into tiles. False after the asset
// error's fatal stop.
bool LoadChosenPicture(state::Game& game, int slot);
// The menu background is drawn by the front-end screens only: it is let go while a game is
// played and made again, without log lines, on the way back (false, after the asset error, when
// its entry no longer decodes).
void ReleaseMenuBackground(state::Game& game);
bool RestoreMenuBackground(state::Game& game);
// While a thumbnail is hovered: the picture decoded ahead on a worker for LoadChosenPicture.
void PrefetchPicture(state::Game& game, int slot);
// Logs the tile size and sets the frame rate and the filtering.
void FinishScreenSetUp(state::Game& game);
// Logs "Load asset (label):" FAILED, then the reason on a line of its own when there is one,
// closes the screen and window, and stops: at once during start-up, after the saves are
// written later on. error is the errno behind the failure (0 when none), naming its cause.
void AssetError(state::Game& game, const std::string& label, const std::string& reason = {}, int error = 0);

// The splash or background entry for an aspect class ("dusk" or "menuback"), or "" when the
// class has none of its own.
std::string VariantEntry(const std::string& stem, int aspectClass);

// Where a splash or background image is drawn on the screen: scaled to the screen's height and
// centred, so a wider image loses equal parts at both sides; one narrower than the screen is
// enlarged towards its width by at most this share of its height cropped, and whatever is still
// left at the sides stays black. The menu background covers the whole screen instead, cropping
// as much of its height as it must: the logo and the panels stand on it right to the edges.
inline constexpr double kMostHeightCropped = 0.05;
enum class VariantCover { Sides, Whole };
struct VariantFit {
  int x = 0, y = 0, width = 0, height = 0;
};
VariantFit FitVariant(int imageWidth, int imageHeight, int screenWidth, int screenHeight,
                      VariantCover cover = VariantCover::Sides);

// An entry made at a size ("dusk_1920x1080.jpg": it decodes in a fraction of the time of the
// variant it stands for) for a screen of width x height: the one of exactly that size, else the
// smallest of the screen's aspect class that covers it, else the largest of that class; "" when
// the pack has none or the screen's shape is custom.
std::string SizedVariant(formats::PackReader& pack, const std::string& stem, int width, int height);
// The class's own variant when the pack has it (a custom shape has none), else the pack's variant
// that leaves the least of a screen of that ratio bare and then crops the least of itself;
// "" when the pack has none.
std::string ChooseVariant(formats::PackReader& pack, const std::string& stem, int aspectClass,
                          double ratio);

}  // namespace presentation
