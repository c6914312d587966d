#pragma once
// A gamepad in the match: the left stick steers as the touch joystick does (the snake turns toward
// where it points and keeps that heading when the stick is let go), the right trigger or A
// boosts, LB, RB, X and Y fire the four boosters; Start pauses (see PauseController).
#include <cstdint>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/input/gamepad.hpp"

namespace Zendrik {

class PadSteering {
public:
    /// Once a frame: the heading the pad asks for, or none while the pointer or a finger steers.
    /// A pushed stick takes the steering over; moving the pointer or touching gives it back.
    std::optional<engine::Vec2> Update();

private:
    engine::Vec2 heading_{};
    engine::Vec2 lastPointer_{};
    bool pointerKnown_ = false;
    bool steering_ = false;
};

/// The pad asks for a boost this frame.
bool PadBoostHeld();
/// The pad button that fires booster `boosterId` (0..3), or Count for any other id.
engine::PadButton PadButtonForBooster(std::int32_t boosterId);

}  // namespace Zendrik
