#include "engine/ui/draw_order.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_frame.hpp"

namespace engine::ui {
namespace {

void AppendTree(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.activeSelf()) return;
    out.push_back(&object);
    for (const ObjectHandle& h : object.transform().children())
        if (GameObject* child = h.Get()) AppendTree(*child, out);
}

bool HasRaycastGraphic(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled() && g->raycastTarget) return true;
    return false;
}

}  // namespace

void AppendDrawOrder(const Canvas& canvas, std::vector<GameObject*>& out) {
    if (canvas.isActiveAndEnabled()) AppendTree(canvas.gameObject(), out);
}

std::vector<GameObject*> DrawOrder() {
    std::vector<GameObject*> out;
    for (Canvas* c : Canvas::InDrawOrder()) AppendDrawOrder(*c, out);
    return out;
}

bool TakesPointerAt(const GameObject& object, Vec2 screen) {
    return object.activeInHierarchy() && HasRaycastGraphic(object) && CanvasGroup::BlocksRaycastsAt(object) &&
           FrameOf(object).ContainsScreenPoint(screen);
}

GameObject* RaycastTopmost(Vec2 screen) {
    const std::vector<GameObject*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (TakesPointerAt(**it, screen)) return *it;
    return nullptr;
}

}  // namespace engine::ui
