/*
 * Each late update carries the static pressed flag over to the face's tint and scale and to the
 * halo's active state.
 */
#include "match/boost_button_look.hpp"

#include "engine/ui/ui_rect.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

bool BoostButtonLook::Pressed() { return GameController::speedBoostButtonIsPressed; }

void BoostButtonLook::LateUpdate() {
    const bool pressed = Pressed();
    if (engine::ui::Image* image = face.Get()) {
        image->color = pressed ? pressedTint : restingTint;
        // Drives the visual scale only, leaving sizeDelta and the layout alone.
        if (auto* r = image->gameObject().GetComponent<engine::ui::UiRect>())
            r->scale = pressed ? engine::Vec2{pressedScale, pressedScale} : engine::Vec2{1, 1};
    }
    if (engine::GameObject* h = halo.Get(); h && h->activeSelf() != pressed) h->SetActive(pressed);
}

}  // namespace Zendrik
