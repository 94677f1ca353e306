// Picture slots' layout, thumbnails and previews; the board's place; the snowflakes' start.
#include "presentation/pictures.h"

#include <algorithm>

#include "presentation/own_page.h"
#include "puzzle/geometry.h"
#include "state/game.h"

namespace presentation {
namespace {

namespace sprite = state::sprite;
using puzzle::Rect;
using state::PictureSlot;
using state::PuzzleState;

constexpr int kSnowTop = -32;

int IconHeightOf(const state::Game& game) {
  return game.layout.IconHeight > 0 ? game.layout.IconHeight : puzzle::IconHeightFor(game.display.ScreenWidth, game.display.ScreenHeight);
}

int IconWidthOf(const state::Game& game) {
  return game.layout.IconWidth > 0 ? game.layout.IconWidth : puzzle::ComputeBar(game.display.ScreenWidth, game.display.ScreenHeight).IconWidth;
}

void SetRect(PictureSlot& s, const Rect& r) { static_cast<Rect&>(s) = r; }

// A white frame around the picture scaled to width x height; the frame is frame / 2 on the top
// and left and the rest of it on the other two sides.
int FramedSprite(state::Game& game, int number, int image, int width, int height, int frame) {
  media::Media& m = game.media;
  const int s = m.CreateSprite(number, width + frame, height + frame);
  if (s == media::kNone) return media::kNone;
  if (m.StartDrawingOnSprite(s)) {
    m.Box(0, 0, width + frame, height + frame, state::colour::kWhite);
    m.DrawImage(image, frame / 2, frame / 2, width, height);
    m.StopDrawing();
  }
  return s;
}

}  // namespace

void LayoutPictureGrid(state::Game& game) {
  PuzzleState& p = game.puzzle;
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  p.grid = puzzle::ComputePictureGrid(w, h, IconHeightOf(game), p.PictureTile);
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    SetRect(s, puzzle::SlotRect(p.grid, n));
    s.hovered = 0;
  }
  // The player's pages and the crop step are made again, on demand, for the screen opened.
  ForgetOwnSprites(game);
  PictureSlot& home = p.PictureSlots[0];
  const int iw = IconWidthOf(game), ih = IconHeightOf(game);
  SetRect(home, {w / 2 - iw / 2, h - ih, w / 2 - iw / 2 + iw, h});
  home.buttonSprite = sprite::kHome;
}

void PlaceBoard(state::Game& game, puzzle::Grid grid) {
  PuzzleState& p = game.puzzle;
  const puzzle::BoardGeometry b = puzzle::ComputeBoard(game.display.ScreenWidth, game.display.ScreenHeight,
                                                       game.display.AspectRatio, IconHeightOf(game), grid);
  p.TileSize = b.TileSize;
  p.BoardLeft = b.BoardLeft;
  p.BoardTop = b.BoardTop;
}

void LayoutBoard(state::Game& game) {
  PuzzleState& p = game.puzzle;
  const int w = game.display.ScreenWidth, h = game.display.ScreenHeight;
  p.PictureTile = puzzle::ComputeBoard(w, h, game.display.AspectRatio, IconHeightOf(game), puzzle::kClassicGrid).TileSize;
  PlaceBoard(game, p.play.Size());
  const puzzle::PictureGrid g = puzzle::ComputePictureGrid(w, h, IconHeightOf(game), p.PictureTile);
  p.grid.PreviewWidth = g.PreviewWidth;
  p.grid.PreviewHeight = g.PreviewHeight;
  p.grid.PreviewLeft = g.PreviewLeft;
  p.grid.PreviewTop = g.PreviewTop;
  p.grid.FrameWidth = g.FrameWidth;
}

puzzle::Rect FitPictureToBoard(state::Game& game, int slot, puzzle::Grid grid) {
  PuzzleState& p = game.puzzle;
  const int t = p.TileSize, w = grid.columns * t, h = grid.rows * t;
  if (grid == puzzle::kClassicGrid || slot < 1 || slot > state::kOwnSlot) return {0, 0, w, h};
  const int image = p.PictureSlots[static_cast<std::size_t>(slot)].picture;
  // The picture keeps its classic shape and covers the board; what stands out past the board's
  // shape is cut evenly from both sides.
  const puzzle::Grid c = puzzle::kClassicGrid;
  int fullW = w, fullH = h;
  if (grid.columns * c.rows <= grid.rows * c.columns)
    fullW = std::max(w, (h * c.columns + c.rows - 1) / c.rows);
  else
    fullH = std::max(h, (w * c.rows + c.columns - 1) / c.columns);
  if (image >= 0) game.media.ResizeImage(image, fullW, fullH);
  const int left = (fullW - w) / 2, top = (fullH - h) / 2;
  return {left, top, left + w, top + h};
}

void PrepareThumbnail(state::Game& game, int slot, int image) {
  if (slot < 1 || slot > puzzle::kPictures) return;
  PuzzleState& p = game.puzzle;
  PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(slot)];
  media::Media& m = game.media;
  // A new screen opening: what was made for a chosen picture fits the old screen.
  if (s.picture >= 0 && m.IsImage(s.picture)) m.FreeImage(s.picture);
  if (s.previewSprite >= 0) m.FreeSprite(s.previewSprite);
  s.picture = s.previewSprite = -1;
  const puzzle::PictureGrid& g = p.grid;
  s.thumbSprite = FramedSprite(game, sprite::kThumbBase + slot, image, g.ThumbWidth, g.ThumbHeight, g.FrameWidth);
  s.hovered = 0;
}

void PreparePicture(state::Game& game, int slot, int image) {
  if (slot < 1 || slot > state::kOwnSlot) return;
  PuzzleState& p = game.puzzle;
  media::Media& m = game.media;
  // Only the chosen picture is kept at full size: the one chosen before goes.
  for (int n = 1; n <= state::kOwnSlot; ++n) {
    PictureSlot& other = p.PictureSlots[static_cast<std::size_t>(n)];
    if (other.picture >= 0 && other.picture != image && m.IsImage(other.picture)) m.FreeImage(other.picture);
    other.picture = -1;
    if (n != slot && other.previewSprite >= 0) m.FreeSprite(other.previewSprite);
    if (n != slot) other.previewSprite = -1;
  }
  PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(slot)];
  s.picture = image;
  const puzzle::PictureGrid& g = p.grid;
  s.previewSprite =
      FramedSprite(game, sprite::kPreviewBase + slot, image, g.PreviewWidth, g.PreviewHeight, g.FrameWidth);
  m.ResizeImage(image, puzzle::kClassicGrid.columns * p.PictureTile, puzzle::kClassicGrid.rows * p.PictureTile);
}

void PlaceSnowflakes(state::Game& game) {
  // The first fall of a run is a fast flurry; every later one is gentle.
  for (state::Snowflake& flake : game.puzzle.Snowflakes) RespawnSnowflake(game, flake, 50);
}

void RespawnSnowflake(state::Game& game, state::Snowflake& flake, int maxSpeed) {
  flake.x = game.random.Between(0, game.display.ScreenWidth);
  flake.y = kSnowTop;
  flake.speed = game.random.Between(1, maxSpeed);
}

}  // namespace presentation
