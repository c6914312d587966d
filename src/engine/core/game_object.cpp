#include "engine/core/game_object.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

GameObject::GameObject(Runtime& runtime, ObjectId id, std::string name_)
    : name(std::move(name_)), runtime_(&runtime), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parent().Get())
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c, CallbackMask mask) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->OnComponentAttached(ref, mask);
}

}  // namespace engine
