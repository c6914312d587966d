#include "bots/nickname_controller.hpp"

#include "engine/core/runtime.hpp"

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
}

}  // namespace Zendrik
