// The hover pass and click dispatch of every screen (placeholder until the real dispatch lands).
#include "screens/input.h"

#include "frame/game.h"

namespace screens {

void ClickDispatch(frame::Game&) {}
void RightClick(frame::Game&) {}
void MiddleClick(frame::Game&) {}
void HoverPass(frame::Game&, int, int) {}
void FullScreenMouse(frame::Game&) {}

}  // namespace screens
