// Every menu screen as its record makes it: built buttons on its panel, and the table entry's
// hover, highlight and focus going through exactly those buttons.
#include <gtest/gtest.h>

#include "frame/screen_table.h"
#include "play_helpers.h"
#include "presentation/menu_screens.h"
#include "screens/settings_screen.h"

namespace play_test {
namespace {

namespace sp = state::sprite;

TEST(MenuScreens, EachRecordsButtonsAreBuiltOnItsPanelAndLitOneAtATimeByItsEntry) {
  for (const int resolution : {0, 3}) {  // 1024 x 576, 1920 x 1080
    GameFixture f({.resolution = resolution});
    StartAtMainMenu(f);
    state::Game& g = f.game();
    screens::EnterSettingsScreen(g);  // windowed: every settings row can be lit
    // A picture with a saved game chosen: the start popup's CONTINUE can be lit.
    g.puzzle.PictureSlots[1].savedGame = 1;
    g.puzzle.ChosenSlot = 1;
    for (const presentation::MenuScreen& menu : presentation::kMenuScreens) {
      SCOPED_TRACE(testing::Message() << "menu " << state::ToInt(menu.state) << " at " << g.display.ScreenWidth);
      const state::MenuState& m = g.menus[menu.state];
      ASSERT_EQ(m.buttons.size(), menu.buttons.size() + 1);
      const int panelW = g.media.SpriteWidth(menu.panel), panelH = g.media.SpriteHeight(menu.panel);
      ASSERT_GT(panelW, 0);
      for (std::size_t i = 1; i < m.buttons.size(); ++i) {
        const state::ButtonRow& b = m.buttons[i];
        EXPECT_GE(b.left, m.place.x) << i;
        EXPECT_GE(b.top, m.place.y) << i;
        EXPECT_LE(b.right, m.place.x + panelW) << i;
        EXPECT_LE(b.bottom, m.place.y + panelH) << i;
        EXPECT_LT(b.left, b.right);
        EXPECT_LT(b.top, b.bottom);
      }

      const screens::Screen& entry = frame::ScreenOf(menu.state);
      g.State = menu.state;
      std::vector<int> focus;
      for (const puzzle::FocusTarget& t : entry.focus(g)) focus.push_back(t.number);
      std::vector<int> rows;
      for (std::size_t i = 1; i < m.buttons.size(); ++i) rows.push_back(static_cast<int>(i));
      EXPECT_EQ(focus, rows);

      for (std::size_t i = 1; i < m.buttons.size(); ++i) {
        const state::ButtonRow& b = m.buttons[i];
        entry.hover(g, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
        EXPECT_EQ(m.hover, static_cast<int>(i));
        for (std::size_t k = 0; k < menu.buttons.size(); ++k) {
          const int normal = menu.buttons[k].sprite;
          if (normal == 0) continue;  // a value row: its look follows its value
          EXPECT_EQ(m.buttons[k + 1].sprite, normal + (k + 1 == i ? sp::kActive : 0)) << i << k;
        }
      }
      entry.hover(g, m.place.x - 1, m.place.y - 1);
      EXPECT_EQ(m.hover, 0);
      g.State = ScreenState::Settings;
    }
  }
}

}  // namespace
}  // namespace play_test
