// Landscapes as 3D height fields: a terrain sampled on a grid that follows the view (columns by
// direction, rows by the logarithm of distance), a front-to-back column renderer with a depth
// buffer, soft sun shadows marched over the grid, and a shader with snow by slope, height and wind,
// rock strata, occlusion in gullies and aerial perspective. Objects are placed on the ground through
// the same camera and depth, so they stand on it.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/colour.h"
#include "pictures/canvas.h"
#include "pictures/layers.h"

namespace assetgen::pictures {

// The eye at (x, y, z) in metres, y up, looking along +z; the picture plane is sheared rather than
// tilted, so verticals stay vertical and eye level falls on horizonRow.
struct TerrainCamera {
  float x = 0, y = 20, z = 0;
  float focal = 3000;                 // pixels per unit of tangent
  float centreX = 0, horizonRow = 0;  // the view axis on the picture
  float ScreenX(float wx, float wz) const { return centreX + focal * (wx - x) / (wz - z); }
  float ScreenY(float wy, float wz) const { return horizonRow - focal * (wy - y) / (wz - z); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 Normalised(Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}

// The ground's height at (x, z); cell is the grid's spacing there, so the function can leave out
// detail too fine to be seen.
using HeightFn = std::function<float(float x, float z, float cell)>;

// Ridged multifractal noise for peaks and ribs, about 0 to 1; octaves may be fractional (the last one
// fades in), so detail can fall off with distance without steps.
float RidgedPeaks(const Noise& n, float x, float z, float octaves);
// Plain fractal noise with fractional octaves, about -1 to 1.
float SmoothFbm(const Noise& n, float x, float z, float octaves);
// Octaves worth adding for a feature of `wavelength` on a grid of `cell`, at most `most`.
float OctavesFor(float wavelength, float cell, float most);

// What the shader knows of one visible ground point.
struct GroundPoint {
  float x = 0, y = 0, z = 0;          // world position
  float distance = 0;                 // along the view axis
  Vec3 normal;
  float shadow = 1;                   // 1 in full sun
  float hollow = 0;                   // above 0 in gullies and hollows, below 0 on ribs and crests
  float open = 1;                     // below 1 at the feet of trees (less sky light)
  float footprint = 1;                // metres per pixel there
};

// A tree of `height` metres standing on the ground at (x, z).
struct Stand {
  float x = 0, z = 0, height = 10;
};

class Terrain {
 public:
  Terrain(const TerrainCamera& camera, int width, int height, const HeightFn& ground, float nearZ, float farZ,
          int gridColumns, int gridRows);

  // Soft shadows from a light in direction `towardsLight`, marched over the grid up to `reach` metres.
  void CastShadows(Vec3 towardsLight, float reach, float softness);
  // The shadows the trees standing at `stands` cast on the ground, and the darker snow at their feet.
  void CastTreeShadows(const std::vector<Stand>& stands, Vec3 towardsLight);
  // Renders the depth buffer of the whole picture.
  void Render();

  const TerrainCamera& Camera() const { return camera_; }
  // The grid's height at (x, z) (bilinear), or the function's where the grid does not reach.
  float HeightAt(float x, float z) const;
  // The ground's distance seen through pixel (x, y), or 0 where the sky shows.
  float DepthAt(int x, int y) const;
  bool Covered(int x, int y) const { return DepthAt(x, y) > 0; }
  // True when the ground point at (x, z) is seen (not hidden behind nearer ground) and on screen.
  bool Sees(float x, float z) const;
  // The highest row of ground in column x (the skyline), the picture's height where none.
  float Skyline(int x) const { return skyline_[static_cast<std::size_t>(std::clamp(x, 0, width_ - 1))]; }
  GroundPoint PointAt(int x, int y) const;

  // Paints the ground over c: shade(point, pixel) returns the ground's colour for a covered pixel.
  // Edges against the sky and against farther ground are smoothed by their coverage.
  void Paint(Canvas& c, const std::function<Col(const GroundPoint&, int x, int y)>& shade) const;
  // Paints again only the ground nearer than `distance` inside box: ground in front of an object
  // painted over it (a snow bank against a wall) hides the object again.
  void PaintInFront(Canvas& c, Box box, float distance, const std::function<Col(const GroundPoint&, int x, int y)>& shade) const;

 private:
  struct Node {
    float h = 0, hs = 0, hv = 0;  // height and its slopes along the grid's columns and rows
    float shadow = 1, hollow = 0, open = 1;
  };
  float RowZ(float v) const;
  float RowOf(float z) const;
  float ColumnOf(float x, float z) const;
  Node Sample(float gi, float gv) const;
  float HeightOnGrid(float gi, float gv) const;
  void TreeShade(float x, float z, float& shadow, float& open) const;
  static constexpr float kBucket = 24.0f;
  static std::int64_t BucketKey(int bx, int bz) { return (static_cast<std::int64_t>(bx) << 32) ^ static_cast<std::uint32_t>(bz); }

  TerrainCamera camera_;
  int width_, height_;
  HeightFn ground_;
  float nearZ_, farZ_;
  int gw_, gh_;
  float s0_, ds_, logStep_;
  std::vector<Node> grid_;
  std::vector<float> hit_;      // per pixel: fractional grid row of the ground seen, -1 for sky
  std::vector<float> edge_;     // per pixel: share to take from the pixel above (>0) or below (<0)
  std::vector<float> skyline_;
  std::vector<Stand> stands_;
  std::unordered_map<std::int64_t, std::vector<int>> buckets_;
  float treeDirX_ = 0, treeDirZ_ = 1, treeStretch_ = 1;
};

// The light and colours of a snowy mountain landscape, for ShadeSnowAndRock.
struct TerrainLook {
  Vec3 sun{0, 1, 0};                       // towards the light
  Col sunLight{1, 1, 1}, skyLight{0.3f, 0.35f, 0.5f}, bounce{0.1f, 0.1f, 0.12f};
  Col snow{0.92f, 0.93f, 0.96f}, rock{0.12f, 0.11f, 0.12f}, rockAlt{0.2f, 0.16f, 0.14f};
  Col haze{0.6f, 0.7f, 0.9f}, hazeSun{1, 0.9f, 0.8f};  // aerial perspective, away from and towards the sun
  float hazeDistance = 8000;               // metres for about 63% haze
  float hazeHeight = 1500;                 // haze thins above this height
  float snowSlope = 0.75f;                 // normal's y below which snow slides off
  float snowLine = -1e9f;                  // below this height there is no bare rock at all
  Vec3 wind{1, 0, 0};                      // the wind blows towards; windward faces lose snow
  float windStrip = 0.25f;
  float strata = 40;                       // metres between rock bands
  float sparkle = 0.6f;
  float detail = 1;                        // strength of the small-scale relief
  float ripples = 0;                       // wind ripples in the snow close by
  std::uint32_t seed = 1;
};
Col ShadeSnowAndRock(const TerrainLook& look, const Noise& n, const GroundPoint& g, int px, int py);
// Aerial perspective alone, for objects standing in the landscape at `distance` and `height`.
Col AddHaze(const TerrainLook& look, Col c, float distance, float height, Vec3 viewDir);

// The share of light reaching ground point p past a box (a hut, a rock) from direction towardsLight.
float BoxLight(Vec3 p, Vec3 boxMin, Vec3 boxMax, Vec3 towardsLight);

// A line across the ground (a ski track, a path), as world points; finds the distance to it quickly.
class GroundLine {
 public:
  GroundLine(std::vector<std::pair<float, float>> points, float reach);
  // The distance from (x, z) to the line, up to reach (beyond it, reach); along is the position on
  // the line from 0 at its first point to 1 at its last.
  float Distance(float x, float z, float& along) const;

 private:
  static std::int64_t Key(int bx, int bz) { return (static_cast<std::int64_t>(bx) << 32) ^ static_cast<std::uint32_t>(bz); }
  std::vector<std::pair<float, float>> points_;
  float reach_, cell_;
  std::unordered_map<std::int64_t, std::vector<int>> buckets_;
};

// Conifers standing on the terrain: world positions to picture trees, hidden ones dropped, with
// haze by distance and sizes from the camera. Returned back to front.
std::vector<Tree> PlaceTrees(const Terrain& t, const TerrainLook& look, const std::vector<Stand>& stands, Col dark,
                             Col lit, Col snowLit, Col snowShadow, std::uint32_t seed);

// Boulders of `size` metres lying on the terrain at (x, z), hidden ones dropped, back to front.
struct Boulder {
  float x = 0, z = 0, size = 1, flat = 0.5f;
};
std::vector<Rock> PlaceRocks(const Terrain& t, const TerrainLook& look, const std::vector<Boulder>& boulders, Col stone,
                             Col snowLit, Col snowShadow, Col shadow, std::uint32_t seed);

}  // namespace assetgen::pictures
