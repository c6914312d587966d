#pragma once
// Drains the window system's events once a frame: input goes into the engine's InputState
// (mouse, keys, typed text, the first touch as the primary pointer); window changes come back
// as signals for the host.
#include <cstdint>

#include "engine/input/input.hpp"
#include "engine/platform/desktop/sdl_gamepad.hpp"

namespace engine::desktop {

class SdlWindow;

struct WindowSignals {
    bool quit = false;
    bool minimized = false;
    bool restored = false;
    bool focusLost = false;
    bool focusGained = false;
};

class EventPump {
public:
    /// Every pending event; pointer positions are converted with `window`'s current sizes.
    WindowSignals Poll(InputState& input, SdlWindow& window);
    /// Game controllers join the events from now on (plugged-in pads report themselves added).
    void StartGamepads() { gamepads_.Start(); }
    void StopGamepads() { gamepads_.Stop(); }

private:
    SdlGamepads gamepads_;
    std::int64_t primaryFinger_ = -1;  // the touch acting as the pointer; -1 while none is down
};

}  // namespace engine::desktop
