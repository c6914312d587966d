#pragma once
// Trigger-volume components: spheres for snakes, pellets and pickups, boxes for the field's border.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

class Collider : public Component {
public:
    /// Offset of the volume's centre from the object, in local units.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 offset);
    GameObject& owner() const { return gameObject(); }
    physics::VolumeId volume() const { return volume_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Pushes the object's current world placement into the physics world.
    virtual void Sync(physics::World& world) = 0;

protected:
    friend class PhysicsSystem;
    explicit Collider(bool sphere) : sphere_(sphere) {}
    virtual physics::VolumeDesc Describe() const = 0;
    Vec2 WorldCenter() const;
    Vec3 center_{};
    physics::VolumeId volume_;
    // Spheres are nearly every volume of a match: the system syncs them without a virtual call.
    const bool sphere_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : Collider(true), radius_(radius) {}
    /// The radius in the object's local units; the world radius follows the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float r);
    float WorldRadius() const;
    void Sync(physics::World& world) override;

protected:
    physics::VolumeDesc Describe() const override;

private:
    friend class PhysicsSystem;
    float radius_;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec2 size = {1, 1}) : Collider(false), size_(size) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    void Sync(physics::World& world) override;

protected:
    physics::VolumeDesc Describe() const override;

private:
    Vec2 WorldHalfExtents() const;
    Vec2 size_;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    float distance = 0;
};

/// Queries on the running game's physics world.
namespace Physics {
bool Raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit);
/// Every enabled volume on the layers of `layerMask` that overlaps the circle.
std::vector<Collider*> OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask);
/// The same into the caller's list (cleared first), for callers that query every frame and
/// keep one list to spare the allocations; in the order of their volumes' indices, unless the
/// caller has no use for an order.
void OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                   physics::QueryOrder order = physics::QueryOrder::ByIndex);
}  // namespace Physics

}  // namespace engine
