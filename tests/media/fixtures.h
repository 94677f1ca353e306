// Small encoded files made in the tests: PNG, JPEG, BMP, OGG Vorbis and cursor files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/media.h"

namespace media_test {

using Bytes = std::vector<std::uint8_t>;

media::Pixels Solid(int w, int h, std::uint32_t argb);
Bytes EncodePng(const media::Pixels& p);                    // 8-bit RGBA
Bytes EncodeJpeg(const media::Pixels& p, int quality = 95);
Bytes EncodeBmp24(const media::Pixels& p);                  // bottom-up, padded rows
// Mono or stereo sine at the given rate, seconds long.
Bytes EncodeOgg(int rate, int channels, double seconds, double frequency);
// A .cur file with one 32-bit DIB entry (alpha from the pixels) or one PNG entry.
Bytes CursorWithDib(const media::Pixels& p, int hotX, int hotY);
Bytes CursorWithPng(const media::Pixels& p, int hotX, int hotY);
// An .ani of the given cursor files, with per-step rates in jiffies and an optional sequence.
Bytes Animation(const std::vector<Bytes>& frames, const std::vector<std::uint32_t>& rates,
                const std::vector<std::uint32_t>& sequence);

void Put16(Bytes& b, std::uint32_t v);
void Put32(Bytes& b, std::uint32_t v);

}  // namespace media_test
