// Media layer: subsystems, desktop, window and screen, presentation and pacing, window events,
// keyboard and mouse, injection, cursor, message box.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "media/cursor_file.h"
#include "media/decode.h"
#include "media/end_signals.h"
#include "media/keymap.h"
#include "media/message_text.h"
#include "media/media_impl.h"
#include "media/session_end.h"
#include "media/sprite_ahead.h"
#include "media/threads.h"
#include "media/timing.h"
#include "media/window_place.h"

namespace media {
namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t ButtonBit(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1u << 1;
    case SDL_BUTTON_RIGHT: return 1u << 2;
    case SDL_BUTTON_MIDDLE: return 1u << 3;
    default: return 0;
  }
}

int SdlButton(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return SDL_BUTTON_LEFT;
    case MouseButton::Right: return SDL_BUTTON_RIGHT;
    case MouseButton::Middle: return SDL_BUTTON_MIDDLE;
  }
  return SDL_BUTTON_LEFT;
}

bool HeadlessVideo() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return true;
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

// Windows applications see 96, 120, 144... dots per inch; X servers report whatever their
// monitor size gives, so the scale is rounded to quarters and never below 1.
double ScaleFromDpi(float dpi) {
  if (!(dpi > 0)) return 1.0;
  const double quarters = std::round(dpi / 96.0 * 4.0) / 4.0;
  return std::clamp(quarters, 1.0, 4.0);
}

// False for a fallback driver that shows nothing, unless SDL_VIDEODRIVER named it (tests do).
bool VideoDriverUsable() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (current == nullptr) return false;
  const std::string name = current;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

KeyReader::Modifiers ModifiersOf(std::uint16_t mod) {
  return {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0};
}

// SDL's modifier bit of a key, 0 for the others.
std::uint16_t ModifierBit(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    default: return 0;
  }
}

}  // namespace

Media::Media() : impl_(std::make_unique<Impl>()) {
  MapLargeBuffersApart();
  // The ending signals are caught here (see CatchSignals), so that one coming while a message
  // box is up is heard; SDL's own handlers would only queue a quit that nobody reads meanwhile.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}
Media::~Media() { ReleaseAll(); }

namespace {

// The desktop's entry for the game, so that docks and task bars match its windows to it.
constexpr const char* kAppId = "example.duskwane.Frostkeld";

// Where SDL's own window framebuffer exists (X11, and the drivers tests ask for), frames are
// copied straight into it: SDL would otherwise push each through an OpenGL texture, which on a
// machine without a GPU costs several milliseconds in a software rasteriser. Other drivers
// (Wayland) have none and need SDL's texture framebuffer, so SDL chooses there.
bool HasOwnFramebuffer(const char* driver) {
  if (driver == nullptr) return false;
  const std::string name = driver;
  return name == "x11" || name == "offscreen" || name == "dummy";
}

std::string DisplayVariables() {
  const auto value = [](const char* name) {
    const char* v = std::getenv(name);
    std::string said = name;
    if (v && v[0]) {
      said += '=';
      said += v;
    } else {
      said += " unset";
    }
    return said;
  };
  return value("DISPLAY") + ", " + value("WAYLAND_DISPLAY");
}

}  // namespace

const Media::StartFailure& Media::LastStartFailure() const { return impl_->startFailure; }

bool Media::InitSprites() {
  Impl& m = *impl_;
  m.startFailure = {};
  if (!m.video) {
    // The game decides what losing focus means (music pauses); SDL's own minimise-on-focus-loss
    // would leave a full-screen window unmapped and never active.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A quiet puzzle left on the menu should not keep the display awake; SDL blocks the
    // screensaver unless told otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL 2.26 reads the class and app id from the environment only (later ones from the
    // hint); a value the user set is kept.
    for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) SDL_setenv(name, kAppId, 0);
    SDL_SetHint("SDL_APP_ID", kAppId);
    m.CatchSignals();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      m.startFailure = {true, SDL_GetError() + std::string(" (") + DisplayVariables() + ")"};
      return false;
    }
    // Without a display SDL falls back to its offscreen driver: the game would run unseen
    // forever. Only a driver someone asked for by name may show nothing.
    if (!VideoDriverUsable()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      m.startFailure = {true, DisplayVariables()};
      return false;
    }
    // Read once, at the first window surface.
    if (HasOwnFramebuffer(SDL_GetCurrentVideoDriver())) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    m.video = true;
    WatchDisplayConnection();
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0) {
      m.scaleX = ScaleFromDpi(hdpi);
      m.scaleY = ScaleFromDpi(vdpi);
    }
  }
  if (!m.fontLibrary) m.fontLibrary = std::make_unique<FontLibrary>();
  return true;
}

bool Media::InitKeyboard() {
  Impl& m = *impl_;
  m.startFailure = {};
  if (!m.events) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      m.startFailure = {false, SDL_GetError()};
      return false;
    }
    m.events = true;
    m.CatchSignals();
    m.InitGamepads();
  }
  return true;
}

bool Media::InitMouse() { return InitKeyboard(); }

void Media::StopWorkers() {
  if (!impl_) return;
  impl_->prefetch.reset();
  impl_->spritesAhead.reset();
}

void Media::ReleaseAll() {
  if (!impl_) return;
  Impl& m = *impl_;
  m.target = Impl::Target::None;
  m.font = nullptr;
  m.FinishClosingSoundDevice();
  if (m.device) {
    SDL_CloseAudioDevice(m.device);
    m.device = 0;
  }
  m.deviceClosedAsleep = m.deviceLost = m.soundsStandStill = false;
  m.mixer.RemoveAll();
  m.scaledFonts.clear();
  m.fonts.clear();
  m.fontFamilies.clear();
  m.fontLibrary.reset();
  m.prefetch.reset();
  m.spritesAhead.reset();
  m.sprites.clear();
  m.images.clear();
  m.FreeCursors();
  CloseScreen();
  CloseWindow();
  if (m.measured) SDL_DestroyWindow(m.measured);
  m.measured = nullptr;
  m.ReleaseGamepads();
  m.windowEvents.clear();
  // The signals' watcher wakes SDL's event queue: it stops before the queue goes.
  if (m.signalsCaught) ReleaseEndSignals();
  m.signalsCaught = false;
  if (m.audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (m.events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  if (m.video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  m.audio = m.events = m.video = m.soundReady = false;
}

void Media::Impl::CatchSignals() {
  if (signalsCaught) return;
  signalsCaught = true;
  CatchEndSignals();
}

bool Media::DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (!impl_->video || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

namespace {

bool OnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

// A Wayland client is told no usable area and cannot place its windows: a borderless window
// shown and then maximised is given the usable area by the compositor at its next configure
// (SDL 2.26 drops the size of a maximised configure that comes before the first frame).
constexpr Uint32 kWaylandBorderless = SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE;

}  // namespace

bool Media::BorderlessSize(int& width, int& height) {
  Impl& m = *impl_;
  if (!m.video) return false;
  if (!OnWayland()) return DesktopSize(width, height);
  if (m.borderlessW <= 0) {
    int desktopW = 0, desktopH = 0;
    if (!DesktopSize(desktopW, desktopH)) return false;
    // A window with a frame on it, maximised, and read once the compositor has sized it; it
    // becomes the borderless window.
    SDL_Window* probe = SDL_CreateWindow(kAppId, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1, kWaylandBorderless);
    int w = 0, h = 0;
    if (probe) {
      if (SDL_Surface* frame = SDL_GetWindowSurface(probe)) {
        SDL_FillRect(frame, nullptr, 0);
        SDL_UpdateWindowSurface(probe);
        SDL_MaximizeWindow(probe);
        const auto until = Clock::now() + std::chrono::seconds(1);
        do {
          SDL_PumpEvents();
          SDL_GetWindowSizeInPixels(probe, &w, &h);
          if (w > 1 && h > 1) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (Clock::now() < until);
      }
    }
    const bool sized = w > 1 && h > 1 && w <= desktopW && h <= desktopH;
    if (sized) m.measured = probe;
    else if (probe) SDL_DestroyWindow(probe);
    m.borderlessW = sized ? w : desktopW;
    m.borderlessH = sized ? h : desktopH;
  }
  width = m.borderlessW;
  height = m.borderlessH;
  return true;
}

bool Media::UsableDesktopArea(int& width, int& height) {
  SDL_Rect r;
  if (!impl_->video || HeadlessVideo() || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
    return false;
  width = r.w;
  height = r.h;
  return true;
}

void Media::WindowFrameSize(int& width, int& height) {
  Impl& m = *impl_;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (m.window && !m.fullScreen && !m.borderless && m.shown &&
      SDL_GetWindowBordersSize(m.window, &top, &left, &bottom, &right) == 0 && top + bottom > 0) {
    m.frameWidth = left + right;
    m.frameHeight = top + bottom;
  }
  // Before any window was measured: a title bar and borders as large as common themes draw them.
  width = m.frameWidth >= 0 ? m.frameWidth : static_cast<int>(std::lround(16 * m.scaleX));
  height = m.frameHeight >= 0 ? m.frameHeight : static_cast<int>(std::lround(48 * m.scaleY));
}

double Media::DesktopScaleX() { return impl_->scaleX; }
double Media::DesktopScaleY() { return impl_->scaleY; }
int Media::DisplayCount() { return impl_->video ? std::max(0, SDL_GetNumVideoDisplays()) : 0; }

bool Media::OpenWindow(int innerWidth, int innerHeight, const std::string& title, bool borderless) {
  Impl& m = *impl_;
  m.startFailure = {};
  if (!m.video) return false;
  CloseScreen();
  CloseWindow();
  const int w = static_cast<int>(std::lround(innerWidth * m.scaleX));
  const int h = static_cast<int>(std::lround(innerHeight * m.scaleY));
  if (!SizeAllowed(w, h)) return false;
  if (borderless && m.measured) {
    // Already where the compositor keeps it, at the size it gave.
    m.window = m.measured;
    m.measured = nullptr;
    SDL_SetWindowTitle(m.window, title.c_str());
  }
  Uint32 flags = SDL_WINDOW_HIDDEN | (borderless ? static_cast<Uint32>(SDL_WINDOW_BORDERLESS) : 0u);
  if (borderless && OnWayland()) flags |= kWaylandBorderless;
  // Centred on the display, a window larger than the desktop's usable area would start off it.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect usable;
  if (!borderless && !HeadlessVideo() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    int frameWidth = 0, frameHeight = 0;
    WindowFrameSize(frameWidth, frameHeight);
    PlaceFramedWindow({usable.x, usable.y, usable.w, usable.h}, w, h, frameWidth, frameHeight, x, y);
  }
  if (!m.window) m.window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
  if (!m.window) {
    m.startFailure = {false, SDL_GetError()};
    return false;
  }
  m.ApplyWindowIcon();
  m.fullScreen = false;
  m.borderless = borderless;
  m.shown = m.minimised = m.focused = m.focusKnown = false;
  m.mouseKnown = false;
  m.windowEvents.clear();
  return true;
}

void Media::CloseWindow() {
  Impl& m = *impl_;
  if (m.screenOpen && !m.fullScreen) CloseScreen();
  if (m.window) SDL_DestroyWindow(m.window);
  m.window = nullptr;
  m.shown = false;
  m.windowEvents.clear();
}

bool Media::OpenWindowedScreen(int width, int height) {
  Impl& m = *impl_;
  if (!m.window || !SizeAllowed(width, height) || !m.HasWindowSurface()) return false;
  m.compositor.Reset(width, height);
  m.screenWidth = width;
  m.screenHeight = height;
  m.screenOpen = true;
  m.needFullPresent = true;
  m.nextFrame = Clock::now();
  m.windowEvents.clear();
  return true;
}

bool Media::OpenFullScreen(int width, int height, const std::string& title) {
  Impl& m = *impl_;
  m.startFailure = {};
  if (!m.video || !SizeAllowed(width, height)) return false;
  CloseScreen();
  CloseWindow();
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!m.window) {
    m.startFailure = {false, SDL_GetError()};
    return false;
  }
  if (!m.HasWindowSurface()) {
    SDL_DestroyWindow(m.window);
    m.window = nullptr;
    return false;
  }
  m.ApplyWindowIcon();
  // A full screen is there as soon as it is open; only windows wait to be shown.
  SDL_RaiseWindow(m.window);
  m.fullScreen = true;
  m.shown = true;
  m.minimised = m.focused = m.focusKnown = false;
  m.compositor.Reset(width, height);
  m.screenWidth = width;
  m.screenHeight = height;
  m.screenOpen = true;
  m.needFullPresent = true;
  m.fullMouseX = width / 2;
  m.fullMouseY = height / 2;
  m.nextFrame = Clock::now();
  m.windowEvents.clear();
  // The game draws its own pointer on a full screen.
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

// A display that gives no surface would show nothing while the game ran on unseen.
bool Media::Impl::HasWindowSurface() {
  if (SDL_GetWindowSurface(window)) return true;
  startFailure = {false, std::string("the display gives the window no surface to draw on: ") + SDL_GetError()};
  return false;
}

void Media::CloseScreenAndWindow() {
  CloseScreen();
  CloseWindow();
}

void Media::CloseScreen() {
  Impl& m = *impl_;
  m.windowEvents.clear();
  if (!m.screenOpen) return;
  m.screenOpen = false;
  m.prefetch.reset();
  m.spritesAhead.reset();
  m.compositor.Reset(0, 0);
  if (m.fullScreen) {
    m.fullScreen = false;
    if (m.window) {
      SDL_SetWindowGrab(m.window, SDL_FALSE);
      SDL_DestroyWindow(m.window);
    }
    m.window = nullptr;
    m.shown = false;
    SDL_ShowCursor(SDL_ENABLE);
  }
}


void Media::ShowWindow() {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_ShowWindow(m.window);
  // Placed by the compositor in the usable area, at the size measured for it.
  if (m.borderless && OnWayland()) SDL_MaximizeWindow(m.window);
  m.shown = true;
  m.needFullPresent = true;
}

void Media::ActivateWindow() {
  Impl& m = *impl_;
  if (!m.window) return;
  // Raising alone leaves an iconified X window iconified.
  if (m.minimised || (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED)) SDL_RestoreWindow(m.window);
  SDL_RaiseWindow(m.window);
}

void Media::MinimiseWindow() {
  if (impl_->window) SDL_MinimizeWindow(impl_->window);
}

bool Media::QuitRequested() {
  impl_->Pump();
  return impl_->quitRequested;
}

WindowEvent Media::PollWindowEvent() {
  Impl& m = *impl_;
  m.Pump();
  if (m.windowEvents.empty()) return WindowEvent::None;
  const WindowEvent e = m.windowEvents.front();
  m.windowEvents.pop_front();
  return e;
}

std::vector<std::string> Media::TakeDroppedFiles() {
  Impl& m = *impl_;
  m.Pump();
  return std::exchange(m.droppedFiles, {});
}

void Media::PointerPosition(int& x, int& y) const {
  const Impl& m = *impl_;
  if (m.screenOpen && m.fullScreen) {
    x = m.fullMouseX;
    y = m.fullMouseY;
    return;
  }
  const bool inside = m.screenOpen && m.mouseKnown && !m.mouseLeft && m.mouseX >= 0 && m.mouseY >= 0 &&
                      m.mouseX < m.screenWidth && m.mouseY < m.screenHeight;
  x = inside ? m.mouseX : -1;
  y = inside ? m.mouseY : -1;
}

bool Media::ScreenActive() {
  Impl& m = *impl_;
  m.Pump();
  // Without a window manager no focus event may ever come; a shown window then counts as in front.
  const bool active = m.screenOpen && m.shown && !m.minimised && (m.focused || !m.focusKnown);
  // Keys and buttons that change while the screen is away must not act when it is back.
  if (!active) m.ForgetInput();
  return active;
}

void Media::SetFrameRate(int framesPerSecond) { impl_->framesPerSecond = framesPerSecond; }

void Media::FlipBuffers() {
  const TimedStage timed(Stage::Flip);
  Impl& m = *impl_;
  m.Pump();
  m.lastFlipUnchanged = false;
  if (m.screenOpen) {
    const std::vector<Rect> changed = m.compositor.Render();
    m.lastFlipUnchanged = changed.empty() && !m.needFullPresent;
    m.Present(changed);
  }
  m.StepCursor();
  m.ReopenLostSoundDevice();
  m.AdvanceSilentSound();
  m.SleepSoundWhenSilent();
  if (m.framesPerSecond <= 0) return;
  // Our own pacing: no driver here waits for the display, and the game counts frames.
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m.framesPerSecond));
  const auto now = Clock::now();
  if (m.nextFrame > now) {
    std::this_thread::sleep_until(m.nextFrame);
    m.nextFrame += period;
  } else {
    // Late (or the first frame): start counting from now rather than hurrying to catch up.
    m.nextFrame = now + period;
  }
}

bool Media::LastFlipUnchanged() const { return impl_->lastFlipUnchanged; }

bool Media::FrameDrawn() const { return impl_->compositor.HasItems(); }

std::uint64_t Media::EventsTaken() const { return impl_->eventsTaken; }

bool Media::InputHeld() const {
  const Impl& m = *impl_;
  return m.buttonsDown != 0 || m.PadDown() != 0 || m.keys.AnyKeyDown();
}

void Media::WaitForInput(int milliseconds) {
  Impl& m = *impl_;
  if (m.framesPerSecond <= 0 || (!m.video && !m.events)) return;
  if (m.cursors.size() >= 2) {
    const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m.cursorSince).count();
    milliseconds = static_cast<int>(std::clamp<long long>(m.cursorDurations[m.cursorFrame] - shown, 0, milliseconds));
  }
  if (milliseconds > 0) {
    if (m.gamepadsReady && SDL_NumJoysticks() > 0) m.WaitWithGamepads(milliseconds);
    else SDL_WaitEventTimeout(nullptr, milliseconds);
  }
  // A frame after the wait starts its own count rather than making up for the time waited.
  m.nextFrame = Clock::now();
}

// While a joystick is open SDL's wait pumps every millisecond, a busy poll. Here SDL leaves the
// pads alone and sleeps on the display's events, and the pads are read once a frame's time, so a
// press is seen as soon as the 60 Hz loop would have seen it.
void Media::Impl::WaitWithGamepads(int milliseconds) {
  constexpr long long kPadPeriodMs = 16;
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0 || SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(left, kPadPeriodMs)))) break;
    SDL_GameControllerUpdate();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      // The pad's events came after the mark that ends SDL's current round of polling; without
      // the mark they are read at the next look instead of the one after.
      SDL_FlushEvent(SDL_POLLSENTINEL);
      break;
    }
  }
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
}

void Media::ClearScreen(Rgb colour) {
  DrawItem item;
  item.kind = DrawItem::Kind::Clear;
  item.colour = 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b;
  impl_->compositor.Add(std::move(item));
}

void Media::Impl::Present(const std::vector<Rect>& rects) {
  if (!window || (rects.empty() && !needFullPresent)) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const Pixels& frame = compositor.Frame();
  std::vector<Rect> toCopy = rects;
  if (needFullPresent) toCopy = {{0, 0, frame.width, frame.height}};
  const Rect bounds{0, 0, std::min(surface->w, frame.width), std::min(surface->h, frame.height)};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::vector<SDL_Rect> sdlRects;
  std::uint64_t area = 0;
  for (const Rect& r0 : toCopy) {
    const Rect r = Intersect(r0, bounds);
    if (r.Empty()) continue;
    sdlRects.push_back({r.x, r.y, r.w, r.h});
    area += static_cast<std::uint64_t>(r.w) * r.h;
  }
  const Uint32 format = surface->format->format;
  const bool plain = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const auto copy = [&](const SDL_Rect& r, int y0, int y1) {
    const std::uint32_t* src = &frame.argb[static_cast<std::size_t>(y0) * frame.width + r.x];
    auto* dst = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y0) * surface->pitch +
                static_cast<std::ptrdiff_t>(r.x) * surface->format->BytesPerPixel;
    if (plain) {
      for (int row = 0; row < y1 - y0; ++row)
        std::memcpy(dst + static_cast<std::ptrdiff_t>(row) * surface->pitch, src + static_cast<std::size_t>(row) * frame.width,
                    static_cast<std::size_t>(r.w) * 4);
    } else {
      SDL_ConvertPixels(r.w, y1 - y0, SDL_PIXELFORMAT_ARGB8888, src, frame.width * 4, format, dst, surface->pitch);
    }
  };
  // Copied in bands as it was drawn; a conversion, rare, is left to SDL on this thread.
  const int bands = plain ? Compositor::Bands(area, sdlRects.size()) : 1;
  RunParts(bands, [&](int b) {
    for (const SDL_Rect& r : sdlRects) {
      const int y0 = r.y + r.h * b / bands, y1 = r.y + r.h * (b + 1) / bands;
      if (y1 > y0) copy(r, y0, y1);
    }
  });
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!sdlRects.empty()) SDL_UpdateWindowSurfaceRects(window, sdlRects.data(), static_cast<int>(sdlRects.size()));
  needFullPresent = false;
}

Pixels Media::ScreenPixels() { return impl_->compositor.Frame(); }

// --- Events ---

// The queue holds only what the open windowed screen may still handle: full-screen mode drains
// no window events, and each opening or closing of a screen or window clears it, so that no old
// close request or focus change acts on the screen opened after it. A signal's request to end
// stays in quitRequested.
void Media::Impl::PushWindowEvent(WindowEvent e) {
  if (screenOpen && fullScreen) return;
  if (windowEvents.size() >= 256) windowEvents.pop_front();
  windowEvents.push_back(e);
}

void Media::Impl::Pump() {
  if (TakeEndSignal() != 0) quitRequested = true;
  if (!video && !events) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Media::Impl::ForgetInput() {
  keys.Forget();
  padPressed = 0;
  buttonsPressed = 0;
  buttonsExamined = 0;
}

// A finger is the pointer where it touches: the window's size is the screen's.
void Media::Impl::TouchAt(float x, float y) {
  mouseX = std::clamp(static_cast<int>(std::lround(x * static_cast<float>(screenWidth))), 0, std::max(0, screenWidth - 1));
  mouseY = std::clamp(static_cast<int>(std::lround(y * static_cast<float>(screenHeight))), 0, std::max(0, screenHeight - 1));
  mouseKnown = true;
  mouseLeft = false;
}

// A tap is a left click where the finger lifts, a press held half a second the right button. Both
// come as a press and its release at once, read by the window's events and the full-screen poll
// alike; SDL's mouse made from the same touch is dropped, so nothing acts twice. A finger that
// moved further than a tap's wobble was dragging (a frame, a slider): lifting it clicks nothing.
void Media::Impl::Touch(const SDL_TouchFingerEvent& e, std::uint32_t type) {
  constexpr std::uint32_t kLongPressMs = 500;
  if (type == SDL_FINGERDOWN) {
    if (touching) return;  // a second finger is no second pointer
    touching = true;
    touchDragged = false;
    touchFinger = e.fingerId;
    touchStart = e.timestamp;
    TouchAt(e.x, e.y);
    touchStartX = mouseX;
    touchStartY = mouseY;
    return;
  }
  if (!touching || e.fingerId != touchFinger) return;
  TouchAt(e.x, e.y);
  const int wobble = std::max(8, std::min(screenWidth, screenHeight) / 60);
  if (std::abs(mouseX - touchStartX) > wobble || std::abs(mouseY - touchStartY) > wobble) touchDragged = true;
  if (type != SDL_FINGERUP) return;
  touching = false;
  if (touchDragged) return;
  const bool held = e.timestamp - touchStart >= kLongPressMs;
  buttonsPressed |= ButtonBit(held ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
  PushWindowEvent(held ? WindowEvent::RightReleased : WindowEvent::LeftReleased);
}

void Media::Impl::HandleEvent(const SDL_Event& e) {
  ++eventsTaken;
  const std::uint32_t id = WindowId();
  auto ours = [&](std::uint32_t windowId) { return windowId == 0 || windowId == id; };
  switch (e.type) {
    case SDL_QUIT:
      quitRequested = true;
      PushWindowEvent(WindowEvent::Close);
      break;
    case SDL_WINDOWEVENT:
      if (!ours(e.window.windowID)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN: shown = true; needFullPresent = true; break;
        case SDL_WINDOWEVENT_HIDDEN: shown = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
          needFullPresent = true;
          PushWindowEvent(WindowEvent::Repaint);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: needFullPresent = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised = true;
          PushWindowEvent(WindowEvent::Minimised);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_RESTORED:
          needFullPresent = true;
          if (minimised) PushWindowEvent(WindowEvent::Restored);
          minimised = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // An iconified window cannot hold the focus, so having it means it is back.
          focused = focusKnown = true;
          minimised = false;
          PushWindowEvent(WindowEvent::Activated);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          focusKnown = true;
          // Lost to our own message box, it comes back with OK.
          if (Clock::now() >= focusLossOursUntil) PushWindowEvent(WindowEvent::Deactivated);
          break;
        case SDL_WINDOWEVENT_CLOSE: PushWindowEvent(WindowEvent::Close); break;
        case SDL_WINDOWEVENT_ENTER: mouseLeft = false; break;
        case SDL_WINDOWEVENT_LEAVE: mouseLeft = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (!ours(e.motion.windowID) || e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouseX = e.motion.x;
      mouseY = e.motion.y;
      mouseKnown = true;
      mouseLeft = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!ours(e.button.windowID) || e.button.which == SDL_TOUCH_MOUSEID) break;
      mouseX = e.button.x;
      mouseY = e.button.y;
      mouseKnown = true;
      const std::uint32_t bit = ButtonBit(e.button.button);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        buttonsDown |= bit;
        buttonsPressed |= bit;
      } else {
        buttonsDown &= ~bit;
        if (e.button.button == SDL_BUTTON_LEFT) PushWindowEvent(WindowEvent::LeftReleased);
        if (e.button.button == SDL_BUTTON_RIGHT) PushWindowEvent(WindowEvent::RightReleased);
        if (e.button.button == SDL_BUTTON_MIDDLE) PushWindowEvent(WindowEvent::MiddleReleased);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Touch(e.tfinger, e.type);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The game repeats held keys at its own pace; the modifiers are the event's own, so a
      // chord sent at once (Ctrl let go before the next examination) is still a chord.
      if (e.key.repeat) break;
      keys.Key(DirectInputFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN, ModifiersOf(e.key.keysym.mod));
      break;
    }
    case SDL_DROPFILE:
      // SDL hands over the text; it is ours to free. What lies beyond the cap is one drop too
      // many to be anything but a mistake, and is left out.
      if (e.drop.file != nullptr) {
        if (droppedFiles.size() < kMaxDroppedFiles) droppedFiles.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    case SDL_DROPTEXT:
      if (e.drop.file != nullptr) SDL_free(e.drop.file);
      break;
    case SDL_AUDIODEVICEREMOVED: HandleSoundDeviceEvent(e.adevice); break;
    default: HandleGamepadEvent(e); break;
  }
}

// --- Keyboard ---

bool Media::ExamineKeyboard() {
  Impl& m = *impl_;
  if (!m.events && !m.video) return false;
  m.Pump();
  // A control pressed and let go between two examinations still reads as down once.
  m.keys.Examine(m.PadDown() | m.padPressed, m.padDropped);
  m.padPressed = m.padDropped = 0;
  for (auto& [id, gamepad] : m.gamepads) gamepad.letGo = 0;
  return true;
}

std::span<const KeyStroke> Media::KeyStrokes() const { return impl_->keys.Strokes(); }

bool Media::KeyboardPushed(int k) const { return impl_->keys.Pushed(k); }

// --- Full-screen mouse ---

bool Media::ExamineMouse() {
  Impl& m = *impl_;
  if (!m.events && !m.video) return false;
  m.Pump();
  if (m.mouseKnown && m.screenWidth > 0 && m.screenHeight > 0) {
    m.fullMouseX = std::clamp(m.mouseX, 0, m.screenWidth - 1);
    m.fullMouseY = std::clamp(m.mouseY, 0, m.screenHeight - 1);
  }
  // A press released before this poll still counts as down now, so no click is lost.
  m.buttonsExamined = m.buttonsDown | m.buttonsPressed;
  m.buttonsPressed = 0;
  if (m.fullScreen && m.window && m.shown) SDL_SetWindowGrab(m.window, SDL_TRUE);
  return true;
}

bool Media::MouseButtonDown(MouseButton button) const {
  return (impl_->buttonsExamined & ButtonBit(SdlButton(button))) != 0;
}

bool Media::MouseButtonHeld(MouseButton button) const {
  // A finger on the screen holds the left button for what drags (a frame, a slider): its click
  // still comes only when it lifts.
  if (button == MouseButton::Left && impl_->touching) return true;
  return (impl_->buttonsDown & ButtonBit(SdlButton(button))) != 0;
}

void Media::MouseLocate(int x, int y) {
  Impl& m = *impl_;
  if (m.screenWidth > 0 && m.screenHeight > 0) {
    x = std::clamp(x, 0, m.screenWidth - 1);
    y = std::clamp(y, 0, m.screenHeight - 1);
  }
  m.fullMouseX = m.mouseX = m.injectX = x;
  m.fullMouseY = m.mouseY = m.injectY = y;
  m.mouseKnown = true;
  if (m.window) SDL_WarpMouseInWindow(m.window, x, y);
}

void Media::ReleaseMouse() {
  if (impl_->window) SDL_SetWindowGrab(impl_->window, SDL_FALSE);
}

// --- Injection: real SDL events, so the same path handles them ---

void Media::InjectMouseMove(int x, int y) {
  Impl& m = *impl_;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = m.WindowId();
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = x - m.injectX;
  e.motion.yrel = y - m.injectY;
  m.injectX = x;
  m.injectY = y;
  SDL_PushEvent(&e);
}

void Media::InjectMouseButton(MouseButton button, bool down) {
  Impl& m = *impl_;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = m.WindowId();
  e.button.button = static_cast<Uint8>(SdlButton(button));
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = m.injectX;
  e.button.y = m.injectY;
  SDL_PushEvent(&e);
}

void Media::InjectTouchMove(float x, float y) {
  SDL_Event e{};
  e.type = SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  SDL_PushEvent(&e);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEMOTION;
  mouse.motion.windowID = impl_->WindowId();
  mouse.motion.which = SDL_TOUCH_MOUSEID;
  mouse.motion.x = static_cast<int>(x * static_cast<float>(impl_->screenWidth));
  mouse.motion.y = static_cast<int>(y * static_cast<float>(impl_->screenHeight));
  SDL_PushEvent(&mouse);
}

void Media::InjectTouch(float x, float y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = down ? 1.0f : 0.0f;
  SDL_PushEvent(&e);
  // The mouse SDL makes from a touch, as it does unless told not to.
  SDL_Event mouse{};
  mouse.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  mouse.button.windowID = impl_->WindowId();
  mouse.button.which = SDL_TOUCH_MOUSEID;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  mouse.button.clicks = 1;
  mouse.button.x = static_cast<int>(x * static_cast<float>(impl_->screenWidth));
  mouse.button.y = static_cast<int>(y * static_cast<float>(impl_->screenHeight));
  SDL_PushEvent(&mouse);
}

void Media::InjectKey(int k, bool down) {
  const int scancode = ScancodeFromDirectInput(k);
  if (scancode == SDL_SCANCODE_UNKNOWN) return;
  // As SDL would: a modifier's own event already carries its new state.
  const std::uint16_t bit = ModifierBit(static_cast<SDL_Scancode>(scancode));
  impl_->injectModifiers = static_cast<std::uint16_t>(down ? impl_->injectModifiers | bit : impl_->injectModifiers & ~bit);
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = impl_->WindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
  e.key.keysym.mod = impl_->injectModifiers;
  SDL_PushEvent(&e);
}

void Media::InjectDroppedFile(const std::string& path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.windowID = impl_->WindowId();
  e.drop.file = static_cast<char*>(SDL_malloc(path.size() + 1));
  if (e.drop.file == nullptr) return;
  std::memcpy(e.drop.file, path.c_str(), path.size() + 1);
  if (SDL_PushEvent(&e) != 1) SDL_free(e.drop.file);
}

void Media::InjectWindowEvent(WindowEvent event) {
  switch (event) {
    case WindowEvent::LeftReleased: InjectMouseButton(MouseButton::Left, false); return;
    case WindowEvent::RightReleased: InjectMouseButton(MouseButton::Right, false); return;
    case WindowEvent::MiddleReleased: InjectMouseButton(MouseButton::Middle, false); return;
    case WindowEvent::None: return;
    default: break;
  }
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = impl_->WindowId();
  switch (event) {
    case WindowEvent::Activated: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowEvent::Deactivated: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEvent::Minimised: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowEvent::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case WindowEvent::Repaint: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    default: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
  }
  SDL_PushEvent(&e);
}

// --- Cursor ---

void Media::Impl::FreeCursors() {
  if (!cursors.empty()) SDL_SetCursor(SDL_GetDefaultCursor());
  for (SDL_Cursor* c : cursors) SDL_FreeCursor(c);
  cursors.clear();
  cursorDurations.clear();
  cursorFrame = 0;
}

void Media::Impl::StepCursor() {
  if (cursors.size() < 2) return;
  const auto now = Clock::now();
  const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(now - cursorSince).count();
  if (shown < cursorDurations[cursorFrame]) return;
  cursorFrame = (cursorFrame + 1) % cursors.size();
  cursorSince = now;
  SDL_SetCursor(cursors[cursorFrame]);
}

bool Media::SetWindowCursor(std::span<const std::uint8_t> cursorFile) {
  Impl& m = *impl_;
  m.FreeCursors();
  if (!m.video) return false;
  std::vector<CursorFrame> frames = ReadCursorFile(cursorFile);
  for (CursorFrame& f : frames) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(f.image.argb.data(), f.image.width, f.image.height, 32,
                                                              f.image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, f.hotX, f.hotY) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!cursor) {
      m.FreeCursors();
      return false;
    }
    m.cursors.push_back(cursor);
    m.cursorDurations.push_back(f.durationMs);
  }
  if (m.cursors.empty()) return false;
  SDL_SetCursor(m.cursors.front());
  m.cursorSince = Clock::now();
  return true;
}

// --- Icon ---

void Media::Impl::ApplyWindowIcon() {
  if (!window || windowIcon.argb.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(windowIcon.argb.data(), windowIcon.width,
                                                            windowIcon.height, 32, windowIcon.width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

bool Media::SetWindowIcon(std::span<const std::uint8_t> imageFile) {
  constexpr int kMaxIconSide = 256;
  Impl& m = *impl_;
  Pixels icon;
  const bool ok = DecodeImage(imageFile, icon) && icon.width > 0 && icon.height > 0 &&
                  icon.width <= kMaxIconSide && icon.height <= kMaxIconSide;
  m.windowIcon = ok ? std::move(icon) : Pixels{};
  m.ApplyWindowIcon();
  return ok;
}

// --- Misc ---

void Media::MessageBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  // With no display there is nobody to press OK; the text on stderr is all there is.
  if (HeadlessVideo()) return;
  Impl& m = *impl_;
  // Once the program was asked to end, no box holds the ending back.
  m.Pump();
  if (m.quitRequested) return;
  {
    const MessageBoxWatch watch;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), FitMessageBoxText(text).c_str(), m.window);
  }
  m.ReturnFromMessageBox();
}

// The box took the focus from the game's window: that is no reason to pause the music, and
// after OK the window is where it was.
void Media::Impl::ReturnFromMessageBox() {
  if (!window || fullScreen) return;
  focusLossOursUntil = Clock::now() + std::chrono::milliseconds(500);
  Pump();
  if (!shown) return;
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
  needFullPresent = true;
}

void Media::Delay(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace media
