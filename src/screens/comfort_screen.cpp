// The comfort page: its rows step the pending copy; OK keeps them, CANCEL drops them, and both
// go back to the settings screen.
#include "screens/comfort_screen.h"

#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/menu_screen.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace row = state::comfort_row;
using state::ScreenState;
using state::SettingsValues;

constexpr const state::SettingKey& kMusicVolume = state::SettingKeyNamed("MusicVolume");
constexpr const state::SettingKey& kEffectsVolume = state::SettingKeyNamed("EffectsVolume");
constexpr const state::SettingKey& kTextSize = state::SettingKeyNamed("TextSize");

// The page's own values: the settings screen's rows in the pending copy are left alone.
void CopyComfort(SettingsValues& to, const SettingsValues& from) {
  to.MusicVolume = from.MusicVolume;
  to.EffectsVolume = from.EffectsVolume;
  to.ReducedMotion = from.ReducedMotion;
  to.StrongMarks = from.StrongMarks;
  to.TextSize = from.TextSize;
}

// The arrows stop at the ends; a click goes round, from the top to the bottom.
int LevelStep(const state::SettingKey& key, int value, int step, bool click) {
  if (click && value >= key.high) return key.low;
  return state::StepLevel(key, value, click ? +1 : step);
}

void BackToSettings(state::Game& game) {
  game.menus[ScreenState::Comfort].hover = 0;
  presentation::EnterMenu(game, ScreenState::Settings);
}

void Cancel(state::Game& game) {
  CopyComfort(game.settings.pending, game.settings.Values());
  presentation::SetMusicGain(game, game.settings.MusicVolume);  // the sample's volume undone
  BackToSettings(game);
}

void Ok(state::Game& game) {
  state::Settings& s = game.settings;
  const bool resized = s.TextSize != s.pending.TextSize;
  CopyComfort(s, s.pending);
  presentation::SetMusicGain(game, s.MusicVolume);
  game.saves.settingsToSave = true;  // written by the frame after this pass
  // The menus are built at the text size anew, as after a change of language.
  if (resized) presentation::RebuildMenusForLanguage(game);
  BackToSettings(game);
}

void Step(state::Game& game, int button, int step, bool click) {
  SettingsValues& pending = game.settings.pending;
  switch (button) {
    case row::kMusicVolume:
      pending.MusicVolume = LevelStep(kMusicVolume, pending.MusicVolume, step, click);
      // The music is its own sample; with none playing, the click stands in at its volume.
      presentation::SetMusicGain(game, pending.MusicVolume);
      if (game.settings.Music == 0) presentation::PlayEffectAt(game, state::sound::kClick, pending.MusicVolume);
      break;
    case row::kEffectsVolume:
      pending.EffectsVolume = LevelStep(kEffectsVolume, pending.EffectsVolume, step, click);
      presentation::PlayEffectAt(game, state::sound::kClick, pending.EffectsVolume);
      break;
    case row::kReducedMotion:
      pending.ReducedMotion = 1 - pending.ReducedMotion;
      presentation::PlayEffect(game, state::sound::kClick);
      break;
    case row::kStrongMarks:
      pending.StrongMarks = 1 - pending.StrongMarks;
      presentation::PlayEffect(game, state::sound::kClick);
      break;
    case row::kTextSize:
      pending.TextSize = LevelStep(kTextSize, pending.TextSize, step, click);
      presentation::PlayEffect(game, state::sound::kClick);
      break;
    default:
      return;
  }
  presentation::HighlightComfort(game, button);
}

void ClickComfort(state::Game& game, int, int) {
  const int button = game.menus[ScreenState::Comfort].hover;
  switch (button) {
    case row::kOk:
      presentation::PlayEffect(game, state::sound::kClick);
      Ok(game);
      return;
    case row::kCancel:
      presentation::PlayEffect(game, state::sound::kClick);
      Cancel(game);
      return;
    case row::kHelpers:
      presentation::PlayEffect(game, state::sound::kClick);
      game.menus[ScreenState::Comfort].hover = 0;
      EnterHelpersScreen(game);
      return;
    default:
      Step(game, button, +1, true);
      return;
  }
}

bool ChangeComfortValue(state::Game& game, int button, int step) {
  if ((button < row::kMusicVolume || button > row::kStrongMarks) && button != row::kTextSize) return false;
  Step(game, button, step, false);
  return true;
}

}  // namespace

void EnterComfortScreen(state::Game& game) {
  CopyComfort(game.settings.pending, game.settings.Values());
  presentation::EnterMenu(game, ScreenState::Comfort);
}

void StepComfortRow(state::Game& game, int button, int step) { Step(game, button, step, false); }

// The pending values are the page's own: M and N would change the live ones under them.
const Screen kComfort = MenuEntry<ScreenState::Comfort>({
    .click = ClickComfort,
    .escape = Cancel,
    .changeValue = ChangeComfortValue,
    .music = {.track = state::sound::kMenuMusic, .musicKey = false, .soundKey = false},
});

}  // namespace screens
