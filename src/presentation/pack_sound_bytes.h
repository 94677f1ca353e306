// A sound's bytes read from the open pack when the mixer wants them, so long music is never held
// in memory; a pack cut short meanwhile reads short, which ends the sound.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "formats/pack.h"
#include "media/sound_data.h"

namespace presentation {

class PackSoundBytes final : public media::SoundBytes {
 public:
  explicit PackSoundBytes(formats::PackRange range) : range_(std::move(range)) {}
  std::uint64_t Size() const override { return range_.size; }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (offset >= range_.size) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), range_.size - offset));
    return range_.source->ReadAt(range_.offset + offset, out.first(n));
  }

 private:
  formats::PackRange range_;
};

}  // namespace presentation
