// What the player sees of their own pictures: the page shown on the selection screen, the files
// waiting to be taken in, the crop step, the picture asked about, and the slot an own picture is
// played in.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "media/own_picture.h"
#include "puzzle/geometry.h"
#include "puzzle/picture_pages.h"
#include "state/screen_state.h"

namespace state {

struct Game;

// The slot after the sixteen: the own picture chosen on its page is prepared, played and kept
// there, as the sixteen are in theirs.
inline constexpr int kOwnSlot = puzzle::kPictures + 1;

// Sprite numbers of the pages and the crop step, clear of the tiles'.
namespace own_sprite {
inline constexpr int kThumbBase = 700;              // + place 1 to 16 of the page shown
inline constexpr int kAddPlace = 717;               // the place that tells how to add a picture
inline constexpr int kPreviousPage = 718, kNextPage = 720;  // each with its active look after it
inline constexpr int kRemoveMark = 722;             // and its active look after it
inline constexpr int kCropPicture = 730, kCropBright = 731, kCropHint = 732;
inline constexpr int kCropEdgeAcross = 733, kCropEdgeDown = 734;
inline constexpr int kCropUse = 735, kCropCancel = 737;  // each with its active look after it
inline constexpr int kRemovePanel = 740;
}  // namespace own_sprite

struct CropStep {
  media::PendingPicture picture;  // the picture being framed, upright at its decode's scale
  std::string name;               // its file's name, for the log and the messages
  puzzle::Rect frame;             // in the picture's pixels
  puzzle::Rect shown;             // where the picture is drawn on the screen
  bool dragging = false;
  int dragX = 0, dragY = 0;       // where the drag began on the screen
  puzzle::Rect dragFrame;         // the frame when it began
  int hover = 0;                  // the bar button under the pointer: 1 use this part, 2 cancel
  puzzle::Rect useButton, cancelButton;
  int brightImage = -1;           // the picture at its shown size, the frame's part cut from it
  bool built = false;             // its sprites are made for this picture and screen
  bool active = false;            // a picture is being framed
  bool done = false, kept = false;  // the player chose: kept with this frame, or let go
  ScreenState returnTo = ScreenState::MainMenu;  // where the game goes after it
};

// Where the crop frame stands on the screen.
inline puzzle::Rect CropFrameOnScreen(const CropStep& c) {
  const int pw = c.picture.pixels.width, ph = c.picture.pixels.height;
  const int sw = c.shown.right - c.shown.left, sh = c.shown.bottom - c.shown.top;
  if (pw <= 0 || ph <= 0) return c.shown;
  auto x = [&](int v) { return c.shown.left + static_cast<int>(static_cast<long long>(v) * sw / pw); };
  auto y = [&](int v) { return c.shown.top + static_cast<int>(static_cast<long long>(v) * sh / ph); };
  return {x(c.frame.left), y(c.frame.top), x(c.frame.right), y(c.frame.bottom)};
}

struct PicturePages {
  int page = 0;  // 0: the sixteen; 1 on: the player's own
  // The own page whose thumbnails are made (sprites kThumbBase + place), -1 none; the ids shown.
  int builtPage = -1;
  int builtPictures = -1;        // how many pictures were kept when it was made
  std::array<std::string, puzzle::kPerPage + 1> shownIds{};
  std::array<bool, puzzle::kPerPage + 1> hovered{};
  bool removeHovered = false;    // the pointer on the hovered thumbnail's remove mark
  int previousHover = 0, nextHover = 0;  // the page buttons under the pointer (0 or 1)
  puzzle::Rect previousButton, nextButton;
  int buttonsForPage = -1, buttonsForPages = -1;  // what the page buttons' labels were made for
  // The screen size the page's sprites and the page buttons were made for.
  int builtWidth = 0, builtHeight = 0, buttonsWidth = 0, buttonsHeight = 0;

  // Files to take in, oldest first (the command line's, then those dropped on the window).
  std::vector<std::string> waiting;
  bool argumentsRead = false;  // the command line's pictures joined the files waiting
  bool takingIn = false;       // files are being taken in; the player hears of them when all are
  // Of the files being taken in now: the refusals to tell the player together, the ids kept.
  std::vector<std::string> refused;
  std::vector<std::string> added;
  std::size_t leftOut = 0;  // files beyond what is taken at once, not read
  CropStep crop;

  // The own picture the own slot stands for (chosen on the page, or just added), "" none.
  std::string ownSlotId;
  std::string removeId;  // the picture the remove question asks about
};

// Whether the slot has a game of that size to continue (the sixteen's in their files, the own
// slot's in the own-games file under the picture it stands for).
bool HasSavedGame(const Game& game, int slot, puzzle::Grid size);
bool HasAnySavedGame(const Game& game, int slot);

}  // namespace state
