#pragma once
// An on-screen stick: press inside the control, drag, read Horizontal()/Vertical().
//
// Setup: the joystick object is the touchable area and needs a raycast target (a clear Image
// will do); `background` is the ring, a child of it; `handle` is the knob, a child of the ring
// anchored at its centre. A game subclass overrides OnPointerDown/OnPointerUp/OnDrag (calling
// these) to, say, move the ring to where the thumb lands using ScreenPointToLocal; a subclass
// that overrides Awake calls Joystick::Awake, which connects the pointer events.
#include "engine/core/coroutine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine::ui {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component {
public:
    Ref<UiRect> background;
    Ref<UiRect> handle;
    /// How far the knob travels, in ring radii, at full deflection.
    float handleRange = 1;
    /// Readings of this length or less count as zero.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    /// Read the axis as −1, 0 or 1 (eight-way style).
    bool snapX = false;
    bool snapY = false;
    /// Seconds after the primary release before the stick recentres (scaled time).
    float releaseResetDelay = 0.1f;

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    /// The raw reading: axis-filtered, normalised and dead-zoned, before snapping.
    Vec2 Reading() const { return input_; }
    bool isHeld() const { return held_; }

    /// The anchoredPosition that puts the ring's pivot on `screen` (in the ring's parent rect).
    Vec2 ScreenPointToLocal(Vec2 screen) const;

    virtual void OnPointerDown(const PointerEvent& e);
    virtual void OnPointerUp(const PointerEvent& e);
    /// Every frame the press is held, and once at the press.
    virtual void OnDrag(const PointerEvent& e);

    void Awake() override;
    void OnDisable() override;

protected:
    /// Back to rest: zero reading, knob at the ring's centre.
    void ResetStick();

private:
    Coroutine ResetAfterDelay();
    float Snapped(float value, AxisOptions axis) const;

    Vec2 input_{};
    bool held_ = false;
    CoroutineId pendingReset_;
};

}  // namespace engine::ui
