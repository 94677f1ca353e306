// The sixteen puzzle pictures and the six menu backgrounds, each from its own seeded generator.
#include <iterator>
#include <string>

#include "formats/asset_manifest.h"
#include "modules.h"
#include "pictures/scenes.h"

namespace assetgen {

namespace {

using Scene = pictures::Canvas (*)(int, int, Rng&);

constexpr Scene kScenes[16] = {
    pictures::PeaksAtDawn,     pictures::AuroraLake,   pictures::ForestSnowfall, pictures::VillageNight,
    pictures::IceCave,         pictures::FrozenWaterfall, pictures::MoonFjord,   pictures::SnowHarbour,
    pictures::SledgeValley,    pictures::SmokeCabin,   pictures::GlacierStars,   pictures::SunIcicles,
    pictures::GardenSnowman,   pictures::SunsetRiver,  pictures::FieldChurch,    pictures::WinterRailway,
};

// Takes the canvas so that it is gone before the encoder's tries begin.
Image FinishScene(pictures::Canvas canvas, std::uint32_t seed, float grain) {
  return pictures::Finish(canvas, seed, grain);
}

}  // namespace

void MakePictures(AssetList& pack) {
  namespace m = formats::manifest;
  static_assert(m::kPictures.size() == std::size(kScenes));
  for (std::size_t i = 0; i < m::kPictures.size(); ++i) {
    const m::Entry& entry = m::kPictures[i];
    Rng rng(0xF0057000u + static_cast<std::uint64_t>(i));
    const Image image = FinishScene(kScenes[i](entry.width, entry.height, rng), 0x5EED0000u + static_cast<std::uint32_t>(i), 1.6f);
    pack.push_back({std::string(entry.name), pictures::EncodeJpegUnder(image, entry.limit)});
  }
  // One place in every proportion: the same seed, so every screen shape shows the same landscape.
  for (const m::Shape& shape : m::kShapes) {
    if (!shape.background) continue;
    const m::Entry& entry = shape.menuBackground;
    Rng rng(0xBAC6000u);
    const Image image = FinishScene(pictures::MenuBackground(entry.width, entry.height, rng), 0xBAC6001u, 1.2f);
    pack.push_back({std::string(entry.name), pictures::EncodeJpegUnder(image, entry.limit)});
  }
}

}  // namespace assetgen
