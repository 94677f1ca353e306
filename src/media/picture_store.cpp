// The Pictures folder: keeping a cropped picture and its thumbnail, listing, removing, and the
// thumbnails decoded on demand.
#include "media/picture_store.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <random>

#include "files/atomic_file.h"
#include "formats/own_games.h"
#include "media/decode.h"
#include "media/system.h"

namespace media {
namespace {

// Keeps each picture as two JPEG files that share an id: the picture and its thumbnail.
// StoreOwnPicture crops, shrinks and encodes both in memory before it writes either. Listing
// rebuilds the ids from the file names, and loading and removing accept only ids that pass
// IsOwnPictureId. ThumbnailCache reads the small file and falls back to the picture itself. The
// save folder is joined to the names as it stands, so it must end with a slash.
constexpr const char* kPicturesFolder = "Pictures/";
constexpr std::size_t kMaxThumbnailBytes = 4u << 20;
constexpr std::size_t kMaxStoredBytes = 64u << 20;

// Eight hex digits of the time in seconds, then eight random ones. The fixed width makes ids from
// different seconds sort by time as plain text. kOwnPictureIdLength has to be at least 16, or
// snprintf cuts the random part short.
std::string NewId() {
  static std::random_device device;
  char id[formats::kOwnPictureIdLength + 1];
  std::snprintf(id, sizeof id, "%08x%08x", static_cast<unsigned>(std::time(nullptr)), static_cast<unsigned>(device()));
  return id;
}

StoreResult Failed(PictureRefusal refusal, std::string why) {
  StoreResult result;
  result.refusal = refusal;
  result.why = std::move(why);
  return result;
}

// The size that fits within bound x boundHeight (never larger than width x height), same shape.
void FitWithin(int& width, int& height, int boundWidth, int boundHeight) {
  if (width <= boundWidth && height <= boundHeight) return;
  // The tighter side sets one scale for both: 6000 x 2160 within 3840 x 2160 gives 0.64, so 3840 x
  // 1382. A very thin picture could round to 0, which the floor of 1 prevents.
  const double scale = std::min(static_cast<double>(boundWidth) / width, static_cast<double>(boundHeight) / height);
  width = std::max(1, static_cast<int>(std::lround(width * scale)));
  height = std::max(1, static_cast<int>(std::lround(height * scale)));
}

Pixels Thumbnail(const Pixels& picture) {
  int width = picture.width, height = picture.height;
  FitWithin(width, height, kThumbnailWidth, kThumbnailHeight);
  return Resample(picture, width, height, true);
}

}  // namespace

std::string OwnPicturesFolder(const std::string& saveFolder) { return saveFolder + kPicturesFolder; }
std::string StoredPicturePath(const std::string& saveFolder, const std::string& id) {
  return OwnPicturesFolder(saveFolder) + id + ".jpg";
}
std::string StoredThumbnailPath(const std::string& saveFolder, const std::string& id) {
  return OwnPicturesFolder(saveFolder) + id + ".thumb.jpg";
}

StoreResult StoreOwnPicture(const std::string& saveFolder, const PendingPicture& picture, const Rect& frame) {
  if (saveFolder.empty()) return Failed(PictureRefusal::StoreFailed, "no save folder");
  const Pixels& source = picture.pixels;
  // A frame reaching past the picture is trimmed to it; only one with nothing left is refused.
  const Rect cut = Intersect(frame, {0, 0, source.width, source.height});
  // The row copy below trusts width and height, so the buffer must really hold that many pixels.
  if (cut.Empty() || source.argb.size() != static_cast<std::size_t>(source.width) * source.height)
    return Failed(PictureRefusal::StoreFailed, "nothing inside the frame");
  StoreResult result;
  std::vector<std::uint8_t> pictureBytes, thumbnailBytes;
  try {
    Pixels cropped;
    cropped.width = cut.w;
    cropped.height = cut.h;
    cropped.argb.resize(static_cast<std::size_t>(cut.w) * cut.h);
    for (std::size_t y = 0; y < static_cast<std::size_t>(cut.h); ++y) {
      // With a source 100 wide and a cut at (10, 5), row 2 starts at (5 + 2) * 100 + 10 = 710.
      const std::uint32_t* from = source.argb.data() + (static_cast<std::size_t>(cut.y) + y) * source.width + cut.x;
      std::copy(from, from + cut.w, cropped.argb.data() + y * static_cast<std::size_t>(cut.w));
    }
    int width = cut.w, height = cut.h;
    FitWithin(width, height, kStoredWidth, kStoredHeight);
    // A crop that already fits is moved, not resampled, so cropped must not be used after this
    // line.
    Pixels kept = width == cut.w && height == cut.h ? std::move(cropped) : Resample(cropped, width, height, true);
    if (kept.argb.empty()) return Failed(PictureRefusal::StoreFailed, "the picture could not be scaled");
    pictureBytes = EncodeJpeg(kept, kStoredJpegQuality);
    // Made from the kept picture, already cropped and shrunk, so both files show the same thing.
    thumbnailBytes = EncodeJpeg(Thumbnail(kept), kStoredJpegQuality);
    result.width = kept.width;
    result.height = kept.height;
  } catch (const std::bad_alloc&) {
    return Failed(PictureRefusal::NotEnoughMemory, kNotEnoughMemory);
  }
  if (pictureBytes.empty() || thumbnailBytes.empty())
    return Failed(PictureRefusal::StoreFailed, "JPEG encoding failed");
  const std::string folder = OwnPicturesFolder(saveFolder);
  // Cleared first so that an old error is not reported as this call's; if the call sets none,
  // ENOTDIR stands in.
  errno = 0;
  if (!CreateFolder(folder))
    return Failed(PictureRefusal::StoreFailed, folder + ": " + std::strerror(errno ? errno : ENOTDIR));
  // A new id for each try: a name already taken (another copy added one in the same second) is
  // never written over.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string id = NewId();
    errno = 0;
    if (!files::WriteFileAtomically(StoredPicturePath(saveFolder, id), pictureBytes, {.replace = false})) {
      // Only a taken name is worth another id. Any other error, such as a full disk, ends the
      // attempt at once.
      if (errno == EEXIST) continue;
      return Failed(PictureRefusal::StoreFailed, std::strerror(errno ? errno : EIO));
    }
    errno = 0;
    if (!files::WriteFileAtomically(StoredThumbnailPath(saveFolder, id), thumbnailBytes, {.replace = false})) {
      // Saved before DeleteFile, which may change errno. The picture is taken back because it
      // alone would be enough to make the id appear in the list.
      const int error = errno ? errno : EIO;
      DeleteFile(StoredPicturePath(saveFolder, id));
      return Failed(PictureRefusal::StoreFailed, std::strerror(error));
    }
    result.id = id;
    return result;
  }
  return Failed(PictureRefusal::StoreFailed, "no free name");
}

std::vector<std::string> ListStoredPictures(const std::string& saveFolder) {
  std::vector<std::string> ids;
  if (saveFolder.empty()) return ids;
  for (std::string& name : ListFolder(OwnPicturesFolder(saveFolder), "*.jpg")) {
    // Thumbnails match the pattern too. Cutting off ".jpg" leaves their id with ".thumb" behind
    // it, which the id test has to turn away together with foreign names.
    name.resize(name.size() - 4);
    if (formats::IsOwnPictureId(name)) ids.push_back(std::move(name));
  }
  return ids;  // byte order, which is the order they were added in
}

bool RemoveStoredPicture(const std::string& saveFolder, const std::string& id) {
  if (saveFolder.empty() || !formats::IsOwnPictureId(id)) return false;
  const std::string picture = StoredPicturePath(saveFolder, id);
  // A delete that fails still counts as done when FileSize gives -1, so removing the same id twice
  // succeeds. Otherwise the thumbnail is left alone, since its picture is still there.
  if (!DeleteFile(picture) && FileSize(picture) != -1) return false;
  // The result is not looked at: with the picture gone the id is no longer listed, whether or not
  // a thumbnail stays behind.
  DeleteFile(StoredThumbnailPath(saveFolder, id));
  return true;
}

// Gives empty pixels for a bad id, a failed read or a failed decode, so callers test argb.
Pixels LoadStoredPicture(const std::string& saveFolder, const std::string& id) {
  Pixels pixels;
  if (saveFolder.empty() || !formats::IsOwnPictureId(id)) return pixels;
  const auto bytes = ReadWholeFile(StoredPicturePath(saveFolder, id), kMaxStoredBytes);
  // A file put there by hand may be larger: it is decoded to cover the kept size at most.
  if (!bytes || !DecodeJpeg(*bytes, pixels, kStoredWidth, kStoredHeight)) return {};
  // DecodeJpeg may return more than the size asked for, so the rest of the shrinking is done here.
  if (pixels.width > kStoredWidth || pixels.height > kStoredHeight) {
    int width = pixels.width, height = pixels.height;
    FitWithin(width, height, kStoredWidth, kStoredHeight);
    pixels = Resample(pixels, width, height, true);
  }
  return pixels;
}

// Entries stand with the latest used first. The pointer returned belongs to the cache and lasts
// until its entry is pushed out by later calls or forgotten. A hit is found by id alone;
// saveFolder matters only on a miss.
const Pixels* ThumbnailCache::Get(const std::string& saveFolder, const std::string& id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->id == id) {
      // Relinks the entry at the front without copying its pixels.
      entries_.splice(entries_.begin(), entries_, it);
      return &entries_.front().pixels;
    }
  if (saveFolder.empty() || !formats::IsOwnPictureId(id)) return nullptr;
  Pixels pixels;
  const auto bytes = ReadWholeFile(StoredThumbnailPath(saveFolder, id), kMaxThumbnailBytes);
  // The decoder may overshoot the size asked for, so up to twice each side is accepted as a
  // thumbnail.
  if (!bytes || !DecodeJpeg(*bytes, pixels, kThumbnailWidth, kThumbnailHeight) || pixels.width > 2 * kThumbnailWidth ||
      pixels.height > 2 * kThumbnailHeight) {
    // No thumbnail, or one that is not ours: made again from the picture, in memory only.
    const Pixels picture = LoadStoredPicture(saveFolder, id);
    // A failure is not remembered: the next Get for this id goes to the disk again.
    if (picture.argb.empty()) return nullptr;
    pixels = Thumbnail(picture);
    if (pixels.argb.empty()) return nullptr;
  }
  // The new entry goes in front and the trimming drops from the back, with room for at least one,
  // so it survives even when capacity_ is 0.
  entries_.push_front({id, std::move(pixels)});
  while (entries_.size() > std::max<std::size_t>(capacity_, 1)) entries_.pop_back();
  return &entries_.front().pixels;
}

// RemoveStoredPicture does not touch the cache, so without this call Get would go on returning a
// removed picture's thumbnail. Pointers that Get gave out for this id end here.
void ThumbnailCache::Forget(const std::string& id) {
  entries_.remove_if([&](const Entry& e) { return e.id == id; });
}

}  // namespace media
