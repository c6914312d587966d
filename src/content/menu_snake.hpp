#pragma once
// The snake that swims across the menu in the player's chosen skin, with the player's name
// floating over its head as it does in a match.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/ui_rect.hpp"

namespace content {

class MenuSnake : public engine::Component {
public:
    /// Head first. Each follows the wave a fixed distance behind the one before it.
    std::vector<engine::Ref<engine::ui::UiRect>> parts;
    engine::Ref<engine::ui::UiRect> nameTag;
    float spacing = 38;       // canvas units between two parts along x
    float amplitude = 34;     // of the wave, canvas units
    float wavelength = 460;   // canvas units
    float speed = 1.4f;       // radians of phase per second

    void LateUpdate() override;

private:
    float phase_ = 0;
};

}  // namespace content
