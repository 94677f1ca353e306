// BMP and icon-DIB decoding with a bounded reader; RLE and other rare forms are refused.
#include <cstring>

#include "media/decode.h"
#include "media/raster.h"

namespace media {
namespace {

// Reads little-endian values, yielding 0 past the end and remembering that it happened.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  // The multi-byte readers are all built on this check, so one read past the end anywhere sets the
  // flag, and DecodeDib can read several fields and ask once afterwards.
  std::uint32_t U8(std::size_t at) const { return at < b_.size() ? b_[at] : Fail(); }
  std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  // Written with a subtraction so that a huge n cannot wrap the sum. Unlike a read, a negative
  // answer does not set the failed flag.
  bool Has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  bool failed() const { return failed_; }

 private:
  std::uint32_t Fail() const {
    failed_ = true;
    return 0;
  }
  std::span<const std::uint8_t> b_;
  // Mutable because the readers are const but still have to record a failure.
  mutable bool failed_ = false;
};

// The number of zero bits below the field: 0x03E0 gives 5. A mask of 0 gives 0 instead of looping
// forever.
int ShiftOf(std::uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Scales a masked field to 0..255.
std::uint32_t Field(std::uint32_t v, std::uint32_t mask) {
  // An absent field reads as 0; without this the division below would be by zero.
  if (!mask) return 0;
  const int shift = ShiftOf(mask);
  const std::uint32_t m = mask >> shift;
  // Adding m / 2 rounds to the nearest value: 16 in a five-bit field gives (16 * 255 + 15) / 31 =
  // 132, and 31 gives 255. The product is 64-bit since a wide mask would overflow 32 bits.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>((v & mask) >> shift) * 255 + m / 2) / m);
}

// Decodes the info header at `info` with pixel data at `data`. For icons, the height counts the
// AND mask too and the mask follows the colour rows. Nothing on success, else why it failed.
const char* DecodeDib(std::span<const std::uint8_t> bytes, std::size_t info, std::size_t data, bool icon,
               Pixels& out) {
  const Reader r(bytes);
  const std::uint32_t headerSize = r.U32(info);
  std::int64_t width, height;
  std::uint32_t planes, bits, compression = 0, paletteCount = 0;
  std::size_t paletteAt, paletteEntry = 4;
  // Red, green, blue and alpha. These defaults serve plain 32-bit pixels; bit fields and 16-bit
  // depth replace them below.
  std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
  if (headerSize == 12) {
    width = r.U16(info + 4);
    height = static_cast<std::int16_t>(r.U16(info + 6));
    planes = r.U16(info + 8);
    bits = r.U16(info + 10);
    // The 12-byte header goes with palette entries of three bytes, without the unused fourth.
    paletteEntry = 3;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    width = r.S32(info + 4);
    height = r.S32(info + 8);
    planes = r.U16(info + 12);
    bits = r.U16(info + 14);
    compression = r.U32(info + 16);
    paletteCount = r.U32(info + 32);
  } else {
    return "unknown BMP header size";
  }
  paletteAt = info + headerSize;
  // One check covers all the header reads above, since a field past the end came back as 0 and set
  // the flag.
  if (r.failed() || planes != 1) return "damaged BMP header";
  bool topDown = height < 0;
  // Height is held in 64 bits, so even the lowest 32-bit value can be negated.
  if (topDown) height = -height;
  if (icon) {
    if (topDown) return "top-down icon bitmap";
    // A 32 x 32 icon states a height of 64; from here on height means the colour rows alone.
    height /= 2;
  }
  // Must come before the strides and the pixel buffer, which are computed from these sizes.
  if (!SizeAllowed(width, height)) return "image empty or too large";
  bool hasAlphaMask = false;
  if (compression == 3 || compression == 6) {  // bit fields, or alpha bit fields
    if (bits != 16 && bits != 32) return "bit fields at an unsupported depth";
    // The masks follow a 40-byte header; larger headers carry them inside.
    const std::size_t at = info + 40;
    masks[0] = r.U32(at);
    masks[1] = r.U32(at + 4);
    masks[2] = r.U32(at + 8);
    if (headerSize >= 56 || compression == 6) masks[3] = r.U32(at + 12);
    // After a 40-byte header the masks take up 12 or 16 bytes of their own. An icon without a
    // palette has its pixels at paletteAt, so it must step over them.
    if (headerSize == 40) paletteAt += compression == 6 ? 16 : 12;
    hasAlphaMask = masks[3] != 0;
  } else if (compression != 0) {
    return "compressed BMP";
  } else if (bits == 16) {
    // Without bit fields, 16-bit pixels hold five bits a colour and leave the top bit unused.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return "unsupported BMP depth";
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint32_t maxColours = 1u << bits;
    // A count of 0 means a full palette, and a count too large for the depth is cut to it: at 4
    // bits, 0 and 300 both give 16.
    if (paletteCount == 0 || paletteCount > maxColours) paletteCount = maxColours;
    if (!r.Has(paletteAt, paletteCount * paletteEntry)) return "palette cut short";
    for (std::uint32_t i = 0; i < paletteCount; ++i) {
      const std::size_t at = paletteAt + i * paletteEntry;
      palette.push_back(0xFF000000u | r.U8(at + 2) << 16 | r.U8(at + 1) << 8 | r.U8(at));
    }
    // A short palette is filled up with opaque black, so that every index the pixels can hold lies
    // inside it.
    palette.resize(maxColours, 0xFF000000u);
    if (!icon) data = data ? data : paletteAt + paletteCount * paletteEntry;
  }
  // An icon entry has no file header to say where its pixels are; they follow the palette, or the
  // header and masks when there is none.
  if (icon) data = bits <= 8 ? paletteAt + paletteCount * paletteEntry : paletteAt;
  // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
  // bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
  // The loop below indexes bytes directly at most depths and relies on this check for its bounds.
  if (!r.Has(data, stride * static_cast<std::uint64_t>(height))) return "pixel data cut short";
  const std::uint64_t maskStride = ((static_cast<std::uint64_t>(width) + 31) / 32) * 4;
  const std::size_t maskAt = data + stride * static_cast<std::uint64_t>(height);
  // An icon whose mask is cut short is still decoded, just without the mask.
  const bool hasMask = icon && r.Has(maskAt, maskStride * static_cast<std::uint64_t>(height));

  Pixels p;
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  p.argb.resize(static_cast<std::size_t>(width * height));
  bool anyAlpha = false;
  for (std::int64_t row = 0; row < height; ++row) {
    const std::size_t at = data + static_cast<std::size_t>(stride * row);
    // Rows are stored from the bottom up unless the height was negative: of three rows, the first
    // in the file is y = 2.
    const std::int64_t y = topDown ? row : height - 1 - row;
    std::uint32_t* dst = &p.argb[static_cast<std::size_t>(y * width)];
    for (std::int64_t x = 0; x < width; ++x) {
      std::uint32_t v;
      switch (bits) {
        // The leftmost pixel sits in the highest bit, and at 4 bits in the upper half of the byte.
        case 1: v = palette[(bytes[at + x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: v = palette[(bytes[at + x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
        case 8: v = palette[bytes[at + x]]; break;
        case 24: {
          const std::size_t o = at + x * 3;
          v = 0xFF000000u | bytes[o + 2] << 16 | bytes[o + 1] << 8 | bytes[o];
          break;
        }
        case 16: {
          const std::uint32_t raw = r.U16(at + x * 2);
          v = 0xFF000000u | Field(raw, masks[0]) << 16 | Field(raw, masks[1]) << 8 | Field(raw, masks[2]);
          if (hasAlphaMask) v = (v & 0x00FFFFFFu) | Field(raw, masks[3]) << 24;
          break;
        }
        default: {
          const std::uint32_t raw = r.U32(at + x * 4);
          v = Field(raw, masks[0]) << 16 | Field(raw, masks[1]) << 8 | Field(raw, masks[2]);
          // Plain 32-bit files mostly leave the fourth byte 0; it is alpha only where some is set.
          const std::uint32_t a = hasAlphaMask ? Field(raw, masks[3]) : raw >> 24;
          // Has to be gathered over the whole image, since one pixel with alpha decides how all
          // the others are read after the loop.
          anyAlpha |= a != 0;
          v |= a << 24;
          break;
        }
      }
      dst[x] = v;
    }
  }
  if (bits == 32 && !hasAlphaMask && !anyAlpha)
    for (auto& v : p.argb) v |= 0xFF000000u;
  // A set mask bit makes its pixel fully transparent. A 32-bit icon with alpha of its own ignores
  // the mask, which would otherwise cut into its soft edges.
  if (hasMask && !(bits == 32 && anyAlpha)) {
    for (std::int64_t row = 0; row < height; ++row) {
      const std::size_t at = maskAt + static_cast<std::size_t>(maskStride * row);
      // The mask is always bottom-up here, as top-down icons were refused above.
      std::uint32_t* dst = &p.argb[static_cast<std::size_t>((height - 1 - row) * width)];
      for (std::int64_t x = 0; x < width; ++x)
        if ((bytes[at + x / 8] >> (7 - x % 8)) & 1) dst[x] = 0;
    }
  }
  if (r.failed()) return "pixel data cut short";
  // The image is handed over only at the very end, so a failure on the way leaves out as the
  // caller emptied it.
  out = std::move(p);
  return nullptr;
}

bool Failed(const char* why, std::string* reason) {
  if (reason) *reason = why;
  return false;
}

// Turns DecodeDib's answer, null or a reason, into the bool of the public functions, and clears an
// old reason on success.
bool Finish(const char* why, std::string* reason) {
  if (!why) {
    if (reason) reason->clear();
    return true;
  }
  return Failed(why, reason);
}

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, Pixels& out, std::string* reason) {
  out = {};
  const Reader r(bytes);
  // 26 bytes are the 14-byte file header and the smallest info header of 12, so the offset at byte
  // 10 can be read.
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return Failed("not a BMP file", reason);
  const std::uint32_t offset = r.U32(10);
  if (offset < 14 || offset >= bytes.size()) return Failed("pixel data outside the file", reason);
  return Finish(DecodeDib(bytes, 14, offset, false, out), reason);
}

bool DecodeIconDib(std::span<const std::uint8_t> bytes, Pixels& out, std::string* reason) {
  out = {};
  // Both positions are 0: the info header starts the entry, and DecodeDib works out where the
  // pixels are.
  return Finish(DecodeDib(bytes, 0, 0, true, out), reason);
}

bool DecodeImage(std::span<const std::uint8_t> bytes, Pixels& out, int maxWidth, int maxHeight,
                 std::string* reason) {
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P') return DecodePng(bytes, out, reason);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
    return DecodeJpeg(bytes, out, maxWidth, maxHeight, nullptr, nullptr, reason);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, out, reason);
  // No decoder has run on this path, so out is emptied here.
  out = {};
  return Failed("not a PNG, JPEG or BMP file", reason);
}

}  // namespace media
