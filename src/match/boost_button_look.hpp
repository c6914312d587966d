#pragma once
// How the touch boost button looks while held: its face sinks a little and darkens, and a warm
// halo lights up behind it, so a thumb on the glass can see the press has taken.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"

namespace Zendrik {

class BoostButtonLook : public engine::Component {
public:
    engine::Ref<engine::ui::Image> face;
    engine::ObjectHandle halo;
    engine::Color restingTint{1, 0.75f, 0.3f, 1};
    engine::Color pressedTint{0.95f, 0.55f, 0.15f, 1};
    float pressedScale = 0.9f;

    /// True while the button is held (the frame's look follows it).
    static bool Pressed();

    void LateUpdate() override;
};

}  // namespace Zendrik
