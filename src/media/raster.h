// CPU pixel work on 0xAARRGGBB buffers: copies, blending, boxes, resampling and BMP bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "media/media.h"

namespace media {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect Intersect(const Rect& a, const Rect& b);

// Largest sides and pixel count any image, sprite or screen may have; checked before allocating.
inline constexpr int kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;
bool SizeAllowed(std::int64_t width, std::int64_t height);

// How a sprite's alpha looks, so drawing can pick the cheapest path.
enum class AlphaClass { Opaque, Keyed, Blended };
AlphaClass ClassifyAlpha(const Pixels& p);

// Copies src (placed at x, y on dst) into dst within clip; opaque forces alpha to 255.
void CopyPixels(Pixels& dst, const Pixels& src, int x, int y, const Rect& clip);
// Source-over blend of src at x, y onto dst within clip; the result keeps dst's alpha combined.
void BlendPixels(Pixels& dst, const Pixels& src, int x, int y, const Rect& clip);
void FillRect(Pixels& dst, const Rect& r, std::uint32_t argb);

// Resamples to width x height: area averaging when shrinking, bilinear when enlarging, nearest
// when smooth is false. Colours are weighted by alpha so transparent pixels do not darken edges.
// Returns an empty Pixels when the size is not allowed.
Pixels Resample(const Pixels& src, int width, int height, bool smooth);

// Makes the C library map every large buffer (a screenful, a picture) on its own and hand it back
// to the system when freed, instead of keeping it in its heap for reuse: without this, the peak
// of the start-up stays resident after the splash and the loading are gone.
void MapLargeBuffersApart();

// Cores this process may run on (its affinity, so taskset and containers count), at least 1.
int UsableCores();

// Uncompressed 32-bit bottom-up BMP: 14-byte file header, 40-byte info header, BGR0 pixels.
std::vector<std::uint8_t> EncodeBmp(const Pixels& p);
// An 8-bit RGB PNG (alpha dropped); empty when it cannot be made.
std::vector<std::uint8_t> EncodePng(const Pixels& p);

}  // namespace media
