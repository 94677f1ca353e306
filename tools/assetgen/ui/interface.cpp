// The interface art and the cursor file: everything the menus and the board draw besides pictures.
#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/text.h"
#include "formats/asset_manifest.h"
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
  namespace m = formats::manifest;
  struct Job {
    const m::Entry& entry;
    std::function<Image()> draw;
    int jpegQuality = 0;  // 0: PNG
  };
  std::vector<Job> jobs = {
      {m::kShadow, MakeShadow},
      {m::kPointer, [] { return MakePointer(48); }},
      {m::kLogo, [] { return MakeLogo(*GameFont()); }},
      {m::kCreditsPanel, [] { return MakePanel(PanelKind::Page); }},
      {m::kQuitPanel, [] { return MakePanel(PanelKind::Quit); }},
      {m::kMainMenuPanel, [] { return MakePanel(PanelKind::MainMenu); }},
      {m::kInGameMenuPanel, [] { return MakePanel(PanelKind::Popup); }},
      {m::kSettingsPanel, [] { return MakePanel(PanelKind::Settings); }},
      {m::kButton, [] { return MakeButton(false); }},
      {m::kButtonActive, [] { return MakeButton(true); }},
      {m::kLongBar, MakeLongBar},
  };
  const std::array<std::pair<const m::Entry&, const m::Entry&>, 4> icons = {{{m::kHomeIcon, m::kHomeIconActive},
                                                                            {m::kPauseIcon, m::kPauseIconActive},
                                                                            {m::kGridIcon, m::kGridIconActive},
                                                                            {m::kHelpIcon, m::kHelpIconActive}}};
  for (int glyph = 0; glyph < 4; ++glyph) {
    jobs.push_back({icons[glyph].first, [glyph] { return MakeIcon(glyph, false); }});
    jobs.push_back({icons[glyph].second, [glyph] { return MakeIcon(glyph, true); }});
  }
  jobs.push_back({m::kTileGrid, MakeGrid});
  jobs.push_back({m::kSelectedMark, MakeSelected});
  jobs.push_back({m::kSnowflake, MakeSnowflake});
  // Each shape's splash again in a form that decodes in a few milliseconds, and at the two most
  // common screen sizes below it as it is shown there, so that the first frame waits for no PNG
  // and, on most screens, no resize.
  constexpr int kSplashQuality = 94;
  for (const m::Shape& shape : m::kShapes) {
    const auto draw = [height = shape.height] { return MakeSplash(*GameFont(), m::kArtWidth, height); };
    jobs.push_back({shape.splash, draw});
    jobs.push_back({shape.fastSplash, draw, kSplashQuality});
  }
  for (const m::Entry& sized : m::kSizedSplashes) {
    if (sized.width * 2 != m::kArtWidth) throw std::runtime_error("a sized splash is not half the art's width");
    jobs.push_back({sized, [height = sized.height * 2] { return HalfSize(MakeSplash(*GameFont(), m::kArtWidth, height)); },
                    kSplashQuality});
  }

  // Each job draws alone (a font of its own where it needs one) into its own slot, so the bytes
  // and their order never depend on the schedule.
  std::vector<Asset> done(jobs.size());
  std::vector<std::exception_ptr> failures(jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      try {
        const m::Entry& entry = jobs[i].entry;
        const Image drawn = jobs[i].draw();
        if ((entry.width && (drawn.width != entry.width || drawn.height != entry.height)) ||
            (entry.ratioWidth && drawn.width * entry.ratioHeight != drawn.height * entry.ratioWidth))
          throw std::runtime_error(std::string(entry.name) + " is not drawn at its listed size");
        done[i] = {std::string(entry.name), jobs[i].jpegQuality > 0 ? EncodeJpeg(drawn, jobs[i].jpegQuality)
                                                                    : EncodePng(drawn, entry.alpha != m::Alpha::None)};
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
