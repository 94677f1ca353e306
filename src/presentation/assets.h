// Loading the font, the sounds and the artwork from the asset pack, and the layout values.
#pragma once

#include <string>

namespace formats { class PackReader; }
namespace state { struct Game; }

namespace presentation {

// Unpacked-size limits of the work buffers.
inline constexpr std::size_t kFontSoundBuffer = 15728640;
inline constexpr std::size_t kSplashBuffer = 4194304;
inline constexpr std::size_t kPictureBuffer = 4000000;
inline constexpr std::size_t kImageBuffer = 204800;

// "Frostkeld.data" in DataDir.
std::string PackPath(const state::Game& game);
// Start-up, before the screen: registers the font from memory and decodes the five sounds.
// False after the asset error's fatal stop.
bool LoadFontAndSounds(state::Game& game);
// After every screen opening: the layout values, then the picture grid, the board and the snow.
void ComputeLayout(state::Game& game);
// After every screen opening: every sprite, the pictures, the fonts, the row base and the text
// sprites. False after the asset error's fatal stop.
bool LoadArtwork(state::Game& game);
// Logs the tile size and sets the frame rate and the filtering.
void FinishScreenSetUp(state::Game& game);
// Logs "Load asset (label):" FAILED, then the reason on a line of its own when there is one,
// closes the screen and window, and stops.
void AssetError(state::Game& game, const std::string& label, const std::string& reason = {});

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

// The class's own variant when the pack has it (a custom shape has none), else the pack's variant
// that leaves the least of a screen of that ratio bare and then crops the least of itself;
// "" when the pack has none.
std::string ChooseVariant(formats::PackReader& pack, const std::string& stem, int aspectClass,
                          double ratio);

}  // namespace presentation
