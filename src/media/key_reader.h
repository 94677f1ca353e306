// The keyboard and gamepad as the game reads them: key events kept in the order they came, each
// with the modifiers it carried, handed out once at the next examination together with the
// repeats of held keys and what the gamepads' state changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "media/media.h"

namespace media {

class KeyReader {
 public:
  struct Modifiers {
    bool ctrl = false, shift = false, alt = false;
  };

  // A key went down or up (key:: code, never a repeat of the system's own).
  void Key(int key, bool down, Modifiers modifiers);
  // The strokes since the last examination become this one's, followed by the repeats of keys
  // held through it and the gamepads' presses, releases and repeats: padDown is each pad:: code's
  // bit held now or pressed since the last examination, padDropped those let go by an unplug
  // (never held rather than released).
  void Examine(std::uint32_t padDown, std::uint32_t padDropped);
  std::span<const KeyStroke> Strokes() const { return strokes_; }
  // Down at the last examination, or pressed since the one before it.
  bool Pushed(int code) const;
  bool AnyKeyDown() const;
  // Everything held or waiting is forgotten: a key held now acts again only once let go and
  // pressed anew.
  void Forget();

 private:
  std::vector<KeyStroke> pending_, strokes_;
  Modifiers modifiers_;  // as the last key event carried them
  std::array<bool, key::kCount> down_{}, pressedSince_{};
  // A key whose press was kept; one held since a Forget is not, and its release says nothing.
  std::array<bool, key::kCount> live_{};
  std::array<bool, kInputCodes> pushed_{};
  std::array<int, kInputCodes> heldFor_{};  // examinations a code has been held for
};

}  // namespace media
