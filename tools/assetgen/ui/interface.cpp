// The interface art and the cursor file: everything the menus and the board draw besides pictures.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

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

// Each pixel the average of the 2 x 2 it stands for, as the game's area-averaging resize makes it.
Image HalfSize(const Image& full) {
  Image half(full.width / 2, full.height / 2);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      const Rgba* quad[] = {&full.at(2 * x, 2 * y), &full.at(2 * x + 1, 2 * y), &full.at(2 * x, 2 * y + 1),
                            &full.at(2 * x + 1, 2 * y + 1)};
      const auto mean = [&](std::uint8_t Rgba::*c) {
        return static_cast<std::uint8_t>((quad[0]->*c + quad[1]->*c + quad[2]->*c + quad[3]->*c + 2) / 4);
      };
      half.at(x, y) = {mean(&Rgba::r), mean(&Rgba::g), mean(&Rgba::b), mean(&Rgba::a)};
    }
  }
  return half;
}

constexpr int CursorSize = 32;
constexpr int CursorHotspot = 1;

}  // namespace

void MakeInterface(AssetList& pack) {
  using namespace ui;
  struct Job {
    std::string name;
    std::function<Image()> draw;
    bool alpha;
    int jpegQuality = 0;  // 0: PNG
  };
  std::vector<Job> jobs = {
      {"shadow.png", MakeShadow, true},
      {"pointer.png", [] { return MakePointer(48); }, true},
      {"logo.png", [] { return MakeLogo(*GameFont()); }, true},
      {"credits.png", [] { return MakePanel(PanelKind::Page); }, false},
      {"quit.png", [] { return MakePanel(PanelKind::Quit); }, false},
      {"mainmenu.png", [] { return MakePanel(PanelKind::MainMenu); }, false},
      {"ingame_menu.png", [] { return MakePanel(PanelKind::Popup); }, false},
      {"settings.png", [] { return MakePanel(PanelKind::Settings); }, false},
      {"button.png", [] { return MakeButton(false); }, false},
      {"button_active.png", [] { return MakeButton(true); }, false},
      {"longbar.png", MakeLongBar, true},
  };
  const char* icons[] = {"gui_home", "gui_pause", "gui_grid", "gui_help"};
  for (int glyph = 0; glyph < 4; ++glyph) {
    jobs.push_back({std::string(icons[glyph]) + ".png", [glyph] { return MakeIcon(glyph, false); }, true});
    jobs.push_back({std::string(icons[glyph]) + "_active.png", [glyph] { return MakeIcon(glyph, true); }, true});
  }
  jobs.push_back({"grid.png", MakeGrid, true});
  jobs.push_back({"selected.png", MakeSelected, true});
  jobs.push_back({"snowflake.png", MakeSnowflake, true});
  const std::pair<const char*, int> splashes[] = {{"dusk_3x2.png", 2560},  {"dusk_4x3.png", 2880},
                                                  {"dusk_5x4.png", 3072},  {"dusk_16x9.png", 2160},
                                                  {"dusk_16x10.png", 2400}, {"dusk_17x9.png", 2032},
                                                  {"dusk_21x9.png", 1620}};
  // Each shape's splash again in a form that decodes in a few milliseconds, and at the two most
  // common screen sizes below it as it is shown there, so that the first frame waits for no PNG
  // and, on most screens, no resize.
  constexpr int kSplashQuality = 94;
  for (const auto& [name, height] : splashes) {
    jobs.push_back({name, [height = height] { return MakeSplash(*GameFont(), 3840, height); }, false});
    jobs.push_back({"dusk_3840x" + std::to_string(height) + ".jpg",
                    [height = height] { return MakeSplash(*GameFont(), 3840, height); }, false, kSplashQuality});
  }
  for (const int height : {2160, 2400}) {
    jobs.push_back({"dusk_1920x" + std::to_string(height / 2) + ".jpg",
                    [height] { return HalfSize(MakeSplash(*GameFont(), 3840, height)); }, false, kSplashQuality});
  }

  // Each job draws alone (a font of its own where it needs one) into its own slot, so the bytes
  // and their order never depend on the schedule.
  std::vector<Asset> done(jobs.size());
  std::vector<std::exception_ptr> failures(jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      try {
        const Image drawn = jobs[i].draw();
        done[i] = {jobs[i].name, jobs[i].jpegQuality > 0 ? EncodeJpeg(drawn, jobs[i].jpegQuality)
                                                         : EncodePng(drawn, jobs[i].alpha)};
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (Asset& asset : done) pack.push_back(std::move(asset));
}

std::vector<std::uint8_t> MakeCursorFile() {
  return ui::EncodeCursor(ui::MakePointer(CursorSize), CursorHotspot, CursorHotspot);
}

}  // namespace assetgen
