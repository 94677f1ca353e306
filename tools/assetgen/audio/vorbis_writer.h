// Ogg Vorbis encoding of a stereo buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace assetgen::audio {

// 44.1 kHz stereo Ogg Vorbis at VBR quality (-0.1 to 1) with a fixed stream serial and a title
// comment; the same input gives the same bytes. A loop is encoded as if its start followed its
// end, so the decoded end flows into the decoded start. Empty on an encoder failure.
std::vector<std::uint8_t> EncodeVorbis(const Stereo& sound, double quality, int serial, const std::string& title,
                                       bool loop);

}  // namespace assetgen::audio
