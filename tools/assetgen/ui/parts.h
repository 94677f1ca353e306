// The interface art's pieces, each drawn by its own file; MakeInterface gathers them.
#pragma once

#include <cstdint>
#include <vector>

#include "common/image.h"
#include "common/text.h"

namespace assetgen::ui {

// The colours the game draws its texts on; the art leaves them exact under every text.
inline constexpr Rgba ButtonFace{255, 0, 0, 255};
inline constexpr Rgba ActiveFace{0, 153, 204, 255};
inline constexpr Rgba TitleBand{255, 255, 255, 255};
inline constexpr Rgba PanelBody{191, 4, 0, 255};

enum class PanelKind { MainMenu, Settings, Page, Quit, Popup };

Image MakeButton(bool active);
Image MakePanel(PanelKind kind);
Image MakeIcon(int glyph, bool active);  // glyph: 0 home, 1 pause, 2 grid, 3 preview
Image MakeLongBar();
Image MakeGrid();
Image MakeSelected();
Image MakeSnowflake();
Image MakeShadow();
Image MakePointer(int size);  // the pointer drawn into a size x size square, tip at (1, 1)
Image MakeLogo(TextFont& font);  // changes the font's size
Image MakeSplash(TextFont& font, int width, int height);  // changes the font's size

// The Windows cursor file of a pointer image: one 32-bit image with its AND mask.
std::vector<std::uint8_t> EncodeCursor(const Image& pointer, int hotspotX, int hotspotY);

}  // namespace assetgen::ui
