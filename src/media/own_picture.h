// A player's own picture taken in: read from a path, decoded at a reduced scale (a 100-megapixel
// photo never exists in memory at its full size) and stood upright by its EXIF orientation, or
// refused with the reason the player is told.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/media.h"

namespace media {

enum class PictureRefusal {
  None,
  NotAPicture,        // no picture at all: an empty file, text, a program...
  UnsupportedFormat,  // a picture in a format or kind the game does not take (GIF, BMP, TIFF,
                      // HEIC, AVIF, an animated WebP, a CMYK JPEG)
  TooSmall,           // under kMinPictureWidth x kMinPictureHeight once upright
  TooLarge,           // over kMaxPicturePixels, a side over kMaxPictureSide, or a file over kMaxPictureFileBytes
  Damaged,            // the file is cut short or broken
  Unreadable,         // it could not be opened or read, or vanished while it was read; a pipe or a device
  Folder,             // a folder, not a file
  TooMany,            // more files at once than kMaxPicturesAtOnce (the caller counts; the readers never say it)
  NotEnoughMemory,    // the system had no memory for it
  StoreFailed,        // the kept copy could not be written (StoreOwnPicture only)
};
// The reason in a few English words, for the log ("too small").
const char* RefusalName(PictureRefusal refusal);

inline constexpr int kMinPictureWidth = 640, kMinPictureHeight = 360;
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
inline constexpr int kMaxPictureSide = 65'500;  // JPEG's own limit; a longer side is a bomb
inline constexpr std::int64_t kMaxPictureFileBytes = 64ll << 20;
inline constexpr int kMaxPicturesAtOnce = 32;
// The kept picture's largest size; decoding aims at a 16:9 frame that still covers it.
inline constexpr int kStoredWidth = 3840, kStoredHeight = 2160;

struct PendingPicture {
  Pixels pixels;               // upright, at the decode's scale: the crop frame is in these pixels
  int width = 0, height = 0;   // the whole picture's size upright, in the file's pixels
  const char* format = "";     // "JPEG", "PNG" or "WebP"
  int orientation = 1;         // the EXIF orientation applied, 1 to 8
};

struct PictureLoad {
  PictureRefusal refusal = PictureRefusal::None;
  std::string why;          // when refused: a few words for the log
  PendingPicture picture;   // when not refused
  explicit operator bool() const { return refusal == PictureRefusal::None; }
};

// Reads path (a file of at most kMaxPictureFileBytes; links followed; a pipe is never waited on)
// and decodes it with DecodeOwnPicture. Safe to call from a worker thread.
PictureLoad LoadOwnPicture(const std::string& path);
// Decodes a JPEG, PNG or WebP held in bytes, chosen by its signature, at the smallest scale at
// which its 16:9 frame still covers kStoredWidth x kStoredHeight (the whole picture when it is
// smaller), never at more than about 24 megapixels; the sides and pixel count are checked from the
// header before anything is allocated.
PictureLoad DecodeOwnPicture(std::span<const std::uint8_t> bytes);

}  // namespace media
