// Worker threads, bloom, vignette, grain and dithering, and the JPEG size search.
#include "pictures/canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "common/noise.h"
#include "common/workers.h"

namespace assetgen::pictures {

Col Canvas::Sample(float x, float y) const {
  x = std::clamp(x, 0.0f, static_cast<float>(width - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(height - 1));
  // Capping the left sample at width - 2 keeps its right neighbour inside the row: in a canvas 100
  // wide, x = 99 gives x0 = 98 and fx = 1, which is exactly the last pixel. The canvas must
  // therefore be at least two pixels wide and high.
  const int x0 = std::min(static_cast<int>(x), width - 2), y0 = std::min(static_cast<int>(y), height - 2);
  const float fx = x - x0, fy = y - y0;
  const Col* r0 = Row(y0);
  const Col* r1 = Row(y0 + 1);
  return Lerp(Lerp(r0[x0], r0[x0 + 1], fx), Lerp(r1[x0], r1[x0 + 1], fx), fy);
}

void ForEachIndex(int count, const std::function<void(int)>& fn) {
  const int threads = std::min(UsableProcessors(), 16);
  std::atomic<int> next{0};
  auto work = [&] {
    // The shared counter hands out each index once, to whichever thread asks next, so slow rows
    // don't hold up the others.
    for (int i = next++; i < count; i = next++) fn(i);
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too; a count of 0 or 1 starts no thread.
  for (int t = 1; t < std::min(threads, count); ++t) pool.emplace_back(work);
  work();
  // Joining here lets callers pass lambdas that capture their locals by reference, and lets one
  // pass rely on the previous one being complete.
  for (auto& t : pool) t.join();
}

namespace {

// Three box passes over one line; tmp is scratch space.
void BlurLine(std::vector<Col>& line, std::vector<Col>& tmp, int r) {
  const int n = static_cast<int>(line.size());
  for (int pass = 0; pass < 3; ++pass) {
    Col sum{};
    // The window around pixel 0, with the end pixels repeated beyond the line.
    for (int i = -r; i <= r; ++i) sum += line[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int i = 0; i < n; ++i) {
      tmp[static_cast<std::size_t>(i)] = sum * inv;
      // Slides the window by one, so the cost doesn't depend on r. With r = 1, going from pixel 0
      // to 1 adds line[2] and drops line[0], which stood in for index -1.
      sum += line[static_cast<std::size_t>(std::min(i + r + 1, n - 1))];
      sum = sum - line[static_cast<std::size_t>(std::max(i - r, 0))];
    }
    line.swap(tmp);
  }
}

}  // namespace

void BlurRowsAndColumns(Canvas& c, int r) {
  const int w = c.width, h = c.height;
  ForEachIndex(h, [&](int y) {
    std::vector<Col> line(c.Row(y), c.Row(y) + w), tmp(static_cast<std::size_t>(w));
    BlurLine(line, tmp, r);
    std::copy(line.begin(), line.end(), c.Row(y));
  });
  // Starts only after all rows are written back, as each column reads from every row.
  ForEachIndex(w, [&](int x) {
    std::vector<Col> line(static_cast<std::size_t>(h)), tmp(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) line[static_cast<std::size_t>(y)] = c.At(x, y);
    BlurLine(line, tmp, r);
    for (int y = 0; y < h; ++y) c.At(x, y) = line[static_cast<std::size_t>(y)];
  });
}

void Bloom(Canvas& c, float threshold, float strength, float radius) {
  constexpr int scale = 8;
  // The threshold comes off each pixel before the averaging, so a small bright window still glows
  // instead of being diluted by its dark block.
  const Canvas small = ShrinkBlurred(c, scale, radius, [threshold](Col p) {
    return Col{std::max(0.0f, p.r - threshold), std::max(0.0f, p.g - threshold), std::max(0.0f, p.b - threshold)};
  });
  ForPixels(c, [&](int x, int y, Col& p) {
    p += small.Sample((x + 0.5f) / scale - 0.5f, (y + 0.5f) / scale - 0.5f) * strength;
  });
}

void Vignette(Canvas& c, float amount) {
  const float cx = c.width * 0.5f, cy = c.height * 0.5f;
  const float inv = 1.0f / (cx * cx + cy * cy);
  ForPixels(c, [&](int x, int y, Col& p) {
    // Squared distance from the centre, 1 at the corners. Squaring it again keeps the middle
    // nearly untouched: with amount 0.25 a corner loses 25%, a point halfway there about 1.6%.
    const float d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) * inv;
    p = p * (1.0f - amount * d * d);
  });
}

Image Finish(const Canvas& c, std::uint32_t seed, float grain) {
  // Linear to sRGB through a table fine enough that its steps stay far below one 8-bit level, even in
  // the dark where the curve is steepest; far cheaper than pow per channel.
  constexpr int kTable = 65535;
  static const std::vector<float> table = [] {
    std::vector<float> t(kTable + 1);
    for (int i = 0; i <= kTable; ++i) t[static_cast<std::size_t>(i)] = 255.0f * LinearToSrgb(static_cast<float>(i) / kTable);
    return t;
  }();
  auto encode = [&](float v) { return table[static_cast<std::size_t>(Clamp01(v) * kTable + 0.5f)]; };
  Image out(c.width, c.height);
  ForEachIndex(c.height, [&](int y) {
    const Col* row = c.Row(y);
    for (int x = 0; x < c.width; ++x) {
      // Luminance grain (two hashes: a softer, triangular distribution) plus a per-channel dither.
      // One hash gives three 8-bit uniforms: two summed for a triangular grain, one for dither.
      const std::uint32_t hsh = static_cast<std::uint32_t>(HashUnit(x, y, seed) * 16777216.0f);
      const float g = (((hsh & 255u) + ((hsh >> 8) & 255u)) * (1.0f / 255.0f) - 1.0f) * grain;
      const float d = ((hsh >> 16) & 255u) * (1.0f / 255.0f) - 0.5f;
      const float v[3] = {encode(row[x].r), encode(row[x].g), encode(row[x].b)};
      std::uint8_t q[3];
      for (int k = 0; k < 3; ++k) {
        // Green is dithered against red and blue, so their brightness changes partly cancel.
        const float dk = k == 1 ? -d : d;
        // Adding 256.5 before the cast and taking 256 off after rounds to the nearest level, below
        // zero too, where a bare cast would truncate upwards: 99.6 becomes 356.1, then 356, then
        // 100.
        q[k] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(v[k] + g + dk + 256.5f) - 256, 0, 255));
      }
      out.at(x, y) = Rgba{q[0], q[1], q[2], 255};
    }
  });
  return out;
}

std::vector<std::uint8_t> EncodeJpegUnder(const Image& image, std::size_t limit, int start) {
  // From 92 the steps land exactly on 50; from 90 the last try is 51. A start below 50 throws
  // without encoding.
  for (int quality = start; quality >= 50; quality -= 3) {
    std::vector<std::uint8_t> bytes = EncodeJpeg(image, quality);
    if (bytes.size() <= limit) return bytes;
  }
  throw std::runtime_error("picture too detailed to fit its size limit");
}

}  // namespace assetgen::pictures
