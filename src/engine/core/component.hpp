#pragma once
// The base of every behaviour: lifecycle callbacks, timed sequences and calls by name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object_pool.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Component;

/// A class's table of methods that can be called by name ("UpdateLeaderboard" → the member).
struct CallTable {
    std::string_view className;
    std::vector<std::pair<std::string_view, std::function<void(Component&)>>> entries;
    const std::function<void(Component&)>* Find(std::string_view name) const {
        for (const auto& e : entries)
            if (e.first == name) return &e.second;
        return nullptr;
    }
};

template <class Self>
struct CallEntry {
    std::string_view name;
    void (Self::*method)();
};

template <class Self>
CallTable MakeCallTable(std::string_view className, std::initializer_list<CallEntry<Self>> calls) {
    CallTable table{className, {}};
    for (const auto& c : calls) {
        auto method = c.method;
        table.entries.emplace_back(c.name, [method](Component& self) { (static_cast<Self&>(self).*method)(); });
    }
    return table;
}

/// Inside a component class: `ENGINE_CALLS(GameController, ENGINE_CALL(UpdateMinimumBodyparts))`.
#define ENGINE_CALLS(Class, ...)                                                                  \
    const ::engine::CallTable& Calls() const override {                                           \
        using Self = Class;                                                                       \
        static const ::engine::CallTable table = ::engine::MakeCallTable<Self>(#Class, {__VA_ARGS__}); \
        return table;                                                                             \
    }
#define ENGINE_CALL(method) ::engine::CallEntry<Self>{#method, &Self::method}

class Component : public PoolAllocated {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    /// Whether it has been added to an object yet (a component is made before it is added).
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const;  // inline, in game_object.hpp
    ObjectHandle objectHandle() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this behaviour; OnEnable/OnDisable run when that changes its effective state.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Lifecycle, each called by the frame loop:
    /// Once, when the object is first active (at creation, or when first activated).
    virtual void Awake() {}
    /// Each time the behaviour becomes active and enabled.
    virtual void OnEnable() {}
    /// Each time it stops being active and enabled, and before destruction.
    virtual void OnDisable() {}
    /// Once, before its first per-frame step.
    virtual void Start() {}
    /// Every frame.
    virtual void Update() {}
    /// Every frame, after every object's Update.
    virtual void LateUpdate() {}
    /// Every fixed step (0.02 s of scaled time by default).
    virtual void FixedUpdate() {}
    /// Once per new contact between a trigger volume of this object and another one.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// When the object is destroyed (at the end of the frame).
    virtual void OnDestroy() {}

    /// Starts a sequence; it runs at once until its first wait.
    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    /// Calls the method registered under `name` after `delay` seconds of scaled time.
    void Invoke(std::string_view name, float delay);
    /// Calls it after `delay`, then every `interval` seconds.
    void InvokeRepeating(std::string_view name, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    /// The class's table of callable names; classes fill it with ENGINE_CALLS.
    virtual const CallTable& Calls() const;
    /// A readable class name for log lines.
    std::string TypeName() const;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    bool startedCoroutine_ = false;  // lets a switch-off skip the search for sequences it never had
    // It has a Start or a per-frame step, which waits for the start: only then is it queued for
    // one. A volume or a picture has neither, and a pellet brings one of each.
    bool awaitsStart_ = true;
    // enabled_ and the object's activeInHierarchy together, kept beside the other flags the frame
    // loop reads: following object_ for every behaviour of every list misses the cache.
    bool activeAndEnabled_ = false;
    const std::type_info* exactType_ = nullptr;  // its own class, set when it is added
    std::uint32_t classSlot_ = 0;  // where the runtime lists it among its class's members

    template <class T>
    friend T* ComponentCast(Component* c);
};

namespace detail {
/// Whether a component of class `type` is a T. Worked out once per class with a cast and kept:
/// lookups by type run every frame, and a cast that fails walks the whole class tree.
template <class T>
bool IsKindOf(const std::type_info& type, const Component& c) {
    struct Known {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    thread_local std::vector<Known> known;  // the few classes T is ever asked of
    for (const Known& k : known)
        if (k.type == &type) return k.is;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    known.push_back({&type, is});
    return is;
}
}  // namespace detail

/// The component `c` (not null) as a T, or null when it is not one: what dynamic_cast answers,
/// faster.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) return c;
    if (!c->exactType_) return dynamic_cast<T*>(c);
    if (c->exactType_ == &typeid(T)) return static_cast<T*>(c);
    return detail::IsKindOf<T>(*c->exactType_, *c) ? static_cast<T*>(c) : nullptr;
}

}  // namespace engine
