// CPU pixel work: copies, blending, boxes, resampling and the BMP writer.
#include "media/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// One axis of area averaging: for each output index, the source span it covers with weights in
// 1/65536 units. Shrinking only; enlarging uses bilinear taps.
struct Tap {
  int first = 0;
  std::vector<std::uint32_t> weights;
};

std::vector<Tap> AreaTaps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double start = i * scale, end = (i + 1) * scale;
    int first = static_cast<int>(start);
    int last = std::min(from - 1, static_cast<int>(std::ceil(end) - 1));
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.first = first;
    double total = 0;
    std::vector<double> w;
    for (int s = first; s <= last; ++s) {
      const double cover = std::min<double>(s + 1, end) - std::max<double>(s, start);
      w.push_back(std::max(0.0, cover));
      total += w.back();
    }
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
      const auto v = static_cast<std::uint32_t>(w[k] / total * 65536.0 + 0.5);
      t.weights.push_back(v);
      sum += v;
    }
    // Weights must add to exactly 1 so flat areas keep their colour.
    if (!t.weights.empty()) t.weights.front() += 65536 - sum;
  }
  return taps;
}

std::vector<Tap> BilinearTaps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    double pos = (i + 0.5) * scale - 0.5;
    pos = std::clamp(pos, 0.0, static_cast<double>(from - 1));
    const int first = std::min(static_cast<int>(pos), from - 1);
    const double frac = pos - first;
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.first = first;
    const auto second = static_cast<std::uint32_t>(frac * 65536.0 + 0.5);
    t.weights.push_back(65536 - second);
    if (first + 1 < from) t.weights.push_back(second);
    else t.weights.front() = 65536;
  }
  return taps;
}

std::vector<Tap> Taps(int from, int to) { return to < from ? AreaTaps(from, to) : BilinearTaps(from, to); }

}  // namespace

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
  // Separable: horizontal pass into premultiplied 16-bit-per-channel rows, then vertical.
  const std::vector<Tap> hx = Taps(src.width, width), vy = Taps(src.height, height);
  std::vector<std::uint32_t> mid(static_cast<std::size_t>(width) * src.height * 4);
  for (int y = 0; y < src.height; ++y) {
    const std::uint32_t* s = &src.argb[static_cast<std::size_t>(y) * src.width];
    std::uint32_t* m = &mid[static_cast<std::size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      const Tap& t = hx[static_cast<std::size_t>(x)];
      std::uint64_t a = 0, r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint32_t v = s[t.first + static_cast<int>(k)];
        const std::uint64_t w = t.weights[k];
        const std::uint64_t pa = v >> 24;
        a += w * pa;
        r += w * ((v >> 16) & 0xFF) * pa;
        g += w * ((v >> 8) & 0xFF) * pa;
        b += w * (v & 0xFF) * pa;
      }
      // a in 8.16 fixed point, colours premultiplied in 16.16; keep 8 fractional bits of each.
      m[x * 4 + 0] = static_cast<std::uint32_t>(a >> 8);
      m[x * 4 + 1] = static_cast<std::uint32_t>(r >> 16);
      m[x * 4 + 2] = static_cast<std::uint32_t>(g >> 16);
      m[x * 4 + 3] = static_cast<std::uint32_t>(b >> 16);
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap& t = vy[static_cast<std::size_t>(y)];
    std::uint32_t* o = &out.argb[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      std::uint64_t a = 0, r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint32_t* m = &mid[(static_cast<std::size_t>(t.first + static_cast<int>(k)) * width + x) * 4];
        const std::uint64_t w = t.weights[k];
        a += w * m[0];
        r += w * m[1];
        g += w * m[2];
        b += w * m[3];
      }
      const std::uint64_t alpha = (a + (1u << 23)) >> 24;
      if (alpha == 0) {
        o[x] = 0;
        continue;
      }
      // a carries alpha x 2^24, each colour sum colour x alpha x 2^16: colour = c x 2^8 / a.
      auto channel = [&](std::uint64_t c) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(255, (c * 256 + a / 2) / a));
      };
      o[x] = (static_cast<std::uint32_t>(std::min<std::uint64_t>(255, alpha)) << 24) |
             (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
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
