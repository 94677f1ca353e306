// A small program that exercises the media layer on a real display: a window in one of the
// three modes, sprites with text, a sound, window events, and a screenshot.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/media.h"
#include "media/system.h"

namespace {

// Tries the media layer end to end: main reads the mode and the option pairs, starts the
// subsystems, opens a screen, draws two sprites once, and then runs a counted loop that shows
// them. Window events, changes of the screen's active state and the result of each optional step
// go to standard output, so a run can be judged from its text. Usage returns 2 for a wrong command
// line, a failed subsystem or screen gives 1, and a missing font, sound or cursor does not stop
// the run.
const char* EventName(media::WindowEvent e) {
  switch (e) {
    case media::WindowEvent::None: return "none";
    case media::WindowEvent::LeftReleased: return "left released";
    case media::WindowEvent::RightReleased: return "right released";
    case media::WindowEvent::MiddleReleased: return "middle released";
    case media::WindowEvent::Activated: return "activated";
    case media::WindowEvent::Deactivated: return "deactivated";
    case media::WindowEvent::Minimised: return "minimised";
    case media::WindowEvent::Restored: return "restored";
    case media::WindowEvent::Repaint: return "repaint";
    case media::WindowEvent::Close: return "close";
  }
  return "?";
}

int Usage() {
  std::fprintf(stderr,
               "usage: mediademo window|borderless|full [--frames N] [--shot FILE.png] [--sound FILE.ogg]\n"
               "                 [--cursor FILE.cur] [--font FILE.otf] [--minimise-at N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode != "window" && mode != "borderless" && mode != "full") return Usage();
  int frames = 180, minimiseAt = -1;
  std::string shot, sound, cursor, fontPath = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
  // Options come as name and value, so the loop moves two words at a time and needs both to be
  // present.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--frames") frames = std::stoi(v);
    else if (k == "--shot") shot = v;
    else if (k == "--sound") sound = v;
    else if (k == "--cursor") cursor = v;
    else if (k == "--font") fontPath = v;
    else if (k == "--minimise-at") minimiseAt = std::stoi(v);
    else return Usage();
  }

  media::Media m;
  if (!m.InitSprites() || !m.InitKeyboard() || !m.InitMouse() || !m.InitSound()) {
    std::fprintf(stderr, "a subsystem failed\n");
    return 1;
  }
  std::printf("sound device: %s\n", m.SoundDeviceOpen() ? "open" : "none, silent");
  int dw = 0, dh = 0;
  m.DesktopSize(dw, dh);
  std::printf("desktop %d x %d, scale %.2f x %.2f, displays %d\n", dw, dh, m.DesktopScaleX(), m.DesktopScaleY(),
              m.DisplayCount());
  int w = 1280, h = 720;
  bool ok;
  if (mode == "full") {
    w = dw;
    h = dh;
    ok = m.OpenFullScreen(w, h, "Media demo");
  } else {
    // Borderless is an ordinary window given the desktop's size; the plain window keeps 1280 x
    // 720.
    if (mode == "borderless") {
      w = dw;
      h = dh;
    }
    // The windowed screen is opened only once its window exists; a failure of either ends in the
    // same message.
    ok = m.OpenWindow(w, h, "Media demo", mode == "borderless") && m.OpenWindowedScreen(w, h);
  }
  if (!ok) {
    std::fprintf(stderr, "screen failed\n");
    return 1;
  }
  m.SetFrameRate(std::getenv("DEMO_FPS") ? std::atoi(std::getenv("DEMO_FPS")) : 60);

  // Background: a vertical dusk gradient drawn once into a sprite.
  const int back = m.CreateSprite(media::kAny, w, h);
  m.StartDrawingOnSprite(back);
  for (int y = 0; y < h; y += 4) {
    // t stays below 255, so the colour sums fit in a byte: at h = 720 the last band has y = 716
    // and t = 253, which gives 104, 93, 216.
    const int t = y * 255 / h;
    m.Box(0, y, w, 4, {static_cast<std::uint8_t>(20 + t / 3), static_cast<std::uint8_t>(30 + t / 4),
                       static_cast<std::uint8_t>(90 + t / 2)});
  }
  m.StopDrawing();

  // A panel with text in front and back colours.
  const auto fontFile = media::ReadWholeFile(fontPath);
  // Each step runs only if the one before it worked. The face is asked for by this fixed name
  // whatever file --font gives, and on failure the panel stays without text.
  const bool haveFont = fontFile && m.RegisterFont(*fontFile) && m.LoadFont(0, "Bebas Neue", 40) != media::kNone;
  const int panel = m.CreateSprite(media::kAny, 520, 140);
  m.StartDrawingOnSprite(panel);
  m.Box(0, 0, 520, 140, {255, 255, 255});
  // The red face leaves a white rim of 6 pixels: 6 + 508 + 6 = 520 and 6 + 128 + 6 = 140.
  m.Box(6, 6, 508, 128, {255, 0, 0});
  if (haveFont) {
    m.DrawingFont(0);
    const std::string text = "FROSTKELD MEDIA " + mode;
    const int tw = m.TextWidth(text), th = m.TextHeight(text);
    m.DrawText(260 - tw / 2, 70 - th / 2, text, {255, 255, 255}, {255, 0, 0});
  }
  m.StopDrawing();

  if (!cursor.empty()) {
    const auto bytes = media::ReadWholeFile(cursor, 1 << 20);
    std::printf("cursor: %s\n", bytes && m.SetWindowCursor(*bytes) ? "set" : "not usable");
  }
  if (!sound.empty()) {
    const auto bytes = media::ReadWholeFile(sound);
    const int s = bytes ? m.CatchSound(0, *bytes) : media::kNone;
    // kNone is carried through both steps, so an unreadable file, a rejected sound and a failed
    // start all print as failed.
    const int ch = s != media::kNone ? m.PlaySound(0, true, true, 80) : media::kNone;
    std::printf("sound: %s (channel %d)\n", ch != media::kNone ? "playing" : "failed", ch);
  }

  m.ShowWindow();
  m.ActivateWindow();
  bool wasActive = false;
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    for (auto e = m.PollWindowEvent(); e != media::WindowEvent::None; e = m.PollWindowEvent()) {
      std::printf("frame %d: event %s\n", frame, EventName(e));
      // Lowering frames to the current number ends the loop after this pass, not at once: at frame
      // 40 the rest of the pass still runs, then 41 < 40 is false.
      if (e == media::WindowEvent::Close) frames = frame;
    }
    m.FlipBuffers();
    const bool active = m.ScreenActive();
    if (active != wasActive) std::printf("frame %d: screen %s\n", frame, active ? "active" : "inactive");
    wasActive = active;
    if (frame == minimiseAt) {
      std::printf("frame %d: minimising\n", frame);
      m.MinimiseWindow();
    }
    // The second test is needed because minimiseAt is -1 when unset, and -1 + 60 would match frame
    // 59.
    if (frame == minimiseAt + 60 && minimiseAt >= 0) {
      std::printf("frame %d: activating\n", frame);
      m.ActivateWindow();
    }
    m.DisplaySprite(back, 0, 0);
    // Time is counted in frames, not read from the clock, so another DEMO_FPS changes the speed of
    // the swing. At w = 1280 the panel's left edge moves around 380 by up to 320, from 60 to 700.
    const double t = frame / 60.0;
    m.DisplayTransparentSprite(panel, (w - 520) / 2 + static_cast<int>(std::lround(std::sin(t) * w / 4)), h / 3);
    if (mode == "full") m.ExamineMouse();
    int mx = 0, my = 0;
    m.PointerPosition(mx, my);
    if (mx >= 0) m.DisplaySprite(panel, mx, my);
    m.ExamineKeyboard();
    for (const media::KeyStroke& stroke : m.KeyStrokes())
      if (stroke.Released(media::key::kEscape)) frames = frame;
    // The grab comes after this pass has drawn its sprites, halfway through the run: frame 90 of
    // 180.
    if (frame == frames / 2 && !shot.empty()) {
      const bool grabbed = m.GrabSprite(0, 0, 0, w, h) != media::kNone && m.SaveSpritePng(0, shot);
      std::printf("frame %d: screenshot %s\n", frame, grabbed ? "saved" : "FAILED");
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d frames in %.2f s (%.1f per second)\n", frames, seconds, frames / seconds);
  m.ReleaseAll();
  return 0;
}
