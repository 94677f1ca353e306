// The ends of a session that SDL does not report: a hang-up (SIGHUP, as when the terminal or the
// login session goes) and a lost connection to the X display.
#include "media/session_end.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace media {
namespace {

volatile sig_atomic_t g_hangUp = 0;
void (*g_lostDisplay)(void*) = nullptr;
void* g_lostDisplayContext = nullptr;

extern "C" void OnHangUp(int) { g_hangUp = 1; }

// Xlib ends the process when this returns, so it never does: the game saves and leaves here.
extern "C" int OnDisplayLost(void*) {
  static bool once = false;
  if (!once) {
    once = true;
    std::fputs("Frostkeld: the connection to the display was lost\n", stderr);
    if (g_lostDisplay) g_lostDisplay(g_lostDisplayContext);
  }
  _exit(0);
}

}  // namespace

void WatchForHangUp() {
  struct sigaction action {};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

bool HangUpRequested() { return g_hangUp != 0; }

void WatchDisplayConnection() {
  // SDL loads Xlib itself; only when it is already in the process is there a display to watch.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  using Setter = Handler (*)(Handler);
  if (auto set = reinterpret_cast<Setter>(dlsym(xlib, "XSetIOErrorHandler"))) set(OnDisplayLost);
  dlclose(xlib);  // still loaded by SDL; this only drops our reference
}

void SetLostDisplayHandler(void (*handler)(void* context), void* context) {
  g_lostDisplay = handler;
  g_lostDisplayContext = context;
}

}  // namespace media
