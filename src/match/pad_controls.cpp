/*
 * Decides each frame whether the pad or the pointer steers, and maps pad buttons to boosting and
 * boosters. PadSteering keeps its choice and last heading between calls.
 */
#include "match/pad_controls.hpp"

#include "engine/input/input.hpp"

namespace Zendrik {

std::optional<engine::Vec2> PadSteering::Update() {
    const engine::InputState& in = engine::Input::State();
    const engine::Vec2 pointer = in.pointer().position;
    // The first call has no earlier position to compare with, so only a press or an extra touch
    // counts then.
    const bool pointerActed = (pointerKnown_ && (pointer.x != lastPointer_.x || pointer.y != lastPointer_.y)) ||
                              in.pointer().pressed[0] || !in.extraTouches().empty();
    lastPointer_ = pointer;
    pointerKnown_ = true;
    const engine::Vec2 stick = in.pads().LeftStick();
    // The stick is tested first and wins over a pointer moved in the same frame. Only direction is
    // kept: (0.3, 0.4) becomes (0.6, 0.8).
    if (stick.SqrMagnitude() > 0) {
        heading_ = stick.Normalized();
        steering_ = true;
    } else if (pointerActed) {
        steering_ = false;
    }
    // A pad unplugged mid-turn leaves the last heading in place: the snake goes straight on.
    if (!steering_) return std::nullopt;
    return heading_;
}

bool PadBoostHeld() {
    const engine::GamepadState& pad = engine::Input::Pad();
    return pad.Axis(engine::PadAxis::RightTrigger) > 0.5f || pad.Button(engine::PadButton::A);
}

engine::PadButton PadButtonForBooster(std::int32_t boosterId) {
    using engine::PadButton;
    switch (boosterId) {
    case 0: return PadButton::LeftShoulder;
    case 1: return PadButton::RightShoulder;
    case 2: return PadButton::X;
    case 3: return PadButton::Y;
    default: return PadButton::Count;
    }
}

}  // namespace Zendrik
