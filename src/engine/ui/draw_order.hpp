#pragma once
// The order widgets are drawn in, back to front: canvases by sorting order, then each canvas's
// tree depth-first with later siblings over earlier ones. The pointer goes to the reverse order.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class Canvas;

/// Active objects of one canvas tree (the canvas object first), back to front.
void AppendDrawOrder(const Canvas& canvas, std::vector<GameObject*>& out);
/// Active objects of every canvas, back to front.
std::vector<GameObject*> DrawOrder();

/// The object takes the pointer at `screen`: it has an enabled raycast-target graphic, no canvas
/// group above lets the pointer through, and the point is inside its rectangle.
bool TakesPointerAt(const GameObject& object, Vec2 screen);
/// The topmost object that takes the pointer at `screen`, or null.
GameObject* RaycastTopmost(Vec2 screen);

}  // namespace engine::ui
