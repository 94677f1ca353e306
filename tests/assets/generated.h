// Access to the generated assets for the tests: the pack, decoded images, plain files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/pack.h"

namespace assets_test {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;  // RGBA, row-major
  const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::filesystem::path DataDir();
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path);

// The generated pack, opened once for the whole test program; nullptr when it cannot be opened.
formats::PackReader* Pack();
// An entry's bytes, or nothing when it is missing or does not unpack.
std::optional<std::vector<std::uint8_t>> Entry(const std::string& name);

// PNG to RGBA (greyscale, palette and RGB expanded, alpha 255 when absent); nothing when damaged.
std::optional<Picture> DecodePng(const std::vector<std::uint8_t>& bytes);
// The size of a baseline or progressive JPEG that decodes to its last line; nothing when damaged.
struct JpegInfo {
  int width = 0, height = 0, components = 0;
};
std::optional<JpegInfo> DecodeJpeg(const std::vector<std::uint8_t>& bytes);

}  // namespace assets_test
