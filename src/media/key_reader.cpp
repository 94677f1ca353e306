// Key events in order, repeats of held keys, and the gamepads' state read as strokes.
#include "media/key_reader.h"

#include <algorithm>

namespace media {
namespace {

// Far more than anyone types between two examinations; only a game that stopped reading (a
// long load) gets near it, and what comes after is dropped rather than kept without bound.
constexpr std::size_t kMaxPending = 256;

bool RepeatsNow(int heldFor) {
  return heldFor > kRepeatDelay && (heldFor - 1 - kRepeatDelay) % kRepeatPeriod == 0;
}

}  // namespace

void KeyReader::Key(int key, bool down, Modifiers modifiers) {
  if (key <= 0 || key >= key::kCount) return;
  modifiers_ = modifiers;
  const auto k = static_cast<std::size_t>(key);
  down_[k] = down;
  if (down) {
    live_[k] = true;
    pressedSince_[k] = true;
  } else if (!live_[k]) {
    return;
  }
  if (pending_.size() >= kMaxPending) return;
  pending_.push_back({key, down ? KeyStroke::Kind::Press : KeyStroke::Kind::Release, modifiers.ctrl, modifiers.shift,
                      modifiers.alt});
}

void KeyReader::Examine(std::uint32_t padDown, std::uint32_t padDropped) {
  strokes_.swap(pending_);
  pending_.clear();
  auto add = [&](int code, KeyStroke::Kind kind) {
    strokes_.push_back({code, kind, modifiers_.ctrl, modifiers_.shift, modifiers_.alt});
  };
  for (int code = 1; code < key::kCount; ++code) {
    const auto k = static_cast<std::size_t>(code);
    const bool held = down_[k] && live_[k];
    heldFor_[k] = !held ? 0 : pressedSince_[k] ? 1 : heldFor_[k] + 1;
    if (RepeatsNow(heldFor_[k])) add(code, KeyStroke::Kind::Repeat);
    pushed_[k] = held || pressedSince_[k];
    pressedSince_[k] = false;
  }
  for (int code = pad::kUp; code < pad::kEnd; ++code) {
    const auto k = static_cast<std::size_t>(code);
    const std::uint32_t bit = 1u << (code - pad::kUp);
    const bool before = pushed_[k] && (padDropped & bit) == 0;
    const bool now = (padDown & bit) != 0;
    pushed_[k] = now;
    heldFor_[k] = now ? heldFor_[k] + 1 : 0;
    if (now && !before) add(code, KeyStroke::Kind::Press);
    else if (before && !now) add(code, KeyStroke::Kind::Release);
    else if (now && RepeatsNow(heldFor_[k])) add(code, KeyStroke::Kind::Repeat);
  }
}

bool KeyReader::Pushed(int code) const {
  return code > 0 && code < kInputCodes && pushed_[static_cast<std::size_t>(code)];
}

bool KeyReader::AnyKeyDown() const { return std::any_of(down_.begin(), down_.end(), [](bool d) { return d; }); }

void KeyReader::Forget() {
  pending_.clear();
  strokes_.clear();
  live_.fill(false);
  pressedSince_.fill(false);
  pushed_.fill(false);
  heldFor_.fill(0);
}

}  // namespace media
