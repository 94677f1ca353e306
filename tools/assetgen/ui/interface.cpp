// The interface art and the cursor file: everything the menus and the board draw besides pictures.
#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/text.h"
#include "common/workers.h"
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

// A job draws one image and encodes it into one or more slots of the pack (a splash once for
// its PNG, its fast JPEG and any half-size copy of it).
struct Output {
  const formats::manifest::Entry& entry;
  int jpegQuality = 0;  // 0: PNG
  bool half = false;
};
struct Job {
  std::function<Image()> draw;
  std::vector<Output> outputs;
  bool large = false;  // a full-width splash: few of these in flight bound the memory
};

// Each job draws alone (a font of its own where it needs one) into its own slots, so the bytes
// and their order never depend on the schedule. The slots follow the order the outputs are
// listed in, half-size copies last.
void Run(const std::vector<Job>& jobs, AssetList& pack) {
  namespace m = formats::manifest;
  std::vector<const Output*> order;
  for (const Job& job : jobs)
    for (const Output& output : job.outputs)
      if (!output.half) order.push_back(&output);
  for (const Job& job : jobs)
    for (const Output& output : job.outputs)
      if (output.half) order.push_back(&output);
  std::vector<Asset> done(order.size());
  const auto slot = [&](const Output& output) {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), &output) - order.begin());
  };
  std::vector<std::exception_ptr> failures(jobs.size());
  std::atomic<std::size_t> next{0};
  std::counting_semaphore<> largeSlots(2);
  const auto work = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      const Job& job = jobs[i];
      if (job.large) largeSlots.acquire();
      try {
        const Image drawn = job.draw();
        for (const Output& output : job.outputs) {
          const m::Entry& entry = output.entry;
          const Image halved = output.half ? HalfSize(drawn) : Image();
          const Image& image = output.half ? halved : drawn;
          if ((entry.width && (image.width != entry.width || image.height != entry.height)) ||
              (entry.ratioWidth && image.width * entry.ratioHeight != image.height * entry.ratioWidth))
            throw std::runtime_error(std::string(entry.name) + " is not drawn at its listed size");
          done[slot(output)] = {std::string(entry.name), output.jpegQuality > 0
                                                             ? EncodeJpeg(image, output.jpegQuality)
                                                             : EncodePng(image, entry.alpha != m::Alpha::None)};
        }
      } catch (...) {
        failures[i] = std::current_exception();
      }
      if (job.large) largeSlots.release();
    }
  };
  const unsigned workers = static_cast<unsigned>(std::min(UsableProcessors(), 8));
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (Asset& asset : done) pack.push_back(std::move(asset));
}

}  // namespace

void MakeInterface(AssetList& pack) {
  using namespace ui;
  namespace m = formats::manifest;
  std::vector<Job> jobs;
  const auto single = [&](const m::Entry& entry, std::function<Image()> draw) {
    jobs.push_back({std::move(draw), {{entry}}});
  };
  single(m::kShadow, MakeShadow);
  single(m::kPointer, [] { return MakePointer(48); });
  single(m::kLogo, [] { return MakeLogo(*GameFont()); });
  single(m::kCreditsPanel, [] { return MakePanel(PanelKind::Page); });
  single(m::kQuitPanel, [] { return MakePanel(PanelKind::Quit); });
  single(m::kMainMenuPanel, [] { return MakePanel(PanelKind::MainMenu); });
  single(m::kInGameMenuPanel, [] { return MakePanel(PanelKind::Popup); });
  single(m::kSettingsPanel, [] { return MakePanel(PanelKind::Settings); });
  single(m::kButton, [] { return MakeButton(false); });
  single(m::kButtonActive, [] { return MakeButton(true); });
  single(m::kLongBar, MakeLongBar);
  const std::array<std::pair<const m::Entry&, const m::Entry&>, 4> icons = {{{m::kHomeIcon, m::kHomeIconActive},
                                                                            {m::kPauseIcon, m::kPauseIconActive},
                                                                            {m::kGridIcon, m::kGridIconActive},
                                                                            {m::kHelpIcon, m::kHelpIconActive}}};
  for (int glyph = 0; glyph < 4; ++glyph) {
    single(icons[glyph].first, [glyph] { return MakeIcon(glyph, false); });
    single(icons[glyph].second, [glyph] { return MakeIcon(glyph, true); });
  }
  single(m::kTileGrid, MakeGrid);
  single(m::kSelectedMark, MakeSelected);
  single(m::kSnowflake, MakeSnowflake);
  Run(jobs, pack);
}

void MakeSplashes(AssetList& pack) {
  using namespace ui;
  namespace m = formats::manifest;
  std::vector<Job> jobs;
  // Each shape's splash again in a form that decodes in a few milliseconds, and at the two most
  // common screen sizes below it as it is shown there, so that the first frame waits for no PNG
  // and, on most screens, no resize.
  constexpr int kSplashQuality = 94;
  const auto splash = [&](int height) -> Job& {
    for (Job& job : jobs)
      if (job.large && job.outputs.front().entry.height == height) return job;
    jobs.push_back({[height] { return MakeSplash(*GameFont(), m::kArtWidth, height); }, {}, true});
    return jobs.back();
  };
  for (const m::Shape& shape : m::kShapes) {
    Job& job = splash(shape.height);
    job.outputs.push_back({shape.splash});
    job.outputs.push_back({shape.fastSplash, kSplashQuality});
  }
  for (const m::Entry& sized : m::kSizedSplashes) {
    if (sized.width * 2 != m::kArtWidth) throw std::runtime_error("a sized splash is not half the art's width");
    splash(sized.height * 2).outputs.push_back({sized, kSplashQuality, true});
  }
  Run(jobs, pack);
}


std::vector<std::uint8_t> MakeCursorFile() {
  return ui::EncodeCursor(ui::MakePointer(CursorSize), CursorHotspot, CursorHotspot);
}

}  // namespace assetgen
