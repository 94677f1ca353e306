// Sprites decoded and zoomed ahead on one worker thread, taken in order by the game's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/media.h"
#include "media/media_impl.h"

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
  ~SpriteAhead();
  SpriteAhead(const SpriteAhead&) = delete;
  SpriteAhead& operator=(const SpriteAhead&) = delete;

  // The next sprite in line, waiting for it if need be; nothing when the line is done.
  std::optional<Made> Take();
  // True while the next sprite in line is still being made, so Take would wait.
  bool Busy();

 private:
  void Work();

  std::vector<Media::SpriteRecipe> recipes_;
  std::vector<std::optional<Made>> results_;
  const bool bilinear_, behind_;
  bool threaded_ = false;
  std::size_t next_ = 0;  // the next sprite Take hands out
  std::size_t done_ = 0;  // sprites made so far by the worker
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;
};

// Makes one recipe's sprite on the calling thread, as CatchSprite, ZoomSprite and SettleSprite
// (or, with a canvas, CatchImage, ResizeImage, CreateSprite and DrawImage) would.
SpriteAhead::Made MakeFromRecipe(const Media::SpriteRecipe& recipe, bool bilinear);

}  // namespace media
