// A lost display ends the run in order, as the close box does.
#pragma once

namespace media {

// After the video is up: a lost connection to the X display calls the lost-display handler on
// the thread that noticed it, then ends the process with exit code 0 (nothing of the display may
// be touched any more).
void WatchDisplayConnection();
void SetLostDisplayHandler(void (*handler)(void* context), void* context);

}  // namespace media
