// How tiles look at a glance: each tile is reduced to a few cells of mean colour (the light and the
// shapes that cross it, with no fine texture left), and every tile is compared with every other.
// A large area of one texture shows up here as many tiles with a near twin, however much their
// pixels differ.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/tile_distance.h"

namespace pictures_test {

// How two cells' mean colours are compared, in 8-bit levels: the Euclidean distance over the three
// channels, or the mean of the three channels' differences (a broader net: a tile that differs from
// another by a few levels in every channel at once is still a twin).
enum class CellDistance { Euclidean, ChannelMean };

struct CoarseTiles {
  int cells = 4;                  // cells along each side of a tile
  std::vector<double> nearest;    // per tile (row-major), the coarse distance to its closest other tile
  std::vector<int> twin;          // per tile, that closest tile
  double closest = 1e9;           // the smallest of `nearest`
  int a = 0, b = 0;               // the closest pair
  // Tiles whose closest other tile is nearer than `limit`.
  int TwinsBelow(double limit) const {
    return static_cast<int>(std::count_if(nearest.begin(), nearest.end(), [&](double d) { return d < limit; }));
  }
};

// The coarse distance of two tiles is the mean, over their cells, of the distance between the cells'
// mean colours.
inline CoarseTiles CompareCoarse(const Rgb8& picture, int columns = 16, int rows = 9, int cells = 4,
                                 CellDistance metric = CellDistance::Euclidean) {
  CoarseTiles out;
  out.cells = cells;
  const int n = columns * rows, perTile = cells * cells;
  std::vector<double> mean(static_cast<std::size_t>(n) * perTile * 3, 0.0);
  for (int t = 0; t < n; ++t) {
    const int tx = t % columns, ty = t / columns;
    for (int c = 0; c < perTile; ++c) {
      const int cx = c % cells, cy = c / cells;
      // Cell bounds from the tile's own bounds, so sizes not divisible by the grid still cover every pixel.
      const int x0 = (tx * cells + cx) * picture.width / (columns * cells);
      const int x1 = (tx * cells + cx + 1) * picture.width / (columns * cells);
      const int y0 = (ty * cells + cy) * picture.height / (rows * cells);
      const int y1 = (ty * cells + cy + 1) * picture.height / (rows * cells);
      double sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int k = 0; k < 3; ++k) sum[k] += picture.data[(static_cast<std::size_t>(y) * picture.width + x) * 3 + k];
      const double count = std::max(1, (x1 - x0) * (y1 - y0));
      for (int k = 0; k < 3; ++k) mean[(static_cast<std::size_t>(t) * perTile + c) * 3 + k] = sum[k] / count;
    }
  }
  out.nearest.assign(static_cast<std::size_t>(n), 1e9);
  out.twin.assign(static_cast<std::size_t>(n), -1);
  for (int p = 0; p < n; ++p)
    for (int q = p + 1; q < n; ++q) {
      double d = 0;
      for (int c = 0; c < perTile; ++c) {
        const double* u = &mean[(static_cast<std::size_t>(p) * perTile + c) * 3];
        const double* v = &mean[(static_cast<std::size_t>(q) * perTile + c) * 3];
        if (metric == CellDistance::Euclidean)
          d += std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
        else
          d += (std::fabs(u[0] - v[0]) + std::fabs(u[1] - v[1]) + std::fabs(u[2] - v[2])) / 3.0;
      }
      d /= perTile;
      for (const auto& [self, other] : {std::pair{p, q}, std::pair{q, p}}) {
        if (d < out.nearest[static_cast<std::size_t>(self)]) {
          out.nearest[static_cast<std::size_t>(self)] = d;
          out.twin[static_cast<std::size_t>(self)] = other;
        }
      }
      if (d < out.closest) {
        out.closest = d;
        out.a = p;
        out.b = q;
      }
    }
  return out;
}

}  // namespace pictures_test
