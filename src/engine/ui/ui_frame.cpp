/*
 * Works out an object's rectangle and its transform to canvas units, and maps points between that
 * frame and the screen. FrameOf climbs the parents until it meets a canvas or runs out of them,
 * then builds each frame from its parent's on the way back. It stores nothing, so each call walks
 * the chain again.
 */
#include "engine/ui/ui_frame.hpp"

#include "engine/core/application.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine::ui {

Affine2 UiFrame::ToScreen() const {
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    return Affine2::Scale({s, s}) * toCanvas;
}

std::optional<Vec2> UiFrame::ScreenToLocal(Vec2 screen) const {
    const auto inverse = ToScreen().Inverse();
    // Without an inverse there is no local point, and ContainsScreenPoint then reports a miss.
    if (!inverse) return std::nullopt;
    return inverse->Apply(screen);
}

bool UiFrame::ContainsScreenPoint(Vec2 screen) const {
    const auto local = ScreenToLocal(screen);
    return local && rect.Contains(*local);
}

UiFrame FrameOf(const GameObject& object) {
    if (Canvas* c = object.GetComponent<Canvas>()) return {c->rect(), Affine2{}, c};
    const GameObject* parent = object.transform().parent().Get();
    UiFrame parentFrame;
    if (parent) {
        parentFrame = FrameOf(*parent);
    } else {
        parentFrame.rect = {{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    }
    const UiRect* r = object.GetComponent<UiRect>();
    if (!r) return parentFrame;
    return {r->LocalRectIn(parentFrame.rect), parentFrame.toCanvas * r->LocalToParent(parentFrame.rect),
            parentFrame.canvas};
}

}  // namespace engine::ui
