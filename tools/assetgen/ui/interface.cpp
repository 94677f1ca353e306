// The interface art and the cursor file: everything the menus and the board draw besides pictures.
#include <stdexcept>

#include "common/text.h"
#include "modules.h"
#include "ui/parts.h"

namespace assetgen {

namespace {

std::unique_ptr<TextFont> GameFont() {
  std::unique_ptr<TextFont> font = TextFont::FromFile(ASSETGEN_FONT_FILE);
  if (!font) throw std::runtime_error("cannot open the font " ASSETGEN_FONT_FILE);
  return font;
}

constexpr int CursorSize = 32;
constexpr int CursorHotspot = 1;

}  // namespace

void MakeInterface(AssetList& pack) {
  using namespace ui;
  const auto png = [&](const char* name, const Image& image, bool alpha) {
    pack.push_back({name, EncodePng(image, alpha)});
  };
  std::unique_ptr<TextFont> font = GameFont();
  png("shadow.png", MakeShadow(), true);
  png("pointer.png", MakePointer(48), true);
  png("logo.png", MakeLogo(*font), true);
  png("credits.png", MakePanel(PanelKind::Page), false);
  png("quit.png", MakePanel(PanelKind::Quit), false);
  png("mainmenu.png", MakePanel(PanelKind::MainMenu), false);
  png("ingame_menu.png", MakePanel(PanelKind::Popup), false);
  png("settings.png", MakePanel(PanelKind::Settings), false);
  png("button.png", MakeButton(false), false);
  png("button_active.png", MakeButton(true), false);
  png("longbar.png", MakeLongBar(), true);
  const char* icons[] = {"gui_home", "gui_pause", "gui_grid", "gui_help"};
  for (int glyph = 0; glyph < 4; ++glyph) {
    const std::string base = icons[glyph];
    pack.push_back({base + ".png", EncodePng(MakeIcon(glyph, false), true)});
    pack.push_back({base + "_active.png", EncodePng(MakeIcon(glyph, true), true)});
  }
  png("grid.png", MakeGrid(), true);
  png("selected.png", MakeSelected(), true);
  png("snowflake.png", MakeSnowflake(), true);

  struct Variant {
    const char* name;
    int height;
  };
  for (const Variant& v : {Variant{"dusk_3x2.png", 2560}, Variant{"dusk_4x3.png", 2880}, Variant{"dusk_5x4.png", 3072},
                           Variant{"dusk_16x9.png", 2160}, Variant{"dusk_16x10.png", 2400}, Variant{"dusk_17x9.png", 2032}}) {
    png(v.name, MakeSplash(*font, 3840, v.height), false);
  }
}

std::vector<std::uint8_t> MakeCursorFile() {
  return ui::EncodeCursor(ui::MakePointer(CursorSize), CursorHotspot, CursorHotspot);
}

}  // namespace assetgen
