// Where a captioned window goes on the desktop.
#pragma once

namespace media {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where to ask for a window whose inside is width x height and whose frame adds frameWidth
// across and frameHeight down: window managers put the frame's top-left corner there. The
// framed window is centred in the usable area or, where it is larger, set against the area's
// top and left edges, so that its title bar and close box stay on the desktop.
void PlaceFramedWindow(const Area& usable, int width, int height, int frameWidth, int frameHeight, int& x, int& y);

}  // namespace media
