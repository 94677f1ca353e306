// Kinds of conifer beyond the common fir, for StyleTrees: each scene picks the trees of its place.
#pragma once

#include "pictures/layers.h"

namespace assetgen::pictures {

// A spruce under a heavy load: broad, many short tiers bulging out and hanging down, thick snow.
inline FirStyle HeavySpruce() {
  FirStyle s;
  s.slender = 0.27f;
  s.tiersMin = 10;
  s.tiersRange = 4;
  s.taper = 0.85f;
  s.tierNarrow = 0.5f;
  s.tierCurve = 0.8f;
  s.droop = 0.08f;
  s.lobes = 0.14f;
  s.lobesFine = 0.06f;
  s.lobeLength = 0.008f;
  s.fringe = 0.12f;
  s.snowBand = 1.5f;
  s.snowClumps = 1.15f;
  s.bark = Srgb(70, 48, 36);
  s.barkMix = 0.6f;
  return s;
}

// A subalpine fir: a narrow spire of few, sparse tiers, little snow, a red-grey trunk.
inline FirStyle SpireFir() {
  FirStyle s;
  s.slender = 0.15f;
  s.tiersMin = 7;
  s.tiersRange = 5;
  s.taper = 1.35f;
  s.tierNarrow = 0.7f;
  s.tierCurve = 1.3f;
  s.droop = 0.02f;
  s.lobes = 0.18f;
  s.lobesFine = 0.08f;
  s.lobeLength = 0.016f;
  s.fringe = 0.16f;
  s.needleContrast = 0.35f;
  s.trunk = 0.09f;
  s.trunkHeight = 0.05f;
  s.bark = Srgb(96, 62, 52);
  s.barkMix = 0.7f;
  s.snowBand = 0.7f;
  s.snowClumps = 0.6f;
  return s;
}

// A windswept pine on open ground: ragged, uneven tiers, a bare trunk, bent away from the wind.
inline FirStyle WindPine(float lean) {
  FirStyle s;
  s.slender = 0.22f;
  s.tiersMin = 5;
  s.tiersRange = 3;
  s.taper = 0.7f;
  s.tierNarrow = 0.75f;
  s.tierCurve = 0.8f;
  s.droop = 0.015f;
  s.lobes = 0.26f;
  s.lobesFine = 0.1f;
  s.lobeLength = 0.03f;
  s.fringe = 0.2f;
  s.needleContrast = 0.4f;
  s.trunk = 0.08f;
  s.trunkHeight = 0.16f;
  s.bark = Srgb(110, 70, 50);
  s.barkMix = 0.8f;
  s.snowBand = 0.8f;
  s.snowClumps = 1.2f;
  s.lean = lean;
  return s;
}

}  // namespace assetgen::pictures
