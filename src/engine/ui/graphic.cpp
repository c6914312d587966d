/*
 * Lists live graphics from constructor to destructor, and fades their colour by the canvas groups.
 */
#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas_group.hpp"

namespace engine::ui {
namespace {
std::vector<const Graphic*>& Registry() {
    // Built on first use, so even a graphic constructed during static initialisation finds it
    // ready.
    static std::vector<const Graphic*> graphics;
    return graphics;
}
}  // namespace

Graphic::Graphic() { Registry().push_back(this); }
Graphic::~Graphic() { std::erase(Registry(), this); }
const std::vector<const Graphic*>& Graphic::All() { return Registry(); }

Color Graphic::EffectiveColor() const {
    return color.WithAlpha(color.a * CanvasGroup::EffectiveAlpha(gameObject()));
}

}  // namespace engine::ui
