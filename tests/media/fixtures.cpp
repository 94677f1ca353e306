// Fixture encoders for the media tests.
#include "fixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

namespace media_test {

// Builds tiny picture, cursor and sound files in memory, so a test knows exactly what a reader
// should give back. Pixels are held as 0xAARRGGBB, top row first, and each picture encoder turns
// them into its format's own byte and row order. The BMP, cursor and animation builders lay out
// headers by hand through Put16 and Put32, which write the low byte first; PNG, JPEG and Ogg
// output comes from libpng, libjpeg and libvorbis. The cursor encoders wrap one image in a
// directory, and Animation takes such finished cursor files as its frames. Each call returns its
// own buffer and shares no state.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

media::Pixels Solid(int w, int h, std::uint32_t argb) {
  media::Pixels p;
  p.width = w;
  p.height = h;
  p.argb.assign(static_cast<std::size_t>(w) * h, argb);
  return p;
}

Bytes EncodePng(const media::Pixels& p) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands &out back through png_get_io_ptr, which lets a lambda without captures serve as
  // the C callback that appends each piece.
  png_set_write_fn(
      png, &out,
      [](png_structp s, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width) * 4);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.argb[static_cast<std::size_t>(y) * p.width + x];
      // PNG stores red, green, blue, alpha: 0x80FF0000 becomes FF 00 00 80.
      row[x * 4 + 0] = static_cast<std::uint8_t>(v >> 16);
      row[x * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
      row[x * 4 + 2] = static_cast<std::uint8_t>(v);
      row[x * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Alpha is dropped, as the JPEG is written from three-byte RGB rows, and the compression is lossy,
// so colours come back only approximately.
Bytes EncodeJpeg(const media::Pixels& p, int quality) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null buffer and zero size make libjpeg allocate the output itself; it is copied into out and
  // then released with free.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(p.width);
  c.image_height = static_cast<JDIMENSION>(p.height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width) * 3);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.argb[static_cast<std::size_t>(c.next_scanline) * p.width + x];
      row[x * 3 + 0] = static_cast<std::uint8_t>(v >> 16);
      row[x * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(v);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  // Finishing flushes the last bytes and sets mem and size to their final values, so the copy must
  // come after it.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(mem, mem + size);
  std::free(mem);
  return out;
}

Bytes EncodeBmp24(const media::Pixels& p) {
  // Rows are rounded up to a multiple of 4 bytes: width 5 needs 15 and takes 16, while width 4
  // needs 12 and stays at 12.
  const std::uint32_t stride = (static_cast<std::uint32_t>(p.width) * 3 + 3) & ~3u;
  Bytes b{'B', 'M'};
  Put32(b, 54 + stride * static_cast<std::uint32_t>(p.height));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(p.width));
  Put32(b, static_cast<std::uint32_t>(p.height));
  Put16(b, 1);
  Put16(b, 24);
  // Six zero fields complete the 40-byte info header; the first of them marks the pixels as
  // uncompressed.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // A positive height in the header means the bottom row is stored first.
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.argb[static_cast<std::size_t>(y) * p.width + x];
      b.push_back(static_cast<std::uint8_t>(v));
      b.push_back(static_cast<std::uint8_t>(v >> 8));
      b.push_back(static_cast<std::uint8_t>(v >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(p.width) * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

// Encodes a half-amplitude sine, the same in every channel, as one Ogg Vorbis stream.
Bytes EncodeOgg(int rate, int channels, double seconds, double frequency) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  Bytes out;
  auto writePage = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) writePage(page);
  const long total = static_cast<long>(seconds * rate);
  long done = 0;
  bool eos = false;
  while (!eos) {
    // Feeds at most 1024 samples a round; 2500 samples go in as 1024, 1024 and 452, and the next
    // round gets 0.
    const long n = std::min(1024l, total - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * frequency * (done + i) / rate));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else {
      // Zero samples tell libvorbis the input has ended, so it marks its last packet; the page
      // carrying that mark stops the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    // One round of input may complete no block or several, so blocks, packets and pages are each
    // drained in a loop.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page)) {
          writePage(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // The info goes last because the encoder state still refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {

// Wraps one image as a cursor file. Width and height get one byte each, so 256 is stored as 0,
// which the format reads as 256.
Bytes Directory(std::uint32_t w, std::uint32_t h, int hotX, int hotY, const Bytes& image) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 2);
  Put16(b, 1);
  b.push_back(static_cast<std::uint8_t>(w));
  b.push_back(static_cast<std::uint8_t>(h));
  b.push_back(0);
  b.push_back(0);
  Put16(b, static_cast<std::uint32_t>(hotX));
  Put16(b, static_cast<std::uint32_t>(hotY));
  Put32(b, static_cast<std::uint32_t>(image.size()));
  // The image starts right after the 6-byte header and its single 16-byte entry.
  Put32(b, 22);
  b.insert(b.end(), image.begin(), image.end());
  return b;
}

}  // namespace

Bytes CursorWithDib(const media::Pixels& p, int hotX, int hotY) {
  Bytes dib;
  Put32(dib, 40);
  Put32(dib, static_cast<std::uint32_t>(p.width));
  // The height counts the colour rows and the mask rows together, so a 3-row picture says 6.
  Put32(dib, static_cast<std::uint32_t>(p.height * 2));
  Put16(dib, 1);
  Put16(dib, 32);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (int y = p.height - 1; y >= 0; --y)
    for (int x = 0; x < p.width; ++x) Put32(dib, p.argb[static_cast<std::size_t>(y) * p.width + x]);
  // The mask has one bit per pixel, with rows padded to 32 bits: width 4 takes 4 bytes, width 33
  // takes 8. Zero bits mask nothing.
  const std::size_t maskStride = ((static_cast<std::size_t>(p.width) + 31) / 32) * 4;
  dib.insert(dib.end(), maskStride * static_cast<std::size_t>(p.height), 0);
  return Directory(static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height), hotX, hotY, dib);
}

Bytes CursorWithPng(const media::Pixels& p, int hotX, int hotY) {
  return Directory(static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height), hotX, hotY, EncodePng(p));
}

// Empty rates or sequence leave their chunk out, so a reader must fall back on the header's rate
// and the stored frame order.
Bytes Animation(const std::vector<Bytes>& frames, const std::vector<std::uint32_t>& rates,
                const std::vector<std::uint32_t>& sequence) {
  auto chunk = [](Bytes& into, const char* id, const Bytes& data) {
    into.insert(into.end(), id, id + 4);
    Put32(into, static_cast<std::uint32_t>(data.size()));
    into.insert(into.end(), data.begin(), data.end());
    // RIFF chunks start at even offsets; the padding byte is not counted in the size, so 5 bytes
    // of data say 5 but occupy 6.
    if (data.size() & 1) into.push_back(0);
  };
  Bytes anih;
  // Steps count what is shown, not what is stored: two frames with the sequence 1, 0, 1 make three
  // steps.
  const std::uint32_t steps = static_cast<std::uint32_t>(sequence.empty() ? frames.size() : sequence.size());
  // Nine 4-byte values, the first being the header's own size, 36; the 10 is the default rate in
  // sixtieths of a second, about 166 ms.
  for (std::uint32_t v : {36u, static_cast<std::uint32_t>(frames.size()), steps, 0u, 0u, 0u, 0u, 10u, 1u}) Put32(anih, v);
  Bytes list{'f', 'r', 'a', 'm'};
  for (const Bytes& f : frames) chunk(list, "icon", f);
  Bytes body{'A', 'C', 'O', 'N'};
  chunk(body, "anih", anih);
  if (!rates.empty()) {
    Bytes r;
    for (auto v : rates) Put32(r, v);
    chunk(body, "rate", r);
  }
  if (!sequence.empty()) {
    Bytes s;
    for (auto v : sequence) Put32(s, v);
    chunk(body, "seq ", s);
  }
  chunk(body, "LIST", list);
  Bytes file;
  // The outermost chunk is wrapped last, since its size must cover everything already in body.
  chunk(file, "RIFF", body);
  return file;
}

}  // namespace media_test
