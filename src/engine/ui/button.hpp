#pragma once
// A pressable widget: onClick fires when the primary pointer goes down and comes up on it.
// The renderer tints the button's graphics by CurrentTint().
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/pointer_target.hpp"

namespace engine::ui {

enum class ButtonState { Normal, Pressed, Disabled };

class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;

    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// Held down by the primary pointer after a press that began on it.
    bool isPressed() const { return pressed_; }
    /// Its own flag, its canvas groups and its enabled state all allow it to respond.
    bool IsInteractable() const;
    ButtonState State() const;
    Color CurrentTint() const;

    /// A press from the keyboard or a pad: the click a pointer makes, while the button responds.
    /// True when it clicked.
    bool Press();

    void Awake() override;
    void OnDisable() override { pressed_ = armed_ = false; }

private:
    bool pressed_ = false;
    bool armed_ = false;  // the current primary press began while the button was responsive
};

}  // namespace engine::ui
