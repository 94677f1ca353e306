// The player's pages on the selection screen: drawn as the sixteen are, with page buttons, a
// remove mark on the picture under the pointer, and the arrows turning pages at the grid's edge.
#include "screens/own_page.h"

#include <string>

#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "presentation/own_page.h"
#include "puzzle/picture_pages.h"
#include "screens/board_screen.h"
#include "screens/focus_keys.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace osp = state::own_sprite;
namespace sound = state::sound;
namespace key = media::key;
namespace pad = media::pad;
using puzzle::Arrow;
using state::Game;

// Runs the player's own picture pages: drawing, hover, clicks and keys. The shared state is in
// game.pages: the page number, above 0 for an own page, the id shown at each place, the hover
// flags and the page button rectangles. Hover and draw calls rebuild what they use first, and
// clicks rely on the ids and rectangles left by them. TurnToPage is the one way to another page,
// because it shrinks enlarged thumbnails before it rebuilds. Keys go through the same page-turn,
// click and remove calls as the pointer.
int PictureCount(Game& game) { return static_cast<int>(state::OwnPictureIds(game).size()); }
// Counted afresh on each call, so the number of pages follows pictures being added or removed.
int Pages(Game& game) { return puzzle::PageCount(PictureCount(game)); }

// Own pages borrow the rectangles of the built-in slots, so place n lies where picture n does.
// Index 0 is the home button.
const puzzle::Rect& Place(const Game& game, int n) { return game.puzzle.PictureSlots[static_cast<std::size_t>(n)]; }
// An empty id marks a place without a picture, which hover, click and removal pass over.
bool Filled(const Game& game, int n) { return !game.pages.shownIds[static_cast<std::size_t>(n)].empty(); }

// The remove mark's place on the thumbnail of place n as it is drawn now (enlarged when hovered).
puzzle::Rect RemoveMarkRect(const Game& game, int n) {
  const puzzle::PictureGrid& g = game.puzzle.grid;
  const puzzle::Rect& r = Place(game, n);
  const int side = game.media.SpriteWidth(osp::kRemoveMark);
  // The enlarged thumbnail starts HoverShiftX left of the slot, and FrameWidth keeps the mark
  // inside the frame. With left 100, shift 10, hover width 220 and frame 5, right is 305, so a
  // mark of side 32 starts at 273.
  const int right = r.left - g.HoverShiftX + g.HoverWidth - g.FrameWidth;
  const int top = r.top - g.HoverShiftY + g.FrameWidth;
  return {right - side, top, right, top + side};
}

// Places start at 1, which leaves 0 free to mean none.
int HoveredPlace(const Game& game) {
  for (int n = 1; n <= puzzle::kPerPage; ++n)
    if (game.pages.hovered[static_cast<std::size_t>(n)]) return n;
  return 0;
}

void Unhover(Game& game) {
  for (int n = 1; n <= puzzle::kPerPage; ++n) {
    if (!game.pages.hovered[static_cast<std::size_t>(n)]) continue;
    // Flag and zoom are undone together; clearing the flag alone would leave an enlarged sprite to
    // be drawn as a normal one.
    game.pages.hovered[static_cast<std::size_t>(n)] = false;
    game.media.ZoomSprite(osp::kThumbBase + n, game.puzzle.grid.SlotWidth, game.puzzle.grid.SlotHeight);
  }
  game.pages.removeHovered = false;
}

void AskToRemove(Game& game, int n) {
  // A number below 1 stands for the home button or for no focus, and neither has a picture to
  // remove.
  if (n < 1 || !Filled(game, n)) return;
  // The picture is remembered by its id, so the question does not depend on what the place shows
  // later.
  game.pages.removeId = game.pages.shownIds[static_cast<std::size_t>(n)];
  Unhover(game);
  presentation::PlayEffect(game, sound::kClick);
  presentation::EnterMenu(game, state::ScreenState::RemovePicture);
  // The question starts on its harmless answer, lit as the keys would light it.
  const state::ButtonRow& no = game.menus[state::ScreenState::RemovePicture].buttons.at(2);
  FocusOn(game, kRemovePicture, {no.left, no.top, no.right, no.bottom}, 2);
}

// The place nearest to n that holds something, going back (the adding place counts).
int NearestFilled(Game& game, int n) {
  // If places 1 to 4 are in use, n = 9 walks back to 4. The answer is 1 when nothing is found, so
  // callers get a place in any case.
  const int count = PictureCount(game);
  for (int m = n; m >= 1; --m)
    if (puzzle::OwnPlace(game.pages.page, m, count) != puzzle::kEmptyPlace) return m;
  return 1;
}

void FocusPlace(Game& game, int n) {
  // An own page may be partly empty, so the focus moves back to a place in use; on page 0, n is
  // taken as it is. The 1 added below leaves focus 1 to the home button, so place 3 has focus 4.
  const int place = game.pages.page > 0 ? NearestFilled(game, n) : n;
  FocusOn(game, kPictureSelect, Place(game, place), place + 1);
}

}  // namespace

bool OwnPageShown(const Game& game) { return game.pages.page > 0; }

void TurnToPage(Game& game, int page) {
  // Must run before the page number changes, as the hover flags belong to the page being left.
  Unhover(game);
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    state::PictureSlot& s = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    // The built-in pictures have hover flags and sprites of their own, so leaving page 0 needs
    // this second pass.
    if (s.hovered == 0) continue;
    s.hovered = 0;
    // A slot with a negative thumbSprite has no sprite to resize, but its hover flag is still
    // cleared.
    if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, game.puzzle.grid.SlotWidth, game.puzzle.grid.SlotHeight);
  }
  // With a step of 0, the page stored is NextPage's answer for the current number of pages and not
  // the raw argument. It has to be set before the builds below, which receive it only through
  // game.
  game.pages.page = puzzle::NextPage(page, Pages(game), 0);
  presentation::BuildOwnPage(game);
  presentation::BuildPageButtons(game);
}

void DrawOwnPlaces(Game& game, bool enlargeHovered) {
  presentation::BuildOwnPage(game);
  media::Media& m = game.media;
  const puzzle::PictureGrid& g = game.puzzle.grid;
  const int count = PictureCount(game);
  int hovered = 0;
  for (int n = 1; n <= puzzle::kPerPage; ++n) {
    const int place = puzzle::OwnPlace(game.pages.page, n, count);
    const puzzle::Rect& r = Place(game, n);
    if (place == puzzle::kAddPlace) m.DisplaySprite(osp::kAddPlace, r.left, r.top);
    // A negative place has no thumbnail to draw.
    if (place < 0) continue;
    if (enlargeHovered && game.pages.hovered[static_cast<std::size_t>(n)]) {
      hovered = n;  // drawn last, over its neighbours
      continue;
    }
    m.DisplaySprite(osp::kThumbBase + n, r.left, r.top);
  }
  if (hovered == 0) return;
  const puzzle::Rect& r = Place(game, hovered);
  // Shifted up and left, so the enlarged picture spreads around its slot instead of only to the
  // right and down.
  m.DisplaySprite(osp::kThumbBase + hovered, r.left - g.HoverShiftX, r.top - g.HoverShiftY);
  const puzzle::Rect mark = RemoveMarkRect(game, hovered);
  m.DisplaySprite(osp::kRemoveMark + (game.pages.removeHovered ? state::sprite::kActive : 0), mark.left, mark.top);
}

void DrawPageButtons(Game& game) {
  presentation::BuildPageButtons(game);
  const state::PicturePages& pg = game.pages;
  // A rectangle without width means that this button is not offered now. The hover value, 0 or 1,
  // is added to the sprite number to pick the normal or the lit one.
  if (pg.previousButton.right > pg.previousButton.left)
    game.media.DisplaySprite(osp::kPreviousPage + pg.previousHover, pg.previousButton.left, pg.previousButton.top);
  if (pg.nextButton.right > pg.nextButton.left)
    game.media.DisplaySprite(osp::kNextPage + pg.nextHover, pg.nextButton.left, pg.nextButton.top);
}

bool HoverPages(Game& game, int x, int y) {
  state::PicturePages& pg = game.pages;
  presentation::BuildPageButtons(game);
  pg.previousHover = puzzle::Inside(pg.previousButton, x, y) ? 1 : 0;
  pg.nextHover = puzzle::Inside(pg.nextButton, x, y) ? 1 : 0;
  // The page buttons were handled above because they work on page 0 too; false leaves the rest of
  // the hover to the caller.
  if (!OwnPageShown(game)) return false;
  presentation::BuildOwnPage(game);
  state::PictureSlot& home = game.puzzle.PictureSlots[0];
  home.buttonSprite = puzzle::Inside(home, x, y) ? state::sprite::kHomeActive : state::sprite::kHome;
  // The mark of the picture hovered keeps it hovered while the pointer is on the mark.
  const int was = HoveredPlace(game);
  // The mark can reach beyond the normal rectangle. Without this early return the loop below could
  // shrink the picture, and the mark would vanish from under the pointer.
  if (was != 0 && puzzle::Inside(RemoveMarkRect(game, was), x, y)) {
    pg.removeHovered = true;
    return true;
  }
  pg.removeHovered = false;
  for (int n = 1; n <= puzzle::kPerPage; ++n) {
    const bool inside = Filled(game, n) && puzzle::Inside(Place(game, n), x, y);
    bool& hovered = pg.hovered[static_cast<std::size_t>(n)];
    // Only a change of hover resizes the sprite, so a resting pointer causes no work.
    if (inside == hovered) continue;
    hovered = inside;
    const puzzle::PictureGrid& g = game.puzzle.grid;
    game.media.ZoomSprite(osp::kThumbBase + n, inside ? g.HoverWidth : g.SlotWidth, inside ? g.HoverHeight : g.SlotHeight);
  }
  return true;
}

void ChooseOwnPicture(Game& game) {
  state::PuzzleState& p = game.puzzle;
  // All own pictures are played through this one slot, and ownSlotId says which picture it stands
  // for, so the caller sets that id first.
  p.ChosenSlot = state::kOwnSlot;
  // With a saved game the popup opens instead, and neither the click sound nor StartGame runs
  // here.
  if (state::HasAnySavedGame(game, state::kOwnSlot)) {
    presentation::EnterMenu(game, state::ScreenState::StartPopup);
    return;
  }
  presentation::PlayEffect(game, sound::kClick);
  StartGame(game, state::kOwnSlot);
}

bool ClickPages(Game& game, int x, int y) {
  state::PicturePages& pg = game.pages;
  for (const auto& [button, step] : {std::pair{&pg.previousButton, -1}, std::pair{&pg.nextButton, +1}}) {
    if (!puzzle::Inside(*button, x, y)) continue;
    presentation::PlayEffect(game, sound::kClick);
    TurnToPage(game, puzzle::NextPage(pg.page, Pages(game), step));
    // Returning at once also matters because TurnToPage has rebuilt the rectangles that this loop
    // reads.
    return true;
  }
  if (!OwnPageShown(game)) return false;
  if (puzzle::Inside(game.puzzle.PictureSlots[0], x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    presentation::GoToMainMenu(game);
    return true;
  }
  // The mark lies on the picture, so it is tested first; otherwise a click on it would choose the
  // picture.
  const int hovered = HoveredPlace(game);
  if (hovered != 0 && puzzle::Inside(RemoveMarkRect(game, hovered), x, y)) {
    AskToRemove(game, hovered);
    return true;
  }
  for (int n = 1; n <= puzzle::kPerPage; ++n) {
    if (!Filled(game, n) || !puzzle::Inside(Place(game, n), x, y)) continue;
    pg.ownSlotId = pg.shownIds[static_cast<std::size_t>(n)];
    // Comes after the id is read and before the screen changes, so no thumbnail stays enlarged
    // behind it.
    Unhover(game);
    ChooseOwnPicture(game);
    return true;
  }
  // A click between the pictures still counts as handled, so it is not taken for a built-in
  // picture at the same place.
  return true;
}

void RightClickPages(Game& game) {
  if (!OwnPageShown(game)) return;
  int x = -1, y = -1;
  game.media.PointerPosition(x, y);
  for (int n = 1; n <= puzzle::kPerPage; ++n)
    if (Filled(game, n) && puzzle::Inside(Place(game, n), x, y)) AskToRemove(game, n);
}

bool PageKeys(Game& game, const media::KeyStroke& stroke) {
  state::PicturePages& pg = game.pages;
  const int pages = Pages(game);
  const bool back = stroke.Typed(pad::kLeftShoulder) || stroke.Typed(key::kPageUp);
  const bool on = stroke.Typed(pad::kRightShoulder) || stroke.Typed(key::kPageDown);
  // These keys turn the page wherever the focus is. If both directions arrive together, forward
  // wins.
  if (back || on) {
    TurnToPage(game, puzzle::NextPage(pg.page, pages, on ? +1 : -1));
    FocusPlace(game, 1);
    return true;
  }
  int& focus = FocusOf(game);
  const int n = focus - 1;  // the focus holds the place + 1
  const FocusInput in = ReadFocusInput(stroke);
  // Tried before the ordinary move, so an arrow at the grid's edge turns the page instead of
  // stepping. This also works on page 0, which is how the arrows reach the first own page.
  for (const Arrow a : {Arrow::Left, Arrow::Right}) {
    if (!in.Has(a) || n < 1) continue;
    const puzzle::PageTurn turn = puzzle::TurnAtEdge(pg.page, pages, n, a);
    if (!turn.turns) continue;
    TurnToPage(game, turn.page);
    FocusPlace(game, turn.place);
    return true;
  }
  if (!OwnPageShown(game)) return false;
  if ((stroke.Pressed(key::kDelete) || stroke.Pressed(pad::kX)) && n >= 1) {
    AskToRemove(game, n);
    return true;
  }
  // Next and previous count as right and left and come before the arrows. Among the arrows, the
  // first found in the order up, down, left, right wins, since moves then skips the others.
  bool moves = in.next || in.previous;
  Arrow arrow = in.previous ? Arrow::Left : Arrow::Right;
  for (const Arrow a : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right}) {
    if (moves || !in.Has(a)) continue;
    arrow = a;
    moves = true;
  }
  if (moves) {
    // Focus 0 means nothing is focused yet. It would make n -1, so kNoPicture is passed instead;
    // the home button gives n = 0.
    int to = puzzle::StepPictureFocus(focus == 0 ? puzzle::kNoPicture : n, arrow);
    // A step onto an empty place goes to the home button when heading right or down, and back to
    // the nearest place in use when heading left or up.
    if (to != 0 && puzzle::OwnPlace(pg.page, to, PictureCount(game)) == puzzle::kEmptyPlace)
      to = arrow == Arrow::Right || arrow == Arrow::Down ? 0 : NearestFilled(game, to);
    if (to == 0)
      FocusOn(game, kPictureSelect, game.puzzle.PictureSlots[0], 1);
    else
      FocusPlace(game, to);
  } else if (in.press && n >= 1) {
    const puzzle::Rect& r = Place(game, n);
    // A key press becomes a click in the middle of the place, so 100 to 300 gives x 200, and both
    // ways of choosing share one path.
    ClickPages(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else if (in.press && focus == 1) {
    ClickPages(game, (game.puzzle.PictureSlots[0].left + game.puzzle.PictureSlots[0].right) / 2,
               (game.puzzle.PictureSlots[0].top + game.puzzle.PictureSlots[0].bottom) / 2);
  }
  // On an own page, keys with no use above are also reported as handled.
  return true;
}

}  // namespace screens
