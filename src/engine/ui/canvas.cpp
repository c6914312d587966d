/*
 * Converts between screen pixels and canvas units and lists the canvases to draw. Sizes and
 * conversions all go through ScaleFactor, which reads the current screen size on each call, so a
 * resize needs no notification. Enabling and disabling keep a shared registry up to date, and
 * InDrawOrder filters and sorts a copy of it.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"

namespace engine::ui {
namespace {

// Enabled canvases in enable order. Kept here rather than found by a scene search because the
// pointer is routed every frame and the scene holds far more objects than widgets.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Unregister(Canvas* c) { std::erase(Registry(), c); }

}  // namespace

// Leaves no dangling pointer in the registry even if OnDisable did not run first.
Canvas::~Canvas() { Unregister(this); }

void Canvas::OnEnable() {
    // Removing first rules out duplicates and moves a re-enabled canvas to the end.
    Unregister(this);
    Registry().push_back(this);
}

void Canvas::OnDisable() { Unregister(this); }

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Twice the reference width at the same height with match 0.5 gives 2^0.5, about 1.41, not the
    // plain average 1.5.
    return std::exp2(math::Lerp(logW, logH, match));
}

float Canvas::ExpandScaleFor(Vec2 screen, Vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    // A 1080x2400 screen on a 1080x1920 reference takes min(1, 1.25) = 1, so the canvas grows to
    // 1080x2400.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() const {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (scaleMode == CanvasScaleMode::Expand) return ExpandScaleFor(screen, referenceResolution);
    return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const { return screenPixels / ScaleFactor(); }
Vec2 Canvas::CanvasToScreen(Vec2 canvasUnits) const { return canvasUnits * ScaleFactor(); }

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> out;
    const Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return out;
    for (Canvas* c : Registry()) {
        // The registry is shared by the whole process, so canvases of another runtime are skipped
        // here.
        if (&c->gameObject().runtime() != rt || !c->isActiveAndEnabled()) continue;
        const GameObject* parent = c->transform().parent().Get();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        out.push_back(c);
    }
    // Stable, so equal orders stay in registry order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace engine::ui
