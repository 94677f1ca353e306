// The sixteen puzzle pictures and the menu background, each painted at any size. Each is painted in
// a file of its own named by its pack entry: image01_peaks_at_dawn.cpp paints image01.jpg,
// menuback_dusk_valley.cpp the menuback_*.jpg backgrounds.
#pragma once

#include "common/rng.h"
#include "pictures/canvas.h"

namespace assetgen::pictures {

Canvas PeaksAtDawn(int w, int h, Rng& rng);
Canvas AuroraLake(int w, int h, Rng& rng);
Canvas ForestSnowfall(int w, int h, Rng& rng);
Canvas VillageNight(int w, int h, Rng& rng);
Canvas IceCave(int w, int h, Rng& rng);
Canvas FrozenWaterfall(int w, int h, Rng& rng);
Canvas MoonFjord(int w, int h, Rng& rng);
Canvas SnowHarbour(int w, int h, Rng& rng);
Canvas SledgeValley(int w, int h, Rng& rng);
Canvas SmokeCabin(int w, int h, Rng& rng);
Canvas GlacierStars(int w, int h, Rng& rng);
Canvas SunIcicles(int w, int h, Rng& rng);
Canvas GardenSnowman(int w, int h, Rng& rng);
Canvas SunsetRiver(int w, int h, Rng& rng);
Canvas FieldChurch(int w, int h, Rng& rng);
Canvas WinterRailway(int w, int h, Rng& rng);

// The menu's landscape, composed for the proportion w x h with open sky on the right half.
Canvas MenuBackground(int w, int h, Rng& rng);

}  // namespace assetgen::pictures
