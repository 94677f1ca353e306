// Taking a player's picture in: the file read with care, its format found by its signature, its
// size checked before decoding, and the decoded pixels stood upright.
#include "media/own_picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "formats/exif_orientation.h"
#include "media/decode.h"
#include "media/own_decode.h"

namespace media {
namespace {

// Turns a path or a block of bytes into upright pixels, or into a refusal with its reason.
// LoadOwnPicture reads the file and passes its bytes to DecodeOwnPicture, which picks a decoder by
// signature. The PNG and WebP decoders come back here for CheckSize and ReductionFor before they
// size their pixels. They leave sides and pixels as the file stores them, and DecodeOwnPicture
// alone turns both. Failures leave through Refused, whose fresh PictureLoad carries no
// half-decoded picture.
PictureLoad Refused(PictureRefusal refusal, std::string why) {
  PictureLoad load;
  load.refusal = refusal;
  load.why = std::move(why);
  return load;
}

// Input shorter than at + n gives false before a byte is compared. The length comes from strlen,
// so text cannot hold a zero byte; signatures with zeros are compared by hand in KindOf.
bool Starts(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

enum class Kind { Jpeg, Png, Webp, Other, None };

// What the signature says the bytes are: one of ours, another picture format, or nothing known.
Kind KindOf(std::span<const std::uint8_t> b) {
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Kind::Jpeg;
  if (Starts(b, 0, "\x89PNG\r\n\x1a\n")) return Kind::Png;
  // Bytes 4 to 7 are the RIFF length, which differs from file to file and is passed over.
  if (Starts(b, 0, "RIFF") && Starts(b, 8, "WEBP")) return Kind::Webp;
  // GIF, BMP, TIFF, Photoshop, JPEG XL, JPEG 2000, ICO, QOI, and HEIC/AVIF's ISO boxes.
  for (const char* other : {"GIF87a", "GIF89a", "BM", "II*", "8BPS", "\xFF\x0A", "qoif"})
    if (Starts(b, 0, other)) return Kind::Other;
  // Written out byte by byte because strlen would end this signature at its zero, leaving just
  // "MM".
  if (b.size() >= 4 && b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == '*') return Kind::Other;
  if (b.size() >= 12 && std::memcmp(b.data(), "\0\0\0\x0CjP  ", 8) == 0) return Kind::Other;
  if (b.size() >= 12 && std::memcmp(b.data(), "\0\0\0\x0CJXL ", 8) == 0) return Kind::Other;
  if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0) return Kind::Other;  // .ico
  // The first four bytes are the box's length, so the type sits at 4 and the major brand at 8. A
  // brand outside this list, such as a video's "isom", ends as None and not as Other.
  if (Starts(b, 4, "ftyp"))
    for (const char* brand : {"heic", "heix", "hevc", "mif1", "msf1", "avif", "avis"})
      if (Starts(b, 8, brand)) return Kind::Other;
  return Kind::None;
}

// The picture's pixels turned as its orientation says, so that it stands upright.
Pixels Upright(Pixels&& stored, int orientation) {
  // Orientation 1 and values out of range hand the buffer on without a copy.
  if (orientation <= 1 || orientation > 8) return std::move(stored);
  const int w = stored.width, h = stored.height;
  Pixels out;
  const bool swap = formats::SwapsSides(orientation);
  out.width = swap ? h : w;
  out.height = swap ? w : h;
  out.argb.resize(stored.argb.size());
  const std::uint32_t* src = stored.argb.data();
  std::uint32_t* dst = out.argb.data();
  // Walks the upright picture and looks up the stored pixel for each place. With 4 x 2 stored
  // pixels and orientation 6 the output is 2 x 4: its (0, 0) comes from stored (0, 1) and its (1,
  // 0) from stored (0, 0), a quarter turn clockwise.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx, sy;
      // Cases 5 to 8 take sx from y and sy from x, so they stay within the stored picture only if
      // SwapsSides is true for exactly these four.
      switch (orientation) {
        case 2: sx = w - 1 - x, sy = y; break;
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;
        case 4: sx = x, sy = h - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = h - 1 - x; break;
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;
        default: sx = w - 1 - y, sy = x; break;  // 8
      }
      // Each index uses its own picture's row length: out.width for the target, the stored w for
      // the source.
      dst[static_cast<std::size_t>(y) * out.width + x] = src[static_cast<std::size_t>(sy) * w + sx];
    }
  return out;
}

}  // namespace

const char* RefusalName(PictureRefusal refusal) {
  // Without a default case a compiler can warn when a new reason has no name here; the return
  // after the switch serves values outside the enum.
  switch (refusal) {
    case PictureRefusal::None: return "taken";
    case PictureRefusal::NotAPicture: return "not a picture";
    case PictureRefusal::UnsupportedFormat: return "unsupported format";
    case PictureRefusal::TooSmall: return "too small";
    case PictureRefusal::TooLarge: return "too large";
    case PictureRefusal::Damaged: return "damaged";
    case PictureRefusal::Unreadable: return "unreadable";
    case PictureRefusal::Folder: return "a folder";
    case PictureRefusal::TooMany: return "too many at once";
    case PictureRefusal::NotEnoughMemory: return "not enough memory";
    case PictureRefusal::StoreFailed: return "could not be kept";
  }
  return "refused";
}

namespace own {

Reduction ReductionFor(int uprightWidth, int uprightHeight) {
  const double w = uprightWidth, h = uprightHeight;
  // The width of the largest 16:9 frame inside the picture. For 10000 x 2160 the height decides:
  // 2160 * 16 / 9 = 3840, so room is 1 and nothing may be shrunk. For 8000 x 6000 the width
  // decides and room is 8000 / 3840, about 2.08.
  const double frameWidth = w * 9 >= h * 16 ? h * 16 / 9 : w;
  Reduction r;
  r.room = std::max(1.0, frameWidth / kStoredWidth);
  // Dividing both sides by need divides the area by its square, hence the root. The floor of 1
  // means neither factor asks for enlarging.
  r.need = std::max(1.0, std::sqrt(w * h / static_cast<double>(kMaxDecodedPixels)));
  return r;
}

PictureRefusal CheckSize(std::int64_t width, std::int64_t height, int orientation, std::string& why) {
  if (width <= 0 || height <= 0) {
    why = "no size in its header";
    return PictureRefusal::Damaged;
  }
  // The sides are tested first, so the product stays below 65,500 squared and cannot overflow 64
  // bits. These limits treat both sides alike and need no orientation.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    why = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return PictureRefusal::TooLarge;
  }
  // The minimum holds for the upright picture: 400 x 700 stored sideways counts as 700 x 400 and
  // passes, while the same sides stored upright are too narrow.
  const bool swap = formats::SwapsSides(orientation);
  if ((swap ? height : width) < kMinPictureWidth || (swap ? width : height) < kMinPictureHeight) {
    why = std::to_string(swap ? height : width) + " x " + std::to_string(swap ? width : height) + " pixels";
    return PictureRefusal::TooSmall;
  }
  return PictureRefusal::None;
}

}  // namespace own

PictureLoad DecodeOwnPicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return Refused(PictureRefusal::NotAPicture, "an empty file");
  if (bytes.size() > static_cast<std::uint64_t>(kMaxPictureFileBytes))
    return Refused(PictureRefusal::TooLarge, std::to_string(bytes.size()) + " bytes");
  PictureLoad load;
  PictureRefusal refusal;
  // Covers the decoders' own buffers as well as the second full buffer that Upright fills while
  // the stored one still exists.
  try {
    switch (KindOf(bytes)) {
      case Kind::Jpeg: refusal = own::DecodeJpegPicture(bytes, load.picture, load.why); break;
      case Kind::Png: refusal = own::DecodePngPicture(bytes, load.picture, load.why); break;
      case Kind::Webp: refusal = own::DecodeWebpPicture(bytes, load.picture, load.why); break;
      case Kind::Other: return Refused(PictureRefusal::UnsupportedFormat, "a picture format the game does not read");
      default: return Refused(PictureRefusal::NotAPicture, "no picture format the game knows");
    }
    if (refusal != PictureRefusal::None) return Refused(refusal, load.why);
    const int orientation = load.picture.orientation;
    // These are the whole picture's sides in the file's pixels; Upright swaps the sides of the
    // reduced pixels itself.
    if (formats::SwapsSides(orientation)) std::swap(load.picture.width, load.picture.height);
    load.picture.pixels = Upright(std::move(load.picture.pixels), orientation);
  } catch (const std::bad_alloc&) {
    return Refused(PictureRefusal::NotEnoughMemory, kNotEnoughMemory);
  }
  load.why.clear();
  return load;
}

PictureLoad LoadOwnPicture(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Refused(PictureRefusal::Unreadable, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return Refused(PictureRefusal::Folder, "a folder");
  if (!S_ISREG(st.st_mode)) return Refused(PictureRefusal::Unreadable, "not a plain file");
  if (st.st_size > kMaxPictureFileBytes)
    return Refused(PictureRefusal::TooLarge, std::to_string(st.st_size) + " bytes");
  // Opened without waiting, in case a pipe took the file's place since it was looked at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Refused(PictureRefusal::Unreadable, std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::string why;
  // From here to the close a failure is noted and not returned, so that each path reaches the one
  // close.
  PictureRefusal refusal = PictureRefusal::None;
  // Looks again at what was really opened, since the path may name something else by now. It also
  // refreshes st, whose size sets the buffer below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refusal = PictureRefusal::Unreadable;
    why = "not a plain file";
  } else if (st.st_size > kMaxPictureFileBytes) {
    refusal = PictureRefusal::TooLarge;
    why = std::to_string(st.st_size) + " bytes";
  } else {
    try {
      // One byte more than the file says it holds tells a file that grew while it was read.
      bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
      std::size_t got = 0;
      while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A signal interrupted the read before it gave any bytes; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          refusal = PictureRefusal::Unreadable;
          why = std::strerror(errno);
          break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
      }
      // For a file of 1000 bytes the buffer holds 1001: got is 1000 when all is well, 1001 if the
      // file grew and less if it shrank.
      if (refusal == PictureRefusal::None && got != static_cast<std::size_t>(st.st_size)) {
        refusal = PictureRefusal::Unreadable;
        why = "the file changed while it was read";
      }
      // Drops the spare byte, which would otherwise reach the decoder as part of the file.
      bytes.resize(got);
    } catch (const std::bad_alloc&) {
      refusal = PictureRefusal::NotEnoughMemory;
      why = kNotEnoughMemory;
    }
  }
  ::close(fd);
  if (refusal != PictureRefusal::None) return Refused(refusal, why);
  return DecodeOwnPicture(bytes);
}

}  // namespace media
