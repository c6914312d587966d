/*
 * Finds or adds the pointer target that an object's components share.
 */
#include "engine/ui/pointer_target.hpp"

namespace engine::ui {

PointerTarget& PointerTarget::Require(GameObject& object) {
    if (PointerTarget* t = object.GetComponent<PointerTarget>()) return *t;
    return object.AddComponent<PointerTarget>();
}

}  // namespace engine::ui
