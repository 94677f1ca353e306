// A floating-point picture in linear light, parallel row painting, and the finish to an 8-bit JPEG.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/colour.h"
#include "common/image.h"

namespace assetgen::pictures {

struct Canvas {
  int width = 0, height = 0;
  std::vector<Col> px;

  Canvas(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h) {}
  Col* Row(int y) { return &px[static_cast<std::size_t>(y) * width]; }
  const Col* Row(int y) const { return &px[static_cast<std::size_t>(y) * width]; }
  Col& At(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  const Col& At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  // Bilinear, clamped to the edges.
  Col Sample(float x, float y) const;
};

// Calls fn(i) for i in [0, count) on worker threads. Each index runs exactly once, so a pass whose
// calls write disjoint pixels gives the same result whatever the schedule.
void ForEachIndex(int count, const std::function<void(int)>& fn);

// Calls fn(x, y, pixel) for every pixel, rows spread over the worker threads.
template <class F>
void ForPixels(Canvas& c, F fn) {
  constexpr int band = 8;
  ForEachIndex((c.height + band - 1) / band, [&](int i) {
    const int y1 = std::min(c.height, (i + 1) * band);
    for (int y = i * band; y < y1; ++y) {
      Col* row = c.Row(y);
      for (int x = 0; x < c.width; ++x) fn(x, y, row[x]);
    }
  });
}

// Same, restricted to the rows [y0, y1).
template <class F>
void ForPixelRows(Canvas& c, int y0, int y1, F fn) {
  y0 = std::max(0, y0);
  y1 = std::min(c.height, y1);
  if (y1 <= y0) return;
  constexpr int band = 8;
  ForEachIndex((y1 - y0 + band - 1) / band, [&](int i) {
    const int e = std::min(y1, y0 + (i + 1) * band);
    for (int y = y0 + i * band; y < e; ++y) {
      Col* row = c.Row(y);
      for (int x = 0; x < c.width; ++x) fn(x, y, row[x]);
    }
  });
}

// For smooth, costly fields: evaluates field(x, y) -> std::array<float, K> on a grid every `step`
// pixels, then calls paint(x, y, pixel, values) with the values interpolated bilinearly, for every
// pixel of rows [y0, y1) where the cheap test want(x, y) holds. Grid points far from any wanted pixel
// are not evaluated. Bands of rows evaluate their own grid rows, so the result does not depend on
// the schedule.
template <int K, class Want, class Field, class Paint>
void ForPixelRowsCoarse(Canvas& c, int y0, int y1, int step, Want want, Field field, Paint paint) {
  y0 = std::max(0, y0);
  y1 = std::min(c.height, y1);
  if (y1 <= y0) return;
  constexpr int band = 32;
  const int gw = c.width / step + 2;
  ForEachIndex((y1 - y0 + band - 1) / band, [&](int i) {
    const int b0 = y0 + i * band, b1 = std::min(y1, b0 + band);
    const int g0 = b0 / step, g1 = (b1 - 1) / step + 1;
    std::vector<std::array<float, K>> grid(static_cast<std::size_t>(gw) * (g1 - g0 + 1));
    std::vector<char> have(grid.size(), 0);
    for (int gy = g0; gy <= g1; ++gy)
      for (int gx = 0; gx < gw; ++gx) {
        bool needed = false;
        for (int dy = -1; dy <= 1 && !needed; ++dy)
          for (int dx = -1; dx <= 1 && !needed; ++dx) {
            const int px = std::clamp((gx + dx) * step, 0, c.width - 1), py = std::clamp((gy + dy) * step, 0, c.height - 1);
            needed = want(px, py);
          }
        if (!needed) continue;
        const std::size_t k = static_cast<std::size_t>(gy - g0) * gw + gx;
        grid[k] = field(static_cast<float>(gx * step), static_cast<float>(gy * step));
        have[k] = 1;
      }
    const float inv = 1.0f / static_cast<float>(step);
    for (int y = b0; y < b1; ++y) {
      Col* row = c.Row(y);
      const int gy = y / step;
      const float fy = (y - gy * step) * inv;
      for (int x = 0; x < c.width; ++x) {
        if (!want(x, y)) continue;
        const int gx = x / step;
        const float fx = (x - gx * step) * inv;
        const std::size_t k = static_cast<std::size_t>(gy - g0) * gw + gx;
        if (!(have[k] && have[k + 1] && have[k + gw] && have[k + gw + 1])) {
          paint(x, y, row[x], field(static_cast<float>(x), static_cast<float>(y)));
          continue;
        }
        std::array<float, K> v;
        for (int j = 0; j < K; ++j) {
          const float a = grid[k][j] + (grid[k + 1][j] - grid[k][j]) * fx;
          const float b = grid[k + gw][j] + (grid[k + gw + 1][j] - grid[k + gw][j]) * fx;
          v[j] = a + (b - a) * fy;
        }
        paint(x, y, row[x], v);
      }
    }
  });
}

// A half-open pixel rectangle.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Calls fn(x, y, pixel) for the pixels of one box (clipped to the canvas), rows over the workers.
template <class F>
void ForBox(Canvas& c, Box b, F fn) {
  const int x0 = std::max(0, b.x0), x1 = std::min(c.width, b.x1);
  const int y0 = std::max(0, b.y0), y1 = std::min(c.height, b.y1);
  if (x1 <= x0 || y1 <= y0) return;
  constexpr int band = 8;
  ForEachIndex((y1 - y0 + band - 1) / band, [&](int i) {
    const int e = std::min(y1, y0 + (i + 1) * band);
    for (int y = y0 + i * band; y < e; ++y) {
      Col* row = c.Row(y);
      for (int x = x0; x < x1; ++x) fn(x, y, row[x]);
    }
  });
}

// Paints many small objects in list order: objects are bucketed by bands of rows and each band is
// painted by one thread, so an object only touches the pixels of its box and overlaps keep their order.
// T needs a member `Box box`; paint(object, x, y, pixel) is called for every pixel of the box.
template <class T, class F>
void PaintObjects(Canvas& c, const std::vector<T>& objects, F paint) {
  constexpr int band = 16;
  const int bands = (c.height + band - 1) / band;
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(bands));
  for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
    const Box& b = objects[static_cast<std::size_t>(i)].box;
    if (b.x1 <= 0 || b.x0 >= c.width || b.y1 <= 0 || b.y0 >= c.height) continue;
    const int first = std::max(0, b.y0) / band, last = (std::min(c.height, b.y1) - 1) / band;
    for (int k = first; k <= last; ++k) buckets[static_cast<std::size_t>(k)].push_back(i);
  }
  ForEachIndex(bands, [&](int k) {
    const int by0 = k * band, by1 = std::min(c.height, by0 + band);
    for (const int i : buckets[static_cast<std::size_t>(k)]) {
      const T& o = objects[static_cast<std::size_t>(i)];
      const int x0 = std::max(0, o.box.x0), x1 = std::min(c.width, o.box.x1);
      const int y0 = std::max(by0, o.box.y0), y1 = std::min(by1, o.box.y1);
      for (int y = y0; y < y1; ++y) {
        Col* row = c.Row(y);
        for (int x = x0; x < x1; ++x) paint(o, x, y, row[x]);
      }
    }
  });
}

// Blurs every row of c, then every column, by three box passes (about a Gaussian of radius r).
void BlurRowsAndColumns(Canvas& c, int r);

// c averaged over blocks of scale x scale pixels, each pixel first mapped by pick (Col to Col),
// then blurred by radius full-size pixels. Full-size pixel (x, y) lies at
// ((x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5) in it.
template <class Pick>
Canvas ShrinkBlurred(const Canvas& c, int scale, float radius, Pick pick) {
  const int w = (c.width + scale - 1) / scale, h = (c.height + scale - 1) / scale;
  Canvas small(w, h);
  ForEachIndex(h, [&](int y) {
    for (int x = 0; x < w; ++x) {
      Col sum{};
      int n = 0;
      for (int yy = y * scale; yy < std::min(c.height, (y + 1) * scale); ++yy)
        for (int xx = x * scale; xx < std::min(c.width, (x + 1) * scale); ++xx, ++n) sum += pick(c.Row(yy)[xx]);
      small.At(x, y) = sum * (1.0f / static_cast<float>(n));
    }
  });
  BlurRowsAndColumns(small, std::max(1, static_cast<int>(radius / scale)));
  return small;
}
// Adds a soft glow of everything brighter than threshold (bright windows, the moon, the sun).
void Bloom(Canvas& c, float threshold, float strength, float radius);
// Darkens the corners a little, as a lens does.
void Vignette(Canvas& c, float amount);
// To 8-bit sRGB with a light film grain (in 8-bit levels) and dithering; deterministic for a seed.
Image Finish(const Canvas& c, std::uint32_t seed, float grain);
// JPEG at the highest quality from start downwards (in steps of 3) whose bytes fit in limit; throws
// when even quality 50 does not fit, so a picture over its limit never reaches the pack.
std::vector<std::uint8_t> EncodeJpegUnder(const Image& image, std::size_t limit, int start = 92);

}  // namespace assetgen::pictures
