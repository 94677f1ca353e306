// An end of the session that SDL does not report: a lost connection to the X display.
#include "media/session_end.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace media {
namespace {

void (*g_lostDisplay)(void*) = nullptr;
void* g_lostDisplayContext = nullptr;
pid_t g_watcher = 0;

// Xlib ends the process when this returns, so it never does: the game saves and leaves here.
extern "C" int OnDisplayLost(void*) {
  // A message box's process (forked with this handler) that loses the display just ends: the
  // game itself saves.
  if (getpid() != g_watcher) _exit(1);
  static bool once = false;
  if (!once) {
    once = true;
    std::fputs("Frostkeld: the connection to the display was lost\n", stderr);
    if (g_lostDisplay) g_lostDisplay(g_lostDisplayContext);
  }
  _exit(0);
}

}  // namespace

void WatchDisplayConnection() {
  // SDL loads Xlib itself; only when it is already in the process is there a display to watch.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  using Setter = Handler (*)(Handler);
  g_watcher = getpid();
  if (auto set = reinterpret_cast<Setter>(dlsym(xlib, "XSetIOErrorHandler"))) set(OnDisplayLost);
  dlclose(xlib);  // still loaded by SDL; this only drops our reference
}

void SetLostDisplayHandler(void (*handler)(void* context), void* context) {
  g_lostDisplay = handler;
  g_lostDisplayContext = context;
}

}  // namespace media
