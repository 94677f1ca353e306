// Kinds of conifer beyond the common fir, for StyleTrees: each scene picks the trees of its place.
#pragma once

#include "pictures/layers.h"

namespace assetgen::pictures {

// A spruce under a heavy load: broad, many short tiers bulging out and hanging down, thick snow.
inline FirStyle HeavySpruce() {
  return {
      .slender = 0.27f,
      .tiersMin = 10,
      .tiersRange = 4,
      .taper = 0.85f,
      .tierNarrow = 0.5f,
      .tierCurve = 0.8f,
      .droop = 0.08f,
      .lobes = 0.14f,
      .lobesFine = 0.06f,
      .lobeLength = 0.008f,
      .fringe = 0.12f,
      .bark = Srgb(70, 48, 36),
      .barkMix = 0.6f,
      .snowBand = 1.5f,
      .snowClumps = 1.15f,
  };
}

// A subalpine fir: a narrow spire of few, sparse tiers, little snow, a red-grey trunk.
inline FirStyle SpireFir() {
  return {
      .slender = 0.15f,
      .tiersMin = 7,
      .tiersRange = 5,
      .taper = 1.35f,
      .tierNarrow = 0.7f,
      .tierCurve = 1.3f,
      .droop = 0.02f,
      .lobes = 0.18f,
      .lobesFine = 0.08f,
      .lobeLength = 0.016f,
      .fringe = 0.16f,
      .needleContrast = 0.35f,
      .trunk = 0.09f,
      .trunkHeight = 0.05f,
      .bark = Srgb(96, 62, 52),
      .barkMix = 0.7f,
      .snowBand = 0.7f,
      .snowClumps = 0.6f,
  };
}

// A windswept pine on open ground: ragged, uneven tiers, a bare trunk, bent away from the wind.
inline FirStyle WindPine(float lean) {
  return {
      .slender = 0.22f,
      .tiersMin = 5,
      .tiersRange = 3,
      .taper = 0.7f,
      .tierNarrow = 0.75f,
      .tierCurve = 0.8f,
      .droop = 0.015f,
      .lobes = 0.26f,
      .lobesFine = 0.1f,
      .lobeLength = 0.03f,
      .fringe = 0.2f,
      .needleContrast = 0.4f,
      .trunk = 0.08f,
      .trunkHeight = 0.16f,
      .bark = Srgb(110, 70, 50),
      .barkMix = 0.8f,
      .snowBand = 0.8f,
      .snowClumps = 1.2f,
      .lean = lean,
  };
}

}  // namespace assetgen::pictures
