#include "engine/core/game_object.hpp"

#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

GameObject::GameObject(Runtime& runtime, ObjectId id, std::string name_)
    : transform_(*this), name(std::move(name_)), runtime_(&runtime), id_(id) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = transform_.parent().Get();
    RefreshActiveUnder(!parent || parent->activeInHierarchy_);
}

void GameObject::RefreshActiveUnder(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;  // then every child's flag still holds too
    activeInHierarchy_ = now;
    for (const auto& c : components_) c->activeAndEnabled_ = now && c->enabled_;
    // The children hang from this very object: its new state is theirs to follow.
    for (const ObjectHandle& h : transform_.children())
        if (GameObject* child = h.Get()) child->RefreshActiveUnder(now);
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    runtime_->physics().LayerChanged(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    runtime_->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c, CallbackMask mask) {
    c->object_ = this;
    c->activeAndEnabled_ = c->enabled_ && activeInHierarchy_;
    c->awaitsStart_ = mask.start || mask.update || mask.lateUpdate || mask.fixedUpdate;
    if (mask.triggerEnter) ++contactListeners_;
    Component& ref = *c;
    // Room for a template's usual few at once, rather than growing one at a time.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    runtime_->OnComponentAttached(ref, mask);
}

}  // namespace engine
