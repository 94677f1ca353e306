// Taking a player's picture in: a table of files through the add path (shapes, sizes, every EXIF
// orientation, the three formats, damaged and hostile files), then keeping, listing and removing.
#include "media/own_picture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "files/atomic_file.h"
#include "fixtures.h"
#include "media/decode.h"
#include "media/picture_store.h"
#include "puzzle/crop_frame.h"
#include "support/temp_dir.h"

namespace media {
// Sits in namespace media because gtest finds it by argument-dependent lookup; a failed comparison
// then prints the refusal's name instead of its raw value.
void PrintTo(PictureRefusal r, std::ostream* os) { *os << RefusalName(r); }
}  // namespace media

namespace media_test {
namespace {

using media::Pixels;
using media::PictureRefusal;
namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

Bytes Jpeg(const Pixels& p, int quality = 95) { return media_test::EncodeJpeg(p, quality); }

// Pixels lie row after row, so in a picture 1280 wide At(p, 5, 2) is element 2 * 1280 + 5 = 2565.
// The cast comes before the multiplication, which is then done in size_t. Nothing checks the
// range: x and y must lie inside the picture.
std::uint32_t& At(Pixels& p, int x, int y) { return p.argb[static_cast<std::size_t>(y) * p.width + x]; }
std::uint32_t At(const Pixels& p, int x, int y) { return p.argb[static_cast<std::size_t>(y) * p.width + x]; }

// Red, green, blue and white quarters, top left to bottom right: which way up is plain to see.
Pixels Quadrants(int w, int h) {
  Pixels p = Solid(w, h, 0);
  // With an odd side the halves are unequal: w / 2 rounds down, so the right and lower quarters
  // get the extra column or row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) At(p, x, y) = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
  return p;
}

// A smooth picture that compresses well, for the large ones.
Pixels Gradient(int w, int h) {
  Pixels p = Solid(w, h, 0);
  // Red grows with x and green with y, while blue stays at 0x80. At x = 639 of 640 the red is 639
  // * 255 / 640 = 254, so no channel can spill into its neighbour.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      At(p, x, y) = 0xFF000080u | static_cast<std::uint32_t>(x * 255 / w) << 16 | static_cast<std::uint32_t>(y * 255 / h) << 8;
  return p;
}

// The sides change places, and (x, y) lands at (height - 1 - y, x): the top left pixel of a 1280
// by 720 picture goes to (719, 0), the top right corner of the 720 by 1280 result.
Pixels RotateCW(const Pixels& s) {
  Pixels r = Solid(s.height, s.width, 0);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) At(r, s.height - 1 - y, x) = At(s, x, y);
  return r;
}
Pixels MirrorH(const Pixels& s) {
  Pixels r = s;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) At(r, s.width - 1 - x, y) = At(s, x, y);
  return r;
}

// What a camera stores for an upright picture with each EXIF orientation: for 6, the camera was
// turned so the file holds the picture turned a quarter counter-clockwise, and so on.
Pixels StoredAs(const Pixels& u, int orientation) {
  // Each case undoes what a reader does for that orientation. For 6 the reader turns clockwise
  // once, so the file holds three clockwise turns and the fourth brings the picture upright. 2, 3,
  // 4, 5 and 7 are their own inverse. From 5 to 8 the stored sides are swapped, so a 1280 by 720
  // picture is stored as 720 by 1280.
  switch (orientation) {
    case 2: return MirrorH(u);
    case 3: return RotateCW(RotateCW(u));
    case 4: return MirrorH(RotateCW(RotateCW(u)));
    case 5: return MirrorH(RotateCW(u));
    case 6: return RotateCW(RotateCW(RotateCW(u)));
    case 7: return MirrorH(RotateCW(RotateCW(RotateCW(u))));
    case 8: return RotateCW(u);
    default: return u;
  }
}

// Builds the TIFF block that JPEG, PNG and WebP all carry as EXIF: 8 bytes of header, then one
// directory of a count, two 12-byte entries and a closing offset, 38 bytes in all. The writers
// below must be called in file order, as each one appends.
Bytes Tiff(int orientation, bool bigEndian) {
  Bytes t;
  auto u16 = [&](unsigned v) {
    if (bigEndian) t.insert(t.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    else t.insert(t.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
  };
  // Both the order of the two halves and the order of bytes in each half follow the endianness: 8
  // becomes 00 00 00 08 in big-endian and 08 00 00 00 in little-endian.
  auto u32 = [&](unsigned v) { bigEndian ? (u16(v >> 16), u16(v & 0xFFFF)) : (u16(v & 0xFFFF), u16(v >> 16)); };
  t.insert(t.end(), bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'} : std::initializer_list<std::uint8_t>{'I', 'I'});
  u16(42);
  // The directory's offset from the start of the block: it follows directly on the 8 header bytes.
  u32(8);
  u16(2);  // two entries: another tag first, as cameras write
  // Four bytes of text fit in the entry's own value field, so no data has to follow the directory.
  u16(0x010F), u16(2), u32(4), u32(0x41424300);
  // A 16-bit value sits in the first two bytes of the four-byte field and the rest is padding.
  // Written with one u32, a big-endian 6 would end up in the last two bytes and a reader would
  // find 0.
  u16(0x0112), u16(3), u32(1), u16(static_cast<unsigned>(orientation)), u16(0);
  // Offset 0 for the next directory ends the chain.
  u32(0);
  return t;
}

Bytes WithJpegExif(Bytes jpeg, int orientation, bool bigEndian = false) {
  Bytes app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  const Bytes tiff = Tiff(orientation, bigEndian);
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  // The segment length counts its own two bytes but not the marker, and is big-endian whatever
  // order the TIFF block uses. Here the segment has 10 + 38 = 48 bytes, so 46 is written.
  app1[2] = static_cast<std::uint8_t>((app1.size() - 2) >> 8);
  app1[3] = static_cast<std::uint8_t>(app1.size() - 2);
  // The segment goes in right behind the two-byte start marker, which has to stay first.
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

struct PngOptions {
  bool interlace = false;
  int orientation = 0;  // 0: no eXIf chunk
  // One 16-bit sample per pixel, taken from the green channel; the other channels are dropped.
  bool gray16 = false;
};
Bytes Png(const Pixels& p, PngOptions o = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng takes a plain function pointer, so the lambda can capture nothing and reaches the
  // output vector through the io pointer.
  png_set_write_fn(png, &out, [](png_structp s, png_bytep d, png_size_t n) {
        auto* b = static_cast<Bytes*>(png_get_io_ptr(s));
        b->insert(b->end(), d, d + n);
      }, nullptr);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), o.gray16 ? 16 : 8,
               o.gray16 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA,
               o.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  Bytes tiff = o.orientation ? Tiff(o.orientation, false) : Bytes{};
  // Has to be set before png_write_info, which writes it out with the header. The chunk holds the
  // bare TIFF block, without the "Exif" prefix that JPEG puts in front.
  if (o.orientation) png_set_eXIf_1(png, info, static_cast<png_uint_32>(tiff.size()), tiff.data());
  png_write_info(png, info);
  // All rows are held until the image is written, because Adam7 goes over the picture in several
  // passes. The outer vector gets its full size now, so the row pointers collected below stay
  // valid.
  std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(p.height));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < p.height; ++y) {
    auto& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = At(p, x, y);
      // PNG stores 16-bit samples high byte first, so a green of 0x80 becomes 0x8000. The colour
      // branch reorders ARGB words into R, G, B, A bytes: 0xFFFF0000 gives FF 00 00 FF.
      if (o.gray16) row.insert(row.end(), {static_cast<std::uint8_t>(v >> 8), 0});
      else row.insert(row.end(), {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                  static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)});
    }
    // Taken only once the row is filled, since a growing vector may move its storage.
    pointers.push_back(row.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes Webp(const Pixels& p, bool lossless = false) {
  std::uint8_t* data = nullptr;
  // On a little-endian machine an ARGB word lies in memory as B, G, R, A, which is the layout the
  // encoder wants, so no copy is needed.
  const auto* bgra = reinterpret_cast<const std::uint8_t*>(p.argb.data());
  const std::size_t n = lossless ? WebPEncodeLosslessBGRA(bgra, p.width, p.height, p.width * 4, &data)
                                 : WebPEncodeBGRA(bgra, p.width, p.height, p.width * 4, 80, &data);
  // A failed encoding reports 0 bytes, which makes an empty result here. The encoder allocated the
  // buffer, so WebPFree has to release it after the copy.
  Bytes out(data, data + n);
  WebPFree(data);
  return out;
}

// Overwrites bytes that must already exist, lowest first: 719 (0x2CF) in three bytes becomes CF 02
// 00.
void PutLe(Bytes& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A simple WebP in an extended container with an EXIF chunk after the image.
Bytes WebpWithExif(const Pixels& p, int orientation) {
  const Bytes simple = Webp(p);
  Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0x08, 0, 0, 0};
  // Room for the canvas size: the header grows from 24 to 30 bytes, with width - 1 at offset 24
  // and height - 1 at 27, three bytes each.
  out.resize(out.size() + 6);
  PutLe(out, 24, static_cast<std::uint32_t>(p.width - 1), 3);
  PutLe(out, 27, static_cast<std::uint32_t>(p.height - 1), 3);
  // Leaves out the simple file's own 12-byte RIFF header, so that only its image chunk is taken
  // over.
  out.insert(out.end(), simple.begin() + 12, simple.end());
  const Bytes tiff = Tiff(orientation, true);
  out.insert(out.end(), {'E', 'X', 'I', 'F', 0, 0, 0, 0});
  // The chunk's size field is still the last four bytes here, so this has to come before the TIFF
  // block is appended.
  PutLe(out, out.size() - 4, static_cast<std::uint32_t>(tiff.size()), 4);
  out.insert(out.end(), tiff.begin(), tiff.end());
  // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own size,
  // but it is in the container's.
  if (tiff.size() & 1) out.push_back(0);
  // Comes last, when the length is final; the RIFF size leaves out the eight bytes of tag and size
  // field.
  PutLe(out, 4, static_cast<std::uint32_t>(out.size() - 8), 4);
  return out;
}

Bytes CmykJpeg(int w, int h) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  // The component count and colour space must be set before jpeg_set_defaults, which chooses the
  // file's colour space from the input's. CMYK input is kept as four components.
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4, 100);
  // The same row is written each time; jpeg_write_scanlines moves next_scanline on, which ends the
  // loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buffer, buffer + size);
  // jpeg_mem_dest allocated the buffer because it was given a null pointer, and leaves freeing it
  // to the caller.
  std::free(buffer);
  return out;
}

// The frame header's size said otherwise: the bytes of a bomb, a huge size over a small file.
Bytes JpegClaiming(int w, int h) {
  Bytes b = Jpeg(Solid(64, 64, kBlue));
  // Walks the segments from behind the start marker. The bound keeps the reads up to at + 8 inside
  // the file.
  for (std::size_t at = 2; at + 9 < b.size();) {
    if (b[at + 1] == 0xC0) {
      // Behind the marker, the length and the precision byte come height, then width, both
      // big-endian: a width of 12000 is 2E E0. The compressed data stays that of a 64 by 64
      // picture.
      b[at + 5] = static_cast<std::uint8_t>(h >> 8), b[at + 6] = static_cast<std::uint8_t>(h);
      b[at + 7] = static_cast<std::uint8_t>(w >> 8), b[at + 8] = static_cast<std::uint8_t>(w);
      return b;
    }
    // The length counts itself but not the two marker bytes: a segment of length 16 moves the walk
    // on by 18.
    at += 2 + (static_cast<std::size_t>(b[at + 2]) << 8 | b[at + 3]);
  }
  ADD_FAILURE() << "no frame header";
  return b;
}
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
  Bytes b = Png(Solid(16, 16, kBlue));
  // The first chunk's data starts at offset 16, behind the 8-byte signature, the length and the
  // type: four bytes of width, then four of height, high byte first.
  for (int i = 0; i < 4; ++i) b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i)), b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  // The checksum covers the 4 type bytes and 13 data bytes from offset 12 and is stored behind
  // them at 29. Without a new one the header would count as corrupt, and the claimed size would
  // not be what is tested.
  const auto crc = static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17));
  for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return b;
}
Bytes WebpClaiming(int w, int h, bool lossless) {
  Bytes b = Webp(Solid(16, 16, kBlue), lossless);
  if (lossless) {  // "VP8L", size, 0x2f, then 14 bits each of width - 1 and height - 1
    const std::uint32_t bits = static_cast<std::uint32_t>(w - 1) | static_cast<std::uint32_t>(h - 1) << 14;
    // The two sizes fill 28 of the 32 bits; the upper four bits of byte 24 belong to other header
    // fields and are kept.
    PutLe(b, 21, bits | (b[24] & 0xF0u) << 24, 4);
  } else {  // "VP8 ", size, a 3-byte frame tag, 9d 01 2a, then 16 bits each
    PutLe(b, 26, static_cast<std::uint32_t>(w), 2);
    PutLe(b, 28, static_cast<std::uint32_t>(h), 2);
  }
  return b;
}

Bytes Cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}
Bytes Flipped(Bytes b, std::size_t at) {
  // XOR with a nonzero value changes the byte whatever it was, so the damage is certain.
  b[at] ^= 0x5A;
  return b;
}
// Copies up to the first zero byte and leaves the terminator out.
Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

void Write(const std::string& path, const Bytes& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete when
  // the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The colour a quarter of a picture mostly is.
std::uint32_t Tone(const Pixels& p, int qx, int qy) {
  // Samples the one pixel in the middle of the quarter: in a 1280 by 720 picture, quarter (1, 0)
  // is read at (960, 180), far from the edges where lossy coding blends colours.
  const std::uint32_t v = At(p, p.width * (2 * qx + 1) / 4, p.height * (2 * qy + 1) / 4);
  // Snaps a channel to full, none or middle, so 250 still counts as 0xFF after lossy coding. A
  // value from 96 to 160 becomes 0x80 and matches none of the four test colours.
  auto on = [](std::uint32_t c) { return c > 160 ? 0xFFu : c < 96 ? 0u : 0x80u; };
  return 0xFF000000u | on(v >> 16 & 0xFF) << 16 | on(v >> 8 & 0xFF) << 8 | on(v & 0xFF);
}

struct PictureCase {
  const char* name;
  // A function rather than the bytes, so a picture is encoded when its test runs and not when the
  // list is built. Null when place is set.
  std::function<Bytes()> bytes;          // the file's content
  PictureRefusal refusal = PictureRefusal::None;
  // The sizes matter only for cases that are taken; refused ones leave them at 0 and the test
  // returns before it reads them.
  int decodedW = 0, decodedH = 0;        // the pending pixels (the decode's scale)
  int uprightW = 0, uprightH = 0;        // the whole picture, upright
  int keptW = 0, keptH = 0;              // the kept picture from the starting frame
  bool quadrants = false;                // the pending picture shows Quadrants upright
  std::function<std::string(const std::string&)> place{};  // instead of bytes: makes the path
};

std::vector<PictureCase> Cases() {
  // The lambdas outlive this function, so they capture the picture by value. In the rows below the
  // sizes come as decoded, whole and kept: 8000 by 4500 is decoded at half, 4000 by 2250, and kept
  // as 3840 by 2160. A 3000 by 4000 portrait is kept as 3000 by 1687, the 16:9 height of 1687.5
  // rounded down.
  const Pixels q = Quadrants(1280, 720);
  std::vector<PictureCase> cases = {
      {"jpeg_16_9", [=] { return Jpeg(q); }, PictureRefusal::None, 1280, 720, 1280, 720, 1280, 720, true},
      {"jpeg_exif_big_endian_6", [=] { return WithJpegExif(Jpeg(StoredAs(q, 6)), 6, true); }, PictureRefusal::None,
       1280, 720, 1280, 720, 1280, 720, true},
      {"jpeg_12_megapixels", [] { return Jpeg(Gradient(4000, 3000), 90); }, PictureRefusal::None, 4000, 3000, 4000,
       3000, 3840, 2160},
      {"jpeg_36_megapixels_at_half", [] { return Jpeg(Gradient(8000, 4500), 80); }, PictureRefusal::None, 4000,
       2250, 8000, 4500, 3840, 2160},
      {"jpeg_portrait_phone", [] { return WithJpegExif(Jpeg(Gradient(4000, 3000), 80), 6); }, PictureRefusal::None,
       3000, 4000, 3000, 4000, 3000, 1687},
      {"jpeg_panorama", [] { return Jpeg(Gradient(6000, 1000), 80); }, PictureRefusal::None, 6000, 1000, 6000,
       1000, 1777, 1000},
      {"jpeg_smallest", [] { return Jpeg(Gradient(640, 360)); }, PictureRefusal::None, 640, 360, 640, 360, 640, 360},
      {"jpeg_turned_upright_is_wide_enough", [] { return WithJpegExif(Jpeg(Gradient(360, 640)), 8); },
       PictureRefusal::None, 640, 360, 640, 360, 640, 360},
      {"png_alpha_over_white", [] { return Png(Solid(1600, 900, 0x000000FFu)); }, PictureRefusal::None, 1600, 900, 1600,
       900, 1600, 900},
      {"png_exif_8", [=] { return Png(StoredAs(q, 8), {.orientation = 8}); }, PictureRefusal::None, 1280, 720, 1280, 720,
       1280, 720, true},
      {"png_interlaced", [=] { return Png(q, {.interlace = true}); }, PictureRefusal::None, 1280, 720, 1280, 720, 1280,
       720, true},
      {"png_gray_16_bit", [] { return Png(Gradient(1024, 768), {.gray16 = true}); }, PictureRefusal::None, 1024, 768,
       1024, 768, 1024, 576},
      {"png_reduced_row_by_row", [] { return Png(Quadrants(7680, 4320)); }, PictureRefusal::None, 3840, 2160, 7680, 4320,
       3840, 2160, true},
      {"png_interlaced_from_its_first_passes", [] { return Png(Quadrants(7680, 4320), {.interlace = true}); },
       PictureRefusal::None, 3840, 2160, 7680, 4320, 3840, 2160, true},
      {"webp_lossy", [=] { return Webp(q); }, PictureRefusal::None, 1280, 720, 1280, 720, 1280, 720, true},
      {"webp_lossless", [=] { return Webp(q, true); }, PictureRefusal::None, 1280, 720, 1280, 720, 1280, 720, true},
      {"webp_exif_6", [=] { return WebpWithExif(StoredAs(q, 6), 6); }, PictureRefusal::None, 1280, 720, 1280, 720, 1280,
       720, true},
      {"webp_scaled_while_decoded", [] { return Webp(Quadrants(4800, 2700)); }, PictureRefusal::None, 3840, 2160, 4800,
       2700, 3840, 2160, true},

      {"empty", [] { return Bytes{}; }, PictureRefusal::NotAPicture},
      {"text", [] { return Text("Dear diary, today it snowed.\n"); }, PictureRefusal::NotAPicture},
      {"gif", [] { return Text("GIF89a\x10\x00\x10\x00\x80\x00\x00"); }, PictureRefusal::UnsupportedFormat},
      {"bmp", [] { return EncodeBmp24(Solid(800, 600, kRed)); }, PictureRefusal::UnsupportedFormat},
      {"heic", [] { return Bytes{0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0}; }, PictureRefusal::UnsupportedFormat},
      {"jpeg_cmyk", [] { return CmykJpeg(800, 600); }, PictureRefusal::UnsupportedFormat},
      {"webp_animated",
       [] {
         // An extended header with the animation flag and a canvas of 1000 by 1000, stored as 999
         // (E7 03 00), then an animation chunk and no frame at all: the refusal has to come from
         // the headers.
         Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0x02, 0, 0, 0,
                    0xE7, 0x03, 0, 0xE7, 0x03, 0, 'A', 'N', 'I', 'M', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
         // The array has 44 bytes, so the size field gets 36.
         PutLe(b, 4, static_cast<std::uint32_t>(b.size() - 8), 4);
         return b;
       },
       PictureRefusal::UnsupportedFormat},
      {"too_narrow", [] { return Jpeg(Gradient(639, 360)); }, PictureRefusal::TooSmall},
      {"too_low", [] { return Png(Gradient(640, 359)); }, PictureRefusal::TooSmall},
      {"portrait_too_narrow", [] { return Webp(Gradient(360, 640)); }, PictureRefusal::TooSmall},
      {"jpeg_bomb_108_megapixels", [] { return JpegClaiming(12000, 9000); }, PictureRefusal::TooLarge},
      {"jpeg_side_too_long", [] { return JpegClaiming(65535, 640); }, PictureRefusal::TooLarge},
      {"png_bomb", [] { return PngClaiming(12000, 9000); }, PictureRefusal::TooLarge},
      {"png_side_past_any_limit", [] { return PngClaiming(1000000, 400); }, PictureRefusal::TooLarge},
      {"webp_bomb", [] { return WebpClaiming(16383, 16383, false); }, PictureRefusal::TooLarge},
      {"webp_lossless_too_large_to_decode_whole", [] { return WebpClaiming(8000, 8000, true); }, PictureRefusal::TooLarge},
      {"jpeg_cut_short", [] { Bytes b = Jpeg(Gradient(1280, 720)); return Cut(b, b.size() / 2); }, PictureRefusal::Damaged},
      {"jpeg_no_header", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xD9}; }, PictureRefusal::Damaged},
      {"png_cut_short", [] { Bytes b = Png(Gradient(1280, 720)); return Cut(b, b.size() / 2); }, PictureRefusal::Damaged},
      {"png_damaged_data", [] { Bytes b = Png(Gradient(1280, 720)); return Flipped(b, b.size() / 2); }, PictureRefusal::Damaged},
      {"webp_cut_short", [] { Bytes b = Webp(Gradient(1280, 720)); return Cut(b, b.size() / 2); }, PictureRefusal::Damaged},
      {"png_header_only", [] { return Cut(Png(Gradient(1280, 720)), 33); }, PictureRefusal::Damaged},

      {"folder", nullptr, PictureRefusal::Folder, 0, 0, 0, 0, 0, 0, false,
       [](const std::string& dir) { fs::create_directory(dir + "/holiday.jpg"); return dir + "/holiday.jpg"; }},
      {"vanished", nullptr, PictureRefusal::Unreadable, 0, 0, 0, 0, 0, 0, false,
       [](const std::string& dir) { return dir + "/gone.jpg"; }},
      {"pipe", nullptr, PictureRefusal::Unreadable, 0, 0, 0, 0, 0, 0, false,
       [](const std::string& dir) { mkfifo((dir + "/pipe.jpg").c_str(), 0600); return dir + "/pipe.jpg"; }},
      // A file whose length says nothing of what it holds reads as one that changed under the reader.
      {"changed_while_read", nullptr, PictureRefusal::Unreadable, 0, 0, 0, 0, 0, 0, false,
       [](const std::string&) { return std::string("/proc/self/status"); }},
      {"file_over_64_mb", nullptr, PictureRefusal::TooLarge, 0, 0, 0, 0, 0, 0, false,
       [](const std::string& dir) {
         // The file starts as a whole, valid JPEG, so only the length can cause the refusal.
         Write(dir + "/huge.jpg", Jpeg(Gradient(1280, 720)));
         fs::resize_file(dir + "/huge.jpg", (64u << 20) + 1);  // sparse: nothing but its length is real
         return dir + "/huge.jpg";
       }},
  };
  // A case keeps just the pointer to its name. Literals live as long as the program, where a name
  // put together in the loop would be gone.
  static const char* const kOrientations[] = {"jpeg_exif_1", "jpeg_exif_2", "jpeg_exif_3", "jpeg_exif_4",
                                              "jpeg_exif_5", "jpeg_exif_6", "jpeg_exif_7", "jpeg_exif_8"};
  // Each lambda copies its own o. Every orientation expects the same upright 1280 by 720, although
  // the files for 5 to 8 are 720 by 1280.
  for (int o = 1; o <= 8; ++o)
    cases.push_back({kOrientations[o - 1], [=] { return WithJpegExif(Jpeg(StoredAs(q, o)), o); },
                     PictureRefusal::None, 1280, 720, 1280, 720, 1280, 720, true});
  return cases;
}

// Lets gtest show a case by its name instead of dumping the bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class AddPicture : public testing::TestWithParam<PictureCase> {};

// Takes each case along the whole path: make the file, load it, compare the refusal, then check
// the pending pixels, keep them with the starting frame and read the kept picture back.
TEST_P(AddPicture, IsTakenUprightAtItsScaleOrRefusedWithItsReason) {
  const PictureCase& c = GetParam();
  testing_support::TempDir temp("own-picture-");
  // The written file has no extension, so its format can be told only from its content.
  const std::string path = c.place ? c.place(temp.path) : temp.path.string() + "/picture";
  if (!c.place) Write(path, c.bytes());
  const media::PictureLoad load = media::LoadOwnPicture(path);
  ASSERT_EQ(load.refusal, c.refusal) << media::RefusalName(load.refusal) << ": " << load.why;
  // A refusal must give a reason and hand over no pixels. Nothing after this applies to it.
  if (c.refusal != PictureRefusal::None) {
    EXPECT_FALSE(load.why.empty());
    EXPECT_TRUE(load.picture.pixels.argb.empty());
    return;
  }
  const media::PendingPicture& p = load.picture;
  EXPECT_EQ(p.pixels.width, c.decodedW);
  EXPECT_EQ(p.pixels.height, c.decodedH);
  // The picture's own upright size, which differs from that of the pixels when the decode reduced
  // it: 7680 by 4320 against 3840 by 2160.
  EXPECT_EQ(p.width, c.uprightW);
  EXPECT_EQ(p.height, c.uprightH);
  // Fatal, because Tone indexes the pixels by width and height without a check of its own.
  ASSERT_EQ(p.pixels.argb.size(), static_cast<std::size_t>(p.pixels.width) * p.pixels.height);
  if (c.quadrants) {
    EXPECT_EQ(Tone(p.pixels, 0, 0), kRed);
    EXPECT_EQ(Tone(p.pixels, 1, 0), kGreen);
    EXPECT_EQ(Tone(p.pixels, 0, 1), kBlue);
    EXPECT_EQ(Tone(p.pixels, 1, 1), kWhite);
  }
  // The source is fully transparent black, so white can only come from blending over a white
  // ground.
  if (std::string(c.name) == "png_alpha_over_white") {
    EXPECT_EQ(Tone(p.pixels, 0, 0), kWhite);
  }

  // The frame is measured in decoded pixels, not in those of the whole picture. It comes as edges,
  // while the store takes left, top, width and height, hence the subtractions.
  const puzzle::Rect f = puzzle::StartCropFrame(p.pixels.width, p.pixels.height);
  const media::StoreResult kept =
      media::StoreOwnPicture(temp.path.string() + "/", p, {f.left, f.top, f.right - f.left, f.bottom - f.top});
  ASSERT_TRUE(kept) << kept.why;
  EXPECT_EQ(kept.width, c.keptW);
  EXPECT_EQ(kept.height, c.keptH);
  const Pixels stored = media::LoadStoredPicture(temp.path.string() + "/", kept.id);
  EXPECT_EQ(stored.width, c.keptW);
  EXPECT_EQ(stored.height, c.keptH);
  // All four quarters were checked before keeping; two opposite ones are enough to show that the
  // frame and the new encoding left them in place.
  if (c.quadrants) {
    EXPECT_EQ(Tone(stored, 0, 0), kRed);
    EXPECT_EQ(Tone(stored, 1, 1), kWhite);
  }
}

// gtest needs a unique name for each instance, made of letters, digits and underscores. The index
// keeps names unique even if two cases share one.
INSTANTIATE_TEST_SUITE_P(Pictures, AddPicture, testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.index);
});

// A kept picture and its thumbnail, listed in the order they came, shown from the cache, and
// removed whole; a write that fails leaves nothing behind and loses nothing kept before.
TEST(PictureStore, KeepsListsShowsAndRemoves) {
  testing_support::TempDir temp("own-store-");
  const std::string save = temp.path.string() + "/";
  const media::PictureLoad load = media::DecodeOwnPicture(Jpeg(Quadrants(1600, 1200)));
  ASSERT_TRUE(load);
  const puzzle::Rect f = puzzle::StartCropFrame(1600, 1200);
  const media::Rect frame{f.left, f.top, f.right - f.left, f.bottom - f.top};
  // A save folder in which nothing was kept yet gives an empty list, not an error.
  EXPECT_TRUE(media::ListStoredPictures(save).empty());

  std::vector<std::string> ids;
  // The same picture with the same frame three times over: each must get an id of its own.
  for (int i = 0; i < 3; ++i) {
    const media::StoreResult kept = media::StoreOwnPicture(save, load.picture, frame);
    ASSERT_TRUE(kept) << kept.why;
    ids.push_back(kept.id);
  }
  // The ids are sorted in a copy, since ids keeps the order of storing for the checks further
  // down. The listing is compared with the sorted copy, so the test does not ask that the two
  // orders agree.
  std::vector<std::string> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "an id was given twice";
  EXPECT_EQ(media::ListStoredPictures(save), sorted);
  // One stray file has the wrong kind of name, the other a name shaped like an id but the wrong
  // extension.
  Write(media::OwnPicturesFolder(save) + "notes.jpg", Text("not ours"));
  Write(media::OwnPicturesFolder(save) + "0123456789abcdef.png", Text("not ours"));
  EXPECT_EQ(media::ListStoredPictures(save), sorted) << "only kept pictures are listed";

  media::ThumbnailCache cache(2);
  const Pixels* thumb = cache.Get(save, ids[0]);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->width, media::kThumbnailWidth);
  EXPECT_EQ(thumb->height, media::kThumbnailHeight);
  EXPECT_EQ(Tone(*thumb, 0, 0), kRed);
  // With the file deleted, the next Get can succeed only from memory.
  fs::remove(media::StoredThumbnailPath(save, ids[0]));
  EXPECT_NE(cache.Get(save, ids[0]), nullptr) << "a thumbnail shown once is not read again";
  // Two more ids in a cache for two push out ids[0], the first one in and the longest unused.
  cache.Get(save, ids[1]);
  cache.Get(save, ids[2]);
  EXPECT_EQ(cache.Size(), 2u);
  // Let go, and its file gone: made again from the picture.
  thumb = cache.Get(save, ids[0]);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->width, media::kThumbnailWidth);
  // An id of the right form with no picture behind it gives null.
  EXPECT_EQ(cache.Get(save, "0000000000000000"), nullptr);

  ASSERT_TRUE(media::RemoveStoredPicture(save, ids[1]));
  EXPECT_FALSE(fs::exists(media::StoredPicturePath(save, ids[1])));
  EXPECT_FALSE(fs::exists(media::StoredThumbnailPath(save, ids[1])));
  std::erase(sorted, ids[1]);
  EXPECT_EQ(media::ListStoredPictures(save), sorted);
  // A string that is not an id is turned down with false.
  EXPECT_FALSE(media::RemoveStoredPicture(save, "../../etc/passwd"));

  // The picture's write fails, then its thumbnail's: nothing of either is left, the others stay.
  const auto entries = [&] {
    // Counts everything in the folder, so a leftover temporary file shows up even though the
    // listing would pass over it. The two stray files are in the count before and after.
    return std::distance(fs::directory_iterator(media::OwnPicturesFolder(save)), fs::directory_iterator{});
  };
  const auto before = entries();
  // With 2, the picture is already written when its thumbnail fails, so it has to be taken away
  // again.
  for (int nth : {1, 2}) {
    files::FailNthWriteForTest(nth);
    const media::StoreResult failed = media::StoreOwnPicture(save, load.picture, frame);
    // Disarmed before the checks, so that no later write can run into the planned failure.
    files::FailNthWriteForTest(0);
    EXPECT_EQ(failed.refusal, PictureRefusal::StoreFailed);
    EXPECT_EQ(media::ListStoredPictures(save), sorted);
    EXPECT_EQ(entries(), before) << "a failed write left something behind";
  }
  EXPECT_EQ(media::StoreOwnPicture("", load.picture, frame).refusal, PictureRefusal::StoreFailed);
}

}  // namespace
}  // namespace media_test
