// How far apart the tiles of one picture are: the picture is scaled as a 1920 x 1080 screen shows it,
// cut into its 16 x 9 tiles, and every pair of tiles is compared.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace pictures_test {

struct Rgb8 {
  int width = 0, height = 0;
  std::vector<std::uint8_t> data;  // RGB, row-major
};

// Area-average resampling: every source pixel contributes by the share of it that falls in the target pixel.
inline Rgb8 AreaResize(const Rgb8& src, int width, int height) {
  // For each target index, its first source index and up to four weights (the scale is below 4).
  struct Span {
    int first = 0, count = 0;
    float weight[4] = {0, 0, 0, 0};
  };
  auto spans = [](int from, int to) {
    std::vector<Span> out(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
      const double a = i * scale, b = (i + 1) * scale;
      Span& s = out[static_cast<std::size_t>(i)];
      s.first = static_cast<int>(a);
      for (int k = s.first; k < std::min(from, static_cast<int>(std::ceil(b))) && s.count < 4; ++k)
        s.weight[s.count++] = static_cast<float>((std::min<double>(b, k + 1) - std::max<double>(a, k)) / scale);
    }
    return out;
  };
  const std::vector<Span> sx = spans(src.width, width), sy = spans(src.height, height);
  std::vector<float> rows(static_cast<std::size_t>(width) * src.height * 3);
  for (int y = 0; y < src.height; ++y) {
    const std::uint8_t* in = src.data.data() + static_cast<std::size_t>(y) * src.width * 3;
    float* out = rows.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      const Span& s = sx[static_cast<std::size_t>(x)];
      float r = 0, g = 0, b = 0;
      for (int k = 0; k < s.count; ++k) {
        const std::uint8_t* p = in + static_cast<std::size_t>(s.first + k) * 3;
        r += s.weight[k] * p[0];
        g += s.weight[k] * p[1];
        b += s.weight[k] * p[2];
      }
      out[x * 3] = r;
      out[x * 3 + 1] = g;
      out[x * 3 + 2] = b;
    }
  }
  Rgb8 result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    const Span& s = sy[static_cast<std::size_t>(y)];
    std::uint8_t* out = result.data.data() + static_cast<std::size_t>(y) * width * 3;
    for (int i = 0; i < width * 3; ++i) {
      float v = 0;
      for (int k = 0; k < s.count; ++k) v += s.weight[k] * rows[static_cast<std::size_t>(s.first + k) * width * 3 + i];
      out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
  return result;
}

struct TilePair {
  int a = 0, b = 0;          // tile indices, row-major: 16 x row + column
  double distance = 1e9;     // mean absolute difference per channel, in 8-bit levels
};

// The closest pair of tiles. Each tile is first averaged over 2 x 2 blocks, so film grain and
// single-pixel sparkle do not count as a difference a player could see.
inline TilePair ClosestTiles(const Rgb8& picture, int columns = 16, int rows = 9) {
  const int tile = picture.width / columns;
  const int half = tile / 2;
  const int n = columns * rows;
  const std::size_t values = static_cast<std::size_t>(half) * half * 3;
  std::vector<std::vector<int>> tiles(static_cast<std::size_t>(n), std::vector<int>(values));
  std::vector<double> means(static_cast<std::size_t>(n) * 3, 0.0);
  for (int t = 0; t < n; ++t) {
    const int x0 = (t % columns) * tile, y0 = (t / columns) * tile;
    std::vector<int>& v = tiles[static_cast<std::size_t>(t)];
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int k = 0; k < 3; ++k) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
              sum += picture.data[(static_cast<std::size_t>(y0 + 2 * y + dy) * picture.width + x0 + 2 * x + dx) * 3 + k];
          v[(static_cast<std::size_t>(y) * half + x) * 3 + k] = sum;  // 4 x the average
          means[static_cast<std::size_t>(t) * 3 + k] += sum;
        }
    for (int k = 0; k < 3; ++k) means[static_cast<std::size_t>(t) * 3 + k] /= static_cast<double>(values / 3);
  }
  // The difference of the means bounds the mean absolute difference from below, so pairs whose bound
  // already exceeds the best distance found need no full comparison.
  std::vector<std::pair<double, int>> order;
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      double bound = 0;
      for (int k = 0; k < 3; ++k)
        bound += std::fabs(means[static_cast<std::size_t>(a) * 3 + k] - means[static_cast<std::size_t>(b) * 3 + k]);
      order.push_back({bound / 12.0, a * n + b});
    }
  std::sort(order.begin(), order.end());
  TilePair best;
  for (const auto& [bound, ab] : order) {
    if (bound >= best.distance) break;
    const std::vector<int>& x = tiles[static_cast<std::size_t>(ab / n)];
    const std::vector<int>& y = tiles[static_cast<std::size_t>(ab % n)];
    long long sum = 0;
    for (std::size_t i = 0; i < values; ++i) sum += std::abs(x[i] - y[i]);
    const double d = static_cast<double>(sum) / (4.0 * static_cast<double>(values));
    if (d < best.distance) best = {ab / n, ab % n, d};
  }
  return best;
}

}  // namespace pictures_test
