// The generator's parts; each appends the assets it makes.
#pragma once

#include "common/asset.h"

namespace assetgen {

// image01.jpg to image16.jpg and menuback_*.jpg (menu backgrounds).
void MakePictures(AssetList& pack);
// Panels, buttons, icons, logo, pointer.png, shadow, grid, selected, snowflake.
void MakeInterface(AssetList& pack);
// The splash in every shape and size (dusk_*), which follows the interface in the pack.
void MakeSplashes(AssetList& pack);
// The three music tracks and the two effects.
void MakeSounds(AssetList& pack);
// The language files and their flags (Frostkeld.languages).
void MakeLanguages(AssetList& languages);
// The Windows cursor file (Frostkeld.pointer).
std::vector<std::uint8_t> MakeCursorFile();

}  // namespace assetgen
