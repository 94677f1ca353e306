// Our resampler beside two SIMD ones from Debian on the same pixels (a shipped picture and the
// shadow, at the sizes the game makes of them): pixman's separable convolution (box over box when
// shrinking, which is exact area averaging; bilinear when enlarging) and libswscale (area when
// shrinking, bilinear when enlarging). Quality is the difference from a reference computed in
// double precision with our filters' definition; speed is timed by the floors benchmarks.
#include "resample_compare.h"

#include <pixman.h>
extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "media/raster.h"

namespace bench {
namespace {

// One axis of the reference: for output i, the source indices and their weights, as exact
// fractions of a pixel (area) or distances (bilinear).
std::vector<std::vector<std::pair<int, double>>> ReferenceTaps(int from, int to) {
  // One list of taps per output index. Working one axis at a time lets Reference form a pixel's
  // weight as the product of a column tap and a row tap.
  std::vector<std::vector<std::pair<int, double>>> taps(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    auto& t = taps[static_cast<std::size_t>(i)];
    if (to < from) {
      // Output i covers the source span from start to end, and each source pixel weighs by its
      // overlap with it. Going from 4 to 3, output 1 covers 1.33 to 2.67, so pixels 1 and 2 get
      // 0.67 each, which normalising turns into 0.5.
      const double start = i * scale, end = (i + 1) * scale;
      for (int s = static_cast<int>(start); s < from && s < end; ++s)
        t.push_back({s, std::min<double>(s + 1, end) - std::max<double>(s, start)});
    } else {
      // Pixel centres are lined up, hence the two halves. Going from 2 to 4, output 1 lands at
      // 0.25 and mixes 0.75 of pixel 0 with 0.25 of pixel 1; output 0 would land at -0.25 and is
      // clamped to the edge. Equal sizes also come here and give the source back.
      const double pos = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(from - 1));
      const int first = static_cast<int>(pos);
      const double frac = pos - first;
      t.push_back({first, 1 - frac});
      if (first + 1 < from) t.push_back({first + 1, frac});
    }
    // Area overlaps add up to the scale, not to 1, so they are divided by their sum to keep
    // brightness and alpha unchanged.
    double total = 0;
    for (auto& [s, w] : t) total += w;
    for (auto& [s, w] : t) w /= total;
  }
  return taps;
}

// Premultiplied alpha in and out, as the game's own resampler weighs colours.
void Premultiply(media::Pixels& p) {
  for (auto& v : p.argb) {
    const std::uint32_t a = v >> 24;
    if (a == 255) continue;
    const auto m = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    v = a << 24 | m((v >> 16) & 0xFF) << 16 | m((v >> 8) & 0xFF) << 8 | m(v & 0xFF);
  }
}
void Unpremultiply(media::Pixels& p) {
  for (auto& v : p.argb) {
    const std::uint32_t a = v >> 24;
    if (a == 255) continue;
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
    // division by zero.
    if (a == 0) {
      v = 0;
      continue;
    }
    // Rounding in a filter can leave a channel above its alpha; without the cap, 101 at alpha 100
    // would give 258 and spill into the neighbouring channel's bits.
    const auto u = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    v = a << 24 | u((v >> 16) & 0xFF) << 16 | u((v >> 8) & 0xFF) << 8 | u(v & 0xFF);
  }
}

bool Opaque(const media::Pixels& p) {
  return std::all_of(p.argb.begin(), p.argb.end(), [](std::uint32_t v) { return v >> 24 == 255; });
}

// Runs rows(y0, y1) over the output in as many bands as threads.
template <typename Rows>
void InBands(int height, int threads, Rows&& rows) {
  if (threads <= 1) {
    rows(0, height);
    return;
  }
  std::vector<std::thread> workers;
  // Neighbouring bands share a bound, so each row is done once: 10 rows on 3 threads give 0-3, 3-6
  // and 6-10. The band number is captured by value because the loop changes it while the threads
  // run.
  for (int b = 0; b < threads; ++b) workers.emplace_back([&, b] { rows(height * b / threads, height * (b + 1) / threads); });
  for (auto& w : workers) w.join();
}

media::Pixels Blank(int width, int height) {
  media::Pixels out;
  out.width = width;
  out.height = height;
  out.argb.resize(static_cast<std::size_t>(width) * height);
  return out;
}

// Only a source with alpha is copied, to premultiply it.
const media::Pixels& PremultipliedIfNeeded(const media::Pixels& source, bool opaque, media::Pixels& holder) {
  // The result refers to either source or holder, so both must outlive it.
  if (opaque) return source;
  holder = source;
  Premultiply(holder);
  return holder;
}

}  // namespace

media::Pixels Reference(const media::Pixels& src, int width, int height) {
  const auto hx = ReferenceTaps(src.width, width), vy = ReferenceTaps(src.height, height);
  media::Pixels out = Blank(width, height);
  // One output row of sums, four per pixel: alpha from 0 to 1, then red, green and blue weighted
  // by alpha.
  std::vector<double> mid(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(mid.begin(), mid.end(), 0.0);
    for (auto [sy, wy] : vy[static_cast<std::size_t>(y)])
      for (int x = 0; x < width; ++x)
        for (auto [sx, wx] : hx[static_cast<std::size_t>(x)]) {
          const std::uint32_t v = src.argb[static_cast<std::size_t>(sy) * src.width + sx];
          const double a = (v >> 24) / 255.0, w = wx * wy;
          mid[x * 4 + 0] += w * a;
          mid[x * 4 + 1] += w * a * ((v >> 16) & 0xFF);
          mid[x * 4 + 2] += w * a * ((v >> 8) & 0xFF);
          mid[x * 4 + 3] += w * a * (v & 0xFF);
        }
    for (int x = 0; x < width; ++x) {
      // Dividing by the summed alpha undoes the weighting. Half opaque red and half transparent
      // gives alpha 0.5 and red 127.5, so red comes back as 255 and does not darken.
      const double a = mid[x * 4];
      const auto channel = [&](int c) {
        return a > 0 ? static_cast<std::uint32_t>(std::clamp(std::lround(mid[x * 4 + c] / a), 0l, 255l)) : 0u;
      };
      const auto alpha = static_cast<std::uint32_t>(std::clamp(std::lround(a * 255), 0l, 255l));
      out.argb[static_cast<std::size_t>(y) * width + x] =
          alpha == 0 ? 0 : alpha << 24 | channel(1) << 16 | channel(2) << 8 | channel(3);
    }
  }
  return out;
}

media::Pixels WithPixman(const media::Pixels& source, int width, int height, int threads) {
  const bool opaque = Opaque(source);
  media::Pixels premultiplied;
  const media::Pixels& src = PremultipliedIfNeeded(source, opaque, premultiplied);
  media::Pixels out = Blank(width, height);
  const pixman_format_code_t format = opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
  // The transform maps output positions to source positions, so the factor is source over output:
  // above 1 when shrinking.
  const double sx = static_cast<double>(src.width) / width, sy = static_cast<double>(src.height) / height;
  InBands(height, threads, [&](int y0, int y1) {
    // Each band makes its own image objects, since the transform and filter are set on them; only
    // the pixel memory is shared, and the bands write separate rows of it.
    pixman_image_t* from = pixman_image_create_bits(format, src.width, src.height, const_cast<std::uint32_t*>(src.argb.data()), src.width * 4);
    pixman_image_t* to = pixman_image_create_bits(format, width, height, out.argb.data(), width * 4);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(from, &t);
    // Samples past the border repeat the edge pixel instead of blending in transparency.
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    if (sx > 1 || sy > 1) {
      int n = 0;
      pixman_fixed_t* params = pixman_filter_create_separable_convolution(
          &n, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)),
          PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
      pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
      // pixman keeps its own copy of the filter parameters, so ours can go at once.
      std::free(params);
    } else {
      pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    // The source offset is y0 as well, in output coordinates before the transform, so a band
    // samples just where a single pass would.
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, y0, 0, 0, 0, y0, width, y1 - y0);
    pixman_image_unref(from);
    pixman_image_unref(to);
  });
  if (opaque) for (auto& v : out.argb) v |= 0xFF000000u;
  else Unpremultiply(out);
  return out;
}

media::Pixels WithSwscale(const media::Pixels& source, int width, int height, int threads) {
  const bool opaque = Opaque(source);
  media::Pixels premultiplied;
  const media::Pixels& src = PremultipliedIfNeeded(source, opaque, premultiplied);
  media::Pixels out = Blank(width, height);
  // One filter serves both axes here, while the reference chooses for each axis separately.
  const bool shrink = width < src.width || height < src.height;
  const int flags = (shrink ? SWS_AREA : SWS_BILINEAR) | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT;
  SwsContext* c = sws_alloc_context();
  if (!c) return {};
  av_opt_set_int(c, "srcw", src.width, 0);
  av_opt_set_int(c, "srch", src.height, 0);
  // A 0xAARRGGBB word lies in memory as B, G, R, A on a little-endian machine.
  av_opt_set_int(c, "src_format", AV_PIX_FMT_BGRA, 0);
  av_opt_set_int(c, "dstw", width, 0);
  av_opt_set_int(c, "dsth", height, 0);
  av_opt_set_int(c, "dst_format", AV_PIX_FMT_BGRA, 0);
  av_opt_set_int(c, "sws_flags", flags, 0);
  // Has to be set before the context is initialised; swscale then divides the rows itself, without
  // InBands.
  av_opt_set_int(c, "threads", threads, 0);
  if (sws_init_context(c, nullptr, nullptr) < 0) {
    sws_freeContext(c);
    return {};
  }
  const std::uint8_t* planes[1] = {reinterpret_cast<const std::uint8_t*>(src.argb.data())};
  const int strides[1] = {src.width * 4};
  std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.argb.data())};
  const int dstStrides[1] = {width * 4};
  sws_scale(c, planes, strides, 0, src.height, dst, dstStrides);
  sws_freeContext(c);
  if (opaque) for (auto& v : out.argb) v |= 0xFF000000u;
  else Unpremultiply(out);
  return out;
}

Difference Compare(const media::Pixels& a, const media::Pixels& reference) {
  Difference d;
  // Different sizes, such as the empty picture of a failed resize, score as the worst result
  // instead of being indexed.
  if (a.width != reference.width || a.height != reference.height) return {255, 255, 1};
  std::uint64_t total = 0, off = 0;
  for (std::size_t i = 0; i < a.argb.size(); ++i) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int e = std::abs(static_cast<int>((a.argb[i] >> shift) & 0xFF) - static_cast<int>((reference.argb[i] >> shift) & 0xFF));
      total += static_cast<std::uint64_t>(e);
      worst = std::max(worst, e);
    }
    d.max = std::max(d.max, worst);
    // Counted once per pixel, however many channels are off: differences of 0, 2, 1 and 0 add 3 to
    // the total and 1 here.
    if (worst > 1) ++off;
  }
  d.mean = static_cast<double>(total) / (4.0 * static_cast<double>(a.argb.size()));
  d.offByMoreThanOne = static_cast<double>(off) / static_cast<double>(a.argb.size());
  return d;
}

}  // namespace bench
