// Reader of Windows cursor files: .cur (BMP or PNG images) and .ani (animated, RIFF).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "media/media.h"

namespace media {

struct CursorFrame {
  Pixels image;
  int hotX = 0, hotY = 0;
  int durationMs = 0;  // how long the frame shows in an animation; 0 for a still cursor
};

// Frames of a .cur/.ico or .ani file in display order (an .ani's sequence applied). From a .cur
// with several images, the largest is taken. Reads at most bytes.size() bytes; returns no frames
// for anything malformed. At most kMaxCursorFrames frames, each at most 256 x 256.
inline constexpr int kMaxCursorFrames = 256;
std::vector<CursorFrame> ReadCursorFile(std::span<const std::uint8_t> bytes);

}  // namespace media
