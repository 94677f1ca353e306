// Media layer: gamepads through SDL's game controller API, opened and closed as they are plugged
// in and out, read as codes beside the keyboard's; virtual game controllers for tests.
#include <algorithm>
#include <string>

#include "media/media_impl.h"

namespace media {
namespace {

struct ButtonCode {
  SDL_GameControllerButton button;
  int code;
};

constexpr ButtonCode kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::kUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::kLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::kRight},
    {SDL_CONTROLLER_BUTTON_A, pad::kA},              {SDL_CONTROLLER_BUTTON_B, pad::kB},
    {SDL_CONTROLLER_BUTTON_X, pad::kX},              {SDL_CONTROLLER_BUTTON_Y, pad::kY},
    {SDL_CONTROLLER_BUTTON_BACK, pad::kBack},        {SDL_CONTROLLER_BUTTON_START, pad::kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::kRightShoulder},
};

std::uint32_t Bit(int code) { return 1u << (code - pad::kUp); }

std::uint32_t BitOfButton(int button) {
  for (const ButtonCode& b : kButtons)
    if (b.button == button) return Bit(b.code);
  return 0;
}

// The stick counts as a direction past half its travel and lets go below a third, so that a
// thumb resting near the threshold does not flicker.
constexpr int kStickOn = 16384, kStickOff = 10923;

std::uint32_t StickAxis(std::uint32_t held, int value, std::uint32_t negative, std::uint32_t positive) {
  if (value <= -kStickOn) return (held & ~positive) | negative;
  if (value >= kStickOn) return (held & ~negative) | positive;
  if (value > -kStickOff) held &= ~negative;
  if (value < kStickOff) held &= ~positive;
  return held;
}

// The virtual controller's joystick buttons and axes, in SDL's own order.
constexpr int kVirtualButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int kVirtualAxes = SDL_CONTROLLER_AXIS_MAX;

}  // namespace

void Media::Impl::InitGamepads() {
  if (gamepadsReady) return;
  // The game reads gamepads only while its screen is active, and decides that itself.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Without gamepads the game is still whole: a failure here is no keyboard failure.
  gamepadsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Those plugged in already arrive as device-added events, as later ones do.
}

void Media::Impl::ReleaseGamepads() {
  for (auto& [id, pad] : gamepads) SDL_GameControllerClose(pad.controller);
  gamepads.clear();
  for (auto& [id, joystick] : virtualPads) {
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  virtualPads.clear();
  padPressed = padDropped = 0;
  if (gamepadsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gamepadsReady = false;
}

void Media::Impl::HandleGamepadEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      if (id < 0 || gamepads.count(id) != 0) break;
      if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which))
        gamepads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = {controller};
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = gamepads.find(e.cdevice.which);
      if (it == gamepads.end()) break;
      // SDL lets go of everything the pad held just before it reports the pad gone.
      const std::uint32_t held = it->second.buttons | it->second.stick | it->second.letGo;
      SDL_GameControllerClose(it->second.controller);
      gamepads.erase(it);
      padDropped |= held & ~PadDown();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = gamepads.find(e.cbutton.which);
      const std::uint32_t bit = BitOfButton(e.cbutton.button);
      if (it == gamepads.end() || bit == 0) break;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        it->second.buttons |= bit;
        padPressed |= bit;
      } else {
        it->second.buttons &= ~bit;
        it->second.letGo |= bit;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = gamepads.find(e.caxis.which);
      if (it == gamepads.end()) break;
      std::uint32_t& stick = it->second.stick;
      const std::uint32_t before = stick;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick = StickAxis(stick, e.caxis.value, Bit(pad::kLeft), Bit(pad::kRight));
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick = StickAxis(stick, e.caxis.value, Bit(pad::kUp), Bit(pad::kDown));
      padPressed |= stick & ~before;
      it->second.letGo |= before & ~stick;
      break;
    }
    default: break;
  }
}

std::uint32_t Media::Impl::PadDown() const {
  std::uint32_t down = 0;
  for (const auto& [id, pad] : gamepads) down |= pad.buttons | pad.stick;
  return down;
}

int Media::GamepadCount() const { return static_cast<int>(impl_->gamepads.size()); }

int Media::AttachVirtualGamepad() {
  Impl& m = *impl_;
  if (!m.gamepadsReady) return kNone;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = kVirtualAxes;
  desc.nbuttons = kVirtualButtons;
  desc.button_mask = (1u << kVirtualButtons) - 1;
  desc.axis_mask = (1u << kVirtualAxes) - 1;
  desc.name = "Frostkeld virtual gamepad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return kNone;
  // The mapping names every button and axis by its own number, so a control injected here is
  // the same control when the game controller layer reads it back.
  char guid[64] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  const std::string mapping = std::string(guid) + "," + desc.name +
                              ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                              "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
                              "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
  SDL_GameControllerAddMapping(mapping.c_str());
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    SDL_JoystickDetachVirtual(index);
    return kNone;
  }
  const int id = SDL_JoystickInstanceID(joystick);
  m.virtualPads[id] = joystick;
  return id;
}

void Media::DetachVirtualGamepad(int id) {
  Impl& m = *impl_;
  auto it = m.virtualPads.find(id);
  if (it == m.virtualPads.end()) return;
  SDL_JoystickClose(it->second);
  m.virtualPads.erase(it);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void Media::InjectGamepadControl(int id, int padCode, bool down) {
  auto it = impl_->virtualPads.find(id);
  if (it == impl_->virtualPads.end()) return;
  for (const ButtonCode& b : kButtons)
    if (b.code == padCode) SDL_JoystickSetVirtualButton(it->second, b.button, down ? SDL_PRESSED : SDL_RELEASED);
}

void Media::InjectGamepadStick(int id, int x, int y) {
  auto it = impl_->virtualPads.find(id);
  if (it == impl_->virtualPads.end()) return;
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(std::clamp(x, -32768, 32767)));
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(std::clamp(y, -32768, 32767)));
}

}  // namespace media
