// Cursor files: icon directories with BMP or PNG entries, and RIFF "ACON" animations.
#include "media/cursor_file.h"

#include <algorithm>
#include <cstring>

#include "media/decode.h"

namespace media {
namespace {

// Turns the bytes of a Windows cursor, icon or animated cursor into frames with a hot spot and a
// duration. ReadCursorFile looks at the signature: an animation is split into chunks, and each
// icon chunk goes through the same directory reader as a plain file. Offsets and sizes from the
// file are checked against the span before use, and the little-endian readers give 0 past the end.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0;
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return at + 4 <= b.size() ? U16(b, at) | U16(b, at + 2) << 16 : 0;
}

constexpr int kMaxCursorSide = 256;

// One still image from an icon directory (type 1 icon or 2 cursor): the largest entry.
bool ReadIconDirectory(std::span<const std::uint8_t> b, CursorFrame& frame) {
  if (b.size() < 6 || U16(b, 0) != 0) return false;
  const std::uint32_t type = U16(b, 2), count = U16(b, 4);
  // The whole directory must fit, 16 bytes an entry after the first 6: two entries need 38 bytes.
  if ((type != 1 && type != 2) || count == 0 || 6 + 16ull * count > b.size()) return false;
  bool found = false;
  std::int64_t bestArea = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
    const std::uint32_t size = U32(b, e + 8), offset = U32(b, e + 12);
    // The offset is compared first so that the subtraction cannot wrap. Eight bytes are enough for
    // the signature test below.
    if (offset > b.size() || size > b.size() - offset || size < 8) continue;
    const std::span<const std::uint8_t> data = b.subspan(offset, size);
    const bool png = data[0] == 0x89 && data[1] == 'P';
    // Sizes are checked before decoding so a huge claimed image allocates nothing.
    if (png) {
      // A PNG's width and height end at byte 24: signature 8, chunk length and type 8, then 4
      // each, high byte first.
      if (data.size() < 24) continue;
      const std::uint32_t w = data[16] << 24 | data[17] << 16 | data[18] << 8 | data[19];
      const std::uint32_t h = data[20] << 24 | data[21] << 16 | data[22] << 8 | data[23];
      if (w > kMaxCursorSide || h > kMaxCursorSide) continue;
    } else {
      // The height in the header counts the colour rows and the mask, hence twice the limit. A
      // field past the end reads as 0 and is refused here.
      const auto w = static_cast<std::int32_t>(U32(data, 4)), h = static_cast<std::int32_t>(U32(data, 8));
      if (w <= 0 || w > kMaxCursorSide || h <= 0 || h > 2 * kMaxCursorSide) continue;
    }
    Pixels p;
    const bool ok = png ? DecodePng(data, p) : DecodeIconDib(data, p);
    if (!ok || p.width > kMaxCursorSide || p.height > kMaxCursorSide) continue;
    const std::int64_t area = static_cast<std::int64_t>(p.width) * p.height;
    // Of two entries equally large, the earlier one stays.
    if (area <= bestArea) continue;
    bestArea = area;
    frame.image = std::move(p);
    // Icons have no hot spot; their directory fields mean planes and bit count there.
    frame.hotX = type == 2 ? static_cast<int>(U16(b, e + 4)) : 0;
    frame.hotY = type == 2 ? static_cast<int>(U16(b, e + 6)) : 0;
    // The hot spot is held inside the image: 40 on a 32 pixel wide cursor becomes 31.
    if (frame.hotX >= frame.image.width) frame.hotX = frame.image.width - 1;
    if (frame.hotY >= frame.image.height) frame.hotY = frame.image.height - 1;
    found = true;
  }
  return found;
}

// The data is a view into the caller's bytes and must not outlive them.
struct Chunk {
  std::uint32_t id;
  std::span<const std::uint8_t> data;
};

// Puts the first letter in the lowest byte, as U32 reads it from the file.
constexpr std::uint32_t Id(const char (&s)[5]) {
  return static_cast<std::uint32_t>(s[0]) | static_cast<std::uint32_t>(s[1]) << 8 |
         static_cast<std::uint32_t>(s[2]) << 16 | static_cast<std::uint32_t>(s[3]) << 24;
}

// The chunks in b, stopping at the first that does not fit.
std::vector<Chunk> Chunks(std::span<const std::uint8_t> b) {
  std::vector<Chunk> chunks;
  std::size_t at = 0;
  while (at + 8 <= b.size() && chunks.size() < 4096) {
    const std::uint32_t id = U32(b, at), size = U32(b, at + 4);
    if (size > b.size() - at - 8) break;
    chunks.push_back({id, b.subspan(at + 8, size)});
    // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return chunks;
}

std::vector<CursorFrame> ReadAnimation(std::span<const std::uint8_t> b) {
  const std::uint32_t riffSize = U32(b, 4);
  // The caller has checked for 12 bytes, so the subtraction cannot wrap. The RIFF size includes
  // the four bytes of "ACON", which are taken off again below.
  if (riffSize < 4 || riffSize > b.size() - 8) return {};
  std::uint32_t steps = 0, rate = 0;
  std::vector<CursorFrame> icons;
  std::vector<std::uint32_t> rates, sequence;
  for (const Chunk& c : Chunks(b.subspan(12, riffSize - 4))) {
    if (c.id == Id("anih") && c.data.size() >= 36) {
      steps = U32(c.data, 8);
      rate = U32(c.data, 28);
    } else if (c.id == Id("LIST") && c.data.size() >= 4 && U32(c.data, 0) == Id("fram")) {
      for (const Chunk& icon : Chunks(c.data.subspan(4))) {
        if (icon.id != Id("icon") || icons.size() >= kMaxCursorFrames) continue;
        CursorFrame frame;
        if (!ReadIconDirectory(icon.data, frame)) return {};  // a broken frame breaks the animation
        icons.push_back(std::move(frame));
      }
    } else if (c.id == Id("rate")) {
      for (std::size_t i = 0; i + 4 <= c.data.size() && rates.size() < kMaxCursorFrames; i += 4)
        rates.push_back(U32(c.data, i));
    } else if (c.id == Id("seq ")) {
      for (std::size_t i = 0; i + 4 <= c.data.size() && sequence.size() < kMaxCursorFrames; i += 4)
        sequence.push_back(U32(c.data, i));
    }
  }
  if (icons.empty()) return {};
  // Without a sequence the icons play in file order.
  if (sequence.empty()) {
    for (std::uint32_t i = 0; i < icons.size(); ++i) sequence.push_back(i);
  }
  // The step count can only shorten the sequence; 0 or a larger count leaves it alone.
  if (steps > 0 && steps < sequence.size()) sequence.resize(steps);
  std::vector<CursorFrame> frames;
  for (std::size_t s = 0; s < sequence.size(); ++s) {
    if (sequence[s] >= icons.size()) return {};
    // Copied, not moved, because a sequence may show the same icon several times.
    CursorFrame f = icons[sequence[s]];
    // Rates are in jiffies of 1/60 s.
    const std::uint32_t jiffies = s < rates.size() ? rates[s] : rate;
    // A rate of 0 counts as 1, and the cap comes before the multiplication so it stays within 32
    // bits: 10 jiffies give 166 ms, 6000 or more give 100000 ms.
    f.durationMs = static_cast<int>(std::min<std::uint32_t>(jiffies ? jiffies : 1, 6000) * 1000 / 60);
    frames.push_back(std::move(f));
  }
  // A single frame is a still cursor, which is marked by a duration of 0.
  if (frames.size() == 1) frames[0].durationMs = 0;
  return frames;
}

}  // namespace

std::vector<CursorFrame> ReadCursorFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 12 && U32(bytes, 0) == Id("RIFF") && U32(bytes, 8) == Id("ACON"))
    return ReadAnimation(bytes);
  CursorFrame frame;
  if (!ReadIconDirectory(bytes, frame)) return {};
  return {std::move(frame)};
}

}  // namespace media
