// Ogg Vorbis encoding through libvorbisenc.
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeVorbis(const Stereo& sound, double quality, int serial, const std::string& title,
                                       bool loop) {
  std::vector<std::uint8_t> out;
  const std::size_t length = sound.Size();
  if (length == 0) return out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kRate, static_cast<float>(quality)) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "ARTIST", "Frostkeld");

  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // The headers stand on pages of their own, so audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // A stream's last frames are coded against the silence after it, which the decoder turns into
  // a jump at a loop's seam (about ten times the error at its start, measured). So a loop's head
  // is encoded once more after its end, and the stream closes on the packet that passes the end,
  // whose granule position makes the decoder drop the frames beyond it.
  const std::size_t tail = loop ? std::min<std::size_t>(length, 8192) : 0;
  // Its start is coded against the silence before it in the same way, and the jump grows with the
  // first frame's level. A loop may begin anywhere, so it begins at its quietest frame within the
  // first 10 ms; the bar line moves by less than a listener can tell.
  std::size_t first = 0;
  if (loop) {
    float quietest = std::fabs(sound.left[0]) + std::fabs(sound.right[0]);
    for (std::size_t i = 1; i < std::min<std::size_t>(length, kRate / 100); ++i) {
      const float level = std::fabs(sound.left[i]) + std::fabs(sound.right[i]);
      if (level < quietest) {
        quietest = level;
        first = i;
      }
    }
  }
  const auto end = static_cast<ogg_int64_t>(length);
  bool closed = false;
  auto drain = [&] {
    ogg_packet packet;
    while (!closed && vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (!closed && vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        if (tail > 0 && packet.granulepos >= end) {
          packet.granulepos = end;
          packet.e_o_s = 1;
          closed = true;
        }
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
  };

  constexpr std::size_t kChunk = 4096;
  const std::size_t total = length + tail;
  for (std::size_t at = 0; at < total && !closed; at += kChunk) {
    const std::size_t n = std::min(kChunk, total - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
      buffer[0][i] = sound.left[(first + at + i) % length];
      buffer[1][i] = sound.right[(first + at + i) % length];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  if (!closed) {
    vorbis_analysis_wrote(&dsp, 0);
    drain();
  }
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace assetgen::audio
