// Keyboard shortcuts and screenshots (placeholder until the real table lands).
#include "frame/shortcuts.h"

#include "frame/game.h"

namespace frame {

void HandleKeys(Game&) {}
bool TakeScreenshot(Game&) { return false; }

}  // namespace frame
