// Taking pictures in: one file a pass, so the window stays drawn between them; the crop step in
// between for a picture of another shape; a board in play kept before it is left.
#include "frame/take_in.h"

#include <algorithm>
#include <vector>

#include "frame/command_line.h"
#include "frame/screen_table.h"
#include "presentation/music.h"
#include "presentation/own_page.h"
#include "puzzle/crop_frame.h"
#include "puzzle/picture_pages.h"
#include "screens/board_screen.h"
#include "screens/own_page.h"
#include "state/game.h"

namespace frame {
namespace {

using media::PictureRefusal;
using state::Game;
using state::ScreenState;

// Works through a queue of picture paths, at most one file for each call of TakeInPictures, and
// carries the batch between calls in game.pages. A path leaves the queue, is read, and then is
// refused with a line for the player, kept at once, or parked in the crop step, which holds up the
// queue until it is answered. When the queue is empty, EndBatch reports the refusals and shows
// what was kept. A board in play is stored and left only once a picture has been read.
std::string NameOf(const std::string& path) {
  // Slashes at the end go first, so that "pics/cat/" is named "cat" and not the empty text after
  // its last slash.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Where a file can be taken in: on the menus that lose nothing by being left, and on a board,
// which is kept first as QUIT and YES would keep it.
bool CanTakeIn(const Game& game) {
  // While the game loads, or after a fatal error, nothing is taken in whatever the screen; the
  // paths stay in the queue.
  if (game.loading || game.fatal) return false;
  switch (game.State) {
    case ScreenState::MainMenu:
    case ScreenState::PictureSelect:
    case ScreenState::Help:
    case ScreenState::Credits:
    case ScreenState::StartPopup:
    case ScreenState::Reveal:
    case ScreenState::Playing:
    case ScreenState::InGameMenu:
    case ScreenState::InGameQuitConfirm:
    case ScreenState::Completed:
    case ScreenState::Preview:
      return true;
    // A state not listed above refuses, so a new screen takes no files until it is added here.
    default:
      return false;
  }
}

// Relies on the board's states standing together in the enum from Reveal to Preview. A state
// inserted between them counts as a board and is stored and left as one.
bool OnABoard(ScreenState s) { return s >= ScreenState::Reveal && s <= ScreenState::Preview; }

// From a board to the selection screen, its game kept, with the menu's music.
void LeaveBoard(Game& game) {
  StoreBoardInPlay(game);
  // State is read here before it is overwritten below: the completed screen plays a track of its
  // own, and SwitchTrack must be told which one is being left.
  const int playing = game.State == ScreenState::Completed ? state::sound::kCompleteMusic : state::sound::kInGameMusic;
  presentation::SwitchTrack(game, playing, state::sound::kMenuMusic);
  game.State = ScreenState::PictureSelect;
}

// Stores the picture with its frame and records the outcome for EndBatch: the new id in added, or
// a line for the player in refused. The log gets the detailed reason as well, the player only the
// translated text.
void Keep(Game& game, const media::PendingPicture& picture, const puzzle::Rect& frame, const std::string& name) {
  const media::StoreResult kept = state::KeepOwnPicture(game, picture, frame);
  if (kept) {
    game.pages.added.push_back(kept.id);
  } else {
    game.log.Line("Own picture (" + name + "):", std::string("refused, ") + media::RefusalName(kept.refusal) +
                                                    (kept.why.empty() ? "" : ", " + kept.why));
    game.pages.refused.push_back(name + ": " + RefusalText(game, kept.refusal));
  }
}

void TakeInNext(Game& game) {
  state::PicturePages& pg = game.pages;
  // A copy, since the erase below destroys the element. The path leaves the queue before it is
  // read, so a file that is refused is not tried again on the next pass.
  const std::string path = pg.waiting.front();
  pg.waiting.erase(pg.waiting.begin());
  const std::string name = NameOf(path);
  media::PictureLoad load = media::LoadOwnPicture(path);
  if (!load) {
    game.log.Line("Own picture (" + name + "):", std::string("refused, ") + media::RefusalName(load.refusal) +
                                                    (load.why.empty() ? "" : ", " + load.why));
    pg.refused.push_back(name + ": " + RefusalText(game, load.refusal));
    return;
  }
  game.log.Line("Own picture (" + name + "):", std::string("read, ") + std::to_string(load.picture.width) + " x " +
                                                  std::to_string(load.picture.height) + " " + load.picture.format);
  // Comes after the refusal's return above, so a file that cannot be read never takes the player
  // off a board.
  if (OnABoard(game.State)) LeaveBoard(game);
  const int w = load.picture.pixels.width, h = load.picture.pixels.height;
  if (!puzzle::NeedsCrop(w, h)) {
    // No crop step is needed, but KeepOwnPicture still wants a frame, so it gets the starting one.
    Keep(game, load.picture, puzzle::StartCropFrame(w, h), name);
    return;
  }
  state::CropStep& c = pg.crop;
  // Whatever an earlier crop step left is released before the new picture is filled in; released
  // afterwards, the new one would go with it.
  presentation::ReleaseCropStep(game);
  c.picture = std::move(load.picture);
  c.name = name;
  c.frame = puzzle::StartCropFrame(w, h);
  c.active = true;
  // The crop step returns only to the main menu or the selection screen. From Help or Credits, for
  // example, the state becomes PictureSelect first, and that is what returnTo remembers.
  if (game.State != ScreenState::PictureSelect && game.State != ScreenState::MainMenu)
    game.State = ScreenState::PictureSelect;
  c.returnTo = game.State;
  game.State = ScreenState::CropPicture;
}

// The crop step's answer: the picture kept with its frame, or let go.
void EndCrop(Game& game) {
  state::CropStep& c = game.pages.crop;
  // The picture, frame, name and returnTo all live in the crop step, so everything is read from it
  // before the release at the end.
  if (c.kept) Keep(game, c.picture, c.frame, c.name);
  else game.log.Line("Own picture (" + c.name + "):", "not kept");
  game.State = c.returnTo;
  presentation::ReleaseCropStep(game);
}

// Every file of the batch is done: one message for the refusals, then the picture kept played,
// or the pictures kept shown.
void EndBatch(Game& game) {
  state::PicturePages& pg = game.pages;
  pg.takingIn = false;
  // Files left out over the limit are reported even when no file was refused; then the text starts
  // directly with that sentence, without the blank lines.
  if (!pg.refused.empty() || pg.leftOut > 0) {
    std::string text;
    if (!pg.refused.empty())
      text = pg.refused.size() == 1
                 ? game.strings.TextOr("tErrorPICTURE", "Frostkeld could not add this picture:")
                 : game.strings.TextOr("tErrorPICTURES", "Frostkeld could not add these pictures:");
    for (const std::string& line : pg.refused) text += "\n" + line;
    if (pg.leftOut > 0)
      text += std::string(text.empty() ? "" : "\n\n") + RefusalText(game, PictureRefusal::TooMany) + " " +
              std::to_string(pg.leftOut);
    presentation::ShowMessage(game, text);
  }
  // The lists and the count are emptied for the next batch. The ids move to a local first, as the
  // rest of the function still needs them.
  pg.refused.clear();
  pg.leftOut = 0;
  const std::vector<std::string> added = std::move(pg.added);
  pg.added.clear();
  if (added.empty()) return;
  const std::vector<std::string>& ids = state::OwnPictureIds(game);
  const auto at = std::find(ids.begin(), ids.end(), added.back());
  // The last picture added decides the page. Pages of own pictures count from 1: if kPerPage were
  // 6, index 7 would give 1 + 7 / 6 = page 2. An id that is not found falls back to index 0, the
  // first page.
  const int index = at == ids.end() ? 0 : static_cast<int>(at - ids.begin());
  if (added.size() == 1) {
    pg.ownSlotId = added.back();
    pg.page = 1 + index / puzzle::kPerPage;
    screens::ChooseOwnPicture(game);
    return;
  }
  // With several kept there is no single one to play, so the page holding the last one is shown.
  game.State = ScreenState::PictureSelect;
  screens::TurnToPage(game, 1 + index / puzzle::kPerPage);
}

}  // namespace

// Each reason has its own key, with an English text passed beside it. None, and a value outside
// the enum, give an empty text.
std::string RefusalText(const Game& game, PictureRefusal refusal) {
  const state::StringTable& t = game.strings;
  switch (refusal) {
    case PictureRefusal::None: return {};
    case PictureRefusal::NotAPicture: return t.TextOr("tErrorPICNOTPICTURE", "This file is not a picture.");
    case PictureRefusal::UnsupportedFormat:
      return t.TextOr("tErrorPICFORMAT", "Frostkeld takes JPEG, PNG and WebP pictures; this one is in another format.");
    case PictureRefusal::TooSmall:
      return t.TextOr("tErrorPICSMALL", "The picture is too small: it needs at least 640 x 360 pixels.");
    case PictureRefusal::TooLarge:
      return t.TextOr("tErrorPICLARGE", "The picture is too large: at most 100 megapixels and 64 MB.");
    case PictureRefusal::Damaged: return t.TextOr("tErrorPICDAMAGED", "The file is damaged or cut short.");
    case PictureRefusal::Unreadable:
      return t.TextOr("tErrorPICUNREADABLE", "The file could not be read: it may have been moved or removed.");
    case PictureRefusal::Folder: return t.TextOr("tErrorPICFOLDER", "This is a folder, not a picture.");
    // Ends in a colon because EndBatch appends the number of files left out.
    case PictureRefusal::TooMany:
      return t.TextOr("tErrorPICTOOMANY", "Only 32 pictures can be added at once. Files left out:");
    case PictureRefusal::NotEnoughMemory:
      return t.TextOr("tErrorPICMEMORY", "There was not enough memory to open this picture.");
    case PictureRefusal::StoreFailed:
      return t.TextOr("tErrorPICSTORE", "The picture could not be saved in your save folder.");
  }
  return {};
}

void TakeInPictures(Game& game) {
  state::PicturePages& pg = game.pages;
  // The command line is read on the first call only; without the flag its pictures would join the
  // queue again on every pass.
  if (!pg.argumentsRead) {
    pg.argumentsRead = true;
    const CommandLine line = ReadCommandLine(game.arguments);
    pg.waiting.insert(pg.waiting.end(), line.pictures.begin(), line.pictures.end());
  }
  // Drops are collected before the returns below, so files dropped during a crop step or on a
  // screen that takes none wait in the queue.
  for (std::string& path : game.media.TakeDroppedFiles()) pg.waiting.push_back(std::move(path));
  // An open crop step holds the batch: no further file is read until it is done, and the queue
  // goes on with the pass after that.
  if (pg.crop.active) {
    if (pg.crop.done) EndCrop(game);
    return;
  }
  if (!pg.takingIn) {
    // Asked only when a batch opens; once takingIn is set, later passes go straight to the queue.
    if (pg.waiting.empty() || !CanTakeIn(game)) return;
    pg.takingIn = true;
    // More at once is a slip of the hand: the first are taken, the rest told of, not read.
    const std::size_t most = media::kMaxPicturesAtOnce;
    // With a limit of 32, a drop of 40 files keeps the first 32 and sets leftOut to 8. The count
    // must be taken before the resize.
    if (pg.waiting.size() > most) {
      // Told as one line, however many there were.
      pg.leftOut = pg.waiting.size() - most;
      game.log.Line("Own pictures:", std::to_string(pg.waiting.size() - most) + " left out, more than " +
                                         std::to_string(most) + " at once");
      pg.waiting.resize(most);
    }
  }
  // The return after each file gives the window its pass. The batch therefore ends on a later pass
  // than its last file, when any crop step for that file has been answered.
  if (!pg.waiting.empty()) {
    TakeInNext(game);
    return;
  }
  EndBatch(game);
}

}  // namespace frame
