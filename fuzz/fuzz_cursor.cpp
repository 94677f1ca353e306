// Fuzz target: the cursor file reader (.cur and .ani).
#include <cstddef>
#include <cstdint>
#include <span>

#include "media/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto frames = media::ReadCursorFile(std::span<const std::uint8_t>(data, size));
  for (const auto& f : frames) {
    if (f.image.argb.size() != static_cast<std::size_t>(f.image.width) * f.image.height) __builtin_trap();
    // The hot spot has to be a real pixel, so a frame with zero width or height traps here too: no
    // position fits inside it.
    if (f.hotX < 0 || f.hotY < 0 || f.hotX >= f.image.width || f.hotY >= f.image.height) __builtin_trap();
  }
  return 0;
}
