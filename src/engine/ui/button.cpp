#include "engine/ui/button.hpp"

#include <utility>

#include "engine/ui/canvas_group.hpp"

namespace engine::ui {

void Button::Awake() {
    PointerTarget& target = PointerTarget::Require(gameObject());
    target.onPointerDown.Subscribe([this](const PointerEvent& e) {
        if (e.button == 0) pressed_ = armed_ = IsInteractable();
    });
    target.onPointerUp.Subscribe([this](const PointerEvent& e) {
        if (e.button == 0) pressed_ = false;
    });
    target.onPointerClick.Subscribe([this](const PointerEvent& e) {
        // Both ends must find the button responsive: a press made while it was disabled does not
        // turn into a click because it became enabled before the release.
        if (e.button != 0 || !std::exchange(armed_, false)) return;
        if (IsInteractable()) onClick.Raise();
    });
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

ButtonState Button::State() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    return pressed_ ? ButtonState::Pressed : ButtonState::Normal;
}

Color Button::CurrentTint() const {
    switch (State()) {
    case ButtonState::Pressed: return pressedTint;
    case ButtonState::Disabled: return disabledTint;
    case ButtonState::Normal: break;
    }
    return normalTint;
}

}  // namespace engine::ui
