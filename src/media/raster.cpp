// CPU pixel work: copies, blending, boxes, resampling and the BMP writer.
#include "media/raster.h"
#include "media/threads.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

namespace media {
namespace {

inline std::uint32_t Div255(std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Rectangle of dst touched by src at x, y within clip, or empty.
Rect Placed(const Pixels& dst, const Pixels& src, int x, int y, const Rect& clip) {
  Rect r = Intersect({x, y, src.width, src.height}, {0, 0, dst.width, dst.height});
  return Intersect(r, clip);
}

// One axis of resampling: for each output index, the first source index and the weights of the
// source pixels it takes, in units of 1/kOne. Area averaging when shrinking, bilinear otherwise.
constexpr std::uint32_t kOne = 1u << 14;

// Taps of one axis, flattened: output i takes source pixels first[i] .. first[i] + count - 1
// with weights[i * count + k]; short spans are padded with zero weights.
struct Taps {
  int count = 0;
  std::vector<int> first;
  std::vector<std::uint32_t> weights;
};

void Normalise(std::vector<double>& w) {
  double total = 0;
  for (double v : w) total += v;
  for (double& v : w) v /= total;
}

Taps MakeTaps(int from, int to) {
  std::vector<int> firsts(static_cast<std::size_t>(to));
  std::vector<std::vector<double>> spans(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    std::vector<double>& w = spans[static_cast<std::size_t>(i)];
    int first;
    if (to < from) {  // area averaging
      const double start = i * scale, end = (i + 1) * scale;
      first = static_cast<int>(start);
      const int last = std::min(from - 1, static_cast<int>(std::ceil(end) - 1));
      for (int s = first; s <= last; ++s)
        w.push_back(std::max(0.0, std::min<double>(s + 1, end) - std::max<double>(s, start)));
    } else {  // bilinear
      const double pos = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(from - 1));
      first = std::min(static_cast<int>(pos), from - 1);
      const double frac = pos - first;
      if (first + 1 < from) w = {1.0 - frac, frac};
      else w = {1.0};
    }
    Normalise(w);
    firsts[static_cast<std::size_t>(i)] = first;
  }
  Taps t;
  for (const auto& w : spans) t.count = std::max(t.count, static_cast<int>(w.size()));
  t.count = std::min(t.count, from);
  t.first.resize(static_cast<std::size_t>(to));
  t.weights.assign(static_cast<std::size_t>(to) * t.count, 0);
  for (int i = 0; i < to; ++i) {
    const auto& w = spans[static_cast<std::size_t>(i)];
    // Shift the window left where it would run past the end, keeping the weights in place.
    const int first = std::min(firsts[static_cast<std::size_t>(i)], from - t.count);
    const int offset = firsts[static_cast<std::size_t>(i)] - first;
    t.first[static_cast<std::size_t>(i)] = first;
    std::uint32_t sum = 0;
    std::uint32_t* dst = &t.weights[static_cast<std::size_t>(i) * t.count];
    for (std::size_t k = 0; k < w.size() && offset + static_cast<int>(k) < t.count; ++k) {
      const auto q = static_cast<std::uint32_t>(w[k] * kOne + 0.5);
      dst[offset + static_cast<int>(k)] = q;
      sum += q;
    }
    // Weights must add to exactly 1 so flat areas keep their colour.
    dst[offset] += kOne - sum;
  }
  return t;
}

// The source rows an output row's vertical taps read, each horizontally resampled once, in a
// ring of as many rows as there are taps: output rows walk down the source, so a row is done
// with once the first tap has passed it, and a band never holds more than a few rows.
class RowRing {
 public:
  RowRing(const Taps& vy, std::size_t rowLen)
      : vy_(vy), rowLen_(rowLen), rows_(rowLen * static_cast<std::size_t>(vy.count)) {}
  // Makes the rows output row y reads that are not made yet, with horizontal(source row, into).
  template <typename Horizontal>
  void Fill(int y, Horizontal&& horizontal) {
    const int first = vy_.first[static_cast<std::size_t>(y)];
    next_ = std::max(next_, first);
    for (; next_ < first + vy_.count; ++next_) horizontal(next_, Row(next_));
  }
  // The row output row y reads with its tap k, once Fill(y) has made it.
  const std::uint16_t* Tap(int y, int k) { return Row(vy_.first[static_cast<std::size_t>(y)] + k); }

 private:
  std::uint16_t* Row(int source) { return &rows_[rowLen_ * static_cast<std::size_t>(source % vy_.count)]; }
  const Taps& vy_;
  const std::size_t rowLen_;
  std::vector<std::uint16_t> rows_;
  int next_ = 0;  // the first source row not made yet
};

// 2^32 / a rounded up: (n * kInverse[a]) >> 32 is n / a exactly for every n below 2^24, without
// a division for each channel of each partly clear pixel (a whole shadow of them).
constexpr auto kInverse = [] {
  std::array<std::uint64_t, 256> t{};
  for (std::uint64_t a = 1; a < 256; ++a) t[a] = ((1ull << 32) + a - 1) / a;
  return t;
}();

// Output rows [y0, y1) of a resample: a horizontal pass over the source rows they need into
// premultiplied 8.8 fixed point, then a vertical pass. All sums fit in 32 bits.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void ResampleRowsBlended(const Pixels& src, Pixels& out, const Taps& hx, const Taps& vy, int y0, int y1) {
  const int width = out.width;
  const std::size_t rowLen = static_cast<std::size_t>(width) * 4;
  RowRing ring(vy, rowLen);
  const int hn = hx.count;
  const auto horizontal = [&](int y, std::uint16_t* m) {
    const std::uint32_t* s = &src.argb[static_cast<std::size_t>(y) * src.width];
    for (int x = 0; x < width; ++x) {
      const std::uint32_t* px = s + hx.first[static_cast<std::size_t>(x)];
      const std::uint32_t* w = &hx.weights[static_cast<std::size_t>(x) * hn];
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < hn; ++k) {
        const std::uint32_t v = px[k];
        std::uint32_t pr = (v >> 16) & 0xFF, pg = (v >> 8) & 0xFF, pb = v & 0xFF;
        const std::uint32_t pa = v >> 24;
        if (pa != 255) {
          pr = (pr * pa + 127) / 255;
          pg = (pg * pa + 127) / 255;
          pb = (pb * pa + 127) / 255;
        }
        a += w[k] * pa;
        r += w[k] * pr;
        g += w[k] * pg;
        b += w[k] * pb;
      }
      m[x * 4 + 0] = static_cast<std::uint16_t>((a + 32) >> 6);
      m[x * 4 + 1] = static_cast<std::uint16_t>((r + 32) >> 6);
      m[x * 4 + 2] = static_cast<std::uint16_t>((g + 32) >> 6);
      m[x * 4 + 3] = static_cast<std::uint16_t>((b + 32) >> 6);
    }
  };
  std::vector<std::uint32_t> acc(rowLen);
  for (int y = y0; y < y1; ++y) {
    ring.Fill(y, horizontal);
    std::fill(acc.begin(), acc.end(), 0u);
    for (int k = 0; k < vy.count; ++k) {
      const std::uint32_t w = vy.weights[static_cast<std::size_t>(y) * vy.count + k];
      if (w == 0) continue;
      const std::uint16_t* m = ring.Tap(y, k);
      for (std::size_t i = 0; i < rowLen; ++i) acc[i] += w * m[i];
    }
    std::uint32_t* o = &out.argb[static_cast<std::size_t>(y) * width];
    constexpr std::uint32_t kHalf = 1u << 21;
    for (int x = 0; x < width; ++x) {
      std::uint32_t r = std::min<std::uint32_t>(255, (acc[x * 4 + 1] + kHalf) >> 22);
      std::uint32_t g = std::min<std::uint32_t>(255, (acc[x * 4 + 2] + kHalf) >> 22);
      std::uint32_t b = std::min<std::uint32_t>(255, (acc[x * 4 + 3] + kHalf) >> 22);
      const std::uint32_t a = std::min<std::uint32_t>(255, (acc[x * 4 + 0] + kHalf) >> 22);
      if (a == 0) {
        o[x] = 0;
        continue;
      }
      if (a != 255) {
        const std::uint64_t inverse = kInverse[a];
        r = std::min<std::uint32_t>(255, static_cast<std::uint32_t>(((r * 255 + a / 2) * inverse) >> 32));
        g = std::min<std::uint32_t>(255, static_cast<std::uint32_t>(((g * 255 + a / 2) * inverse) >> 32));
        b = std::min<std::uint32_t>(255, static_cast<std::uint32_t>(((b * 255 + a / 2) * inverse) >> 32));
      }
      o[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
}

// The horizontal pass of an opaque source row: three channels, the tap count fixed when known
// so the loop unrolls.
template <int N>
void HorizontalOpaque(const std::uint32_t* s, std::uint16_t* m, const Taps& hx, int width) {
  const int hn = N > 0 ? N : hx.count;
  const int* first = hx.first.data();
  const std::uint32_t* weights = hx.weights.data();
  for (int x = 0; x < width; ++x) {
    const std::uint32_t* px = s + first[x];
    const std::uint32_t* w = weights + static_cast<std::size_t>(x) * hn;
    std::uint32_t r = 0, g = 0, b = 0;
    for (int k = 0; k < hn; ++k) {
      const std::uint32_t v = px[k];
      r += ((v >> 16) & 0xFFu) * w[k];
      g += ((v >> 8) & 0xFFu) * w[k];
      b += (v & 0xFFu) * w[k];
    }
    m[x * 3 + 0] = static_cast<std::uint16_t>((r + 32) >> 6);
    m[x * 3 + 1] = static_cast<std::uint16_t>((g + 32) >> 6);
    m[x * 3 + 2] = static_cast<std::uint16_t>((b + 32) >> 6);
  }
}

// The opaque resample (every picture): the same sums as the blended one without the alpha
// channel, which is all 255 there. The vertical pass is plain enough to vectorise.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void ResampleRowsOpaque(const Pixels& src, Pixels& out, const Taps& hx, const Taps& vy, int y0, int y1) {
  const int width = out.width;
  const std::size_t rowLen = static_cast<std::size_t>(width) * 3;
  RowRing ring(vy, rowLen);
  const auto horizontal = [&](int y, std::uint16_t* m) {
    const std::uint32_t* s = &src.argb[static_cast<std::size_t>(y) * src.width];
    switch (hx.count) {
      case 1: HorizontalOpaque<1>(s, m, hx, width); break;
      case 2: HorizontalOpaque<2>(s, m, hx, width); break;
      case 3: HorizontalOpaque<3>(s, m, hx, width); break;
      default: HorizontalOpaque<0>(s, m, hx, width); break;
    }
  };
  std::vector<std::uint32_t> acc(rowLen);
  for (int y = y0; y < y1; ++y) {
    ring.Fill(y, horizontal);
    std::uint32_t* a = acc.data();
    std::fill(acc.begin(), acc.end(), 0u);
    for (int k = 0; k < vy.count; ++k) {
      const std::uint32_t w = vy.weights[static_cast<std::size_t>(y) * vy.count + k];
      if (w == 0) continue;
      const std::uint16_t* m = ring.Tap(y, k);
      for (std::size_t i = 0; i < rowLen; ++i) a[i] += w * m[i];
    }
    std::uint32_t* o = &out.argb[static_cast<std::size_t>(y) * width];
    constexpr std::uint32_t kHalf = 1u << 21;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = std::min<std::uint32_t>(255, (a[x * 3 + 0] + kHalf) >> 22);
      const std::uint32_t g = std::min<std::uint32_t>(255, (a[x * 3 + 1] + kHalf) >> 22);
      const std::uint32_t b = std::min<std::uint32_t>(255, (a[x * 3 + 2] + kHalf) >> 22);
      o[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
}

}  // namespace

void MapLargeBuffersApart() {
  // A fixed threshold also stops glibc raising it after each large free, which is what would
  // otherwise bring screenfuls back into the heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

Rect Intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

AlphaClass ClassifyAlpha(const Pixels& p) {
  bool partial = false, clear = false;
  for (const std::uint32_t v : p.argb) {
    const std::uint32_t a = v >> 24;
    if (a == 0) clear = true;
    else if (a != 255) {
      partial = true;
      break;
    }
  }
  if (partial) return AlphaClass::Blended;
  return clear ? AlphaClass::Keyed : AlphaClass::Opaque;
}

void CopyPixels(Pixels& dst, const Pixels& src, int x, int y, const Rect& clip) {
  const Rect r = Placed(dst, src, x, y, clip);
  if (r.Empty()) return;
  for (int row = r.y; row < r.y + r.h; ++row) {
    const std::uint32_t* s = &src.argb[static_cast<std::size_t>(row - y) * src.width + (r.x - x)];
    std::uint32_t* d = &dst.argb[static_cast<std::size_t>(row) * dst.width + r.x];
    for (int i = 0; i < r.w; ++i) d[i] = s[i] | 0xFF000000u;
  }
}

void BlendPixels(Pixels& dst, const Pixels& src, int x, int y, const Rect& clip) {
  const Rect r = Placed(dst, src, x, y, clip);
  if (r.Empty()) return;
  for (int row = r.y; row < r.y + r.h; ++row) {
    const std::uint32_t* s = &src.argb[static_cast<std::size_t>(row - y) * src.width + (r.x - x)];
    std::uint32_t* d = &dst.argb[static_cast<std::size_t>(row) * dst.width + r.x];
    for (int i = 0; i < r.w; ++i) {
      const std::uint32_t sv = s[i];
      const std::uint32_t a = sv >> 24;
      if (a == 0) continue;
      if (a == 255) {
        d[i] = sv;
        continue;
      }
      const std::uint32_t dv = d[i], na = 255 - a;
      // Red and blue together, then green and alpha together, each as two 8-bit lanes.
      const std::uint32_t rb = (sv & 0x00FF00FFu) * a + (dv & 0x00FF00FFu) * na + 0x00800080u;
      const std::uint32_t rbOut = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      const std::uint32_t g = ((sv >> 8) & 0xFFu) * a + ((dv >> 8) & 0xFFu) * na + 0x80u;
      const std::uint32_t gOut = ((g + (g >> 8)) >> 8) & 0xFFu;
      const std::uint32_t da = dv >> 24;
      const std::uint32_t aOut = a + Div255(da * na);
      d[i] = (aOut << 24) | rbOut | (gOut << 8);
    }
  }
}

void FillRect(Pixels& dst, const Rect& r0, std::uint32_t argb) {
  const Rect r = Intersect(r0, {0, 0, dst.width, dst.height});
  for (int row = r.y; row < r.y + r.h; ++row) {
    std::uint32_t* d = &dst.argb[static_cast<std::size_t>(row) * dst.width + r.x];
    std::fill(d, d + r.w, argb);
  }
}

Pixels Resample(const Pixels& src, int width, int height, bool smooth) {
  Pixels out;
  if (!SizeAllowed(width, height) || src.width <= 0 || src.height <= 0) return out;
  out.width = width;
  out.height = height;
  out.argb.resize(static_cast<std::size_t>(width) * height);
  if (width == src.width && height == src.height) {
    out.argb = src.argb;
    return out;
  }
  if (!smooth) {
    for (int y = 0; y < height; ++y) {
      const int sy = static_cast<int>(static_cast<std::int64_t>(y) * src.height / height);
      for (int x = 0; x < width; ++x) {
        const int sx = static_cast<int>(static_cast<std::int64_t>(x) * src.width / width);
        out.argb[static_cast<std::size_t>(y) * width + x] = src.argb[static_cast<std::size_t>(sy) * src.width + sx];
      }
    }
    return out;
  }
  const Taps hx = MakeTaps(src.width, width), vy = MakeTaps(src.height, height);
  const bool opaque = ClassifyAlpha(src) == AlphaClass::Opaque;
  auto rows = [&](int y0, int y1) {
    if (opaque) ResampleRowsOpaque(src, out, hx, vy, y0, y1);
    else ResampleRowsBlended(src, out, hx, vy, y0, y1);
  };
  // Large resamples (pictures of the start-up) are split into bands of rows, one per core.
  const std::uint64_t work = static_cast<std::uint64_t>(src.width) * src.height +
                             static_cast<std::uint64_t>(width) * src.height +
                             static_cast<std::uint64_t>(width) * height;
  const int cores = UsableCores();
  const int bands = static_cast<int>(std::clamp<std::uint64_t>(work / 500000, 1, std::min(cores, 8)));
  if (bands <= 1) {
    rows(0, height);
    return out;
  }
  RunParts(bands, [&](int i) {
    const int y0 = height * i / bands, y1 = height * (i + 1) / bands;
    if (y0 < y1) rows(y0, y1);
  });
  return out;
}

std::vector<std::uint8_t> EncodeBmp(const Pixels& p) {
  const std::uint32_t imageSize = 4u * static_cast<std::uint32_t>(p.width) * static_cast<std::uint32_t>(p.height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + imageSize);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(p.width));
  Put32(out, static_cast<std::uint32_t>(p.height));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, imageSize);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = p.height - 1; y >= 0; --y) {
    const std::uint32_t* row = &p.argb[static_cast<std::size_t>(y) * p.width];
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = row[x];
      out.push_back(static_cast<std::uint8_t>(v));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
      out.push_back(static_cast<std::uint8_t>(v >> 16));
      out.push_back(0);
    }
  }
  return out;
}

}  // namespace media
