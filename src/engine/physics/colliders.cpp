#include "engine/physics/colliders.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/bit_cast.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

namespace {
PhysicsSystem& SystemOf(const Component& c) { return c.gameObject().runtime().physics(); }
}  // namespace

namespace {
/// offset == Vec3{} (±0 in every component, no NaN) from the bits, without a branch per component:
/// every volume asks it at every step.
[[gnu::always_inline]] inline bool NoOffset(Vec3 offset) {
    const std::uint32_t bits =
        BitCast<std::uint32_t>(offset.x) | BitCast<std::uint32_t>(offset.y) | BitCast<std::uint32_t>(offset.z);
    return (bits << 1) == 0;
}
// Shared by the getters and by Sync, which runs for every volume at every step.
[[gnu::always_inline]] inline Vec2 CenterInWorld(const Transform& t, Vec3 offset) {
    // Without an offset the centre is the object's position, which is inline for objects under
    // identity parents (every segment and pellet) and the same value as the full arithmetic.
    if (NoOffset(offset)) return t.position().xy();
    return t.TransformPoint(offset).xy();
}
[[gnu::always_inline]] inline float RadiusForScale(float radius, Vec2 scale) {
    return radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}
[[gnu::always_inline]] inline float RadiusInWorld(const Transform& t, float radius) {
    return RadiusForScale(radius, t.lossyScale().xy());
}
}  // namespace

Vec2 Collider::WorldCenter() const { return CenterInWorld(transform(), center); }

void Collider::OnEnable() {
    PhysicsSystem& ps = SystemOf(*this);
    if (!ps.world().IsValid(volume_)) {
        volume_ = ps.world().Create(Describe());
        ps.Register(*this);
    }
    ps.world().SetEnabled(volume_, true);
    Sync(ps.world());
}

void Collider::OnDisable() {
    PhysicsSystem& ps = SystemOf(*this);
    if (ps.world().IsValid(volume_)) ps.world().SetEnabled(volume_, false);
}

void Collider::OnDestroy() {
    PhysicsSystem& ps = SystemOf(*this);
    if (ps.world().IsValid(volume_)) {
        ps.world().Destroy(volume_);
        ps.Unregister(*this);
    }
    volume_ = {};
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    PhysicsSystem& ps = SystemOf(*this);
    if (ps.world().IsValid(volume_)) ps.world().SetRadius(volume_, WorldRadius());
}

float SphereCollider::WorldRadius() const { return RadiusInWorld(transform(), radius_); }

physics::VolumeDesc SphereCollider::Describe() const {
    physics::VolumeDesc d = physics::DefaultVolumeDesc();
    d.shape = physics::Shape::Sphere;
    d.center = WorldCenter();
    d.radius = WorldRadius();
    d.layer = gameObject().layer;
    d.listening = gameObject().HearsContacts();
    d.userData = reinterpret_cast<std::uintptr_t>(static_cast<const Collider*>(this));
    return d;
}

[[gnu::always_inline]] inline void SphereCollider::SyncSphere(physics::World& world) {
    // As CenterInWorld and RadiusInWorld work them out, from one look at the parents.
    const Transform& t = transform();
    Vec2 position, scale;
    t.PlanarPlacement(position, scale);
    const Vec2 c = NoOffset(center) ? position : t.TransformPoint(center).xy();
    world.SetSphere(volume_, c, RadiusForScale(radius_, scale), gameObject().layer);
}

void SphereCollider::Sync(physics::World& world) { SyncSphere(world); }

void BoxCollider::SetSize(Vec2 s) {
    size_ = s;
    PhysicsSystem& ps = SystemOf(*this);
    if (ps.world().IsValid(volume_)) ps.world().SetHalfExtents(volume_, WorldHalfExtents());
}

Vec2 BoxCollider::WorldHalfExtents() const {
    Vec3 s = transform().lossyScale();
    return {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f};
}

physics::VolumeDesc BoxCollider::Describe() const {
    physics::VolumeDesc d = physics::DefaultVolumeDesc();
    d.shape = physics::Shape::Box;
    d.center = WorldCenter();
    d.halfExtents = WorldHalfExtents();
    d.layer = gameObject().layer;
    d.listening = gameObject().HearsContacts();
    d.userData = reinterpret_cast<std::uintptr_t>(static_cast<const Collider*>(this));
    return d;
}

void BoxCollider::Sync(physics::World& world) {
    world.SetCenter(volume_, WorldCenter());
    world.SetHalfExtents(volume_, WorldHalfExtents());
    world.SetLayer(volume_, gameObject().layer);
}

// ---------------------------------------------------------------- system

void PhysicsSystem::Register(Collider& c) {
    const std::uint32_t slot = c.volume().index;
    if (slot >= colliders_.size()) colliders_.resize(std::size_t{slot} + 1, nullptr);
    if (!colliders_[slot]) ++colliderCount_;
    colliders_[slot] = &c;
}

void PhysicsSystem::Unregister(Collider& c) {
    const std::uint32_t slot = c.volume().index;
    if (slot >= colliders_.size() || colliders_[slot] != &c) return;  // never registered, or gone already
    colliders_[slot] = nullptr;
    --colliderCount_;
}

void PhysicsSystem::ListenersChanged(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = ComponentCast<Collider>(c.get()))
            world_.SetListening(collider->volume(), o.HearsContacts());
}

Collider* PhysicsSystem::FromVolume(physics::VolumeId id) const {
    if (!world_.IsValid(id)) return nullptr;
    return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(world_.GetUserData(id)));
}

void PhysicsSystem::SyncTransforms() {
    if (syncedVersion_ == Transform::GlobalVersion()) return;
    // Colliders and their objects lie scattered over memory: the lines of those a few slots on
    // are asked for while this one syncs (the collider's, and the object's of one whose collider
    // line has arrived by now).
    constexpr std::size_t kAhead = 16;
    Collider* const* colliders = colliders_.data();
    for (std::size_t i = 0, n = colliders_.size(); i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(colliders[i + kAhead]);  // a null one is harmless
        if (i + kAhead / 2 < n)
            if (const Collider* ahead = colliders[i + kAhead / 2]) __builtin_prefetch(&ahead->gameObject());
        Collider* c = colliders[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->sphere_) static_cast<SphereCollider*>(c)->SyncSphere(world_);
        else c->Sync(world_);
    }
    syncedVersion_ = Transform::GlobalVersion();
}

void PhysicsSystem::Step() {
    syncedVersion_ = ~0ull;  // layers and radii may change without a move
    SyncTransforms();
    begun_.clear();
    world_.Step(begun_);
    for (const physics::ContactPair& pair : begun_) {
        Collider* a = FromVolume(pair.a);
        Collider* b = FromVolume(pair.b);
        // A handler earlier in this step may have switched one side off (an eaten pellet).
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        auto deliver = [](Collider& self, Collider& other) {
            GameObject& o = self.gameObject();
            for (std::size_t i = 0; i < o.components().size(); ++i) {
                Component& c = *o.components()[i];
                if (c.isActiveAndEnabled()) c.OnTriggerEnter(other);
            }
        };
        // Both sides hear of an accepted contact, whatever the first side's handler did.
        deliver(*a, *b);
        deliver(*b, *a);
    }
}

namespace Physics {
bool Raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit) {
    PhysicsSystem& ps = Runtime::Current().physics();
    if (ps.autoSyncTransforms) ps.SyncTransforms();
    auto result = ps.world().Raycast(origin, direction, maxDistance, layerMask);
    if (!result) return false;
    hit.collider = ps.FromVolume(result->volume);
    hit.point = result->point;
    hit.distance = result->distance;
    return hit.collider != nullptr;
}

std::vector<Collider*> OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

void OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                   physics::QueryOrder order) {
    PhysicsSystem& ps = Runtime::Current().physics();
    if (ps.autoSyncTransforms) ps.SyncTransforms();
    thread_local std::vector<physics::VolumeId> ids;
    ids.clear();
    ps.world().OverlapSphere(center, radius, layerMask, ids, order);
    out.clear();
    for (physics::VolumeId id : ids)
        if (Collider* c = ps.FromVolume(id)) out.push_back(c);
}
}  // namespace Physics

}  // namespace engine
