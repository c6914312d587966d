/*
 * Flattens the canvas trees into one back-to-front list and finds the widget under a screen point
 * by walking that list from its end. Parents come before their children and siblings keep their
 * order, so the reverse walk meets the topmost object first.
 */
#include "engine/ui/draw_order.hpp"

#include <algorithm>
#include <functional>

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_frame.hpp"

namespace engine::ui {
namespace {

void AppendTree(GameObject& object, std::vector<GameObject*>& out) {
    // An inactive object cuts off its whole subtree.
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

// TakesPointerAt, for an object known to hold a graphic that catches the pointer.
bool CatchingObjectTakesPointerAt(const GameObject& object, Vec2 screen) {
    // TakesPointerAt can be asked about any object, so the parents' active state is checked here
    // too, although the draw order already leaves inactive branches out.
    return object.activeInHierarchy() && CanvasGroup::BlocksRaycastsAt(object) &&
           FrameOf(object).ContainsScreenPoint(screen);
}

bool TakesPointerAt(const GameObject& object, Vec2 screen) {
    return HasRaycastGraphic(object) && CatchingObjectTakesPointerAt(object, screen);
}

GameObject* RaycastTopmost(Vec2 screen) {
    // The objects holding an enabled graphic that catches the pointer, by address.
    thread_local std::vector<const GameObject*> catching;
    // Only the capacity carries over from the last call; the pointers are collected afresh.
    catching.clear();
    for (const Graphic* g : Graphic::All())
        if (g->attached() && g->enabled() && g->raycastTarget) catching.push_back(&g->gameObject());
    // Sorted for the binary search below. An object with several catching graphics appears more
    // than once, which does not affect the lookup.
    std::sort(catching.begin(), catching.end(), std::less<>{});  // a total order even for pointers
    const std::vector<GameObject*> order = DrawOrder();
    // The lookup comes first, so the walk up the parents and the frame test run only for objects
    // that can catch the pointer.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (std::binary_search(catching.begin(), catching.end(), *it, std::less<>{}) &&
            CatchingObjectTakesPointerAt(**it, screen))
            return *it;
    return nullptr;
}

}  // namespace engine::ui
