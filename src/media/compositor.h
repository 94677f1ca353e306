// The display list of one frame and the renderer that draws it into the frame buffer, redrawing
// only the tiles whose list of draws differs from the previous frame's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/media.h"
#include "media/raster.h"

namespace media {

struct DrawItem {
  enum class Kind { Clear, Opaque, Blended } kind = Kind::Clear;
  std::uint32_t colour = 0;               // Clear
  std::shared_ptr<const Pixels> pixels;   // Opaque and Blended
  std::uint64_t stamp = 0;                // changes whenever the sprite's pixels change
  AlphaClass alpha = AlphaClass::Opaque;
  int x = 0, y = 0;
};

class Compositor {
 public:
  static constexpr int kTile = 64;

  // A new screen of width x height, black, with everything to be presented.
  void Reset(int width, int height);
  void Add(DrawItem item) { items_.push_back(std::move(item)); }
  bool HasItems() const { return !items_.empty(); }
  // Draws the frame's list where it differs from the previous frame's and starts a new list.
  // Returns the rectangles of the frame buffer that changed; none when the frame is the same,
  // or when nothing was drawn this frame (the previous frame stays).
  std::vector<Rect> Render();
  // The frame as the list drawn so far would give it, leaving the frame buffer as it is.
  Pixels RenderCopy() const;
  const Pixels& Frame() const { return frame_; }
  // How many bands, one per core, a change of this many pixels in this many rectangles is drawn
  // and presented in.
  static int Bands(std::uint64_t area, std::size_t pieces);

 private:
  void Draw(Pixels& target, const Rect& r, const std::vector<DrawItem>& items) const;
  void DrawStrip(Pixels& target, const Rect& r, const std::vector<DrawItem>& items) const;
  Pixels frame_;
  std::vector<DrawItem> items_;
  std::vector<std::uint64_t> hashes_, previous_;
  int tilesX_ = 0, tilesY_ = 0;
  bool allDirty_ = true;
};

}  // namespace media
