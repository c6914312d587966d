/*
 * Turns a press and drag on a ring into a two-axis reading and moves the knob to match. The press
 * itself is handled as a first drag, so a reading exists at once. Release starts a delayed
 * recentring, which a new press or disabling the component cancels. Snapping is applied only when
 * an axis is read, so the stored reading stays smooth.
 */
#include "engine/ui/joystick.hpp"

#include <cmath>

#include "engine/ui/ui_frame.hpp"

namespace engine::ui {
namespace {

/// The angle in degrees (0…180) between a reading and straight up.
float AngleFromUp(Vec2 v) {
    const float len = v.Magnitude();
    // A vector this short has no usable direction, and dividing by its length could give NaN.
    if (len < 1e-15f) return 0;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    return std::acos(math::Clamp(v.y / len, -1.0f, 1.0f)) * kRad2Deg;
}

float Sign(float v) { return v > 0 ? 1.0f : -1.0f; }

}  // namespace

void Joystick::Awake() {
    PointerTarget& target = PointerTarget::Require(gameObject());
    // The stick follows the pointer (the first finger) only: a second finger landing on it while
    // the thumb steers must not snatch it.
    target.onPointerDown.Subscribe([this](const PointerEvent& e) {
        if (e.pointerId == 0) OnPointerDown(e);
    });
    target.onPointerUp.Subscribe([this](const PointerEvent& e) {
        if (e.pointerId == 0) OnPointerUp(e);
    });
    target.onDrag.Subscribe([this](const PointerEvent& e) {
        if (held_ && e.button == 0 && e.pointerId == 0) OnDrag(e);
    });
}

void Joystick::OnDisable() {
    // A stick switched off mid-drag never hears the release; it must not come back stuck.
    held_ = false;
    if (pendingReset_) StopCoroutine(pendingReset_);
    pendingReset_ = {};
    ResetStick();
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (e.button != 0) return;
    // A recentring left over from the last release would otherwise pull the stick back under the
    // new press.
    if (pendingReset_) StopCoroutine(pendingReset_);
    pendingReset_ = {};
    held_ = true;
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    UiRect* ring = background.Get();
    if (!ring) return;
    const Rect onScreen = ring->ScreenRect();
    const Vec2 radius = onScreen.size() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0) return;
    const Vec2 delta = e.position - onScreen.center();
    // Each axis is measured in its own radius, so the ring's edge reads 1 at any size: 50 pixels
    // right of centre on a ring 200 pixels wide gives 0.5.
    Vec2 v{delta.x / radius.x, delta.y / radius.y};
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    const float len = v.Magnitude();
    // Past the dead zone the reading keeps its length and is not rescaled: with a dead zone of
    // 0.2, 0.3 stays 0.3. Longer ones are cut to length 1, so (3, 4) becomes (0.6, 0.8).
    if (len <= deadZone) v = {};
    else if (len > 1) v = v / len;
    input_ = v;
    if (UiRect* knob = handle.Get()) {
        // The knob is placed in the ring's local units, not in the screen pixels used for the
        // reading.
        const Vec2 half = ring->LocalRect().size() * 0.5f;
        knob->anchoredPosition = {v.x * half.x * handleRange, v.y * half.y * handleRange};
    }
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.button != 0 || !held_) return;
    // The stick stops being held at once, but its last reading stays until the delay has passed.
    held_ = false;
    if (pendingReset_) StopCoroutine(pendingReset_);
    pendingReset_ = StartCoroutine(ResetAfterDelay());
}

Coroutine Joystick::ResetAfterDelay() {
    co_await WaitForSeconds(releaseResetDelay);
    // Forgets the id before the coroutine ends, so a later press does not try to stop a finished
    // one.
    pendingReset_ = {};
    ResetStick();
}

void Joystick::ResetStick() {
    input_ = {};
    if (UiRect* knob = handle.Get()) knob->anchoredPosition = {};
}

float Joystick::Snapped(float value, AxisOptions axis) const {
    if (value == 0) return 0;
    if (axisOptions == AxisOptions::Both) {
        // The angle splits the circle into eight sectors of 45 degrees. A reading of (0.3, 0.9)
        // lies about 18 degrees from up, so horizontal gives 0 and vertical gives 1.
        const float angle = AngleFromUp(input_);
        if (axis == AxisOptions::Horizontal && (angle < 22.5f || angle > 157.5f)) return 0;
        if (axis == AxisOptions::Vertical && angle > 67.5f && angle < 112.5f) return 0;
    }
    return Sign(value);
}

float Joystick::Horizontal() const { return snapX ? Snapped(input_.x, AxisOptions::Horizontal) : input_.x; }
float Joystick::Vertical() const { return snapY ? Snapped(input_.y, AxisOptions::Vertical) : input_.y; }

Vec2 Joystick::ScreenPointToLocal(Vec2 screen) const {
    UiRect* ring = background.Get();
    if (!ring) return {};
    const GameObject* parent = ring->transform().parent().Get();
    if (!parent) return ring->anchoredPosition;
    const UiFrame area = FrameOf(*parent);
    const auto local = area.ScreenToLocal(screen);
    // If the screen point cannot be mapped back, the ring keeps its present position.
    return local ? ring->AnchoredPositionFor(*local, area.rect) : ring->anchoredPosition;
}

}  // namespace engine::ui
