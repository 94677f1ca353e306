// Ogg Vorbis encoding of a stereo buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace assetgen::audio {

// 44.1 kHz stereo Ogg Vorbis at VBR quality (-0.1 to 1) with a fixed stream serial and a title
// comment; the same input gives the same bytes. Empty on an encoder failure.
std::vector<std::uint8_t> EncodeVorbis(const Stereo& sound, double quality, int serial, const std::string& title);

}  // namespace assetgen::audio
