// The player's own pictures kept in the save folder's "Pictures" folder: each the cropped picture
// as a JPEG of at most kStoredWidth x kStoredHeight, "<id>.jpg", and its thumbnail,
// "<id>.thumb.jpg", both written through the atomic writer and never over another file. The id
// (formats::IsOwnPictureId) keys the picture's saved games in the own-games file.
#pragma once

#include <cstddef>
#include <list>
#include <cstdint>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/own_picture.h"
#include "media/raster.h"

namespace media {

inline constexpr int kThumbnailWidth = 480, kThumbnailHeight = 270;
inline constexpr int kStoredJpegQuality = 92;

// A baseline JPEG of the pixels (alpha dropped) at quality 1 to 100; empty when it cannot be made.
std::vector<std::uint8_t> EncodeJpeg(const Pixels& pixels, int quality);

// saveFolder (ending in "/") + "Pictures/"; the paths of a picture and its thumbnail in it.
std::string OwnPicturesFolder(const std::string& saveFolder);
std::string StoredPicturePath(const std::string& saveFolder, const std::string& id);
std::string StoredThumbnailPath(const std::string& saveFolder, const std::string& id);

struct StoreResult {
  PictureRefusal refusal = PictureRefusal::None;  // StoreFailed, NotEnoughMemory or None
  std::string why;                                // when refused: for the log
  std::string id;                                 // when stored
  int width = 0, height = 0;                      // the kept picture's size
  explicit operator bool() const { return refusal == PictureRefusal::None; }
};

// Cuts frame (in picture.pixels, kept inside them) out of the picture, scales it down to fit
// kStoredWidth x kStoredHeight (never up), and writes it and its thumbnail under a new id, making
// the Pictures folder when it is missing. Never replaces a file; on failure leaves nothing behind.
StoreResult StoreOwnPicture(const std::string& saveFolder, const PendingPicture& picture, const Rect& frame);
// The ids of the kept pictures, oldest first: one read of the folder's names, no file opened.
std::vector<std::string> ListStoredPictures(const std::string& saveFolder);
// Removes a picture's file and thumbnail (its saved games are the caller's); false when the
// picture file was there and could not be removed.
bool RemoveStoredPicture(const std::string& saveFolder, const std::string& id);
// A kept picture decoded for the board (at most kStoredWidth x kStoredHeight); empty when it
// cannot be read.
Pixels LoadStoredPicture(const std::string& saveFolder, const std::string& id);

// Thumbnails decoded when first asked for and kept, the least recently used let go past capacity.
class ThumbnailCache {
 public:
  explicit ThumbnailCache(std::size_t capacity = 128) : capacity_(capacity) {}
  // The thumbnail of id, read and decoded on first use (made again from the picture when its
  // thumbnail file is missing or unreadable); nullptr when neither can be read. The pointer holds
  // until the next call.
  const Pixels* Get(const std::string& saveFolder, const std::string& id);
  void Forget(const std::string& id);
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string id;
    Pixels pixels;
  };
  std::size_t capacity_;
  std::list<Entry> entries_;  // most recently used first
};

}  // namespace media
