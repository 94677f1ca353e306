// Vector painting for the interface art: shapes as signed distances, composited with analytic
// anti-aliasing onto a floating-point canvas.
#include "ui/paint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/rng.h"

namespace assetgen::ui {

// Reduces the box to an inner one, radius smaller on each side, measures to that, then takes
// radius off so the corners come out round. For a box from 0 to 10 both ways with radius 2, the
// point (12, 5) gives qx = 7 - 3 = 4 and qy = -3, so the result is 4 - 2 = 2.
float RoundRectDistance(float x, float y, float left, float top, float right, float bottom, float radius) {
  const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
  const float hx = (right - left) * 0.5f - radius, hy = (bottom - top) * 0.5f - radius;
  const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // The min term counts only inside the inner box, where outside is 0. Without it the depth would
  // stay at -radius there instead of growing towards the middle.
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CircleDistance(float x, float y, float cx, float cy, float radius) {
  return std::hypot(x - cx, y - cy) - radius;
}

float SegmentDistance(float x, float y, Vec a, Vec b, float halfWidth) {
  const float px = x - a.x, py = y - a.y, dx = b.x - a.x, dy = b.y - a.y;
  const float length2 = dx * dx + dy * dy;
  // Clamping t to the segment gives it round ends. When a and b coincide, t stays 0, which avoids
  // a division by zero and leaves a disc around a.
  const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// The size is the distance to the nearest edge, and the sign comes from an even-odd crossing
// count, so the winding direction does not matter. Fewer than three points give a huge distance,
// which paints nothing.
float PolygonDistance(float x, float y, const std::vector<Vec>& v) {
  if (v.size() < 3) return std::numeric_limits<float>::max();
  float best = std::numeric_limits<float>::max();
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is included.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    best = std::min(best, SegmentDistance(x, y, v[j], v[i], 0.0f));
    // Comparing with > on both ends counts a vertex lying exactly on the row once where the
    // outline passes through it. It also rejects horizontal edges, whose equal y values would make
    // the divisor zero.
    if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return inside ? -best : best;
}

Shape RoundRect(float left, float top, float right, float bottom, float radius) {
  return [=](float x, float y) { return RoundRectDistance(x, y, left, top, right, bottom, radius); };
}
Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return CircleDistance(x, y, cx, cy, radius); };
}
Shape Segment(Vec a, Vec b, float halfWidth) {
  return [=](float x, float y) { return SegmentDistance(x, y, a, b, halfWidth); };
}
Shape Polygon(std::vector<Vec> points) {
  return [points = std::move(points)](float x, float y) { return PolygonDistance(x, y, points); };
}
// With no shapes the result is the largest float, so an empty union covers nothing.
Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](float x, float y) {
    float d = std::numeric_limits<float>::max();
    for (const Shape& s : shapes) d = std::min(d, s(x, y));
    return d;
  };
}
// The edge is exact, but away from it the maximum can be less than the true distance, so a Grow on
// the result does not round its corners as it would on a plain shape.
Shape Subtract(Shape from, Shape cut) {
  return [=](float x, float y) { return std::max(from(x, y), -cut(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape Grow(Shape shape, float by) {
  return [=](float x, float y) { return shape(x, y) - by; };
}

Shape Shift(Shape shape, float dx, float dy) {
  return [=](float x, float y) { return shape(x - dx, y - dy); };
}

Shape Below(std::function<float(float)> top) {
  return [top = std::move(top)](float x, float y) {
    const float t = top(x);
    // The vertical gap overstates the distance to a steep curve, so it is scaled by the local
    // slope: a gap of 1 over a slope of 1 becomes about 0.71. Each sample calls top three times,
    // so top should be cheap.
    const float slope = (top(x + 0.5f) - top(x - 0.5f));
    return (t - y) / std::sqrt(1.0f + slope * slope);
  };
}

std::function<float(float)> SnowSurface(float left, float right, float base, float minWidth, float maxWidth,
                                        float minHeight, float maxHeight, std::uint64_t seed) {
  struct Mound {
    float x, halfWidth, height;
  };
  Rng rng(seed);
  std::vector<Mound> mounds;
  // x advances by a fraction of each mound's width, so minWidth must be above zero for the loop to
  // end. The order of the random draws is part of the result: changing it changes the surface a
  // seed gives.
  for (float x = left; x <= right;) {
    const float w = static_cast<float>(rng.Range(minWidth, maxWidth));
    mounds.push_back({x, w * 0.5f, static_cast<float>(rng.Range(minHeight, maxHeight))});
    x += w * static_cast<float>(rng.Range(0.45, 0.7));
  }
  // Sampled every quarter pixel: the surface is read several times for every pixel painted.
  constexpr float Step = 0.25f;
  // The table reaches maxWidth past both ends, room enough for the half mounds that stick out.
  // With left 0, right 100 and maxWidth 20 it starts at -20 and has 140 / 0.25 + 2 = 562 samples.
  const float start = left - maxWidth;
  const int count = static_cast<int>((right - left + 2 * maxWidth) / Step) + 2;
  std::vector<float> lift(static_cast<std::size_t>(count), 0.0f);
  for (const Mound& m : mounds) {
    const int i0 = std::max(0, static_cast<int>((m.x - m.halfWidth - start) / Step));
    const int i1 = std::min(count - 1, static_cast<int>((m.x + m.halfWidth - start) / Step) + 1);
    for (int i = i0; i <= i1; ++i) {
      const float u = (start + i * Step - m.x) / m.halfWidth;
      // Each mound is a half ellipse. Overlapping mounds take the higher value instead of adding
      // up, so the lift never exceeds the tallest mound.
      if (u > -1.0f && u < 1.0f) lift[i] = std::max(lift[i], m.height * std::sqrt(1.0f - u * u));
    }
  }
  return [lift = std::move(lift), start, base, count](float x) {
    const float f = (x - start) / Step;
    // Besides giving the flat base outside the table, this keeps lift[i + 1] within range below.
    if (f <= 0.0f || f >= static_cast<float>(count - 1)) return base;
    const int i = static_cast<int>(f);
    const float t = f - static_cast<float>(i);
    return base - (lift[i] + (lift[i + 1] - lift[i]) * t);
  };
}

Shape SnowStrip(std::function<float(float)> top, float bottom, float wave, float left, float right, float taper,
                std::uint64_t seed) {
  Rng rng(seed);
  // The period divides x inside a sine, so a full wave is 2 pi times as long: roughly 440 to 690
  // pixels.
  const float phase = static_cast<float>(rng.Range(0, 6.28)), period = static_cast<float>(rng.Range(70, 110));
  const auto bottomAt = [=](float x) { return bottom + wave * std::sin(x / period + phase); };
  const Shape under = Below([=, top = std::move(top)](float x) {
    const float end = std::clamp(std::min(x - left, right - x) / taper, 0.0f, 1.0f);
    const float b = bottomAt(x);
    // Thickness follows a quarter circle from nothing at the ends to full at taper pixels inside.
    // Halfway along the taper, end is 0.5 and the strip has sqrt(0.75), about 0.87, of its
    // thickness. taper must not be zero.
    return b - (b - top(x)) * std::sqrt(end * (2.0f - end)) - 0.01f;
  });
  return Intersect(Subtract(under, Below(bottomAt)), RoundRect(left, -1000, right, 1000, 0));
}

Shape Drip(float x, float top, float length, float halfWidth) {
  const float tipRadius = halfWidth * 0.55f;
  // The tip's centre sits one tip radius up, so the drip ends exactly at top + length: with top 0,
  // length 40 and halfWidth 10, the radius is 5.5 and the centre is at 34.5.
  const float tipY = top + length - tipRadius;
  return Union({Polygon({{x - halfWidth, top - 6}, {x + halfWidth, top - 6}, {x + tipRadius, tipY}, {x - tipRadius, tipY}}),
                Circle(x, tipY, tipRadius)});
}

Paint Colour(int r, int g, int b, int a) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
}

Canvas::Canvas(int width, int height, Paint background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

// Source-over blending on colours that are not premultiplied by alpha, hence the division by oa.
// The early return for zero coverage also keeps that divisor above zero. White at half coverage
// over opaque black gives 127.5 with alpha 255.
void Canvas::Composite(Paint& dst, Paint src, float coverage) {
  const float sa = src.a / 255.0f * coverage;
  if (sa <= 0.0f) return;
  if (sa >= 1.0f) {
    dst = {src.r, src.g, src.b, 255.0f};
    return;
  }
  const float da = dst.a / 255.0f;
  const float oa = sa + da * (1.0f - sa);
  const auto mix = [&](float s, float d) { return (s * sa + d * da * (1.0f - sa)) / oa; };
  dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), oa * 255.0f};
}

namespace {
// A box with no area selects the whole canvas, so a caller whose computed bounds collapse paints
// everywhere. A box lying wholly off the canvas comes back with its edges crossed, and the loops
// then visit nothing.
Box Clip(Box b, int width, int height) {
  if (b.right <= b.left || b.bottom <= b.top) return {0, 0, width, height};
  return {std::max(0, b.left), std::max(0, b.top), std::min(width, b.right), std::min(height, b.bottom)};
}
}  // namespace

void Canvas::Fill(const Shape& shape, Paint paint, Box bounds) {
  const Box b = Clip(bounds, width_, height_);
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) {
      // Half a pixel inside the edge is full coverage, on the edge is one half, and half a pixel
      // outside is none.
      const float coverage = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      if (coverage > 0.0f) Composite(At(x, y), paint, coverage);
    }
  }
}

void Canvas::Fill(const Shape& shape, const std::function<Paint(float, float)>& paint, Box bounds) {
  const Box b = Clip(bounds, width_, height_);
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) {
      const float coverage = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      // paint is called only for covered pixels and receives the pixel centre in canvas
      // coordinates, so gradients do not depend on bounds.
      if (coverage > 0.0f) Composite(At(x, y), paint(x + 0.5f, y + 0.5f), coverage);
    }
  }
}

void Canvas::Blit(const TextMask& mask, int x0, int y0, Paint paint) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const int tx = x0 + x, ty = y0 + y;
      // Pixels off the canvas are skipped one by one, so the mask may hang over any side and x0 or
      // y0 may be negative.
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const float coverage = mask.at(x, y) / 255.0f;
      if (coverage > 0.0f) Composite(At(tx, ty), paint, coverage);
    }
  }
}

void Canvas::Blit(const std::vector<float>& coverage, int width, int height, int x0, int y0,
                  const std::function<Paint(float, float)>& paint) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int tx = x0 + x, ty = y0 + y;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const float c = coverage[static_cast<std::size_t>(y) * width + x];
      // The paint sees canvas positions, not positions within the coverage buffer.
      if (c > 0.0f) Composite(At(tx, ty), paint(tx + 0.5f, ty + 0.5f), std::min(c, 1.0f));
    }
  }
}

Image Canvas::ToImage() const {
  Image image(width_, height_);
  const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const Paint& p = pixels_[i];
    image.pixels[i] = {channel(p.r), channel(p.g), channel(p.b), channel(p.a)};
    // Alpha that rounds to 0 clears the colour too, so invisible pixels are all identical.
    if (image.pixels[i].a == 0) image.pixels[i] = {0, 0, 0, 0};
  }
  return image;
}

Image Canvas::ToKeyed(const Shape& outside) const {
  Image image = ToImage();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgba& p = image.at(x, y);
      if (outside(x + 0.5f, y + 0.5f) >= 0.0f) {
        p = {0, 0, 0, 255};
      } else {
        // Alpha is overwritten, not blended against anything, so a half-transparent pixel keeps
        // its full colour.
        p.a = 255;
        if (p.r == 0 && p.g == 0 && p.b == 0) p = {1, 1, 1, 255};
      }
    }
  }
  return image;
}

namespace {
// One-dimensional squared distance transform of a sampled function (lower envelope of parabolas).
void Transform1d(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v, std::vector<double>& z,
                 int n) {
  constexpr double Inf = 1e30;
  // Where the parabolas rooted at q and p meet; q and p must differ. With both heights 0, roots 2
  // and 0 meet at 4 / 4 = 1.
  const auto cross = [&](int q, int p) {
    return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * q - 2.0 * p);
  };
  // v[k] is the root of the k-th parabola of the envelope, which is lowest from z[k] to z[k + 1].
  // That is why z needs one entry more than v.
  int k = 0;
  v[0] = 0;
  z[0] = -Inf;
  z[1] = Inf;
  for (int q = 1; q < n; ++q) {
    double s = cross(q, v[k]);
    // A new parabola that crosses before the last one's stretch begins hides it completely, so
    // that one is dropped. z[0] at -Inf stops k from falling below 0.
    while (s <= z[k]) {
      --k;
      s = cross(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = Inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const double dq = q - v[k];
    d[q] = dq * dq + f[v[k]];
  }
}
}  // namespace

// Columns first, then rows over the column results. Ink 4 rows down and 3 columns across leaves 16
// after the first pass, then 9 + 16 = 25, and the root is 5. The root must wait until the end
// because only squares add up. With no ink at all, each pixel gets 1e6, the root of Far.
std::vector<float> DistanceToInk(const std::vector<float>& coverage, int width, int height) {
  constexpr double Far = 1e12;  // farther than any canvas, small enough to keep precision
  std::vector<double> grid(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) grid[i] = coverage[i] >= 0.5f ? 0.0 : Far;
  const int n = std::max(width, height);
  std::vector<double> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) f[y] = grid[static_cast<std::size_t>(y) * width + x];
    Transform1d(f, d, v, z, height);
    for (int y = 0; y < height; ++y) grid[static_cast<std::size_t>(y) * width + x] = d[y];
  }
  std::vector<float> out(coverage.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) f[x] = grid[static_cast<std::size_t>(y) * width + x];
    Transform1d(f, d, v, z, width);
    for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(y) * width + x] = static_cast<float>(std::sqrt(d[x]));
  }
  return out;
}

namespace {
// Hashes a lattice point to a value from -1 up to just below 1. Unsigned arithmetic wraps
// predictably, and the 24 bits kept by the shift fit a float exactly.
float Lattice(std::int32_t i, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x8DA6B343u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}
}  // namespace

float Wave(float x, std::uint32_t seed, int octaves, float gain) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int k = 0; k < octaves; ++k) {
    // floor, not truncation, keeps t in range for negative x: -0.25 lies in cell -1 with t = 0.75.
    const float f = std::floor(x);
    const float t = x - f;
    // The easing has zero slope at both ends, so neighbouring cells join without a kink.
    const float s = t * t * (3 - 2 * t);
    const auto i = static_cast<std::int32_t>(f);
    const std::uint32_t octaveSeed = seed + 0x9E3779B9u * static_cast<std::uint32_t>(k);
    sum += amplitude * (Lattice(i, octaveSeed) + (Lattice(i + 1, octaveSeed) - Lattice(i, octaveSeed)) * s);
    norm += amplitude;
    amplitude *= gain;
    // The factor is not a whole number, so the lattice points of successive octaves do not line
    // up.
    x = x * 2.03f + 17.1f;
  }
  // Dividing by the summed amplitudes, 1.75 for three octaves at gain 0.5, keeps the result in
  // [-1, 1]. octaves must be at least 1.
  return sum / norm;
}

Shape Snowflake(float cx, float cy, float radius, float halfWidth, float rotation) {
  std::vector<Shape> parts;
  parts.push_back(Circle(cx, cy, halfWidth * 2.2f));
  for (int arm = 0; arm < 6; ++arm) {
    const float a = rotation + arm * 3.14159265f / 3.0f;
    const float ux = std::cos(a), uy = std::sin(a);
    const Vec tip{cx + ux * radius, cy + uy * radius};
    parts.push_back(Segment({cx, cy}, tip, halfWidth));
    // Two pairs of side branches along each arm, pointing outwards.
    for (float at : {0.45f, 0.7f}) {
      const Vec base{cx + ux * radius * at, cy + uy * radius * at};
      // The outer pair is shorter. At 60 degrees to the arm, the pairs end about 0.61 and 0.81 of
      // the radius along it, short of the tip.
      const float length = radius * (at < 0.5f ? 0.32f : 0.22f);
      for (float side : {-1.0f, 1.0f}) {
        const float b = a + side * 3.14159265f / 3.0f;
        parts.push_back(Segment(base, {base.x + std::cos(b) * length, base.y + std::sin(b) * length}, halfWidth * 0.8f));
      }
    }
  }
  // The union holds 31 parts, a hub and six arms of five segments, all evaluated for each pixel
  // visited, so tight bounds in Fill save much work.
  return Union(std::move(parts));
}

}  // namespace assetgen::ui
