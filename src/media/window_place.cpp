/*
 * Halves each axis's spare space to place a framed window.
 */
#include "media/window_place.h"

#include <algorithm>

namespace media {

void PlaceFramedWindow(const Area& usable, int width, int height, int frameWidth, int frameHeight, int& x, int& y) {
  // Area 1000, window 780, frame 20: 200 spare, so usable.x + 100.
  x = usable.x + std::max(0, (usable.width - width - frameWidth) / 2);
  y = usable.y + std::max(0, (usable.height - height - frameHeight) / 2);
}

}  // namespace media
