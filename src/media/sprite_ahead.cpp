// The sprite maker: one worker decoding and zooming a line of sprites ahead of the game's thread.
#include "media/sprite_ahead.h"

#include <new>

#include "media/decode.h"

namespace media {
namespace {

bool Jpeg(const std::vector<std::uint8_t>& file) { return file.size() > 2 && file[0] == 0xFF && file[1] == 0xD8; }

// A screen image: a JPEG decoded at the smallest DCT scale that covers the canvas, enlarged from
// a whole decode only where its place needs more; drawn at its place on opaque black.
bool MakeScreenImage(const Media::SpriteRecipe& r, const std::vector<std::uint8_t>& file, Pixels& canvas,
                     std::string& reason) {
  Pixels image;
  int fileWidth = 0, fileHeight = 0;
  if (Jpeg(file)) {
    if (!DecodeJpeg(file, image, r.canvasWidth, r.canvasHeight, &fileWidth, &fileHeight, &reason)) return false;
  } else {
    if (!DecodeImage(file, image, 0, 0, &reason)) return false;
    fileWidth = image.width;
    fileHeight = image.height;
  }
  const auto whole = [&] {
    if (image.width == fileWidth && image.height == fileHeight) return;
    Pixels full;
    // Decoded once already at a smaller scale: should it fail now, that enlarged is the best there is.
    if (!DecodeImage(file, full) || full.width != fileWidth || full.height != fileHeight)
      full = Resample(image, fileWidth, fileHeight, true);
    image = std::move(full);
  };
  const Media::Placement at = r.place ? r.place(fileWidth, fileHeight) : Media::Placement{0, 0, fileWidth, fileHeight};
  if (at.width != fileWidth || at.height != fileHeight) {
    if (!SizeAllowed(at.width, at.height)) return false;
    if (at.width > image.width || at.height > image.height) whole();
    Pixels resized = Resample(image, at.width, at.height, true);
    if (resized.argb.empty()) return false;
    image = std::move(resized);
  } else {
    whole();
  }
  if (!SizeAllowed(r.canvasWidth, r.canvasHeight)) return false;
  canvas.width = r.canvasWidth;
  canvas.height = r.canvasHeight;
  canvas.argb.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0xFF000000u);
  BlendPixels(canvas, image, at.x, at.y, {0, 0, canvas.width, canvas.height});
  return true;
}

}  // namespace

SpriteAhead::Made MakeFromRecipe(const Media::SpriteRecipe& r, bool bilinear) {
  SpriteAhead::Made made;
  try {
    const std::shared_ptr<const std::vector<std::uint8_t>> bytes = r.read ? r.read() : nullptr;
    if (!bytes) return made;
    const std::vector<std::uint8_t>& file = *bytes;
    const bool keyed = r.kind == SpriteKind::Keyed;
    Pixels p;
    if (r.canvasWidth > 0 || r.canvasHeight > 0) {
      if (!MakeScreenImage(r, file, p, made.reason)) return made;
      made.sprite = MakeSprite(std::move(p), false, 0);
    } else {
      if (!DecodeImage(file, p, 0, 0, &made.reason)) return made;
      made.sprite = MakeSprite(std::move(p), keyed, 0);
      SpriteData& s = made.sprite;
      s.source = r.read;
      const std::shared_ptr<const Pixels> own = s.pixels;
      const Media::Placement at = r.place ? r.place(s.imageWidth, s.imageHeight) : Media::Placement{};
      // As ZoomSprite: a size not allowed or a resample short of memory leaves the sprite as it is.
      if (at.width > 0 && at.height > 0 && SizeAllowed(at.width, at.height) &&
          (at.width != s.pixels->width || at.height != s.pixels->height)) {
        Pixels zoomed = Resample(*s.pixels, at.width, at.height, bilinear);
        if (!zoomed.argb.empty()) {
          s.alpha = ClassifyAlpha(zoomed);
          s.pixels = std::make_shared<Pixels>(std::move(zoomed));
        }
      }
      const Media::Placement too = r.zoomedToo ? r.zoomedToo(s.imageWidth, s.imageHeight) : Media::Placement{};
      if (too.width > 0 && too.height > 0 && SizeAllowed(too.width, too.height) &&
          (too.width != s.pixels->width || too.height != s.pixels->height)) {
        Pixels zoomed = Resample(*own, too.width, too.height, bilinear);
        if (!zoomed.argb.empty()) {
          const AlphaClass alpha = ClassifyAlpha(zoomed);
          s.zoomCache.push_back({std::make_shared<Pixels>(std::move(zoomed)), alpha, 0});
        }
      }
    }
    made.ok = true;
  } catch (const std::bad_alloc&) {
    made = SpriteAhead::Made{};
    made.outOfMemory = true;
  }
  return made;
}

SpriteAhead::SpriteAhead(std::vector<Media::SpriteRecipe> recipes, bool bilinear, bool worker, bool behind)
    : line_(std::move(recipes),
            [bilinear](const Media::SpriteRecipe& recipe, const std::atomic<bool>&) {
              return MakeFromRecipe(recipe, bilinear);
            },
            {.worker = worker, .ahead = 0, .behind = behind}) {}

bool SpriteAhead::Busy() { return line_.Busy(); }

std::optional<SpriteAhead::Made> SpriteAhead::Take() { return line_.Take(); }

}  // namespace media
