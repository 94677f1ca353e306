// Sprites decoded and zoomed ahead on one worker thread, taken in order by the game's thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/media_impl.h"
#include "media/ordered_worker.h"

namespace media {

class SpriteAhead {
 public:
  // What one recipe gave: the sprite (its stamp left for the taker) or why there is none.
  struct Made {
    bool ok = false;
    bool outOfMemory = false;
    SpriteData sprite;
    std::string reason;
  };

  // Starts making the sprites in order; without a worker (a single usable core, or no thread to
  // be had) each is made when it is taken. bilinear: how zooms are resampled; behind: the worker
  // yields to the game's thread (nobody waits for it soon).
  SpriteAhead(std::vector<Media::SpriteRecipe> recipes, bool bilinear, bool worker, bool behind);
  // Stops the worker after the sprite it is making and drops what nobody took.
  ~SpriteAhead() = default;
  SpriteAhead(const SpriteAhead&) = delete;
  SpriteAhead& operator=(const SpriteAhead&) = delete;

  // The next sprite in line, waiting for it if need be; nothing when the line is done.
  std::optional<Made> Take();
  // True while the next sprite in line is still being made, so Take would wait.
  bool Busy();

 private:
  OrderedWorker<Media::SpriteRecipe, Made> line_;
};

// Makes one recipe's sprite on the calling thread, as CatchSprite, ZoomSprite and SettleSprite
// (or, with a canvas, CatchImage, ResizeImage, CreateSprite and DrawImage) would.
SpriteAhead::Made MakeFromRecipe(const Media::SpriteRecipe& recipe, bool bilinear);

}  // namespace media
