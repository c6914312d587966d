#pragma once
// Generation-checked references to scene objects and their components.
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Component;

/// {slot index, generation}; {0, 0} is "no object". A slot's generation grows when its object is
/// freed, so an id kept past the destruction never reaches the slot's next occupant.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

namespace detail {
/// Where a live object sits; the runtime owns the object and clears `object` before it goes.
struct ObjectSlot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
};
/// The slot table of the runtime that is current, kept by the runtime. Handles resolve through
/// it inline: segments and pellets follow several handles each per frame.
inline const std::vector<ObjectSlot>* currentSlots = nullptr;
}  // namespace detail

/// A reference to a scene object that tests as gone once the object has been destroyed.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(ObjectId id) : id_(id) {}
    /// The object, or null when there is none or it has been destroyed.
    GameObject* Get() const {
        const std::vector<detail::ObjectSlot>* slots = detail::currentSlots;
        if (!slots || id_.index >= slots->size()) return nullptr;
        const detail::ObjectSlot& s = (*slots)[id_.index];
        return s.generation == id_.generation ? s.object : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    ObjectId Id() const { return id_; }
    bool operator==(const ObjectHandle& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

/// The object a component sits on (defined with the component).
ObjectHandle HandleOf(const Component* component);

/// A reference to a component that tests as gone with its object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) : object_(component ? HandleOf(component) : ObjectHandle{}), ptr_(component) {}  // NOLINT
    T* Get() const { return object_.Get() ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return object_ == o.object_ && ptr_ == o.ptr_; }
    ObjectHandle Object() const { return object_; }
    void Reset() { object_.Reset(); ptr_ = nullptr; }

private:
    ObjectHandle object_;
    T* ptr_ = nullptr;
};

}  // namespace engine
