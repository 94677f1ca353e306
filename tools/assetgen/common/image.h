// An 8-bit RGBA picture in memory and its PNG and JPEG encodings.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;  // row-major

  Image() = default;
  Image(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Lossless PNG; with alpha, or RGB only when withAlpha is false. Deterministic bytes.
std::vector<std::uint8_t> EncodePng(const Image& image, bool withAlpha);
// Baseline JPEG, 4:4:4 chroma, at quality 1 to 100. Deterministic bytes.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality);

}  // namespace assetgen
