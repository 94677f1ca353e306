// The sixteen puzzle pictures and the six menu backgrounds, each from its own seeded generator.
#include <cstdio>
#include <string>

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

struct Background {
  const char* name;
  int width, height;
};

constexpr Background kBackgrounds[] = {
    {"menuback_3x2.jpg", 3840, 2560},  {"menuback_4x3.jpg", 3840, 2880},   {"menuback_5x4.jpg", 3840, 3072},
    {"menuback_16x9.jpg", 3840, 2160}, {"menuback_16x10.jpg", 3840, 2400}, {"menuback_21x9.jpg", 3840, 1620},
};

constexpr std::size_t kPictureLimit = 4000000;
constexpr std::size_t kBackgroundLimit = 4194304;

}  // namespace

void MakePictures(AssetList& pack) {
  for (int i = 0; i < 16; ++i) {
    Rng rng(0xF0057000u + static_cast<std::uint64_t>(i));
    const pictures::Canvas canvas = kScenes[i](3840, 2160, rng);
    const Image image = pictures::Finish(canvas, 0x5EED0000u + static_cast<std::uint32_t>(i), 1.6f);
    char name[16];
    std::snprintf(name, sizeof name, "image%02d.jpg", i + 1);
    pack.push_back({name, pictures::EncodeJpegUnder(image, kPictureLimit)});
  }
  // One place in six proportions: the same seed, so every screen shape shows the same landscape.
  for (const Background& b : kBackgrounds) {
    Rng rng(0xBAC6000u);
    const pictures::Canvas canvas = pictures::MenuBackground(b.width, b.height, rng);
    const Image image = pictures::Finish(canvas, 0xBAC6001u, 1.2f);
    pack.push_back({b.name, pictures::EncodeJpegUnder(image, kBackgroundLimit)});
  }
}

}  // namespace assetgen
