// The keyed panels and buttons over the puzzle screens show what lies beneath their corners.
#include <gtest/gtest.h>

#include "play_helpers.h"

namespace play_test {
namespace {

namespace sprite = state::sprite;

// The sprite's top-left pixel is the key, and on screen that pixel shows what was drawn under
// the sprite rather than black.
void ExpectCornerShowsThrough(GameFixture& f, int number, int x, int y, const char* what) {
  SCOPED_TRACE(what);
  state::Game& g = f.game();
  const media::Pixels art = g.media.SpritePixels(number);
  ASSERT_FALSE(art.argb.empty());
  ASSERT_EQ(art.argb[0] >> 24, 0u) << "the art's corner is no longer keyed";
  f.StepFrames(2);  // the frame drawn in this state is the one on screen
  const media::Pixels screen = f.Pixels();
  ASSERT_GT(screen.width, x);
  EXPECT_NE(screen.argb[static_cast<std::size_t>(y * screen.width + x)] & 0xFFFFFFu, 0u);
}

void ExpectPanelAndFirstRowShowThrough(GameFixture& f, int panel, const state::MenuGeometry::Place& at,
                                       const state::ButtonRow& row, const char* what) {
  ExpectCornerShowsThrough(f, panel, at.x, at.y, what);
  ExpectCornerShowsThrough(f, row.sprite, row.x, row.y, what);
}

TEST(KeyedPanels, PopupMenuAndQuitQuestionOverThePuzzle) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ASSERT_EQ(g.State, ScreenState::PictureSelect);
  g.puzzle.PictureSlots[2].savedGame = 1;
  ClickSlot(f, 2);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  ExpectPanelAndFirstRowShowThrough(f, sprite::kStartPopupPanel, g.menus[state::ScreenState::StartPopup].place,
                                    g.menus[state::ScreenState::StartPopup].buttons[1], "start popup");

  ClickRow(f, g.menus[state::ScreenState::StartPopup].buttons[2]);  // START ANEW
  ASSERT_EQ(g.State, ScreenState::Reveal);
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, ScreenState::Playing);
  ClickRect(f, BarRect(g, puzzle::BarButton::Pause));
  ASSERT_EQ(g.State, ScreenState::InGameMenu);
  ExpectPanelAndFirstRowShowThrough(f, sprite::kInGameMenuPanel, g.menus[state::ScreenState::InGameMenu].place,
                                    g.menus[state::ScreenState::InGameMenu].buttons[1], "in-game menu");

  ClickRow(f, g.menus[state::ScreenState::InGameMenu].buttons[3]);  // QUIT
  ASSERT_EQ(g.State, ScreenState::InGameQuitConfirm);
  ExpectPanelAndFirstRowShowThrough(f, sprite::kInGameQuitPanel, g.menus[state::ScreenState::InGameQuitConfirm].place,
                                    g.menus[state::ScreenState::InGameQuitConfirm].buttons[1], "in-game quit question");
}

}  // namespace
}  // namespace play_test
