// The height-field renderer: the grid, its shadows, the column renderer and the snow-and-rock shader.
#include "pictures/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace assetgen::pictures {

namespace {

// The octave rotation Noise uses, so the lattice does not show.
inline void NextOctave(float& x, float& z) {
  // Each octave turns the point about 37 degrees and doubles its scale, since (1.6, 1.2) has
  // length 2. The new x waits in nx because the z line still needs the old x.
  const float nx = 1.6f * x - 1.2f * z + 17.3f;
  z = 1.2f * x + 1.6f * z + 31.7f;
  x = nx;
}

}  // namespace

float RidgedPeaks(const Noise& n, float x, float z, float octaves) {
  float sum = 0, amp = 0.5f, weight = 1, norm = 0;
  const int whole = static_cast<int>(std::ceil(octaves));
  for (int i = 0; i < whole; ++i) {
    const float fade = std::min(1.0f, octaves - static_cast<float>(i));
    float signal = 1.0f - std::fabs(n.Noise2(x, z));
    signal *= signal;
    // Each octave is weighted by the one before, so valleys stay smooth and crests get the detail.
    signal *= weight;
    // The weight carries into the next pass: a signal of 0.5 or more passes the next octave at
    // full strength, 0.1 lets through only a fifth of it.
    weight = Clamp01(signal * 2.0f);
    sum += signal * amp * fade;
    norm += amp;
    amp *= 0.5f;
    NextOctave(x, z);
  }
  // The divisor is fixed at 0.75, the sum of the first two amplitudes, and does not follow norm.
  // The large shapes therefore keep their height when the octave count changes. norm only tells
  // whether the loop ran at all.
  return norm > 0 ? sum / 0.75f : 0;
}

// Plain sum of octaves with halving amplitudes and the same fractional last octave as RidgedPeaks.
// The divisor is constant here too, so adding fine octaves leaves the coarse ones as they were.
float SmoothFbm(const Noise& n, float x, float z, float octaves) {
  float sum = 0, amp = 1;
  const int whole = static_cast<int>(std::ceil(octaves));
  for (int i = 0; i < whole; ++i) {
    const float fade = std::min(1.0f, octaves - static_cast<float>(i));
    sum += n.Noise2(x, z) * amp * fade;
    amp *= 0.5f;
    NextOctave(x, z);
  }
  return sum / 1.6f;
}

// Counts how many halvings of the wavelength fit before a wave gets shorter than about 2.5 cells.
// A wavelength of 12 and a cell of 0.3 give log2(12 / 0.75) = 4. At least one octave is returned
// however coarse the cell is, so most must not be below 1.
float OctavesFor(float wavelength, float cell, float most) {
  return std::clamp(std::log2(wavelength / std::max(1e-3f, 2.5f * cell)), 1.0f, most);
}

// Columns of the grid are even steps of s, sideways offset divided by distance, and rows are even
// steps of the logarithm of distance. This needs nearZ above 0, farZ beyond it, and at least two
// columns and two rows, as both step sizes divide by the count less one.
Terrain::Terrain(const TerrainCamera& camera, int width, int height, const HeightFn& ground, float nearZ, float farZ,
                 int gridColumns, int gridRows)
    : camera_(camera), width_(width), height_(height), ground_(ground), nearZ_(nearZ), farZ_(farZ), gw_(gridColumns),
      gh_(gridRows) {
  // The grid reaches well beyond the picture's sides, so shadows can come from ground out of view.
  const float sLeft = -camera_.centreX / camera_.focal, sRight = (width - camera_.centreX) / camera_.focal;
  // The margin is added on both sides. For a picture spanning s from -0.5 to 0.5 it is 0.3, and
  // the grid spans -0.8 to 0.8.
  const float margin = (sRight - sLeft) * 0.3f;
  s0_ = sLeft - margin;
  ds_ = (sRight - sLeft + 2 * margin) / static_cast<float>(gw_ - 1);
  // Equal ratios between rows: from 1 to 1000 with four rows, the distances are 1, 10, 100 and
  // 1000. Near ground thus gets rows as dense, for its size on screen, as far ground.
  logStep_ = std::log(farZ_ / nearZ_) / static_cast<float>(gh_ - 1);
  grid_.resize(static_cast<std::size_t>(gw_) * gh_);
  ForEachIndex(gh_, [&](int j) {
    const float d = RowZ(static_cast<float>(j));
    // Node spacing grows with distance in both directions. The larger of the two spacings is
    // handed to the ground function as the size of detail the grid can hold here.
    const float cell = d * std::max(ds_, logStep_);
    for (int i = 0; i < gw_; ++i) {
      const float s = s0_ + ds_ * static_cast<float>(i);
      grid_[static_cast<std::size_t>(j) * gw_ + i].h = ground_(camera_.x + s * d, camera_.z + d, cell);
    }
  });
  // Slopes by central differences, and hollows as the height below the mean of the surroundings.
  constexpr int r = 5;
  // The mean over an 11 by 11 window is taken in two passes, first along rows and then down
  // columns, which costs 22 reads a node where the full square would cost 121. The second pass
  // needs the first complete, since it reads rows on both sides.
  std::vector<float> rowMean(grid_.size());
  ForEachIndex(gh_, [&](int j) {
    for (int i = 0; i < gw_; ++i) {
      float sum = 0;
      int count = 0;
      for (int k = std::max(0, i - r); k <= std::min(gw_ - 1, i + r); ++k, ++count) sum += grid_[static_cast<std::size_t>(j) * gw_ + k].h;
      rowMean[static_cast<std::size_t>(j) * gw_ + i] = sum / static_cast<float>(count);
    }
  });
  ForEachIndex(gh_, [&](int j) {
    const float d = RowZ(static_cast<float>(j));
    // Turns the height difference into a ratio to the window's half width. With d = 100 and ds_ =
    // 0.01 that half width is 5, so a node 2.5 below the mean gets a hollow of 0.5. Crests come
    // out negative.
    const float scale = 1.0f / (d * ds_ * r);
    for (int i = 0; i < gw_; ++i) {
      Node& node = grid_[static_cast<std::size_t>(j) * gw_ + i];
      // Indices are clamped to the grid, so border nodes take their difference over one step
      // instead of two and get about half the slope.
      const auto h = [&](int a, int b) {
        return grid_[static_cast<std::size_t>(std::clamp(b, 0, gh_ - 1)) * gw_ + std::clamp(a, 0, gw_ - 1)].h;
      };
      // These slopes are in grid terms: hs is height per unit of s, hv height per row. PointAt
      // turns them into slopes over the ground.
      node.hs = (h(i + 1, j) - h(i - 1, j)) / (2 * ds_);
      node.hv = (h(i, j + 1) - h(i, j - 1)) * 0.5f;
      float sum = 0;
      int count = 0;
      for (int k = std::max(0, j - r); k <= std::min(gh_ - 1, j + r); ++k, ++count) sum += rowMean[static_cast<std::size_t>(k) * gw_ + i];
      node.hollow = std::clamp((sum / static_cast<float>(count) - node.h) * scale, -2.0f, 2.0f);
    }
  });
  // A hit of -1 means no ground covers the pixel, and a skyline equal to the picture's height
  // means no ground in that column. Render fills in all three arrays, so the queries and painting
  // that read them must come after it.
  hit_.assign(static_cast<std::size_t>(width_) * height_, -1.0f);
  edge_.assign(hit_.size(), 0.0f);
  skyline_.assign(static_cast<std::size_t>(width_), static_cast<float>(height_));
}

// RowZ and RowOf are inverses between a fractional row and a distance from the camera, not a world
// z. ColumnOf likewise takes a world x but a camera distance, which must not be zero.
float Terrain::RowZ(float v) const { return nearZ_ * std::exp(v * logStep_); }
float Terrain::RowOf(float d) const { return std::log(d / nearZ_) / logStep_; }
float Terrain::ColumnOf(float x, float d) const { return ((x - camera_.x) / d - s0_) / ds_; }

// Blends all fields of the four nodes around a fractional position. The clamp stops just short of
// the last row and column so that the neighbours at i + 1 and j + 1 exist; positions off the grid
// take the border's values.
Terrain::Node Terrain::Sample(float gi, float gv) const {
  gi = std::clamp(gi, 0.0f, static_cast<float>(gw_ - 1) - 1e-3f);
  gv = std::clamp(gv, 0.0f, static_cast<float>(gh_ - 1) - 1e-3f);
  const int i = static_cast<int>(gi), j = static_cast<int>(gv);
  const float fx = gi - i, fy = gv - j;
  const Node& a = grid_[static_cast<std::size_t>(j) * gw_ + i];
  const Node& b = grid_[static_cast<std::size_t>(j) * gw_ + i + 1];
  const Node& c = grid_[static_cast<std::size_t>(j + 1) * gw_ + i];
  const Node& e = grid_[static_cast<std::size_t>(j + 1) * gw_ + i + 1];
  const auto mix = [&](float Node::*m) {
    const float top = a.*m + (b.*m - a.*m) * fx, bottom = c.*m + (e.*m - c.*m) * fx;
    return top + (bottom - top) * fy;
  };
  Node out;
  out.h = mix(&Node::h);
  out.hs = mix(&Node::hs);
  out.hv = mix(&Node::hv);
  out.shadow = mix(&Node::shadow);
  out.hollow = mix(&Node::hollow);
  out.open = mix(&Node::open);
  return out;
}

// The same blend as Sample for the height alone, because CastShadows calls it at every step of
// every ray.
float Terrain::HeightOnGrid(float gi, float gv) const {
  gi = std::clamp(gi, 0.0f, static_cast<float>(gw_ - 1) - 1e-3f);
  gv = std::clamp(gv, 0.0f, static_cast<float>(gh_ - 1) - 1e-3f);
  const int i = static_cast<int>(gi), j = static_cast<int>(gv);
  const float fx = gi - i, fy = gv - j;
  const std::size_t k = static_cast<std::size_t>(j) * gw_ + i;
  const float top = grid_[k].h + (grid_[k + 1].h - grid_[k].h) * fx;
  const float bottom = grid_[k + gw_].h + (grid_[k + gw_ + 1].h - grid_[k + gw_].h) * fx;
  return top + (bottom - top) * fy;
}

// Inside the grid the height comes from the nodes, so that objects stand on the surface that is
// drawn. Outside it the ground function is asked directly, with a cell of 1.
float Terrain::HeightAt(float x, float z) const {
  const float d = z - camera_.z;
  if (d < nearZ_ || d > farZ_) return ground_(x, z, 1.0f);
  const float gi = ColumnOf(x, d);
  if (gi < 0 || gi > static_cast<float>(gw_ - 1)) return ground_(x, z, 1.0f);
  return Sample(gi, RowOf(d)).h;
}

// Walks from each node towards the light l and keeps the smallest share of light met on the way.
// It reads heights only and stores its result in the nodes, where PointAt picks it up, so it has
// to run before painting.
void Terrain::CastShadows(Vec3 l, float reach, float softness) {
  l = Normalised(l);
  std::vector<float> shade(grid_.size(), 1.0f);
  ForEachIndex(gh_, [&](int j) {
    const float d = RowZ(static_cast<float>(j));
    const float cell = d * std::max(ds_, logStep_);
    for (int i = 0; i < gw_; ++i) {
      const float s = s0_ + ds_ * static_cast<float>(i);
      // px is a world position but pz is the distance from the camera, as RowOf and ColumnOf
      // expect.
      const float px = camera_.x + s * d, pz = d, py = grid_[static_cast<std::size_t>(j) * gw_ + i].h;
      float lit = 1.0f;
      // Starting a cell and a half away keeps the node's own surroundings from shading it.
      float t = cell * 1.5f;
      while (t < reach && lit > 0.0f) {
        const float qd = pz + l.z * t;
        // A ray that leaves the grid stops and keeps the light it has so far; ground beyond the
        // grid casts no shadow.
        if (qd < nearZ_ || qd > farZ_) break;
        const float gi = ColumnOf(px + l.x * t, qd);
        if (gi < 0 || gi > static_cast<float>(gw_ - 1)) break;
        const float ground = HeightOnGrid(gi, RowOf(qd));
        // Height of the ray over the ground at this step. With t = 100, softness = 0.02 and cell =
        // 1 the soft zone is 5 high: 2.5 above gives full light, level gives 0.5, and 2.5 below
        // gives none.
        const float above = py + l.y * t - ground;
        // The share of the sun's disc above the ground there, wider with distance: soft edges.
        lit = std::min(lit, Clamp01(0.5f + above / (softness * t + 3.0f * cell)));
        // Steps lengthen with distance, which keeps long rays cheap. The added half cell keeps the
        // first steps from being tiny.
        t *= 1.1f;
        t += cell * 0.5f;
      }
      shade[static_cast<std::size_t>(j) * gw_ + i] = lit;
    }
  });
  for (std::size_t k = 0; k < grid_.size(); ++k) grid_[k].shadow = shade[k];
}

// Works out one shadow direction and length factor for all trees and sorts the trees into buckets
// for TreeShade. PointAt applies the result, so this too must come before painting.
void Terrain::CastTreeShadows(const std::vector<Stand>& stands, Vec3 l) {
  l = Normalised(l);
  // The floor keeps the direction finite when the light is straight overhead.
  const float flat = std::max(0.05f, std::sqrt(l.x * l.x + l.z * l.z));
  treeDirX_ = -l.x / flat;
  treeDirZ_ = -l.z / flat;
  // Shadow length per unit of tree height. For l = (0.6, 0.8, 0) it is 0.75, so a tree 10 high
  // casts 7.5 towards negative x. The cap of 6 holds shadows in bounds under a low sun.
  treeStretch_ = std::min(6.0f, flat / std::max(0.08f, l.y));
  // The buckets hold indices into this copy, so the two must be replaced together.
  stands_ = stands;
  // Buckets of the ground in squares; a tree is listed in every square its shadow or foot reaches.
  buckets_.clear();
  for (std::size_t k = 0; k < stands_.size(); ++k) {
    const Stand& s = stands_[k];
    // The reach of 0.45 heights must stay above what TreeShade uses: its foot darkening goes out
    // to 0.28 * 1.5 = 0.42 heights. A smaller reach would cut shadows off at bucket borders.
    const float len = s.height * treeStretch_, r = s.height * 0.45f;
    const float ex = s.x + treeDirX_ * len, ez = s.z + treeDirZ_ * len;
    // floor, not a plain cast, because a cast rounds towards zero and would merge the squares on
    // either side of the origin.
    const int x0 = static_cast<int>(std::floor((std::min(s.x, ex) - r) / kBucket)), x1 = static_cast<int>(std::floor((std::max(s.x, ex) + r) / kBucket));
    const int z0 = static_cast<int>(std::floor((std::min(s.z, ez) - r) / kBucket)), z1 = static_cast<int>(std::floor((std::max(s.z, ez) + r) / kBucket));
    for (int bz = z0; bz <= z1; ++bz)
      for (int bx = x0; bx <= x1; ++bx) buckets_[BucketKey(bx, bz)].push_back(static_cast<int>(k));
  }
}

// Multiplies into shadow and open, so the caller must have set both first. One bucket is enough,
// as each tree is listed in all the squares it can affect, and once in each, so no tree counts
// twice.
void Terrain::TreeShade(float x, float z, float& shadow, float& open) const {
  if (buckets_.empty()) return;
  const auto it = buckets_.find(BucketKey(static_cast<int>(std::floor(x / kBucket)), static_cast<int>(std::floor(z / kBucket))));
  if (it == buckets_.end()) return;
  for (const int k : it->second) {
    const Stand& s = stands_[static_cast<std::size_t>(k)];
    const float r = s.height * 0.28f, len = s.height * treeStretch_;
    const float fx = x - s.x, fz = z - s.z;
    // Position along the shadow, 0 at the foot and 1 at the tip. Heights must be positive, since
    // len is the divisor.
    const float along = std::clamp((fx * treeDirX_ + fz * treeDirZ_) / len, 0.0f, 1.0f);
    const float ax = fx - treeDirX_ * along * len, az = fz - treeDirZ_ * along * len;
    const float across = std::sqrt(ax * ax + az * az);
    // A cone like the crown: widest a little out from the foot, narrowing to the tip.
    const float half = r * (1.0f - along) * std::min(1.0f, 0.55f + along * 5.0f);
    // On the cone's outline cover is 0.3, and the soft border widens from 0.12 of r at the foot to
    // 0.62 at the tip.
    const float cover = Clamp01((half - across) / (r * (0.12f + 0.5f * along)) + 0.3f);
    // Even full cover leaves a tenth of the sun. Overlapping trees multiply, so the order of the
    // bucket does not matter.
    if (cover > 0) shadow *= 1.0f - 0.9f * cover;
    // Ground near the trunk sees less sky: open falls to 0.45 of its value at the foot and
    // recovers at 1.5 r, which is 4.2 for a tree 10 high.
    const float foot = std::sqrt(fx * fx + fz * fz) / (r * 1.5f);
    if (foot < 1) open *= 0.45f + 0.55f * foot * foot;
  }
}

// Draws each picture column from the nearest grid row to the farthest. top is the highest point
// reached so far, with y growing downwards, and ground shows only where it rises above that. A
// picture column has one fixed s, so the same pair of grid columns serves it at all distances.
void Terrain::Render() {
  ForEachIndex(width_, [&](int x) {
    const float s = (x + 0.5f - camera_.centreX) / camera_.focal;
    const float gi = std::clamp((s - s0_) / ds_, 0.0f, static_cast<float>(gw_ - 1) - 1e-3f);
    const int i = static_cast<int>(gi);
    const float f = gi - i;
    float top = static_cast<float>(height_), prevY = top;
    for (int j = 0; j < gh_; ++j) {
      const Node& a = grid_[static_cast<std::size_t>(j) * gw_ + i];
      const Node& b = grid_[static_cast<std::size_t>(j) * gw_ + i + 1];
      const float hgt = a.h + (b.h - a.h) * f;
      const float d = RowZ(static_cast<float>(j));
      const float y = camera_.horizonRow - camera_.focal * (hgt - camera_.y) / d;
      // The nearest row also fills everything beneath it, so no gap is left at the bottom of the
      // picture.
      if (j == 0) {
        for (int r = std::max(0, static_cast<int>(std::ceil(y - 0.5f))); r < height_; ++r)
          hit_[static_cast<std::size_t>(r) * width_ + x] = 0;
        top = std::min(top, y);
        prevY = y;
        continue;
      }
      if (y < top) {
        // Where the ground had been hidden, the new rows are a farther surface behind an edge.
        if (prevY > top + 1.0f) {
          const int r = static_cast<int>(std::floor(top));
          // Stores how much of the pixel at the edge belongs to the other surface. With top = 10.3
          // the near ground owns row 10 and 0.3 is to be mixed in from the row above. With top =
          // 10.8 the farther one owns it and -0.2 means a fifth from the row below.
          if (r >= 0 && r < height_) edge_[static_cast<std::size_t>(r) * width_ + x] = top <= r + 0.5f ? top - r : -(r + 1 - top);
        }
        // A pixel belongs to the ground when its centre, r + 0.5, is at or below the line: y =
        // 10.4 starts at row 10, y = 10.6 at row 11. r1 uses the same rounding on top, so no pixel
        // is filled twice.
        const int r0 = std::max(0, static_cast<int>(std::ceil(y - 0.5f))), r1 = static_cast<int>(std::ceil(top - 0.5f));
        for (int r = r0; r < std::min(r1, height_); ++r) {
          // Fraction of the way from grid row j - 1 to j. With prevY = 20, y = 10 and r = 14 it is
          // 0.55. It is measured from prevY even when the lower part is hidden, so the hit stays
          // on the right spot of the slope.
          const float t = (prevY - (r + 0.5f)) / std::max(1e-4f, prevY - y);
          hit_[static_cast<std::size_t>(r) * width_ + x] = static_cast<float>(j - 1) + Clamp01(t);
        }
        top = y;
      }
      prevY = y;
    }
    skyline_[static_cast<std::size_t>(x)] = std::max(0.0f, top);
    const int r = static_cast<int>(std::floor(top));
    // The last crest gets the same edge value, this time against whatever lies behind the terrain.
    if (r >= 0 && r < height_) edge_[static_cast<std::size_t>(r) * width_ + x] = top <= r + 0.5f ? top - r : -(r + 1 - top);
  });
}

// Returns 0 both outside the picture and where no ground was hit, so callers must treat 0 as open
// sky, not as very near.
float Terrain::DepthAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const float v = hit_[static_cast<std::size_t>(y) * width_ + x];
  return v < 0 ? 0 : RowZ(v);
}

// Tells whether the foot of an object at this spot would show. Feet up to 200 rows below the
// picture still count, since the object may reach up into view.
bool Terrain::Sees(float x, float z) const {
  const float d = z - camera_.z;
  if (d < nearZ_ || d > farZ_) return false;
  const float sx = camera_.ScreenX(x, z), sy = camera_.ScreenY(HeightAt(x, z), z);
  if (sx < 0 || sx >= static_cast<float>(width_) || sy < 1 || sy >= static_cast<float>(height_ + 200)) return false;
  if (sy >= static_cast<float>(height_)) return true;  // below the picture's edge, nothing can hide it
  // Looks one row above the foot. If a nearer ridge covers that pixel, its depth is smaller and
  // the spot is hidden. The half per cent of slack absorbs rounding: for d = 200 the depth must
  // exceed 199.
  const float seen = DepthAt(static_cast<int>(sx), static_cast<int>(sy) - 1);
  return seen == 0 || seen > d * 0.995f;
}

// Must be called only for a pixel with a hit of 0 or more, which Paint and PaintInFront check
// first.
GroundPoint Terrain::PointAt(int x, int y) const {
  GroundPoint g;
  const float v = hit_[static_cast<std::size_t>(y) * width_ + x];
  const float s = (x + 0.5f - camera_.centreX) / camera_.focal;
  const Node n = Sample((s - s0_) / ds_, v);
  const float d = RowZ(v);
  g.distance = d;
  g.x = camera_.x + s * d;
  g.z = camera_.z + d;
  g.y = n.h;
  const float hx = n.hs / d;
  // Walking straight away from the camera at a fixed x also changes s, by -s / d per unit. The
  // second term takes that sideways part out; without it normals would tilt wrongly towards the
  // picture's sides.
  const float hz = n.hv / (d * logStep_) - hx * s;
  g.normal = Normalised({-hx, 1.0f, -hz});
  g.shadow = n.shadow;
  g.hollow = n.hollow;
  g.open = n.open;
  TreeShade(g.x, g.z, g.shadow, g.open);
  // Width of ground one pixel covers, used by the shader to choose its octaves.
  g.footprint = d / camera_.focal;
  return g;
}

// Shades first and blends edges second. The blend reads the unblended colours of neighbouring
// rows, so it cannot write into the array it reads. The canvas must have the terrain's size.
void Terrain::Paint(Canvas& c, const std::function<Col(const GroundPoint&, int x, int y)>& shade) const {
  // Starting from the canvas keeps the pixels without ground and lets crests blend with the sky
  // already painted there.
  std::vector<Col> colour(c.px);
  ForEachIndex(height_, [&](int y) {
    for (int x = 0; x < width_; ++x) {
      if (hit_[static_cast<std::size_t>(y) * width_ + x] < 0) continue;
      colour[static_cast<std::size_t>(y) * width_ + x] = shade(PointAt(x, y), x, y);
    }
  });
  ForEachIndex(height_, [&](int y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * width_ + x;
      const float e = edge_[k];
      Col p = colour[k];
      if (e > 0 && y > 0) p = Lerp(p, colour[k - width_], e);
      if (e < 0 && y + 1 < height_) p = Lerp(p, colour[k + width_], -e);
      c.px[k] = p;
    }
  });
}

// Paints again only the ground nearer than distance, so it covers objects drawn earlier that stand
// behind it. Edges are not blended here.
void Terrain::PaintInFront(Canvas& c, Box box, float distance, const std::function<Col(const GroundPoint&, int x, int y)>& shade) const {
  ForBox(c, box, [&](int x, int y, Col& p) {
    const float v = hit_[static_cast<std::size_t>(y) * width_ + x];
    if (v < 0 || RowZ(v) >= distance) return;
    p = shade(PointAt(x, y), x, y);
  });
}

Col AddHaze(const TerrainLook& look, Col c, float distance, float height, Vec3 view) {
  // Haze thins with height: full at 0 and below, about 0.37 of it at hazeHeight.
  const float thin = std::exp(-std::max(0.0f, height) / look.hazeHeight);
  // At ground level a distance equal to hazeDistance gives a haze share of about 0.63, and the
  // share approaches 1 without passing it.
  const float f = 1.0f - std::exp(-distance / look.hazeDistance * thin);
  const Vec3 sun = Normalised({look.sun.x, 0.0f, look.sun.z});
  // Only the compass direction of the sun counts. The sixth power keeps the warm part narrow: a
  // cosine of 0.5 leaves under 0.02.
  const float towards = std::pow(Clamp01(view.x * sun.x + view.z * sun.z), 6.0f);
  return Lerp(c, Lerp(look.haze, look.hazeSun, towards), f);
}

Col ShadeSnowAndRock(const TerrainLook& look, const Noise& n, const GroundPoint& g, int px, int py) {
  const float fp = g.footprint;
  // Small relief the grid cannot hold: wind-carved snow and broken rock, only where it can be seen.
  Vec3 nrm = g.normal;
  const float bumpOct = OctavesFor(12.0f, fp, 4.0f);
  // The offsets 41 and 7 read the noise elsewhere, so the tilts in x and z are not the same
  // pattern.
  const float bx = SmoothFbm(n, g.x / 12.0f, g.z / 12.0f, bumpOct), bz = SmoothFbm(n, g.x / 12.0f + 41.0f, g.z / 12.0f + 7.0f, bumpOct);
  nrm = Normalised({nrm.x + 0.35f * look.detail * bx, nrm.y, nrm.z + 0.35f * look.detail * bz});
  if (look.ripples > 0 && fp < 0.05f) {
    // Wind ripples in the snow close by: fine crests across the wind, steeper on their lee side.
    const float across = (g.x * look.wind.x + g.z * look.wind.z) / 0.35f, along = (g.z * look.wind.x - g.x * look.wind.z) / 3.0f;
    const float wob = SmoothFbm(n, along * 0.3f + 5.0f, across * 0.1f, 2);
    const float phase = across + 1.5f * wob;
    const float saw = phase - std::floor(phase);
    // Three quarters of each ripple slope by 1 and the last quarter by -3, which averages to zero,
    // so ripples do not tilt the snow as a whole.
    const float slope = (saw < 0.75f ? 1.0f : -3.0f) * look.ripples * Smooth(0.05f, 0.015f, fp) *
                        Smooth(0.0f, 0.5f, SmoothFbm(n, g.x / 9.0f + 1.0f, g.z / 9.0f, 3));
    nrm = Normalised({nrm.x - look.wind.x * slope * 0.07f, nrm.y, nrm.z - look.wind.z * slope * 0.07f});
  }
  const float steep = 1.0f - nrm.y;
  // Snow: slides off steep faces, lies in gullies and on ledges, is stripped from windward faces.
  const float breakup = SmoothFbm(n, g.x / 90.0f + 13.0f, g.z / 90.0f, OctavesFor(90.0f, fp, 5.0f));
  // Positive only where the face looks into the wind. Dividing by steepness makes it depend on the
  // direction faced; the 0.1 guards level ground.
  const float windward = std::max(0.0f, -(nrm.x * look.wind.x + nrm.z * look.wind.z)) / std::max(0.1f, steep + 0.1f);
  // The score starts from how level the ground is. Hollows raise it, and the wind's part is
  // multiplied by steep, so level snow loses nothing.
  float snow = Smooth(look.snowSlope - 0.16f, look.snowSlope + 0.04f,
                      nrm.y + 0.22f * breakup + 0.35f * g.hollow - look.windStrip * std::min(1.0f, windward) * steep);
  // Taking the maximum means altitude can add snow but never remove it.
  snow = std::max(snow, Smooth(look.snowLine, look.snowLine - 200.0f, g.y));
  // Rock in dipping bands of strata warped by the folds, broken by fractures, darker in clefts.
  const float warp = 30.0f * SmoothFbm(n, g.x / 400.0f, g.z / 400.0f, 3) + 0.18f * g.x;
  const float grain = SmoothFbm(n, g.x / 6.0f + 3.0f, g.z / 6.0f, OctavesFor(6.0f, fp, 3.0f));
  const float blocks = SmoothFbm(n, g.x / 45.0f + 21.0f, g.y / 30.0f, OctavesFor(45.0f, fp, 4.0f));
  // One band per look.strata of height. The warp includes 0.18 of x, so the layers dip by 18 over
  // 100 units.
  const float band = 0.5f + 0.5f * std::sin((g.y + warp) / look.strata * 6.2832f + 2.5f * blocks);
  Col rock = Lerp(look.rock, look.rockAlt, Clamp01(0.25f + 0.45f * band + 0.5f * blocks)) * (0.82f + 0.3f * grain);
  rock = rock * (1.0f - 0.45f * Clamp01(g.hollow)) * (1.0f + 0.3f * Clamp01(-g.hollow));
  const float wisps = SmoothFbm(n, g.x / 25.0f + 9.0f, g.z / 25.0f + 2.0f, OctavesFor(25.0f, fp, 3.0f));
  Col snowCol = look.snow * (0.94f + 0.06f * wisps);
  const Col albedo = Lerp(rock, snowCol, snow);
  // Light: the sun with its soft shadow, the sky from above (less in hollows and under trees).
  const Vec3 l = Normalised(look.sun);
  const float sunDot = std::max(0.0f, nrm.x * l.x + nrm.y * l.y + nrm.z * l.z);
  // A level surface gets the full sky and an upright one 0.55 of it.
  const float sky = (0.55f + 0.45f * nrm.y) * g.open * (1.0f - 0.25f * Clamp01(g.hollow));
  // Shadow scales the sun alone, so shaded ground still has sky and bounce light.
  Col light = look.sunLight * (sunDot * g.shadow) + look.skyLight * sky + look.bounce;
  Col col = albedo * light;
  // Glints in sunlit snow close by.
  if (look.sparkle > 0 && fp < 0.3f && g.shadow > 0.5f && snow > 0.8f) {
    // The hash depends on the pixel and seed, not the ground, so each glint is one pixel wide.
    // Strength rises from 0 at the threshold.
    const float hsh = HashUnit(px, py, look.seed);
    if (hsh > 0.9985f) col += look.sunLight * (look.sparkle * (hsh - 0.9985f) / 0.0015f * g.shadow);
  }
  const float vd = std::sqrt(g.distance * g.distance + (g.x * g.x));
  return AddHaze(look, col, g.distance, g.y, {g.x / vd, 0, g.distance / vd});
}

// Light left at p after a box between lo and hi, with 1 for a clear ray. The ray is cut by the
// three pairs of faces in turn, and what remains between t0 and t1 lies inside the box.
float BoxLight(Vec3 p, Vec3 lo, Vec3 hi, Vec3 l) {
  l = Normalised(l);
  // Starting t0 at 0 ignores a box lying behind the point.
  float t0 = 0, t1 = 1e9f;
  const float o[3] = {p.x, p.y, p.z}, d[3] = {l.x, l.y, l.z}, a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to a pair of faces never crosses them: it either misses the box or is left
    // unlimited by that pair.
    if (std::fabs(d[k]) < 1e-6f) {
      if (o[k] < a[k] || o[k] > b[k]) return 1;
      continue;
    }
    float u = (a[k] - o[k]) / d[k], v = (b[k] - o[k]) / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
  }
  if (t1 <= t0) return 1;
  // Softer the longer the path from the box to the ground.
  return Clamp01(1.0f - (t1 - t0) / (0.05f + 0.04f * t0));
}

// Lists each segment in all the squares its bounds touch once widened by reach, so Distance needs
// only the square its point is in.
GroundLine::GroundLine(std::vector<std::pair<float, float>> points, float reach)
    : points_(std::move(points)), reach_(reach), cell_(std::max(4.0f, reach * 2)) {
  // The size is cast to int before comparing, and with fewer than two points the loop does not
  // run.
  for (int i = 0; i + 1 < static_cast<int>(points_.size()); ++i) {
    const auto [ax, az] = points_[static_cast<std::size_t>(i)];
    const auto [bx, bz] = points_[static_cast<std::size_t>(i) + 1];
    const int x0 = static_cast<int>(std::floor((std::min(ax, bx) - reach_) / cell_)), x1 = static_cast<int>(std::floor((std::max(ax, bx) + reach_) / cell_));
    const int z0 = static_cast<int>(std::floor((std::min(az, bz) - reach_) / cell_)), z1 = static_cast<int>(std::floor((std::max(az, bz) + reach_) / cell_));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets_[Key(x, z)].push_back(i);
  }
}

// Returns reach_ with along = 0 when nothing is nearer than that. along counts segments, not
// length: the middle of the second of two segments gives (1 + 0.5) / 2 = 0.75.
float GroundLine::Distance(float x, float z, float& along) const {
  along = 0;
  const auto it = buckets_.find(Key(static_cast<int>(std::floor(x / cell_)), static_cast<int>(std::floor(z / cell_))));
  if (it == buckets_.end()) return reach_;
  float best = reach_;
  const float segments = static_cast<float>(points_.size() - 1);
  for (const int i : it->second) {
    const auto [ax, az] = points_[static_cast<std::size_t>(i)];
    const auto [bx, bz] = points_[static_cast<std::size_t>(i) + 1];
    // The floor keeps a segment with two equal ends from dividing by zero.
    const float vx = bx - ax, vz = bz - az, len2 = std::max(1e-6f, vx * vx + vz * vz);
    const float t = std::clamp(((x - ax) * vx + (z - az) * vz) / len2, 0.0f, 1.0f);
    const float dx = x - ax - vx * t, dz = z - az - vz * t;
    const float dist = std::sqrt(dx * dx + dz * dz);
    if (dist < best) {
      best = dist;
      along = (static_cast<float>(i) + t) / segments;
    }
  }
  return best;
}

std::vector<Tree> PlaceTrees(const Terrain& t, const TerrainLook& look, const std::vector<Stand>& stands, Col dark,
                             Col lit, Col snowLit, Col snowShadow, std::uint32_t seed) {
  const TerrainCamera& cam = t.Camera();
  struct Placed {
    float d;
    Tree tree;
  };
  std::vector<Placed> placed;
  Rng rng(seed);
  for (const Stand& s : stands) {
    // The seed is drawn before the tests, so a skipped tree still uses one up and the others keep
    // their shapes when the view changes.
    const std::uint32_t treeSeed = Seed(rng);
    if (!t.Sees(s.x, s.z)) continue;
    const float d = s.z - cam.z;
    // Height on screen: 10 units at distance 500 with a focal length of 1000 make 20 pixels. Under
    // 3 the tree is dropped.
    const float px = s.height * cam.focal / d;
    if (px < 3) continue;
    const float ground = t.HeightAt(s.x, s.z);
    // The foot sinks a little into the snow.
    Tree tree = MakeTree(cam.ScreenX(s.x, s.z), cam.ScreenY(ground, s.z) + px * 0.03f, px, treeSeed);
    tree.dark = dark;
    tree.lit = lit;
    tree.snowLit = snowLit;
    tree.snowShadow = snowShadow;
    // Black and white are hazed alike. The haze colour cancels in their difference, which leaves 1
    // - f: a difference of 0.7 means a share of 0.3.
    const Col hazed = AddHaze(look, Col{}, d, ground, {0, 0, 1});
    const Col full = AddHaze(look, Col{1, 1, 1}, d, ground, {0, 0, 1});
    // The haze share is how far black moved towards the haze colour.
    const float share = Clamp01(1.0f - (full.g - hazed.g));
    tree.haze = share;
    tree.hazeCol = Lerp(look.haze, look.hazeSun, 0.2f);
    tree.lightFromLeft = look.sun.x < 0 ? 1.0f : -1.0f;
    placed.push_back({d, tree});
  }
  // Farthest first, so nearer trees are painted over farther ones. The stable sort keeps the input
  // order at equal distances.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.d > b.d; });
  std::vector<Tree> out;
  out.reserve(placed.size());
  for (const Placed& p : placed) out.push_back(p.tree);
  return out;
}

std::vector<Rock> PlaceRocks(const Terrain& t, const TerrainLook& look, const std::vector<Boulder>& boulders, Col stone,
                             Col snowLit, Col snowShadow, Col shadow, std::uint32_t seed) {
  const TerrainCamera& cam = t.Camera();
  std::vector<std::pair<float, Rock>> placed;
  Rng rng(seed);
  for (const Boulder& b : boulders) {
    // Drawn before the tests for the same reason as in PlaceTrees.
    const std::uint32_t rockSeed = Seed(rng);
    if (!t.Sees(b.x, b.z)) continue;
    const float d = b.z - cam.z;
    Rock r;
    r.x = cam.ScreenX(b.x, b.z);
    // Here the width sets the scale on screen, and the height and the sinking of the base follow
    // from it.
    r.width = b.size * cam.focal / d;
    if (r.width < 3) continue;
    // Sunk a little into the snow.
    r.base = cam.ScreenY(t.HeightAt(b.x, b.z), b.z) + r.width * 0.12f;
    r.height = r.width * b.flat;
    r.stone = stone;
    r.snowLit = snowLit;
    r.snowShadow = snowShadow;
    r.shadow = shadow;
    r.lightFromLeft = look.sun.x < 0 ? 1.0f : -1.0f;
    r.seed = rockSeed;
    placed.push_back({d, r});
  }
  // Far to near, like the trees.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Rock> out;
  for (const auto& [d, r] : placed) out.push_back(r);
  return out;
}

}  // namespace assetgen::pictures
