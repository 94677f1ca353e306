// Shared painting layers of the winter scenes: skies, stars, aurora, glows, mountains, snow fields,
// water, trees, houses and falling snow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/colour.h"
#include "common/noise.h"
#include "common/rng.h"
#include "pictures/canvas.h"

namespace assetgen::pictures {

// A sky: a gradient from the zenith to the horizon whose bands bend, a glow around the sun or moon,
// and clouds lit from the side of the glow.
struct SkyStyle {
  Ramp<256> ramp{Col{}, Col{}};  // 0 at the top of the picture, 1 at the horizon
  float horizon = 0, bend = 60;
  float glowX = 0, glowY = 0, glowRadius = 1;
  Col glow{};
  float cloudCover = -1;       // above about 0.6 nearly overcast, below -0.6 clear
  float cloudScaleX = 900, cloudScaleY = 220;
  float cloudTop = 0, cloudBottom = 0;  // rows where clouds thin out
  Col cloudLit{}, cloudShade{};
  float cloudOpacity = 0.9f;
  Col tintLeft{1, 1, 1}, tintRight{1, 1, 1};  // a hue that turns across the sky
  float texture = 0.12f;       // soft luminous veils in the clear sky (no sky is a flat gradient)
  std::uint32_t seed = 1;
};
void PaintSky(Canvas& c, const SkyStyle& s, int y0, int y1);

// Stars with varied brightness and a few coloured ones, fading towards fadeY (below which none show).
void PaintStars(Canvas& c, Rng& rng, int count, float topY, float fadeY, float brightness);

// A curtain of aurora: a ribbon hanging from a lower edge that wanders across the sky and folds back
// on itself (brighter where it is seen edge-on), rays rising from the edge and fading upwards, added
// in light. The edge runs from x0 to x1 around baseY.
struct AuroraStyle {
  float x0 = 0, x1 = 0;                   // where the curtain starts and ends
  float baseY = 0, height = 0, wave = 0;  // edge position, ray height, edge waviness in pixels
  float folds = 3;                        // how many times the ribbon folds back
  float foldDepth = 0;                    // how far a fold swings sideways, in pixels
  Col low{}, high{};                      // colour at the edge and at the top of the rays
  float strength = 1;
  std::uint32_t seed = 1;
};
void PaintAurora(Canvas& c, const AuroraStyle& style);

// Additive glows: windows, lanterns, the sun's and moon's halos.
struct Glow {
  Box box{};
  float x = 0, y = 0, radius = 1;
  Col colour{};
};
Glow MakeGlow(float x, float y, float radius, Col colour, float reach = 8);
void PaintGlows(Canvas& c, const std::vector<Glow>& glows);

// A moon disc with soft maria, lit colour `colour`.
void PaintMoon(Canvas& c, float x, float y, float r, Col colour, std::uint32_t seed);

// The top edge (y in pixels) of a ridge, one value per column.
std::vector<float> MakeRidge(int width, std::uint32_t seed, float baseY, float amplitude, float wavelength,
                             int octaves, float ridgedness);

struct MountainStyle {
  Col snowLit{}, snowShadow{}, rock{}, haze{};
  float hazeAmount = 0;        // 0 near, towards 1 far (the layer becomes haze coloured)
  float mistBottom = 0;        // pixels above `bottom` that fade into mist (0: none)
  float lightFromLeft = 1;     // +1 light from the left, -1 from the right
  float rockAmount = 0.35f;    // share of bare rock
  float detail = 1;            // scale of the surface texture (1 for near mountains)
  std::uint32_t seed = 1;
};
// Paints the mountain under `top` down to row `bottom`.
void PaintMountain(Canvas& c, const std::vector<float>& top, float bottom, const MountainStyle& style);

// A snow field seen in perspective below a horizon: drifts, wind ripples, blue shadows, sparkle.
struct SnowStyle {
  float horizon = 0;           // the vanishing line (y)
  float startY = 0;            // first row painted
  std::vector<float> edge{};   // or, when given, the top edge of the field per column
  float endY = 1e9f;           // last row painted (exclusive), when a nearer field covers the rest
  Col lit{}, shadow{}, far{};  // near lit snow, shadowed snow, snow at the horizon
  float lightX = -1, lightZ = 0.5f;  // direction the light comes from, in the ground plane
  float drift = 1, ripple = 1;       // strength of large drifts and of small wind ripples
  float sparkle = 1;
  float worldScale = 1;
  // Broad pools of light and shade lying on the ground (gaps in clouds, the glow of a lamp, the
  // shade of a hill): brightness changes of about this share over several tiles.
  float pools = 0;
  float poolSize = 1;          // their size relative to the frame's width
  Col poolTint{1, 1, 1};       // the colour the lit pools take on
  std::uint32_t seed = 1;
};
void PaintSnowField(Canvas& c, const SnowStyle& style);
// The slope of that surface at (x, y) seen from the light: above 0 turns away from it (shadow).
float SnowShade(const Noise& n, const SnowStyle& s, float x, float y, int width);

// A snow-capped boulder resting on the ground at base, with its contact shadow.
struct Rock {
  float x = 0, base = 0, width = 0, height = 0;
  Col stone{}, snowLit{}, snowShadow{}, shadow{};
  float lightFromLeft = 1;
  std::uint32_t seed = 1;
};
void PaintRocks(Canvas& c, const std::vector<Rock>& rocks);

// A line of footprints (or, with `ski`, two parallel grooves) through a snow field, from a far point
// to a near one; widths are at the near end and shrink with distance towards the horizon.
struct Track {
  float farX = 0, farY = 0, nearX = 0, nearY = 0;
  float bend = 0;              // sideways sway of the path in pixels at its middle
  float width = 40;            // spacing of the two feet or skis at the near end
  float horizon = 0;
  Col shadow{};                // colour of the groove's floor (multiplied in)
  bool ski = false;
  std::uint32_t seed = 1;
};
void PaintTrack(Canvas& c, const Track& track);

// Mirrors the canvas above `horizon` into rows [y0, y1) with ripples, tinted and mixed with `water`.
struct WaterStyle {
  float horizon = 0, y0 = 0, y1 = 0;
  Col tint{1, 1, 1}, water;
  float mix = 0.3f;            // share of the water's own colour
  float ripple = 1;            // ripple amplitude scale
  float ice = 0;               // 0 open water, 1 snow-dusted ice with cracks
  float patchSize = 1;         // size of the snow patches on the ice
  float x0 = -1e9f, x1 = 1e9f; // the columns painted
  std::uint32_t seed = 1;
};
void PaintWater(Canvas& c, const WaterStyle& style);

// How a kind of conifer is built: its silhouette, branch layers, bark and snow load. The defaults
// are the common fir; a scene gives its own kind with StyleTrees.
struct FirStyle {
  float slender = 0.24f;       // half the width of the lowest tier, per unit of height
  int tiersMin = 6, tiersRange = 4;  // tiers per tree: tiersMin plus up to tiersRange - 1 by seed
  float taper = 1;             // outline of the stack of tiers: below 1 a full column, above 1 a narrow spire
  float tierNarrow = 0.62f;    // how much a tier narrows from its drooping lower edge to its top
  float tierCurve = 1;         // below 1 tiers bulge out (heavy spruce layers), above 1 they hang thin
  float droop = 0.035f;        // how far the branch tips hang down, per unit of height
  float lobes = 0.1f, lobesFine = 0.05f;  // waviness of the tier edges at two scales
  float lobeLength = 0.012f;   // length of a lobe along the trunk, per unit of height
  float fringe = 0.09f;        // feathery needle tufts along the edge
  float needleContrast = 0.25f;
  float trunk = 0.07f;         // trunk width, per unit of half width
  float trunkHeight = 0.07f;   // bare trunk below the lowest branches, per unit of height
  Col bark{};                  // the trunk's colour when barkMix > 0 (else the needles' dark)
  float barkMix = 0;
  float snowBand = 1;          // width of the snow along each tier's upper edge
  float snowClumps = 1;        // how much snow lies in clumps over the branches
  float lean = 0;              // the crown bends sideways by this share of the half width at the top
};

// Snow-laden conifers.
struct Tree {
  Box box{};
  float x = 0, base = 0, height = 0, halfWidth = 0;
  float snow = 0.6f;           // how much snow lies on the branches
  float haze = 0;              // mix towards the haze colour (distance)
  Col dark{}, lit{}, snowLit{}, snowShadow{}, hazeCol{};
  float lightFromLeft = 1;
  int tiers = 7;
  std::uint32_t seed = 1;
  FirStyle style;
};
Tree MakeTree(float x, float base, float height, std::uint32_t seed);
// Gives trees a kind of conifer (width, tiers and box follow from it).
void StyleTrees(std::vector<Tree>& trees, const FirStyle& style);
void PaintTrees(Canvas& c, const std::vector<Tree>& trees);
// Bare deciduous trees (birch, garden trees): branching strokes.
void PaintBareTree(Canvas& c, Rng& rng, float x, float base, float height, float width, Col bark, Col snow);

// Houses: a wall, a snow-covered roof, windows (lit or dark), an optional chimney.
struct House {
  Box box{};
  float left = 0, right = 0, base = 0, wallHeight = 0, roofHeight = 0, overhang = 0;
  Col wall{}, wallShadow{}, roofEdge{}, snowLit{}, snowShadow{}, window{}, frame{};
  float lit = 1;               // share of lit windows
  int floors = 1, windowsPerFloor = 2;
  bool chimney = true;
  bool gable = false;          // gable end facing the viewer instead of the eave
  float planks = 1;            // wooden planking strength
  float haze = 0;
  Col hazeCol{};
  std::uint32_t seed = 1;
};
void FinishHouse(House& h);
// The middle of a house's chimney stack and its top, where the smoke starts.
inline float ChimneyX(const House& h) { return h.left + (h.right - h.left) * 0.72f; }
inline float ChimneyTop(const House& h) { return h.base - h.wallHeight - h.roofHeight * 1.35f; }
void PaintHouses(Canvas& c, const std::vector<House>& houses);
// The glows of a house's lit windows, for PaintGlows.
void HouseGlows(const House& h, std::vector<Glow>& out, float radius, float strength);

// Blurs the whole canvas (a defocused background).
void Blur(Canvas& c, float radius);

// Falling snow: discs of varying size and blur, more and larger in front.
void PaintSnowfall(Canvas& c, Rng& rng, int count, float minR, float maxR, Col colour, float opacity);

// A chimney's smoke: a noise-shaped translucent plume rising from (x, y), drifting by `drift` pixels.
void PaintSmoke(Canvas& c, float x, float y, float height, float width, float drift, Col colour, float opacity,
                std::uint32_t seed);

// Scatter of objects along a band with sizes by depth: fills xs in [x0, x1) with Poisson-like spacing.
std::vector<float> Scatter(Rng& rng, float x0, float x1, float spacing, float jitter);

inline std::uint32_t Seed(Rng& rng) { return static_cast<std::uint32_t>(rng.Next()); }

// A ground for AddForest: the height of a per-column line at x (clamped to columns 0 to w - 1),
// lowered by drop so the trunks stand in the snow rather than on its edge.
inline auto GroundAlong(const std::vector<float>& line, int w, float drop) {
  return [&line, w, drop](float x) { return line[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, w - 1))] + drop; };
}

// A band of conifers standing on the ground line ground(x), with sizes varying around `height`.
template <class Ground>
void AddForest(std::vector<Tree>& trees, Rng& rng, float x0, float x1, float spacing, float height, Ground ground,
               float haze, Col hazeCol, float lightFromLeft) {
  for (float x : Scatter(rng, x0, x1, spacing, 0.6f)) {
    Tree t = MakeTree(x, ground(x) + static_cast<float>(rng.Range(0, height * 0.08)),
                      height * static_cast<float>(rng.Range(0.65, 1.25)), Seed(rng));
    t.haze = haze;
    t.hazeCol = hazeCol;
    t.lightFromLeft = lightFromLeft;
    trees.push_back(t);
  }
}

// The shadows the trees cast on the snow, towards (dirX, dirY) per unit of tree height (a low sun
// gives long shadows): darkened towards shade, softer far from the trunk.
void PaintTreeShadows(Canvas& c, const std::vector<Tree>& trees, float dirX, float dirY, Col shade, float strength);

// Orders trees back to front (a higher base is farther away).
void SortTrees(std::vector<Tree>& trees);
// Sets the colours of every tree.
void TintTrees(std::vector<Tree>& trees, Col dark, Col lit, Col snowLit, Col snowShadow);

}  // namespace assetgen::pictures
