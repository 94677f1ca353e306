// A hang-up signal and a lost display end the run in order, as the close box does.
#pragma once

namespace media {

// From now on SIGHUP asks the program to end (see HangUpRequested) instead of killing it.
void WatchForHangUp();
bool HangUpRequested();
// After the video is up: a lost connection to the X display calls the lost-display handler on
// the thread that noticed it, then ends the process with exit code 0 (nothing of the display may
// be touched any more).
void WatchDisplayConnection();
void SetLostDisplayHandler(void (*handler)(void* context), void* context);

}  // namespace media
