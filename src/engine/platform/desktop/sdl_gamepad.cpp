/*
 * Keeps the set of open SDL controllers and forwards their input to a GamepadState. Added and
 * removed events change the set, keyed by instance id, and axis or button events pass only for
 * pads in it. Start has to succeed before SDL reports controllers here, and Stop closes the pads
 * before it lets go of the subsystem.
 */
#include "engine/platform/desktop/sdl_gamepad.hpp"

#include <SDL2/SDL.h>

#include "engine/core/log.hpp"

namespace engine::desktop {
namespace {

// Count stands for an axis with no engine counterpart; Handle passes it to OnAxis unchanged.
PadAxis AxisFromSdl(std::uint8_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return PadAxis::Count;
    }
}

// Buttons beyond the listed ones, such as paddles, become Count, which Handle also passes on.
PadButton ButtonFromSdl(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;
    }
}

/// SDL's -32768..32767 as -1..1, with its y axes (down positive) turned to the engine's up.
float AxisValue(std::uint8_t axis, std::int16_t raw) {
    // The negative side has one more step, so each side has its own divisor: -32768 gives -1 and
    // 32767 gives 1. A stick pushed fully up reads -32768 and ends as 1 after the flip below.
    const float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
    const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
    return vertical ? -v : v;
}

}  // namespace

SdlGamepads::~SdlGamepads() { Stop(); }

bool SdlGamepads::Start() {
    // SDL counts subsystem starts, so a second call must not add one that Stop would leave behind.
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log("Gamepads are not available ({0})", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void SdlGamepads::Stop() {
    // Pads are closed while the subsystem still runs. Clearing the map and the flag lets the
    // destructor call Stop again without closing or quitting twice.
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepads::Add(int deviceIndex, GamepadState& pads) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log("A gamepad was plugged in but cannot be opened ({0})", SDL_GetError());
        return;
    }
    // The device index shifts as pads come and go; the instance id stays with this connection and
    // is what later events carry.
    const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (open_.contains(id)) {  // reported twice (present at start-up and added): keep one
        // SDL counts opens of the same controller, so this gives back only the extra one.
        SDL_GameControllerClose(pad);
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    // A refused pad never enters the map, so its later input and its removal are ignored.
    if (!pads.OnConnected(id)) {
        Log("Gamepad ignored: {0} pads are connected already", GamepadState::kMaxPads);
        SDL_GameControllerClose(pad);
        return;
    }
    open_[id] = pad;
    Log("Gamepad connected: {0}", name ? name : "unnamed pad");
}

void SdlGamepads::Remove(std::int32_t instanceId, GamepadState& pads) {
    auto it = open_.find(instanceId);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    pads.OnDisconnected(instanceId);
    Log("Gamepad disconnected");
}

bool SdlGamepads::Handle(const SDL_Event& e, GamepadState& pads) {
    switch (e.type) {
    // Here `which` is a device index; in the other controller events it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which, pads); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which, pads); return true;
    case SDL_CONTROLLERAXISMOTION:
        if (open_.contains(e.caxis.which)) pads.OnAxis(e.caxis.which, AxisFromSdl(e.caxis.axis), AxisValue(e.caxis.axis, e.caxis.value));
        // Taken even when the pad is not open, so Poll does not look at it further.
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (open_.contains(e.cbutton.which))
            pads.OnButton(e.cbutton.which, ButtonFromSdl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    default: return false;
    }
}

}  // namespace engine::desktop
