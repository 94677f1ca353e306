// Media layer: sprites, images, drawing on them, fonts, and the display list calls.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

#include "files/atomic_file.h"
#include "media/decode.h"
#include "media/media_impl.h"
#include "media/sprite_ahead.h"
#include "media/system.h"
#include "media/timing.h"
#include "media/trouble.h"

namespace media {
namespace {

// Black is the colour key: a pixel whose three colour bytes are zero becomes fully clear, and
// other pixels become fully opaque, whatever alpha they came with. So 0xFF000000 turns into 0 and
// 0x80102030 into 0xFF102030.
void ApplyKey(Pixels& p) {
  for (auto& v : p.argb) v = (v & 0x00FFFFFFu) ? (v | 0xFF000000u) : 0;
}

// Opaque black, not clear. The width is widened to size_t before the multiplication, so the
// product is not computed in int. Neither side may be negative; public calls that take a size from
// outside check SizeAllowed first.
Pixels Blank(int width, int height) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.argb.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  return p;
}

// The rectangle may reach outside the source. The result still has the full width x height, and
// what the source does not cover stays the opaque black of Blank. The negated offsets bring source
// pixel (x, y) to (0, 0).
Pixels Crop(const Pixels& src, int x, int y, int width, int height) {
  Pixels p = Blank(width, height);
  CopyPixels(p, src, -x, -y, {0, 0, width, height});
  // CopyPixels forces opacity; the crop keeps the source's own alpha.
  const Rect r = Intersect({x, y, width, height}, {0, 0, src.width, src.height});
  // Rows and columns run in source coordinates; subtracting y and x gives the place in the crop.
  // With x = -5, width 20 and a source 100 wide, r covers columns 0 to 14, which land in columns 5
  // to 19.
  for (int row = r.y; row < r.y + r.h; ++row)
    for (int col = r.x; col < r.x + r.w; ++col)
      p.argb[static_cast<std::size_t>(row - y) * width + (col - x)] = src.argb[static_cast<std::size_t>(row) * src.width + col];
  return p;
}

// The original of a sprite that let it go, read and decoded as it was made; nothing when that
// fails now (the zoom then starts from the pixels as shown).
std::shared_ptr<const Pixels> DecodedAgain(const SpriteData& s) {
  const auto bytes = s.source ? s.source() : nullptr;
  Pixels p;
  // The size must match the one noted by MakeSprite, so that bytes which now give another picture
  // are not taken for this sprite's original.
  if (!bytes || !DecodeImage(*bytes, p) || p.width != s.imageWidth || p.height != s.imageHeight) return nullptr;
  // Decoding gives the file's own alpha, so a keyed sprite needs its key applied again, as
  // MakeSprite did the first time.
  if (s.keyed) ApplyKey(p);
  return std::make_shared<const Pixels>(std::move(p));
}

}  // namespace

// The order matters: the key changes alpha, so it comes before ClassifyAlpha, and size and class
// are read before the pixels are moved away. The image size noted here stays through later zooms.
// The original is left empty until ZoomSprite first needs one.
SpriteData MakeSprite(Pixels pixels, bool keyed, std::uint64_t stamp) {
  SpriteData s;
  if (keyed) ApplyKey(pixels);
  s.imageWidth = pixels.width;
  s.imageHeight = pixels.height;
  s.keyed = keyed;
  s.alpha = ClassifyAlpha(pixels);
  s.stamp = stamp;
  s.pixels = std::make_shared<Pixels>(std::move(pixels));
  return s;
}

// Stores under the number, replacing a sprite already there. kAny is turned into the lowest free
// number from kFirstAutoNumber up before negative numbers are refused.
int Media::Impl::StoreSprite(int number, SpriteData sprite) {
  if (number == kAny) number = FreeNumber(sprites);
  if (number < 0) return kNone;
  // Drawing goes by number, so without this it would carry on into the new sprite, whose pixels
  // StartDrawingOnSprite has not made private.
  if (target == Target::Sprite && targetNumber == number) target = Target::None;
  sprites[number] = std::move(sprite);
  return number;
}

// The counterpart of StoreSprite for images: same numbering, and drawing on a replaced image ends
// instead of continuing on its successor.
int Media::Impl::StoreImage(int number, ImageData image) {
  if (number == kAny) number = FreeNumber(images);
  if (number < 0) return kNone;
  if (target == Target::Image && targetNumber == number) target = Target::None;
  images[number] = std::move(image);
  return number;
}

namespace {

// Width and height must be read before the pixels are moved. With no file set, Reduced() is false
// and FullImage hands these pixels out as they are.
ImageData WholeImage(Pixels p) {
  ImageData d;
  d.width = p.width;
  d.height = p.height;
  d.pixels = std::move(p);
  return d;
}

}  // namespace

// Turns a reduced image into a whole one in place, once; later calls find no file and return at
// once. The pointer leads into the map's entry and is good until that image is freed or replaced.
// An image of 4000x3000 held at 2000x1500 has 4000x3000 pixels afterwards.
Pixels* Media::Impl::FullImage(int number) {
  auto it = images.find(number);
  if (it == images.end()) return nullptr;
  ImageData& d = it->second;
  if (d.Reduced()) {
    Pixels whole;
    // The file decoded once already, at a smaller scale; should it fail now, the reduced pixels
    // enlarged are the best there is.
    if (!DecodeImage(*d.file, whole) || whole.width != d.width || whole.height != d.height)
      whole = Resample(d.pixels, d.width, d.height, true);
    // Both ways of filling whole need the old pixels or the file, so these are given up last. If
    // memory runs out before this, the image is still intact in its reduced form.
    d.pixels = std::move(whole);
    d.file.reset();
  }
  return &d.pixels;
}

const Pixels* Media::Impl::ImageFor(int number, int width, int height) {
  auto it = images.find(number);
  if (it == images.end()) return nullptr;
  ImageData& d = it->second;
  // Both sides must fit. With 2000x1500 pixels held for a 4000x3000 image, a request for 800x600
  // uses them, while 2000x1600 makes FullImage decode the file.
  if (d.Reduced() && width <= d.pixels.width && height <= d.pixels.height) return &d.pixels;
  return FullImage(number);
}

namespace {
// A decoder that ran out of memory says so; the asset error then names the cause.
int DecodeFailed(const std::string& reason, Trouble& noted) {
  // The return value is always kNone, so a caller can note the cause and give up in one statement.
  // Other reasons are left in decodeFailure alone.
  if (reason == kNotEnoughMemory) noted = Trouble::OutOfMemory;
  return kNone;
}
}  // namespace

// The pointer leads into the map: storing other numbers does not disturb it, but freeing this
// sprite does.
const SpriteData* Media::Impl::FindSprite(int number) const {
  const auto it = sprites.find(number);
  return it == sprites.end() ? nullptr : &it->second;
}

int Media::CatchSprite(int number, std::span<const std::uint8_t> encoded, SpriteKind kind) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    // A refused number returns before decodeFailure is cleared, so the reason of an earlier decode
    // is still there.
    if (number < 0 && number != kAny) return kNone;
    impl_->decodeFailure.clear();
    Pixels p;
    if (!DecodeImage(encoded, p, 0, 0, &impl_->decodeFailure)) return DecodeFailed(impl_->decodeFailure, impl_->trouble);
    return impl_->StoreSprite(number, MakeSprite(std::move(p), kind == SpriteKind::Keyed, impl_->Stamp()));
  });
}

int Media::CreateSprite(int number, int width, int height) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    if ((number < 0 && number != kAny) || !SizeAllowed(width, height)) return kNone;
    return impl_->StoreSprite(number, MakeSprite(Blank(width, height), false, impl_->Stamp()));
  });
}

// The copy is complete before it is stored, so source and number may be the same. It keeps the
// text ink, the source and the image size of the sprite it came from.
int Media::CopySprite(int source, int number) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    const SpriteData* s = impl_->FindSprite(source);
    if (!s || (number < 0 && number != kAny)) return kNone;
    SpriteData copy = *s;
    // Copying SpriteData copies pointers, so the shown pixels are duplicated here. The original
    // may stay shared, since StartDrawingOnSprite copies pixels that have another holder before
    // they are drawn on.
    copy.pixels = std::make_shared<Pixels>(*s->pixels);
    copy.stamp = impl_->Stamp();
    copy.zoomCache.clear();
    return impl_->StoreSprite(number, std::move(copy));
  });
}

int Media::FadedCopy(int source, int number, int opacity) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    const SpriteData* s = impl_->FindSprite(source);
    if (!s || (number < 0 && number != kAny)) return kNone;
    const std::uint32_t keep = static_cast<std::uint32_t>(std::clamp(opacity, 0, 255));
    Pixels faded = *s->pixels;
    // Scales alpha, rounding down, and leaves the colour bits alone. At opacity 128 an alpha of
    // 255 becomes 128, and one of 128 becomes 128 * 128 / 255 = 64.
    for (std::uint32_t& p : faded.argb) p = ((p >> 24) * keep / 255) << 24 | (p & 0x00FFFFFFu);
    // Stored as unkeyed even if the source was keyed: applying the key would set the faded pixels
    // back to full alpha. The new sprite starts from the size shown, without the source's
    // original.
    return impl_->StoreSprite(number, MakeSprite(std::move(faded), false, impl_->Stamp()));
  });
}

int Media::SpriteFromImage(int number, int image, int x, int y, int width, int height) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    // The rectangle is in the image's own coordinates, so a reduced image has to be made whole
    // first; cropping the reduced pixels would take the wrong part.
    const Pixels* p = impl_->FullImage(image);
    if (!p || !SizeAllowed(width, height) || (number < 0 && number != kAny)) return kNone;
    return impl_->StoreSprite(number, MakeSprite(Crop(*p, x, y, width, height), false, impl_->Stamp()));
  });
}

// Uses up the image: its pixels are moved into the sprite instead of copied, and its number is
// free afterwards.
int Media::SpriteFromWholeImage(int number, int image) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    Impl& m = *impl_;
    Pixels* p = m.FullImage(image);
    if (!p || (number < 0 && number != kAny)) return kNone;
    if (ClassifyAlpha(*p) != AlphaClass::Opaque) {
      // Drawn over black a row at a time, so the pixels are those the drawing would give.
      Pixels line = Blank(p->width, 1), row = Blank(p->width, 1);
      for (int y = 0; y < p->height; ++y) {
        std::uint32_t* at = &p->argb[static_cast<std::size_t>(y) * p->width];
        std::copy(at, at + p->width, row.argb.begin());
        // The line holds the blended result of the row before, so it goes back to black for each
        // row.
        std::fill(line.argb.begin(), line.argb.end(), 0xFF000000u);
        BlendPixels(line, row, 0, 0, {0, 0, p->width, 1});
        std::copy(line.argb.begin(), line.argb.end(), at);
      }
    }
    // The pixels must leave before FreeImage, which erases the entry p points into; p may not be
    // used after that.
    Pixels pixels = std::move(*p);
    FreeImage(image);
    return m.StoreSprite(number, MakeSprite(std::move(pixels), false, m.Stamp()));
  });
}

int Media::GrabSprite(int number, int x, int y, int width, int height) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    Impl& m = *impl_;
    if (!m.screenOpen || !SizeAllowed(width, height) || (number < 0 && number != kAny)) return kNone;
    Pixels frame = m.compositor.RenderCopy();
    Pixels grab = Crop(frame, x, y, width, height);
    // The grab becomes a picture without transparency, whatever alpha the rendered frame carried.
    for (auto& v : grab.argb) v |= 0xFF000000u;
    return m.StoreSprite(number, MakeSprite(std::move(grab), false, m.Stamp()));
  });
}

void Media::FreeSprite(int number) {
  Impl& m = *impl_;
  // Clears the target first, so no later drawing call looks for the erased number. Freeing an
  // unknown number changes nothing.
  if (m.target == Impl::Target::Sprite && m.targetNumber == number) m.target = Impl::Target::None;
  m.sprites.erase(number);
}

bool Media::IsSprite(int number) const { return impl_->FindSprite(number) != nullptr; }

// The size as shown now, after zooming, and 0 for an unknown sprite. After LetGoOfPixels it is 1
// until the next zoom.
int Media::SpriteWidth(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? s->pixels->width : 0;
}
int Media::SpriteHeight(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? s->pixels->height : 0;
}
// The size the sprite was made with. Neither ZoomSprite nor LetGoOfPixels changes it, so a caller
// can work out a zoom from it at any time.
int Media::SpriteImageWidth(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? s->imageWidth : 0;
}
int Media::SpriteImageHeight(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? s->imageHeight : 0;
}

// Each new size is made from the original, not from the size shown, so repeated zooms do not add
// up their losses. With a 400x300 original zoomed to 200x150 and then 100x75, going back to
// 200x150 comes from zoomCache, and 100x75 takes its place there.
void Media::ZoomSprite(int number, int width, int height) {
  CatchingMemory(impl_->trouble, 0, [&]() -> int {
    Impl& m = *impl_;
    auto it = m.sprites.find(number);
    if (it == m.sprites.end() || !SizeAllowed(width, height)) return 0;
    SpriteData& s = it->second;
    if (s.pixels->width == width && s.pixels->height == height) return 0;
    // The ink box and text size were measured in pixels of the size being left and mean nothing at
    // the new one.
    s.textInk = InkBox{};
    s.textSize = 0;
    // Keep the size being left, so zooming back to it is free.
    auto cached = std::find_if(s.zoomCache.begin(), s.zoomCache.end(), [&](const SpriteData::Zoomed& z) {
      return z.pixels->width == width && z.pixels->height == height;
    });
    // Decoding again costs the most here, so it is done just when the original was let go and no
    // cached size fits.
    if (!s.original && s.originalLetGo && cached == s.zoomCache.end()) s.original = DecodedAgain(s);
    // On a first zoom, or when decoding again failed, the pixels as shown become the original.
    if (!s.original) s.original = s.pixels;
    // Taken before the branches below overwrite pixels, alpha and stamp, which belong together.
    SpriteData::Zoomed leaving{s.pixels, s.alpha, s.stamp};
    if (cached != s.zoomCache.end()) {
      // Copied out first, because the erase invalidates the iterator. The old stamp comes back
      // with the old pixels; newly made pixels get a new stamp.
      SpriteData::Zoomed found = *cached;
      s.zoomCache.erase(cached);
      s.pixels = found.pixels;
      s.alpha = found.alpha;
      s.stamp = found.stamp;
    } else if (s.original->width == width && s.original->height == height) {
      // Back at the original size the sprite shares the original's buffer instead of copying it.
      // The const is cast away for that, so the buffer must not be written through here;
      // StartDrawingOnSprite makes a private copy when it sees the two are the same.
      s.pixels = std::const_pointer_cast<Pixels>(s.original);
      s.alpha = ClassifyAlpha(*s.pixels);
      s.stamp = m.Stamp();
    } else {
      Pixels zoomed = Resample(*s.original, width, height, m.bilinear);
      // No pixels came back: the sprite goes on showing the size it had.
      if (zoomed.argb.empty()) return 0;
      s.alpha = ClassifyAlpha(zoomed);
      s.pixels = std::make_shared<Pixels>(std::move(zoomed));
      s.stamp = m.Stamp();
    }
    // Newest first. Pixels that are the original itself are already held by s.original and need no
    // place in the cache.
    if (leaving.pixels != s.original) s.zoomCache.insert(s.zoomCache.begin(), leaving);
    if (s.zoomCache.size() > 2) s.zoomCache.resize(2);
    // A sprite that let its original go keeps just the shown size in memory, so what this zoom
    // decoded or cached is dropped again. The next zoom decodes once more.
    if (s.originalLetGo) {
      s.original.reset();
      s.zoomCache.clear();
    }
    return 0;
  });
}

// Frees memory at the price of a decode at the next zoom. Without a source there would be nothing
// to decode from, so such a sprite keeps its original.
void Media::LetGoOfOriginal(int number) {
  auto it = impl_->sprites.find(number);
  if (it == impl_->sprites.end() || !it->second.source) return;
  SpriteData* s = &it->second;
  s->original.reset();
  s->zoomCache.clear();
  s->originalLetGo = true;
}

// Goes further than LetGoOfOriginal: the shown pixels are given up too. The sprite keeps its
// number and source, and a later ZoomSprite to a real size brings the picture back through
// DecodedAgain.
void Media::LetGoOfPixels(int number) {
  CatchingMemory(impl_->trouble, 0, [&]() -> int {
    auto it = impl_->sprites.find(number);
    if (it == impl_->sprites.end() || !it->second.source) return 0;
    LetGoOfOriginal(number);
    SpriteData& s = it->second;
    // One clear pixel: every size check and drawing stays as for any sprite.
    s.pixels = std::make_shared<Pixels>(Blank(1, 1));
    // Blank gives opaque black, which would show as a dot; zero makes the pixel clear, and the
    // class below is taken from that.
    s.pixels->argb[0] = 0;
    s.alpha = ClassifyAlpha(*s.pixels);
    s.stamp = impl_->Stamp();
    return 0;
  });
}

// Drops the spare pixels but, unlike LetGoOfOriginal, does not set originalLetGo. Unless that was
// set before, the next zoom starts from the pixels as shown.
void Media::SettleSprite(int number) {
  auto it = impl_->sprites.find(number);
  if (it == impl_->sprites.end()) return;
  it->second.original.reset();
  it->second.zoomCache.clear();
}

// Applies to zooms made from now on. Sizes already in a sprite's zoomCache keep the filter they
// were made with, and scaling of images does not look at this setting.
void Media::SetSpriteFiltering(bool bilinear) { impl_->bilinear = bilinear; }

// The item takes pixels, stamp and alpha class together, as they are at this moment, so a zoom
// that later gives the sprite other pixels does not change what was added. Without an open screen
// or a known sprite nothing is added.
void Media::Impl::Display(int number, int x, int y, DrawItem::Kind kind) {
  const SpriteData* s = FindSprite(number);
  if (!s || !screenOpen) return;
  DrawItem item;
  item.kind = kind;
  item.pixels = s->pixels;
  item.stamp = s->stamp;
  item.alpha = s->alpha;
  item.x = x;
  item.y = y;
  compositor.Add(std::move(item));
}

void Media::DisplaySprite(int number, int x, int y) { impl_->Display(number, x, y, DrawItem::Kind::Opaque); }
void Media::DisplayTransparentSprite(int number, int x, int y) {
  impl_->Display(number, x, y, DrawItem::Kind::Blended);
}

bool Media::SaveSpritePng(int number, const std::string& path) {
  // Set inside the lambda but declared outside, so that after a failure they still tell how far it
  // got and who has to set errno: EINVAL for no such sprite, ENOMEM when no encoded data came out,
  // else what the writer left.
  bool missing = false, encoded = false;
  const bool saved = CatchingMemory<bool>(impl_->trouble, false, [&]() -> bool {
    const SpriteData* s = impl_->FindSprite(number);
    missing = !s;
    if (missing) return false;
    const std::vector<std::uint8_t> png = EncodePng(*s->pixels);
    encoded = !png.empty();
    return encoded && files::WriteFileAtomically(path, png, {.replace = false});
  });
  // The writer sets errno; before it, only the encoding's memory can fail.
  if (!saved && !encoded) errno = missing ? EINVAL : ENOMEM;
  return saved;
}

// A reference to the live text, which the next decoding call clears or overwrites; copy it to keep
// it.
const std::string& Media::DecodeFailure() const { return impl_->decodeFailure; }

// Reading also resets it, so each trouble is reported once.
Trouble Media::TakeTrouble() { return std::exchange(impl_->trouble, Trouble::None); }

InkBox Media::SpriteTextInk(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? s->textInk : InkBox{};
}

double Media::SpriteTextSize(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? s->textSize : 0.0;
}

// A full copy of the size shown, which the caller may change freely; an unknown sprite gives empty
// Pixels.
Pixels Media::SpritePixels(int number) const {
  const SpriteData* s = impl_->FindSprite(number);
  return s ? *s->pixels : Pixels{};
}

// --- Images ---

int Media::CatchImage(int number, std::span<const std::uint8_t> encoded) {
  const TimedStage timed(Stage::CatchImage);
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    Impl& m = *impl_;
    m.decodeFailure.clear();
    if (number < 0 && number != kAny) return kNone;
    // JPEG data begins with the bytes FF D8. The length is tested first, so short data is never
    // indexed.
    const bool jpeg = encoded.size() > 2 && encoded[0] == 0xFF && encoded[1] == 0xD8;
    if (jpeg && m.screenOpen) {
      // Decoding at a DCT scale costs a fraction of a whole decode and of the resize after it.
      Pixels reduced;
      int width = 0, height = 0;
      // Asks with the screen's size, the same box PrefetchImages fills in for requests without
      // one. With no prefetch running, or no usable result, the picture is decoded below.
      if (auto ahead = m.prefetch ? m.prefetch->Take(encoded, m.screenWidth, m.screenHeight) : std::nullopt) {
        if (ahead->ok) {
          reduced = std::move(ahead->pixels);
          width = ahead->fileWidth;
          height = ahead->fileHeight;
        }
      }
      // A decode that failed ahead (perhaps only for want of memory then) is tried once more here.
      if (reduced.argb.empty() &&
          !DecodeJpeg(encoded, reduced, m.screenWidth, m.screenHeight, &width, &height, &m.decodeFailure))
        return DecodeFailed(m.decodeFailure, m.trouble);
      // A size other than the file's means the decoder scaled down. If a 4000x3000 file came back
      // as 2000x1500, the game still sees 4000x3000, and the file is kept for FullImage.
      if (width != reduced.width || height != reduced.height) {
        ImageData d;
        d.pixels = std::move(reduced);
        d.width = width;
        d.height = height;
        // The bytes are copied because encoded is a view of the caller's memory, which may be gone
        // by the time the whole image is needed.
        d.file = std::make_shared<const std::vector<std::uint8_t>>(encoded.begin(), encoded.end());
        return m.StoreImage(number, std::move(d));
      }
      return m.StoreImage(number, WholeImage(std::move(reduced)));
    }
    Pixels p;
    if (!DecodeImage(encoded, p, 0, 0, &m.decodeFailure)) return DecodeFailed(m.decodeFailure, m.trouble);
    return m.StoreImage(number, WholeImage(std::move(p)));
  });
}

void Media::PrefetchImages(std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> files) {
  std::vector<ImageRequest> requests;
  // A size of 0 x 0 stands for the screen's size, filled in by the overload below.
  for (auto& file : files) requests.push_back({std::move(file), 0, 0});
  PrefetchImages(std::move(requests));
}

void Media::PrefetchImages(std::vector<ImageRequest> requests) {
  Impl& m = *impl_;
  // Earlier work ends first, even if nothing new is started below, so results for an old list or
  // screen size do not linger.
  m.prefetch.reset();
  // On a single core a worker gains nothing and only holds decoded pictures longer.
  if (!m.screenOpen || requests.empty() || UsableCores() < 2) return;
  // Results wait in about 100 MB at most, which lets the worker run well ahead on small screens
  // while the artwork before the pictures loads.
  const std::int64_t bytesEach = 4ll * m.screenWidth * m.screenHeight;
  // At 1920x1080 a picture takes 8,294,400 bytes; 12 would fit in 100 MB, and the limit makes that
  // 8. At 3840x2160 it is 3. The inner max keeps the division from meeting zero.
  const int ahead = static_cast<int>(std::clamp<std::int64_t>((100ll << 20) / std::max<std::int64_t>(1, bytesEach), 2, 8));
  std::vector<ImagePrefetch::Job> jobs;
  for (ImageRequest& r : requests) {
    // One missing side is enough to use the screen for both. The box must be the one CatchImage
    // later passes to Take.
    const bool screen = r.maxWidth <= 0 || r.maxHeight <= 0;
    jobs.push_back({std::move(r.file), screen ? m.screenWidth : r.maxWidth, screen ? m.screenHeight : r.maxHeight,
                    std::move(r.read)});
  }
  m.prefetch = std::make_unique<ImagePrefetch>(std::move(jobs), ahead);
}

bool Media::PrefetchBusy() const { return impl_->prefetch && impl_->prefetch->Busy(); }

void Media::MakeSpritesAhead(std::vector<SpriteRecipe> recipes, bool behind) {
  Impl& m = *impl_;
  // The previous batch is dropped before the new one is made, and an empty list just drops it.
  m.spritesAhead.reset();
  if (recipes.empty()) return;
  m.spritesAhead = std::make_unique<SpriteAhead>(std::move(recipes), m.bilinear, UsableCores() >= 2, behind);
}

bool Media::SpritesAheadBusy() const { return impl_->spritesAhead && impl_->spritesAhead->Busy(); }

int Media::TakeSpriteAhead(int number) {
  Impl& m = *impl_;
  // The number is tested before Take, so a refused number does not use up a finished sprite.
  if (!m.spritesAhead || (number < 0 && number != kAny)) return kNone;
  std::optional<SpriteAhead::Made> made = m.spritesAhead->Take();
  if (!made || !made->ok) return kNone;
  // Stamps come from this instance's own counter, so they are given here, when the sprite joins
  // the others. The cached sizes need theirs too, as ZoomSprite puts a cached stamp back into use.
  made->sprite.stamp = m.Stamp();
  for (SpriteData::Zoomed& z : made->sprite.zoomCache) z.stamp = m.Stamp();
  return m.StoreSprite(number, std::move(made->sprite));
}

// Here the box sets the image's real size: no file is kept, and ImageWidth reports the reduced
// width. Other formats, or a box with a side missing, go to the plain overload, which decodes
// without this limit.
int Media::CatchImage(int number, std::span<const std::uint8_t> encoded, int maxWidth, int maxHeight) {
  Impl& m = *impl_;
  if (number < 0 && number != kAny) return kNone;
  const bool jpeg = encoded.size() > 2 && encoded[0] == 0xFF && encoded[1] == 0xD8;
  if (!jpeg || maxWidth <= 0 || maxHeight <= 0) return CatchImage(number, encoded);
  m.decodeFailure.clear();
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    Pixels p;
    auto ahead = m.prefetch ? m.prefetch->Take(encoded, maxWidth, maxHeight) : std::nullopt;
    if (ahead && ahead->ok) {
      p = std::move(ahead->pixels);
    } else if (!DecodeJpeg(encoded, p, maxWidth, maxHeight, nullptr, nullptr, &m.decodeFailure)) {
      // What failed on the worker (perhaps only for want of memory then) was tried again here.
      return DecodeFailed(m.decodeFailure, m.trouble);
    }
    return m.StoreImage(number, WholeImage(std::move(p)));
  });
}

int Media::CreateImage(int number, int width, int height) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    if ((number < 0 && number != kAny) || !SizeAllowed(width, height)) return kNone;
    return impl_->StoreImage(number, WholeImage(Blank(width, height)));
  });
}

int Media::ImageFromPixels(int number, Pixels pixels) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    // The drawing and scaling loops index argb by width and height, so a buffer of another length
    // is refused here.
    if ((number < 0 && number != kAny) || !SizeAllowed(pixels.width, pixels.height) ||
        pixels.argb.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height))
      return kNone;
    return impl_->StoreImage(number, WholeImage(std::move(pixels)));
  });
}

int Media::CopyImage(int source, int number) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    const auto it = impl_->images.find(source);
    if (it == impl_->images.end() || (number < 0 && number != kAny)) return kNone;
    // The pixels are copied, while the file bytes of a reduced image are shared. They are
    // constant, and each copy drops its own hold when FullImage makes it whole.
    ImageData copy = it->second;
    return impl_->StoreImage(number, std::move(copy));
  });
}

void Media::FreeImage(int number) {
  Impl& m = *impl_;
  if (m.target == Impl::Target::Image && m.targetNumber == number) m.target = Impl::Target::None;
  m.images.erase(number);
}

bool Media::IsImage(int number) const { return impl_->images.count(number) != 0; }
// The size the game sees, which is larger than the pixels held while the image is reduced.
int Media::ImageWidth(int number) const {
  const auto it = impl_->images.find(number);
  return it == impl_->images.end() ? 0 : it->second.width;
}
int Media::ImageHeight(int number) const {
  const auto it = impl_->images.find(number);
  return it == impl_->images.end() ? 0 : it->second.height;
}

bool Media::ResizeImage(int number, int width, int height) {
  return CatchingMemory<bool>(impl_->trouble, false, [&]() -> bool {
    if (!SizeAllowed(width, height)) return false;
    // A reduced image is good enough when the new size fits within it, which saves decoding the
    // file.
    const Pixels* source = impl_->ImageFor(number, width, height);
    if (!source) return false;
    Pixels resized = Resample(*source, width, height, true);
    if (resized.argb.empty()) return false;
    // Written straight into the map, not through StoreImage, so drawing on this image can go on at
    // the new size. The source pointer is dead after this, and a reduced image loses its file.
    impl_->images[number] = WholeImage(std::move(resized));
    return true;
  });
}

// --- Drawing ---

Pixels* Media::Impl::TargetPixels() {
  // Looked up by number at each drawing call, so no pointer is held between calls. An image is
  // made whole first, since drawing coordinates refer to its full size. A null result makes the
  // drawing calls do nothing.
  if (target == Target::Sprite) {
    auto it = sprites.find(targetNumber);
    return it == sprites.end() ? nullptr : it->second.pixels.get();
  }
  if (target == Target::Image) return FullImage(targetNumber);
  return nullptr;
}

// Brings a sprite's other data back in line with its pixels after drawing. An image has no such
// data, so for it just the target is cleared.
void Media::Impl::FinishTarget() {
  if (target == Target::Sprite) {
    auto it = sprites.find(targetNumber);
    if (it != sprites.end()) {
      SpriteData& s = it->second;
      // Drawing can leave opaque black, such as a black Box, on a keyed sprite; those pixels
      // become clear again. This must come before the class is worked out.
      if (s.keyed)
        for (auto& v : s.pixels->argb)
          if (!(v & 0x00FFFFFFu)) v = 0;
      s.alpha = ClassifyAlpha(*s.pixels);
      s.stamp = Stamp();
      // The drawing is on the pixels as shown; other sizes no longer match them.
      s.original.reset();
      s.zoomCache.clear();
      // The file lacks what was just drawn, so a later zoom must not decode it again. From here on
      // the drawn pixels serve as the original.
      s.source = nullptr;
      s.originalLetGo = false;
    }
  }
  target = Target::None;
}

bool Media::StartDrawingOnSprite(int sprite) {
  Impl& m = *impl_;
  // Finishes the previous target before anything else, even if the new sprite turns out not to
  // exist.
  StopDrawing();
  auto it = m.sprites.find(sprite);
  if (it == m.sprites.end()) return false;
  SpriteData& s = it->second;
  // A frame's display list or the zoom cache may still show the old pixels.
  if (s.pixels.use_count() > 1 || s.pixels == s.original) s.pixels = std::make_shared<Pixels>(*s.pixels);
  m.target = Impl::Target::Sprite;
  m.targetNumber = sprite;
  return true;
}

bool Media::StartDrawingOnImage(int image) {
  Impl& m = *impl_;
  StopDrawing();
  // Just checks that the image is there; a reduced one is decoded by the first drawing call,
  // through TargetPixels.
  if (!m.images.count(image)) return false;
  m.target = Impl::Target::Image;
  m.targetNumber = image;
  return true;
}

void Media::StopDrawing() { impl_->FinishTarget(); }

// Holds a plain pointer to a font owned by the map, which is why LoadFont clears it. An unknown
// number leaves no font, and then text measures 0 and is not drawn.
void Media::DrawingFont(int font) {
  const auto it = impl_->fonts.find(font);
  impl_->font = it == impl_->fonts.end() ? nullptr : it->second.get();
}

int Media::TextWidth(const std::string& utf8) { return impl_->font ? impl_->font->Width(utf8) : 0; }
int Media::TextHeight(const std::string&) { return impl_->font ? impl_->font->Height() : 0; }

InkBox Media::TextInk(const std::string& utf8) {
  if (!impl_->font) return {};
  const Rect r = impl_->font->Ink(utf8);
  // Turns position and size into edges, with right and bottom one past the last inked pixel: x 3
  // and width 10 give 3 and 13.
  return r.Empty() ? InkBox{} : InkBox{r.x, r.y, r.x + r.w, r.y + r.h};
}

void Media::DrawingFont(int font, double scale) {
  Impl& m = *impl_;
  const auto it = m.fonts.find(font);
  const auto family = m.fontFamilies.find(font);
  // Cleared first, so each early return below leaves no font instead of the one chosen before.
  m.font = nullptr;
  // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
  if (it == m.fonts.end() || family == m.fontFamilies.end() || !m.fontLibrary || !(scale > 0)) return;
  const double pixels = it->second->PixelSize() * scale;
  // Rounding to 64ths lets sizes that are nearly equal share one font: 20 pixels at scale 1.5 is
  // 30 pixels, key 1920. A key equal to the font's own size uses the font itself.
  const std::pair<int, long> key{font, std::lround(pixels * 64)};
  if (key.second == std::lround(it->second->PixelSize() * 64)) {
    m.font = it->second.get();
    return;
  }
  auto& slot = m.scaledFonts[key];
  // Opened on first use and kept. If opening fails the slot stays empty, no font is set, and the
  // next call with this key tries again.
  if (!slot) slot = m.fontLibrary->Open(family->second, pixels);
  m.font = slot.get();
}

int Media::DrawText(int x, int y, const std::string& utf8, Rgb front, Rgb back) {
  Pixels* target = impl_->TargetPixels();
  // With nothing to draw on or with, the start position comes back unchanged.
  if (!target || !impl_->font) return x;
  impl_->NoteTextInk(x, y, utf8);
  return impl_->font->Draw(*target, x, y, utf8, front, back);
}

int Media::DrawTextOver(int x, int y, const std::string& utf8, Rgb front) {
  Pixels* target = impl_->TargetPixels();
  if (!target || !impl_->font) return x;
  impl_->NoteTextInk(x, y, utf8);
  return impl_->font->DrawOver(*target, x, y, utf8, front);
}

// Keeps the box around all text drawn on the sprite and the smallest font size used. Callers have
// already checked that there is a font and that the target exists; otherwise the font pointer
// would be null, or the lookup in sprites would create an entry.
void Media::Impl::NoteTextInk(int x, int y, const std::string& utf8) {
  if (target != Target::Sprite) return;
  const Rect r = font->Ink(utf8);
  if (r.Empty()) return;
  SpriteData& s = sprites[targetNumber];
  s.textSize = s.textSize > 0 ? std::min(s.textSize, font->PixelSize()) : font->PixelSize();
  const InkBox ink{x + r.x, y + r.y, x + r.x + r.w, y + r.y + r.h};
  InkBox& u = s.textInk;
  // The first text sets the box and later ones widen it: ink from 10 to 50 followed by ink from 40
  // to 90 gives 10 to 90.
  u = u.Empty() ? ink
                : InkBox{std::min(u.left, ink.left), std::min(u.top, ink.top), std::max(u.right, ink.right),
                         std::max(u.bottom, ink.bottom)};
}

void Media::Box(int x, int y, int width, int height, Rgb colour) {
  Pixels* target = impl_->TargetPixels();
  if (!target) return;
  // The colour is packed as alpha, red, green, blue with full alpha: red 0x12, green 0x34, blue
  // 0x56 give 0xFF123456.
  FillRect(*target, {x, y, width, height}, 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b);
}

void Media::DrawImage(int image, int x, int y) {
  Pixels* target = impl_->TargetPixels();
  const Pixels* source = impl_->FullImage(image);
  // An image is not drawn onto itself, as the blend would read pixels it is writing.
  if (!target || !source || source == target) return;
  BlendPixels(*target, *source, x, y, {0, 0, target->width, target->height});
}

void Media::DrawImage(int image, int x, int y, int width, int height) {
  Pixels* target = impl_->TargetPixels();
  const Pixels* source = impl_->ImageFor(image, width, height);
  if (!target || !source) return;
  // Scaling makes separate pixels, so here an image can be drawn onto itself. The filter is always
  // on, whatever SetSpriteFiltering says.
  const Pixels scaled = Resample(*source, width, height, true);
  if (scaled.argb.empty()) return;
  BlendPixels(*target, scaled, x, y, {0, 0, target->width, target->height});
}

// --- Fonts ---

bool Media::RegisterFont(std::span<const std::uint8_t> fontFile) {
  return CatchingMemory<bool>(impl_->trouble, false, [&]() -> bool {
    Impl& m = *impl_;
    // The library is made with the first registered font; until then LoadFont returns kNone.
    if (!m.fontLibrary) m.fontLibrary = std::make_unique<FontLibrary>();
    return m.fontLibrary->Register(fontFile);
  });
}

// At desktop scale 1, 12 points give 16 pixels and 10 points give 13; at scale 1.5, 12 points give
// 24. The family name is kept so that DrawingFont can open other sizes of it.
int Media::LoadFont(int number, const std::string& family, int points) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    Impl& m = *impl_;
    if (!m.fontLibrary || (number < 0 && number != kAny) || points <= 0) return kNone;
    // As Windows sizes a font: points at 96 dots per inch, times the desktop scale, rounded.
    const int pixels = static_cast<int>(std::lround(points * 96.0 * m.scaleY / 72.0));
    std::unique_ptr<Font> font = m.fontLibrary->Open(family, pixels);
    // A family that does not open leaves a font already under this number untouched, since nothing
    // has been replaced yet.
    if (!font) return kNone;
    if (number == kAny) number = m.FreeNumber(m.fonts);
    // The current font may be the one about to be replaced or one of its scaled sizes, so the
    // pointer is cleared before either is destroyed. The caller has to choose a font again.
    m.font = nullptr;
    m.DropScaledFonts(number);
    m.fonts[number] = std::move(font);
    m.fontFamilies[number] = family;
    return number;
  });
}

double Media::FontPixelSize(int number) const {
  const auto it = impl_->fonts.find(number);
  return it == impl_->fonts.end() ? 0.0 : it->second->PixelSize();
}

}  // namespace media
