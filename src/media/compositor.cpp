// Tile-hash diffing of display lists and drawing of the changed rectangles.
#include "media/compositor.h"
#include "media/threads.h"

#include <algorithm>
#include <new>
#include <thread>

namespace media {
namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

std::uint64_t KeyOf(const DrawItem& item) {
  std::uint64_t k = Mix(static_cast<std::uint64_t>(item.kind) + 1, item.colour);
  k = Mix(k, item.stamp);
  k = Mix(k, static_cast<std::uint32_t>(item.x));
  return Mix(k, static_cast<std::uint32_t>(item.y));
}

Rect Bounds(const DrawItem& item, int width, int height) {
  if (item.kind == DrawItem::Kind::Clear) return {0, 0, width, height};
  return Intersect({item.x, item.y, item.pixels->width, item.pixels->height}, {0, 0, width, height});
}

bool Covers(const DrawItem& item, const Rect& r) {
  if (item.kind == DrawItem::Kind::Clear) return true;
  if (item.kind == DrawItem::Kind::Blended && item.alpha != AlphaClass::Opaque) return false;
  return item.x <= r.x && item.y <= r.y && item.x + item.pixels->width >= r.x + r.w &&
         item.y + item.pixels->height >= r.y + r.h;
}

}  // namespace

void Compositor::Reset(int width, int height) {
  frame_.width = width;
  frame_.height = height;
  frame_.argb.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  tilesX_ = (width + kTile - 1) / kTile;
  tilesY_ = (height + kTile - 1) / kTile;
  hashes_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, 0);
  previous_ = hashes_;
  items_.clear();
  allDirty_ = true;
}

void Compositor::Draw(Pixels& target, const Rect& r, const std::vector<DrawItem>& items) const {
  // A strip of tile rows at a time, so that where an opaque sprite hides part of the rectangle
  // (the splash sliding away) nothing under it is drawn there.
  for (int y = r.y; y < r.y + r.h;) {
    const int end = std::min(r.y + r.h, (y / kTile + 1) * kTile);
    DrawStrip(target, {r.x, y, r.w, end - y}, items);
    y = end;
  }
}

void Compositor::DrawStrip(Pixels& target, const Rect& r, const std::vector<DrawItem>& items) const {
  // Everything under the last item that hides the whole rectangle is never seen.
  std::size_t first = items.size();
  while (first > 0 && !Covers(items[first - 1], r)) --first;
  if (first == 0) FillRect(target, r, 0xFF000000u);
  else --first;
  for (std::size_t i = first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    switch (item.kind) {
      case DrawItem::Kind::Clear: FillRect(target, r, item.colour); break;
      case DrawItem::Kind::Opaque: CopyPixels(target, *item.pixels, item.x, item.y, r); break;
      case DrawItem::Kind::Blended:
        if (item.alpha == AlphaClass::Opaque) CopyPixels(target, *item.pixels, item.x, item.y, r);
        else BlendPixels(target, *item.pixels, item.x, item.y, r);
        break;
    }
  }
}

std::vector<Rect> Compositor::Render() {
  std::vector<Rect> changed;
  if (items_.empty() || frame_.argb.empty()) {
    items_.clear();
    return changed;
  }
  std::fill(hashes_.begin(), hashes_.end(), 0x51ED270B27A8D3C5ull);
  for (const DrawItem& item : items_) {
    const Rect b = Bounds(item, frame_.width, frame_.height);
    if (b.Empty()) continue;
    const std::uint64_t key = KeyOf(item);
    const int tx0 = b.x / kTile, tx1 = (b.x + b.w - 1) / kTile;
    const int ty0 = b.y / kTile, ty1 = (b.y + b.h - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx) {
        std::uint64_t& h = hashes_[static_cast<std::size_t>(ty) * tilesX_ + tx];
        h = Mix(h, key);
      }
  }
  // Runs of changed tiles per tile row, then runs of equal spans merged downwards.
  struct Span {
    int x0, x1, y0, y1;  // in tiles, inclusive
  };
  std::vector<Span> open, done;
  for (int ty = 0; ty < tilesY_; ++ty) {
    std::vector<Span> row;
    for (int tx = 0; tx < tilesX_; ++tx) {
      const std::size_t t = static_cast<std::size_t>(ty) * tilesX_ + tx;
      if (!allDirty_ && hashes_[t] == previous_[t]) continue;
      if (!row.empty() && row.back().x1 == tx - 1) row.back().x1 = tx;
      else row.push_back({tx, tx, ty, ty});
    }
    std::vector<Span> next;
    for (Span s : row) {
      auto it = std::find_if(open.begin(), open.end(), [&](const Span& o) { return o.x0 == s.x0 && o.x1 == s.x1; });
      if (it != open.end()) {
        s.y0 = it->y0;
        open.erase(it);
      }
      next.push_back(s);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  std::uint64_t area = 0;
  for (const Span& s : done) {
    const Rect r = Intersect({s.x0 * kTile, s.y0 * kTile, (s.x1 - s.x0 + 1) * kTile, (s.y1 - s.y0 + 1) * kTile},
                             {0, 0, frame_.width, frame_.height});
    changed.push_back(r);
    area += static_cast<std::uint64_t>(r.w) * r.h;
  }
  const int bands = Bands(area, changed.size());
  auto band = [&](int b) {
    for (const Rect& r : changed) {
      const int y0 = r.y + r.h * b / bands, y1 = r.y + r.h * (b + 1) / bands;
      if (y1 > y0) Draw(frame_, {r.x, y0, r.w, y1 - y0}, items_);
    }
  };
  RunParts(bands, band);
  previous_.swap(hashes_);
  allDirty_ = false;
  items_.clear();
  return changed;
}

int Compositor::Bands(std::uint64_t area, std::size_t pieces) {
  // A large area (a slide, a reveal at 4K), or a fair one in many pieces (snow over a 4K board,
  // where each piece walks the whole list and copies short rows), is worth a thread a core;
  // below that, starting threads costs more than it saves.
  const bool worth = area >= 4000000 || (area >= 1000000 && pieces >= 32);
  return worth ? std::min(UsableCores(), 4) : 1;
}

Pixels Compositor::RenderCopy() const {
  Pixels out = frame_;
  if (!items_.empty()) Draw(out, {0, 0, frame_.width, frame_.height}, items_);
  return out;
}

}  // namespace media
