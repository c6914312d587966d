#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas_group.hpp"

namespace engine::ui {

Color Graphic::EffectiveColor() const {
    return color.WithAlpha(color.a * CanvasGroup::EffectiveAlpha(gameObject()));
}

}  // namespace engine::ui
