// Vector painting for the interface art: shapes as signed distances, composited with analytic
// anti-aliasing onto a floating-point canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/image.h"
#include "common/text.h"

namespace assetgen::ui {

struct Vec {
  float x = 0, y = 0;
};

// Signed distance in pixels from (x, y) to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;

float RoundRectDistance(float x, float y, float left, float top, float right, float bottom, float radius);
float CircleDistance(float x, float y, float cx, float cy, float radius);
float SegmentDistance(float x, float y, Vec a, Vec b, float halfWidth);
float PolygonDistance(float x, float y, const std::vector<Vec>& points);

Shape RoundRect(float left, float top, float right, float bottom, float radius);
Shape Circle(float cx, float cy, float radius);
Shape Segment(Vec a, Vec b, float halfWidth);
Shape Polygon(std::vector<Vec> points);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape shape, float by);  // positive grows, negative shrinks
Shape Shift(Shape shape, float dx, float dy);
// Everything below the curve y = top(x) (image rows grow downwards).
Shape Below(std::function<float(float x)> top);
// A soft lumpy snow surface: rounded mounds of the given widths and heights over y = base,
// between left and right; its value is the surface's y at x.
std::function<float(float x)> SnowSurface(float left, float right, float base, float minWidth, float maxWidth,
                                          float minHeight, float maxHeight, std::uint64_t seed);
// A strip of snow between a lumpy top and a gently waving bottom edge (wave pixels up and down),
// its ends rounded off over taper pixels inside [left, right].
Shape SnowStrip(std::function<float(float x)> top, float bottom, float wave, float left, float right, float taper,
                std::uint64_t seed);
// A hanging drip of snow or ice: widest at its root (y = top), rounded at its tip.
Shape Drip(float x, float top, float length, float halfWidth);

struct Paint {
  float r = 0, g = 0, b = 0, a = 255;  // sRGB components 0 to 255, alpha 0 to 255
};
Paint Colour(int r, int g, int b, int a = 255);
inline Paint Mix(Paint p, Paint q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Bounds of the pixels a shape may touch: [left, right) x [top, bottom).
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Paint background = {});
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Composites the shape over the canvas, each pixel covered by the fraction of the pixel inside
  // (measured at its centre, one pixel of anti-aliasing). Only pixels inside bounds are visited;
  // an empty box means the whole canvas.
  void Fill(const Shape& shape, Paint paint, Box bounds = {});
  void Fill(const Shape& shape, const std::function<Paint(float x, float y)>& paint, Box bounds = {});
  // Composites a coverage mask at (x, y) in one paint.
  void Blit(const TextMask& mask, int x, int y, Paint paint);
  void Blit(const std::vector<float>& coverage, int width, int height, int x, int y,
            const std::function<Paint(float x, float y)>& paint);

  Paint& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Paint& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Rounded to 8 bits.
  Image ToImage() const;
  // An image for colour keying: pure black where outside(x, y) is not negative (sampled at pixel
  // centres), and never pure black inside (such a pixel becomes (1, 1, 1)); alpha 255 everywhere.
  Image ToKeyed(const Shape& outside) const;

 private:
  void Composite(Paint& dst, Paint src, float coverage);
  int width_, height_;
  std::vector<Paint> pixels_;
};

// Distance transform: for each pixel, the Euclidean distance in pixels to the nearest pixel whose
// coverage is at least one half (0 on such pixels).
std::vector<float> DistanceToInk(const std::vector<float>& coverage, int width, int height);

// Smooth one-dimensional value noise in [-1, 1], summed over octaves; the same on every machine.
float Wave(float x, std::uint32_t seed, int octaves = 3, float gain = 0.5f);

// The six-armed snowflake used across the interface: centre, radius to the arm tips, arm half width.
Shape Snowflake(float cx, float cy, float radius, float halfWidth, float rotation = 0);

}  // namespace assetgen::ui
