// SIGTERM, SIGINT and SIGHUP ask the program to end in order. Each is noted here, wakes the
// game's wait for events, and closes a message box that is up, so that no box can hold the
// ending back (the system's message boxes run their own loop, blind to signals).
#pragma once

#include <signal.h>

namespace media {

// Catches the three signals (each one not ignored, as under nohup, and not caught by someone
// else) until as many ReleaseEndSignals calls as CatchEndSignals calls were made.
void CatchEndSignals();
void ReleaseEndSignals();
// The last of the signals that came since the previous call, 0 when none did.
int TakeEndSignal();

// While one lives, a signal ends the message box shown on the thread that made it: the box's
// process (the system's box runs in a child process) is killed, so the box returns at once.
// That thread takes none of the signals meanwhile: it waits inside the box, where a handler may
// never get to run, so another thread (the watcher's, if no other) takes them.
class MessageBoxWatch {
 public:
  MessageBoxWatch();
  ~MessageBoxWatch();
  MessageBoxWatch(const MessageBoxWatch&) = delete;
  MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace media
