/*
 * Keeps a name label over a moving object: binding stores a handle and the text, and each late
 * update resolves the handle again, moves the label and refits its font size to the main camera.
 */
#include "bots/nickname_controller.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"

namespace Zendrik {

void NicknameController::UpdateNicknameData(engine::GameObject* actor, const std::string& name) {
    targetToFollow = actor ? actor->handle() : engine::ObjectHandle{};
    nameToDisplay = name;
    if (actor && nameUI) nameUI->text = name;
}

void NicknameController::LateUpdate() {
    engine::GameObject* target = targetToFollow.Get();
    if (!target) {
        engine::Runtime::Current().Destroy(objectHandle());
        return;
    }
    transform().SetPosition(target->transform().position() + engine::Vec3{0, kHeightAboveHead, 0});
    if (engine::TextRenderer* text = nameUI.Get())
        if (const engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec2 half = camera->HalfExtents();
            // Half extents of 16 by 9 give a view of 9 and an em size of 0.45.
            const float view = std::min(half.x, half.y);
            if (view > 0) text->fontSize = EmSizeFor(view);
        }
}

}  // namespace Zendrik
