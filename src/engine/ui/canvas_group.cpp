/*
 * Combines the settings of the enabled groups from an object up to its root, by product for alpha
 * and by logical and for the switches.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/math.hpp"

namespace engine::ui {
namespace {

template <class F>
void ForEachGroupUp(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->transform().parent().Get())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) f(*g);
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { a *= math::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    // One group switched off decides it; a group further down cannot switch it back on.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine::ui
