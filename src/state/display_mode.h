// The display modes, stored in the settings file as their numbers.
#pragma once

#include <optional>

namespace state {

enum class DisplayMode : int { FullScreen = 0, Windowed = 1, Borderless = 2 };

// Windowed and borderless both open a window; full screen does not.
constexpr bool HasWindow(DisplayMode mode) {
  return mode == DisplayMode::Windowed || mode == DisplayMode::Borderless;
}
// A display not yet opened has no window either.
constexpr bool HasWindow(std::optional<DisplayMode> mode) { return mode && HasWindow(*mode); }

}  // namespace state
