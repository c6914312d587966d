#pragma once
// A scene object: name, tag, layer, active flag, placement and the components attached to it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Runtime;

/// Which callbacks a component type overrides, so the loops only visit those (and physics knows
/// which objects hear of their contacts).
struct CallbackMask {
    bool update = false, lateUpdate = false, fixedUpdate = false, triggerEnter = false, start = false;
};
template <class T>
constexpr CallbackMask CallbackMaskOf() {
    return {!std::is_same_v<decltype(&T::Update), void (Component::*)()>,
            !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>,
            !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
            !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>,
            !std::is_same_v<decltype(&T::Start), void (Component::*)()>};
}

// Aligned to a cache line, which the layer and the transform open: placing ten thousand segments
// then reads one line per object.
class alignas(64) GameObject : public PoolAllocated {
    int layer_ = 0;
    Transform transform_;

public:
    GameObject(Runtime& runtime, ObjectId id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;
    /// Only shows the game to the player (a line of text it fills in) and takes no part in play:
    /// left out of Runtime::StateHash, so adding such a display leaves a seeded run's hash as it was.
    bool displayOnly = false;

    ObjectHandle handle() const { return ObjectHandle(id_); }
    /// The collision layer of the object's volumes (0..31).
    int layer() const { return layer_; }
    /// The physics keeps a copy beside each volume (a sync then need not visit the object), so the
    /// layer changes only through here.
    void SetLayer(int layer);
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent is active. Kept up to date on every activation and
    /// re-parenting, since the frame loop asks it of every behaviour every frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// A component here handles first contacts (enabled or not), so its volumes' contacts matter.
    bool HearsContacts() const { return contactListeners_ > 0; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Marked for destruction at the end of this frame (still reachable until then).
    bool IsBeingDestroyed() const { return pendingDestroy_; }
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }

    /// Attaches a new component; its Awake/OnEnable run at once when the object is active
    /// (or, while a scene or template is being built, once the whole build is done).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        ref.exactType_ = &typeid(T);
        Attach(std::move(owned), CallbackMaskOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    /// This object's component, else the first found depth-first among its children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Runtime& runtime() const { return *runtime_; }

private:
    friend class Runtime;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, CallbackMask mask);
    /// Recomputes activeInHierarchy from the parent's and passes a change down to the children.
    void RefreshActiveInHierarchy();
    /// The same under a parent (or none) whose effective state is `parentActive`.
    void RefreshActiveUnder(bool parentActive);

    Runtime* runtime_;
    ObjectId id_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::uint32_t contactListeners_ = 0;
    bool pendingDestroy_ = false;
    bool dontDestroyOnLoad_ = false;
    bool lifecycleDeferred_ = false;  // created during a build; lifecycle starts when the build ends
    std::uint32_t lifecycleRefreshedIn_ = 0;  // the last build whose lifecycle pass refreshed it
};

// Inline here, where GameObject is complete: behaviours reach their transform every frame.
inline Transform& Component::transform() const { return object_->transform(); }

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const ObjectHandle& h : transform_.children())
        if (GameObject* c = h.Get())
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (const ObjectHandle& h : transform_.children())
        if (GameObject* c = h.Get()) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent().Get())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
