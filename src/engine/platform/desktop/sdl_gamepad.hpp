#pragma once
// Game controllers through SDL's game controller API: opens a pad when SDL reports it added
// (including the pads already plugged in at start-up), closes it when removed, and turns its
// axis and button events into the engine's GamepadState.
#include <cstdint>
#include <map>

#include "engine/input/gamepad.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace engine::desktop {

class SdlGamepads {
public:
    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    ~SdlGamepads();

    /// Starts SDL's controller subsystem; false (and a log line) when it cannot, and the game
    /// plays on without pads.
    bool Start();
    /// Takes the event when it is a controller's; false for every other event.
    bool Handle(const SDL_Event& e, GamepadState& pads);
    /// Closes every open pad and stops the subsystem.
    void Stop();
    std::size_t OpenCount() const { return open_.size(); }

private:
    void Add(int deviceIndex, GamepadState& pads);
    void Remove(std::int32_t instanceId, GamepadState& pads);

    std::map<std::int32_t, _SDL_GameController*> open_;  // by SDL's instance id
    bool started_ = false;
};

}  // namespace engine::desktop
