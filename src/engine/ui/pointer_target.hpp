#pragma once
// The one place pointer presses arrive: any component that wants them subscribes here.
//
//   auto& target = PointerTarget::Require(gameObject());
//   target.onPointerDown.Subscribe([this](const PointerEvent& e) { ... });
//
// The event system finds the topmost raycast target under the pointer and hands the press to the
// nearest PointerTarget on that object or above it, so a label inside a button presses the button.
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

struct PointerEvent {
    int button = 0;        // 0 primary, 1 secondary, 2 middle
    Vec2 position;         // screen pixels, origin bottom-left
    Vec2 pressPosition;    // where this button went down
    /// 0 for the pointer (the mouse or the first finger); each press of another finger gets a
    /// number of its own from 1 up, the same for all of that press's events.
    int pointerId = 0;
};

class PointerTarget : public Component {
public:
    Event<const PointerEvent&> onPointerDown;
    /// The button that went down on this target was released (wherever the pointer is now).
    Event<const PointerEvent&> onPointerUp;
    /// Press and release of the same button both landed on this target.
    Event<const PointerEvent&> onPointerClick;
    /// Every frame after the press while the button stays down.
    Event<const PointerEvent&> onDrag;

    /// The object's target, added when it has none. Components on the same object may subscribe
    /// without unsubscribing: they live and die with it.
    static PointerTarget& Require(GameObject& object);
};

}  // namespace engine::ui
