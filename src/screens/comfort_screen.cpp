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

// A volume's sample at its pending level.
void Sample(state::Game& game, int button) {
  const SettingsValues& pending = game.settings.pending;
  if (button == row::kMusicVolume) {
    // The music is its own sample; with none playing, the click stands in at its volume.
    presentation::SetMusicGain(game, pending.MusicVolume);
    if (game.settings.Music == 0) presentation::PlayEffectAt(game, state::sound::kClick, pending.MusicVolume);
  } else {
    presentation::PlayEffectAt(game, state::sound::kClick, pending.EffectsVolume);
  }
}

bool IsVolume(int button) { return button == row::kMusicVolume || button == row::kEffectsVolume; }

bool OnBar(const state::Game& game, int button, int x) {
  if (!IsVolume(button)) return false;
  const state::ButtonRow& r = game.menus[ScreenState::Comfort].buttons[static_cast<std::size_t>(button)];
  const presentation::VolumeBar bar = presentation::VolumeBarOf(r.right - r.left, r.bottom - r.top);
  const int slack = (r.bottom - r.top) / 2;
  return x >= r.left + bar.left - slack && x <= r.left + bar.right + slack;
}

// The volume under the pointer at x on a volume row's bar.
void SetFromBar(state::Game& game, int button, int x) {
  const state::ButtonRow& r = game.menus[ScreenState::Comfort].buttons[static_cast<std::size_t>(button)];
  const presentation::VolumeBar bar = presentation::VolumeBarOf(r.right - r.left, r.bottom - r.top);
  const state::SettingKey& key = button == row::kMusicVolume ? kMusicVolume : kEffectsVolume;
  SettingsValues& pending = game.settings.pending;
  int& volume = button == row::kMusicVolume ? pending.MusicVolume : pending.EffectsVolume;
  const int at = presentation::VolumeAt(bar, x - r.left, key.low, key.high, key.step);
  if (at == volume) return;
  volume = at;
  Sample(game, button);
  presentation::HighlightComfort(game, button);
}

// A press on a volume's bar takes the level under the pointer and follows it while held.
void DragBar(state::Game& game) {
  int& dragged = game.input.draggedBar;
  if (!game.media.MouseButtonHeld(media::MouseButton::Left)) {
    dragged = 0;
    return;
  }
  int x = -1, y = -1;
  game.media.PointerPosition(x, y);
  if (dragged == 0) {
    const int button = game.menus[ScreenState::Comfort].hover;
    if (!OnBar(game, button, x)) return;
    dragged = button;
  }
  SetFromBar(game, dragged, x);
}

void Step(state::Game& game, int button, int step, bool click) {
  SettingsValues& pending = game.settings.pending;
  switch (button) {
    case row::kMusicVolume:
      pending.MusicVolume = LevelStep(kMusicVolume, pending.MusicVolume, step, click);
      Sample(game, button);
      break;
    case row::kEffectsVolume:
      pending.EffectsVolume = LevelStep(kEffectsVolume, pending.EffectsVolume, step, click);
      Sample(game, button);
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

void ClickComfort(state::Game& game, int x, int) {
  const int button = game.menus[ScreenState::Comfort].hover;
  // The release that ends a drag (wherever it is), or a click on a bar: the level there.
  if (game.input.draggedBar != 0) {
    SetFromBar(game, game.input.draggedBar, x);
    return;
  }
  if (OnBar(game, button, x)) {
    SetFromBar(game, button, x);
    return;
  }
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
    .step = DragBar,
    .click = ClickComfort,
    .escape = Cancel,
    .changeValue = ChangeComfortValue,
    .music = {.track = state::sound::kMenuMusic, .musicKey = false, .soundKey = false},
});

}  // namespace screens
