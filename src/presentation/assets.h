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

// Unpacked-size limits of the work buffers.
inline constexpr std::size_t kFontSoundBuffer = 15728640;
inline constexpr std::size_t kSplashBuffer = 4194304;
inline constexpr std::size_t kPictureBuffer = 4000000;
inline constexpr std::size_t kImageBuffer = 204800;

// "Frostkeld.data" in DataDir.
std::string PackPath(const state::Game& game);
// Start-up: registers the font from memory and decodes the five sounds (the tracks checked only),
// a step each, or all at once. False after the asset error's fatal stop.
std::vector<std::function<bool()>> FontAndSoundSteps(state::Game& game);
bool LoadFontAndSounds(state::Game& game);
// After every screen opening: the layout values, then the picture grid, the board and the snow.
void ComputeLayout(state::Game& game);
class Loader;

// The artwork of a screen opening, a step at a time so that frames can come between the steps:
// each step is one entry of the pack, or one group of text sprites.
class ArtworkLoader : public state::Loading {
 public:
  // splashMade: sprite 2 exists already, made and logged by MakeSplash. The steps before run
  // first, in their order.
  ArtworkLoader(state::Game& game, bool splashMade, std::vector<std::function<bool()>> before = {});
  ~ArtworkLoader() override;
  ArtworkLoader(const ArtworkLoader&) = delete;
  ArtworkLoader& operator=(const ArtworkLoader&) = delete;
  // The next step; false after the asset error's fatal stop.
  bool Step() override;
  bool Done() const override;
  bool Stalled() const override;
  void Block() override;

 private:
  Loader Load();
  // False, and the step to be run again, while the worker is still decoding what it needs.
  bool Waited();
  // The same for the worker making the background and the sprites.
  bool WaitedForArt();

  // A sprite of the pack made ahead: its entry, its kind and its display size.
  struct Art {
    std::string name;
    media::SpriteKind kind;
    std::function<media::Media::Placement(int, int)> place;
    std::function<media::Media::Placement(int, int)> zoomedToo = nullptr;
  };

  state::Game& game_;
  std::optional<formats::PackReader> pack_;
  std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> pictures_;
  std::vector<std::function<bool()>> steps_;
  std::vector<Art> art_;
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
// Start-up: the splash sprite 2 made and logged as the artwork load makes it, so that it can be
// shown before the rest loads. False, with nothing stopped, when it cannot be made.
bool MakeSplash(state::Game& game);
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
// left at the sides stays black.
inline constexpr double kMostHeightCropped = 0.05;
struct VariantFit {
  int x = 0, y = 0, width = 0, height = 0;
};
VariantFit FitVariant(int imageWidth, int imageHeight, int screenWidth, int screenHeight);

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
