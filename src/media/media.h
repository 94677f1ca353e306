// The media layer: window and screen, numbered sprites, images, fonts, sounds, keyboard and mouse.
// Game code draws, plays and reads input only through this interface; SDL stays behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/trouble.h"

namespace media {

class SoundBytes;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Dropped files kept between two TakeDroppedFiles calls; more are left out.
inline constexpr std::size_t kMaxDroppedFiles = 1000;

// Pass as the number to let the layer choose a free one (numbers from kFirstAutoNumber up).
inline constexpr int kAny = -1;
inline constexpr int kFirstAutoNumber = 1000;
// Every failing operation that returns a number returns kNone.
inline constexpr int kNone = -1;
// Channel argument addressing every channel of a sound (or every sound when the sound is kAll too).
inline constexpr int kAll = -2;

enum class WindowEvent {
  None,
  LeftReleased,
  RightReleased,
  MiddleReleased,
  Activated,
  Deactivated,
  Minimised,
  Restored,
  Repaint,
  Close,
};

enum class SpriteKind {
  Alpha,  // keeps the image's alpha channel
  Keyed,  // pure black (0, 0, 0) transparent, everything else opaque
};

enum class SoundStatus { Stopped = 0, Playing = 1, Paused = 2, NoSuchChannel = 3 };

enum class MouseButton { Left = 1, Right = 2, Middle = 3 };

// Keys are DirectInput scan codes.
namespace key {
inline constexpr int kEscape = 0x01;
inline constexpr int k1 = 0x02, k2 = 0x03, k3 = 0x04, k4 = 0x05, k5 = 0x06;
inline constexpr int k6 = 0x07, k7 = 0x08, k8 = 0x09, k9 = 0x0A, k0 = 0x0B;
inline constexpr int kMinus = 0x0C, kEquals = 0x0D, kTab = 0x0F;  // the main row's - and =/+
inline constexpr int kQ = 0x10, kW = 0x11, kE = 0x12, kR = 0x13, kT = 0x14, kY = 0x15, kU = 0x16;
inline constexpr int kI = 0x17, kO = 0x18, kP = 0x19, kReturn = 0x1C, kLeftCtrl = 0x1D;
inline constexpr int kA = 0x1E, kS = 0x1F, kD = 0x20, kF = 0x21, kG = 0x22, kH = 0x23, kJ = 0x24;
inline constexpr int kK = 0x25, kL = 0x26, kLeftShift = 0x2A;
inline constexpr int kZ = 0x2C, kX = 0x2D, kC = 0x2E, kV = 0x2F, kB = 0x30, kN = 0x31, kM = 0x32;
inline constexpr int kRightShift = 0x36, kLeftAlt = 0x38, kSpace = 0x39;
inline constexpr int kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40;
inline constexpr int kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kF11 = 0x57, kF12 = 0x58;
inline constexpr int kPadMinus = 0x4A;  // DIK_SUBTRACT
inline constexpr int kPadPlus = 0x4E;   // DIK_ADD
inline constexpr int kPadEnter = 0x9C, kRightCtrl = 0x9D, kRightAlt = 0xB8;
inline constexpr int kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0;
inline constexpr int kPageUp = 0xC9, kPageDown = 0xD1, kDelete = 0xD3;
inline constexpr int kCount = 256;
}  // namespace key

// Gamepad controls, read like keys (KeyStrokes and KeyboardPushed) with codes above the keyboard's.
// A control is down while it is down on any gamepad; the left stick pushed past the middle of
// its travel counts as the d-pad in that direction.
namespace pad {
inline constexpr int kUp = 0x100, kDown = 0x101, kLeft = 0x102, kRight = 0x103;
inline constexpr int kA = 0x104, kB = 0x105, kX = 0x106, kY = 0x107;
inline constexpr int kBack = 0x108, kStart = 0x109, kLeftShoulder = 0x10A, kRightShoulder = 0x10B;
inline constexpr int kEnd = 0x10C;  // one past the last control
}  // namespace pad

// Key and gamepad codes are below this.
inline constexpr int kInputCodes = pad::kEnd;
// A held key or control repeats after this many examinations, then every few.
inline constexpr int kRepeatDelay = 20;
inline constexpr int kRepeatPeriod = 4;

// A key or gamepad control going down or up, or repeating while it is held, with the modifiers
// held as it happened (a key's: those its event carried).
struct KeyStroke {
  enum class Kind : std::uint8_t { Press, Repeat, Release };
  int key = 0;  // a key:: or pad:: code
  Kind kind = Kind::Press;
  bool ctrl = false, shift = false, alt = false;
  bool Pressed(int k) const { return key == k && kind == Kind::Press; }
  bool Typed(int k) const { return key == k && kind != Kind::Release; }  // pressed or repeating
  bool Released(int k) const { return key == k && kind == Kind::Release; }
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

struct SystemFacts {
  std::string cpuName;
  int totalCores = 0;
  int availableCores = 0;
  std::uint64_t totalMemory = 0;
  std::uint64_t freeMemory = 0;
  int displays = 0;
  std::string osVersion;  // the kernel release
};

// A box in pixels, right and bottom exclusive.
struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const InkBox&, const InkBox&) = default;
};

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // row-major, 0xAARRGGBB
};

// The width and height an encoded PNG, JPEG or BMP declares in its header, without decoding it;
// false when the header cannot be read.
bool EncodedImageSize(std::span<const std::uint8_t> encoded, int& width, int& height);

// One instance for the run, owned by the Game. Not copyable. All calls from the game's thread.
class Media {
 public:
  Media();
  ~Media();
  Media(const Media&) = delete;
  Media& operator=(const Media&) = delete;

  // --- Subsystems. Each returns false when it cannot be initialised. ---
  bool InitSprites();   // video, window, renderer support
  bool InitKeyboard();
  bool InitMouse();
  // False only when the sound subsystem cannot work at all. With no audio device the layer
  // still succeeds and plays silently; SoundDeviceOpen() tells which happened.
  bool InitSound();
  // A device that goes away (SDL_AUDIODEVICEREMOVED: unplugged, the sound server restarted),
  // will not open again after its sleep or did not open at all is asked for again at the frames'
  // flips, after 250 ms and then twice as long each time up to 8 s; meanwhile every sound stands
  // where it was (or, for a device that never opened, plays on silently).
  bool SoundDeviceOpen() const;
  // How long the device may stand paused with nothing to play before it is closed (10 s unless
  // set); the next sound opens it again.
  void CloseSoundDeviceAsleepAfter(int milliseconds);
  // Why the last subsystem or screen that failed to start did: noDisplay when there is no
  // display to show the game on at all; detail in the system's own words.
  struct StartFailure {
    bool noDisplay = false;
    std::string detail;
  };
  const StartFailure& LastStartFailure() const;
  // Releases every object: sounds, screen, sprites, images, fonts, window. Safe to call twice.
  void ReleaseAll();
  // Ends the workers that make pictures and sprites ahead, dropping what they made; touches
  // nothing of the display, so it may run after the display is lost.
  void StopWorkers();

  // --- Desktop ---
  bool DesktopSize(int& width, int& height);  // primary desktop in physical pixels
  // The part of the primary desktop windows may use (without panels and docks), in physical
  // pixels; false where there is no real desktop (a dummy or offscreen display) or it is unknown.
  bool UsableDesktopArea(int& width, int& height);
  // The size a borderless window covering the desktop gets: the desktop's, except where the
  // compositor keeps its panels out of it (Wayland), which gives it the usable area. Measured once.
  bool BorderlessSize(int& width, int& height);
  // What the window manager adds around a captioned window, across and down in physical pixels:
  // measured on the window open now, else the last one measured, else a generous guess.
  void WindowFrameSize(int& width, int& height);
  double DesktopScaleX();                     // DPI / 96, 1.0 when unknown
  double DesktopScaleY();
  int DisplayCount();

  // --- Window and screen ---
  // Creates the window hidden and centred; inner size in scaled units. Captioned with close and
  // minimise boxes and fixed size, or a borderless popup.
  bool OpenWindow(int innerWidth, int innerHeight, const std::string& title, bool borderless);
  // A screen over the window's whole inner area, width x height physical pixels.
  bool OpenWindowedScreen(int width, int height);
  // Full-screen display at width x height (the desktop's size), 32 bits per pixel.
  bool OpenFullScreen(int width, int height, const std::string& title);
  // Closes the screen and the window it is in, whichever mode opened them; nothing when neither
  // is open.
  void CloseScreenAndWindow();
  void ShowWindow();
  void ActivateWindow();
  void MinimiseWindow();
  // Gives the open window and every window opened later the icon held in imageFile (PNG, JPEG
  // or BMP, at most 256 x 256). False (and no icon of our own) when it cannot be decoded.
  bool SetWindowIcon(std::span<const std::uint8_t> imageFile);
  // Sets the window's cursor from the bytes of a Windows .cur or .ani file. False (and no cursor
  // of our own) when the bytes are not a usable cursor.
  bool SetWindowCursor(std::span<const std::uint8_t> cursorFile);
  // One event at a time; WindowEvent::None when none is left. Only a windowed screen's events
  // are kept, and opening or closing a screen or window drops those not yet taken.
  WindowEvent PollWindowEvent();
  // The paths of the files and folders dropped on the window since the last call, in the order
  // they came (in every display mode; at most kMaxDroppedFiles are kept between two calls).
  std::vector<std::string> TakeDroppedFiles();
  // True once SIGTERM, SIGINT, SIGHUP or the session asked the program to end (also where no
  // window events are read, as in full-screen mode).
  bool QuitRequested();
  // Where the pointer is on the open screen: in full screen where the mouse was last examined
  // (kept inside the screen); in a window in client pixels as last seen, -1, -1 outside it.
  void PointerPosition(int& x, int& y) const;
  // True when the window is shown, not minimised and in front (or the full-screen display is kept).
  bool ScreenActive();
  void SetFrameRate(int framesPerSecond);
  // Renders the frame's display list, presents it and holds the pace (at most the frame rate).
  void FlipBuffers();
  // True when the last flip found the display list as it was and presented nothing.
  bool LastFlipUnchanged() const;
  // True once something was drawn for the frame the next flip shows.
  bool FrameDrawn() const;
  // How many events the layer has taken from the system so far.
  std::uint64_t EventsTaken() const;
  // True while a key, a mouse button or a gamepad's button or stick is held.
  bool InputHeld() const;
  // Sleeps until an event arrives, the window cursor's next frame is due or at most
  // milliseconds have passed; returns at once when no frame rate is set.
  void WaitForInput(int milliseconds);
  void ClearScreen(Rgb colour);

  // --- Sprites (numbered; creating under a number in use replaces the old sprite) ---
  // Each returns the sprite's number (the one given, or a new one for kAny) or kNone.
  int CatchSprite(int number, std::span<const std::uint8_t> encoded, SpriteKind kind);  // PNG/JPEG/BMP
  // Why the last CatchSprite, CatchImage or CatchSound could not decode its file, short enough
  // for one log line; empty when that call succeeded or failed for another reason.
  const std::string& DecodeFailure() const;
  // Why a call of this object failed for want of memory (OutOfMemory, noted by any call that
  // ran out) since the last TakeTrouble; None when nothing was noted. Clears it.
  Trouble TakeTrouble();
  int CreateSprite(int number, int width, int height);  // opaque black
  int CopySprite(int source, int number);
  int SpriteFromImage(int number, int image, int x, int y, int width, int height);  // part of an image
  // A copy whose every pixel keeps opacity / 255 of its alpha (0 to 255): for drawing it blended.
  int FadedCopy(int source, int number, int opacity);
  // The whole image as an opaque sprite, as a black sprite of its size with the image drawn on it
  // would be; the image is used up (freed) and its pixels become the sprite's without a copy.
  int SpriteFromWholeImage(int number, int image);
  // Grabs a rectangle of the frame drawn so far (the back buffer) into a sprite.
  int GrabSprite(int number, int x, int y, int width, int height);
  void FreeSprite(int number);
  bool IsSprite(int number) const;
  int SpriteWidth(int number) const;   // display width
  int SpriteHeight(int number) const;  // display height
  int SpriteImageWidth(int number) const;   // pixel width of its own image
  int SpriteImageHeight(int number) const;
  // Sets the display size: the sprite is resampled once, so drawing copies 1:1.
  void ZoomSprite(int number, int width, int height);
  // Forgets what the sprite keeps to be zoomed again (its own image and the sizes left): for a
  // sprite that keeps its display size until it is made anew. A later zoom starts from the
  // pixels it shows.
  void SettleSprite(int number);
  // Forgets the sprite's own image while keeping how it was read, for a sprite made ahead: a
  // later zoom to a size not shown reads and decodes it again, so it still starts from the
  // original. Nothing for a sprite made otherwise.
  void LetGoOfOriginal(int number);
  // The same, and its pixels too (it shows one clear pixel until zoomed): for a master that is
  // only ever zoomed and copied from. Nothing for a sprite made otherwise.
  void LetGoOfPixels(int number);
  void SetSpriteFiltering(bool bilinear);
  void DisplaySprite(int number, int x, int y);             // opaque
  void DisplayTransparentSprite(int number, int x, int y);  // alpha-blended
  // Writes the sprite as an 8-bit RGB PNG into a new file, through a temporary file. False when
  // the file was not written whole (nothing is left behind) and, with errno EEXIST, when
  // something is at path already (it is never replaced); errno says why (ENOMEM: no memory to
  // encode it).
  bool SaveSpritePng(int number, const std::string& path);
  Pixels SpritePixels(int number) const;  // its pixels at display size
  // Where the glyphs of the texts drawn on the sprite since it was made or last zoomed reach, in
  // its pixels, clipping ignored (so a glyph cut by the sprite's edge shows here).
  InkBox SpriteTextInk(int number) const;
  // The smallest size in pixels per em of those texts, 0 when there are none.
  double SpriteTextSize(int number) const;
  Pixels ScreenPixels();                  // the last presented frame (for tests)

  // --- Images (CPU-side pictures) ---
  int CatchImage(int number, std::span<const std::uint8_t> encoded);
  int CreateImage(int number, int width, int height);
  int CopyImage(int source, int number);
  // An image holding these pixels (taken over, not copied); kNone when their size is not allowed
  // or does not match the pixels given.
  int ImageFromPixels(int number, Pixels pixels);
  void FreeImage(int number);
  bool IsImage(int number) const;
  int ImageWidth(int number) const;
  int ImageHeight(int number) const;
  bool ResizeImage(int number, int width, int height);  // smooth (area averaging when shrinking)
  // Starts decoding these JPEG files on a worker thread, as CatchImage would decode them on the
  // screen open now; a later CatchImage given the same bytes, in the same order, takes that
  // result instead of decoding again (a failure is decoded again there, so that one for want of
  // memory on the worker is not taken as final and the cause is that of the game's own attempt,
  // memory named as such). Anything else CatchImage is given is decoded
  // as always. A few results at most wait to be taken; with a single usable core nothing is
  // decoded ahead. A new call, CloseScreenAndWindow or ReleaseAll drops what was not taken.
  void PrefetchImages(std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> files);
  // The same for a line of files each meant for CatchImage with limits (both 0: without).
  // Without a file, read gives it on the worker when its turn comes, so a long line never holds
  // every file at once; CatchImage's bytes are then known by their contents' hash.
  struct ImageRequest {
    std::shared_ptr<const std::vector<std::uint8_t>> file;
    int maxWidth = 0, maxHeight = 0;
    std::function<std::shared_ptr<const std::vector<std::uint8_t>>()> read = nullptr;
  };
  void PrefetchImages(std::vector<ImageRequest> requests);
  // True while the next file of the line is still being decoded (CatchImage would wait for it).
  bool PrefetchBusy() const;
  // Sprites made ahead, in order, on a worker thread while the game's thread goes on.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct SpriteRecipe {
    // Gives the file's bytes, or nothing when they cannot be read. Called on the worker.
    std::function<std::shared_ptr<const std::vector<std::uint8_t>>()> read;
    SpriteKind kind = SpriteKind::Alpha;
    // From the size of the file's picture: the display size (0 x 0 or no function: its own),
    // and for a screen image its size and place on the canvas. Called on the worker.
    std::function<Placement(int width, int height)> place;
    // A screen image: a sprite this size, opaque black, with the image drawn at its place.
    int canvasWidth = 0, canvasHeight = 0;
    // From the same size: a further display size the sprite is zoomed to from its own image as
    // well, kept as a size left (so that a ZoomSprite to it costs nothing). Called on the worker.
    std::function<Placement(int width, int height)> zoomedToo = nullptr;
  };
  // Starts making these sprites, each as CatchSprite, ZoomSprite and SettleSprite would make it
  // now (with a canvas: as CatchImage, ResizeImage, CreateSprite and DrawImage would). With a
  // single usable core each is made when it is taken. A new call, CloseScreenAndWindow or ReleaseAll
  // drops what was not taken. behind: the worker gives way to the game's thread, for sprites
  // wanted only some frames later.
  void MakeSpritesAhead(std::vector<SpriteRecipe> recipes, bool behind = true);
  // True while the next sprite in line is still being made (TakeSpriteAhead would wait for it).
  bool SpritesAheadBusy() const;
  // Stores the next sprite in line as number. kNone when the line is done or that sprite could
  // not be made (its file undecodable or memory short: making it again here tells which).
  int TakeSpriteAhead(int number);
  // A JPEG decoded at the smallest of its DCT scales that still covers maxWidth x maxHeight and
  // kept at that size (nothing of the file is kept); other images decoded whole.
  int CatchImage(int number, std::span<const std::uint8_t> encoded, int maxWidth, int maxHeight);

  // --- Drawing on a sprite or an image (between StartDrawing and StopDrawing) ---
  bool StartDrawingOnSprite(int sprite);
  bool StartDrawingOnImage(int image);
  void StopDrawing();
  void DrawingFont(int font);
  // The font at scale times its size, rasterised at that size (for text drawn on a sprite that
  // is already at its display size).
  void DrawingFont(int font, double scale);
  int TextWidth(const std::string& utf8);
  int TextHeight(const std::string& utf8);
  // The pixels the text's glyphs cover, relative to the top-left of the text's cell.
  InkBox TextInk(const std::string& utf8);
  // Draws the text with its cell filled in the back colour; returns the x just after it.
  int DrawText(int x, int y, const std::string& utf8, Rgb front, Rgb back);
  // The same without the cell: the glyphs blended over what is there.
  int DrawTextOver(int x, int y, const std::string& utf8, Rgb front);
  void Box(int x, int y, int width, int height, Rgb colour);
  void DrawImage(int image, int x, int y);
  void DrawImage(int image, int x, int y, int width, int height);  // scaled smoothly

  // --- Fonts ---
  // Registers a TrueType/OpenType font file for this process from memory; false when unusable.
  bool RegisterFont(std::span<const std::uint8_t> fontFile);
  // Loads a registered family at a point size (pixels = points x 96 x scaleY / 72), anti-aliased.
  int LoadFont(int number, const std::string& family, int points);
  // Pixels per em of a loaded font, 0 when there is none under the number.
  double FontPixelSize(int number) const;

  // --- Sounds ---
  // Decodes OGG Vorbis from memory into 16-bit PCM. Returns the number or kNone.
  int CatchSound(int number, std::span<const std::uint8_t> ogg);
  // The same from bytes read on demand: a long sound stays where it is and is read as it plays
  // (so its bytes must stay readable), a short one is read and decoded at once.
  int CatchSound(int number, std::shared_ptr<const SoundBytes> ogg);
  // Returns the channel handle, or kNone. Volume 0 to 100 (clamped).
  int PlaySound(int sound, bool loop, bool newChannel, int volume);
  SoundStatus GetSoundStatus(int sound, int channel);
  void PauseSound(int sound, int channel);
  void ResumeSound(int sound, int channel);
  void StopSound(int sound, int channel);
  // Volume of one channel, every channel of a sound (channel kAll), or everything (sound kAll).
  void SoundVolume(int sound, int channel, int volume);
  // Frame position of a channel in its sound, or -1 (for tests).
  std::int64_t SoundPosition(int channel) const;
  // The gain of the newest channel of a sound, or -1 (for tests).
  double SoundGain(int sound) const;

  // --- Keyboard (DirectInput scan codes) and gamepads (pad:: codes) ---
  // Gamepads are opened when the keyboard is initialised and whenever one is plugged in, and
  // closed when unplugged; controls held on an unplugged gamepad let go without a release.
  // Takes what the keyboard and gamepads did since the last examination.
  bool ExamineKeyboard();
  // What that was, in order: every key press and release once, as its event came, then the
  // repeats of keys held through (kRepeatDelay examinations after the press, then every
  // kRepeatPeriod), then the gamepads' controls as their state changed between the two
  // examinations (a press and release between them: pressed now, released at the next).
  std::span<const KeyStroke> KeyStrokes() const;
  // Down at this examination, or pressed since the previous one.
  bool KeyboardPushed(int key) const;
  int GamepadCount() const;  // gamepads open now

  // --- Full-screen mouse ---
  bool ExamineMouse();
  bool MouseButtonDown(MouseButton button) const;
  // Held now, as the events taken so far tell, in either display mode (for a drag); a finger on
  // the screen holds the left button.
  bool MouseButtonHeld(MouseButton button) const;
  void MouseLocate(int x, int y);
  void ReleaseMouse();

  // --- Input injection for tests (goes through the same event path as real input) ---
  void InjectMouseMove(int x, int y);
  void InjectMouseButton(MouseButton button, bool down);
  // A finger on or off the screen at (x, y) as shares of its width and height, with the mouse
  // events SDL makes from it.
  void InjectTouch(float x, float y, bool down);
  // The finger moved to (x, y), with the mouse motion SDL makes from it.
  void InjectTouchMove(float x, float y);
  void InjectKey(int key, bool down);
  void InjectWindowEvent(WindowEvent event);
  // A file or folder dropped on the window, as the file manager drops it.
  void InjectDroppedFile(const std::string& path);
  // SDL's event that the open sound device went away.
  void InjectSoundDeviceLost();
  // A virtual game controller that SDL sees plugged in (the plug arrives with the next events);
  // returns its id, or kNone. Controls go through SDL's own game controller path.
  int AttachVirtualGamepad();
  void DetachVirtualGamepad(int id);
  void InjectGamepadControl(int id, int padCode, bool down);  // a button or a d-pad direction
  void InjectGamepadStick(int id, int x, int y);             // left stick, -32768 to 32767

  // --- Misc ---
  // The text on stderr and, with a display, in a box with an OK button (its lines fitted as
  // FitMessageBoxText does). Returns after OK, or at once when the program is asked to end
  // (QuitRequested), before or while the box is up. The game's window is not minimised for the
  // focus the box takes, and is raised again after it.
  void MessageBox(const std::string& title, const std::string& text);
  void Delay(int milliseconds);

 private:
  void CloseScreen();
  void CloseWindow();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace media
