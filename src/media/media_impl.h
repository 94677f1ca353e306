// The media layer's private state, shared by its implementation files.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "media/compositor.h"
#include "media/font.h"
#include "media/trouble.h"
#include "media/image_prefetch.h"
#include "media/key_reader.h"
#include "media/media.h"
#include "media/mixer.h"
#include "media/raster.h"

namespace media {

class SpriteAhead;

struct SpriteData {
  std::shared_ptr<Pixels> pixels;          // at display size
  std::shared_ptr<const Pixels> original;  // the image before any zoom, kept to zoom again from it
  int imageWidth = 0, imageHeight = 0;
  bool keyed = false;
  AlphaClass alpha = AlphaClass::Opaque;
  std::uint64_t stamp = 0;
  // The last zoomed sizes, so switching between two sizes (a hovered thumbnail) costs nothing.
  struct Zoomed {
    std::shared_ptr<Pixels> pixels;
    AlphaClass alpha;
    std::uint64_t stamp;
  };
  std::vector<Zoomed> zoomCache;
  InkBox textInk;  // see Media::SpriteTextInk
  double textSize = 0;
  // Where the original was read, to decode it again for a zoom once it is let go
  // (Media::LetGoOfOriginal); empty for a sprite drawn or made from pixels.
  std::function<std::shared_ptr<const std::vector<std::uint8_t>>()> source;
  bool originalLetGo = false;
};

// A CPU-side picture. A large JPEG loaded while a smaller screen is open is decoded at the
// smallest scale that still covers the screen; it keeps its file's size as its own, and its file
// to decode whole if anything ever needs more than the reduced pixels.
struct ImageData {
  Pixels pixels;
  int width = 0, height = 0;  // the size the game sees
  std::shared_ptr<const std::vector<std::uint8_t>> file;  // only while reduced
  bool Reduced() const { return file != nullptr; }
};

struct Media::Impl {
  // Subsystems this instance started (SDL counts them, so each is quit as often as started).
  bool video = false, events = false, audio = false, soundReady = false;
  StartFailure startFailure;
  bool HasWindowSurface();

  // Window and screen.
  SDL_Window* window = nullptr;
  bool screenOpen = false, fullScreen = false, borderless = false;
  int frameWidth = -1, frameHeight = -1;  // last measured around a captioned window
  int screenWidth = 0, screenHeight = 0;
  double scaleX = 1.0, scaleY = 1.0;
  int borderlessW = 0, borderlessH = 0;  // a maximised borderless window's size on Wayland, once measured
  // The window that measured it, kept for the borderless window that follows: destroying it
  // under libdecor while its frame's callbacks are due crashes SDL 2.26.
  SDL_Window* measured = nullptr;
  bool shown = false, minimised = false, focused = false, focusKnown = false;
  bool needFullPresent = true;
  bool lastFlipUnchanged = false;
  Compositor compositor;
  int framesPerSecond = 60;
  std::chrono::steady_clock::time_point nextFrame{};

  // Objects.
  std::map<int, SpriteData> sprites;
  std::map<int, ImageData> images;
  std::map<int, std::unique_ptr<Font>> fonts;
  // Fonts at other sizes by font number and size in 64ths of a pixel.
  std::map<std::pair<int, long>, std::unique_ptr<Font>> scaledFonts;
  std::map<int, std::string> fontFamilies;
  std::unique_ptr<FontLibrary> fontLibrary;
  std::uint64_t nextStamp = 1;
  bool bilinear = true;
  std::unique_ptr<ImagePrefetch> prefetch;  // pictures of the start-up decoded ahead
  std::unique_ptr<SpriteAhead> spritesAhead;  // the artwork of a screen opening made ahead
  std::string decodeFailure;                 // see Media::DecodeFailure
  Trouble trouble = Trouble::None;           // see Media::TakeTrouble

  // Drawing target.
  enum class Target { None, Sprite, Image } target = Target::None;
  int targetNumber = -1;
  Font* font = nullptr;

  // Sound.
  Mixer mixer;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec deviceSpec{};  // what the device was asked for, to open it again
  bool soundAsleep = false;    // the device paused while nothing sounds
  std::chrono::steady_clock::time_point asleepSince{};
  // Closed after that long asleep, and opened again for the next sound.
  std::chrono::milliseconds closeAsleepAfter{10000};
  bool deviceClosedAsleep = false;
  // Closes that device: SDL waits there for the device's buffers to drain (about 100 ms).
  std::thread deviceCloser;
  // Lost: asked for again at reopenAt; the sounds stand still meanwhile, unless it never opened.
  bool deviceLost = false, soundsStandStill = false;
  std::chrono::steady_clock::time_point reopenAt{};
  static constexpr std::chrono::milliseconds kFirstReopenDelay{250}, kLastReopenDelay{8000};
  std::chrono::milliseconds reopenDelay = kFirstReopenDelay;
  std::chrono::steady_clock::time_point lastAdvance{};
  double advanceCarry = 0;

  // Input, all fed from SDL's event queue.
  std::deque<WindowEvent> windowEvents;
  std::vector<std::string> droppedFiles;  // dropped on the window, not yet taken
  std::uint64_t eventsTaken = 0;
  bool quitRequested = false;  // a signal or the session asked the program to end
  bool signalsCaught = false;  // this instance is one of CatchEndSignals' users
  // Focus lost before then went to the game's own message box.
  std::chrono::steady_clock::time_point focusLossOursUntil{};
  int mouseX = -1, mouseY = -1;
  bool mouseKnown = false, mouseLeft = false;
  int injectX = 0, injectY = 0;
  std::uint32_t buttonsDown = 0, buttonsPressed = 0, buttonsExamined = 0;
  // The one finger followed on a touchscreen, and when it came down (SDL's ticks).
  bool touching = false;
  std::int64_t touchFinger = 0;
  std::uint32_t touchStart = 0;
  int touchStartX = 0, touchStartY = 0;  // where the finger came down, in screen pixels
  bool touchDragged = false;             // moved further than a tap's wobble since
  void TouchAt(float x, float y);
  void Touch(const SDL_TouchFingerEvent& e, std::uint32_t type);
  int fullMouseX = 0, fullMouseY = 0;
  KeyReader keys;
  std::uint16_t injectModifiers = 0;  // SDL's modifier bits of the keys injected and held

  // Gamepads by SDL instance id; one bit per pad:: code, held by a button or by the stick.
  struct Gamepad {
    SDL_GameController* controller = nullptr;
    std::uint32_t buttons = 0, stick = 0;
    std::uint32_t letGo = 0;  // since the last examination
  };
  bool gamepadsReady = false;
  std::map<SDL_JoystickID, Gamepad> gamepads;
  std::uint32_t padPressed = 0;  // went down since the last examination
  std::uint32_t padDropped = 0;  // let go by an unplug: reported as never held, not as released
  std::map<SDL_JoystickID, SDL_Joystick*> virtualPads;  // tests' handles on their controllers

  // The icon every window gets, for task bars and window switchers; empty for none.
  Pixels windowIcon;
  void ApplyWindowIcon();

  // Window cursor, possibly animated.
  std::vector<SDL_Cursor*> cursors;
  std::vector<int> cursorDurations;
  std::size_t cursorFrame = 0;
  std::chrono::steady_clock::time_point cursorSince{};

  std::uint64_t Stamp() { return nextStamp++; }
  void Pump();
  void CatchSignals();
  void ReturnFromMessageBox();
  // A wait for events that reads the gamepads itself, as SDL's own wait would poll each millisecond.
  void WaitWithGamepads(int milliseconds);
  void HandleEvent(const SDL_Event& e);
  void InitGamepads();
  void ReleaseGamepads();
  void HandleGamepadEvent(const SDL_Event& e);
  std::uint32_t PadDown() const;  // held on any gamepad
  void ForgetInput();             // every key, button and control as never pressed
  void PushWindowEvent(WindowEvent e);
  void Present(const std::vector<Rect>& rects);
  void FreeCursors();
  void StepCursor();
  void AdvanceSilentSound();
  void OpenSoundDevice();
  void FinishClosingSoundDevice();
  void WakeSound();
  void LoseSoundDevice();
  void ReopenLostSoundDevice();
  void HandleSoundDeviceEvent(const SDL_AudioDeviceEvent& e);
  void SleepSoundWhenSilent();
  Pixels* TargetPixels();
  void FinishTarget();
  int FreeNumber(const auto& map) const {
    int n = kFirstAutoNumber;
    for (auto it = map.lower_bound(n); it != map.end() && it->first == n; ++it) ++n;
    return n;
  }
  int StoreSprite(int number, SpriteData sprite);
  int StoreImage(int number, ImageData image);
  // The image's pixels at its own size, decoding a reduced one whole first.
  Pixels* FullImage(int number);
  // Pixels good for scaling the image to width x height: the reduced ones when they are large
  // enough, else the whole image.
  const Pixels* ImageFor(int number, int width, int height);
  const SpriteData* FindSprite(int number) const;
  void NoteTextInk(int x, int y, const std::string& utf8);
  void DropScaledFonts(int number) {
    for (auto it = scaledFonts.lower_bound({number, 0}); it != scaledFonts.end() && it->first.first == number;)
      it = scaledFonts.erase(it);
  }
  void Display(int number, int x, int y, DrawItem::Kind kind);
  std::uint32_t WindowId() const { return window ? SDL_GetWindowID(window) : 0; }
};

// A sprite made from pixels: keyed pixels get their alpha from the colour key.
SpriteData MakeSprite(Pixels pixels, bool keyed, std::uint64_t stamp);

}  // namespace media
