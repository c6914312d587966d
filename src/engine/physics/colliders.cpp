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

Vec2 Collider::WorldCenter() const { return CenterInWorld(transform(), center_); }

void Collider::SetCenter(Vec3 offset) {
    center_ = offset;
    if (attached()) SystemOf(*this).Refresh(*this);
}

void Collider::OnEnable() {
    PhysicsSystem& ps = SystemOf(*this);
    if (!ps.world().IsValid(volume_)) {
        // Made enabled and where the object is, as a sync would put it (Describe works it out the
        // same way), and registering fills its entry in: nothing more to do. Hundreds of pellets
        // come here in the first frame of a match.
        volume_ = ps.world().Create(Describe());
        ps.Register(*this);
        return;
    }
    ps.world().SetEnabled(volume_, true);
    Sync(ps.world());
    ps.Refresh(*this);
}

void Collider::OnDisable() {
    PhysicsSystem& ps = SystemOf(*this);
    if (ps.world().IsValid(volume_)) ps.world().SetEnabled(volume_, false);
    ps.Refresh(*this, false);  // also when going, while its flags still say enabled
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
    if (!attached()) return;
    PhysicsSystem& ps = SystemOf(*this);
    if (ps.world().IsValid(volume_)) ps.world().SetRadius(volume_, RadiusInWorld(transform(), r));
    ps.RadiusChanged(*this);
}

float SphereCollider::WorldRadius() const { return RadiusInWorld(transform(), radius_); }

physics::VolumeDesc SphereCollider::Describe() const {
    physics::VolumeDesc d;
    d.shape = physics::Shape::Sphere;
    // With one look at the parents, as a sync works them out.
    const Transform& t = transform();
    Vec2 position, scale;
    t.PlanarPlacement(position, scale);
    d.center = NoOffset(center_) ? position : t.TransformPoint(center_).xy();
    d.radius = RadiusForScale(radius_, scale);
    d.layer = gameObject().layer();
    d.listening = gameObject().HearsContacts();
    d.userData = reinterpret_cast<std::uintptr_t>(static_cast<const Collider*>(this));
    return d;
}

[[gnu::always_inline]] inline void SphereCollider::SyncSphere(physics::World& world) {
    // As CenterInWorld and RadiusInWorld work them out, from one look at the parents.
    const Transform& t = transform();
    Vec2 position, scale;
    t.PlanarPlacement(position, scale);
    const Vec2 c = NoOffset(center_) ? position : t.TransformPoint(center_).xy();
    world.SetSphere(volume_, c, RadiusForScale(radius_, scale), gameObject().layer());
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
    d.layer = gameObject().layer();
    d.listening = gameObject().HearsContacts();
    d.userData = reinterpret_cast<std::uintptr_t>(static_cast<const Collider*>(this));
    return d;
}

void BoxCollider::Sync(physics::World& world) {
    world.SetCenter(volume_, WorldCenter());
    world.SetHalfExtents(volume_, WorldHalfExtents());
    world.SetLayer(volume_, gameObject().layer());
}

// ---------------------------------------------------------------- system

void PhysicsSystem::Register(Collider& c) {
    const std::uint32_t slot = c.volume().index;
    if (slot == colliders_.size()) {  // mostly: the world's newest slot
        colliders_.push_back(nullptr);
        syncEntries_.emplace_back();
    } else if (slot > colliders_.size()) {
        colliders_.resize(std::size_t{slot} + 1, nullptr);
        syncEntries_.resize(colliders_.size());
    }
    if (!colliders_[slot]) ++colliderCount_;
    colliders_[slot] = &c;
    Refresh(c);
}

void PhysicsSystem::Refresh(Collider& c, bool syncs) {
    const std::uint32_t slot = c.volume().index;
    if (slot >= colliders_.size() || colliders_[slot] != &c) return;  // not registered (yet)
    SyncEntry& e = syncEntries_[slot];
    e.object = &c.gameObject();
    e.volume = c.volume();
    e.radius = 0;
    e.layer = c.gameObject().layer();
    if (!syncs || !c.isActiveAndEnabled()) {
        e.kind = SyncEntry::kSkip;
    } else if (c.sphere_ && NoOffset(c.center_)) {
        e.kind = SyncEntry::kPlainSphere;
        e.radius = static_cast<SphereCollider&>(c).radius_;
        SetTracking(e, c.transform());
    } else {
        e.kind = SyncEntry::kOther;
    }
}

void PhysicsSystem::RadiusChanged(SphereCollider& c) {
    const std::uint32_t slot = c.volume().index;
    if (slot >= colliders_.size() || colliders_[slot] != &c) return;  // not registered (yet)
    SyncEntry& e = syncEntries_[slot];
    // A sphere synced from its entry keeps its kind while it stays active and enabled (an offset
    // or a change of state refreshes the entry whole): only the radius is new.
    if ((e.kind == SyncEntry::kPlainSphere || e.kind == SyncEntry::kTrackedSphere) && c.isActiveAndEnabled())
        e.radius = c.radius_;
    else
        Refresh(c);
}

void PhysicsSystem::ReserveMore(std::size_t more) {
    world_.ReserveMore(more);
    colliders_.reserve(colliders_.size() + more);
    syncEntries_.reserve(syncEntries_.size() + more);
}

void PhysicsSystem::SetTracking(SyncEntry& e, const Transform& t) {
    if (e.kind != SyncEntry::kPlainSphere && e.kind != SyncEntry::kTrackedSphere) return;
    e.kind = t.tracked() ? SyncEntry::kTrackedSphere : SyncEntry::kPlainSphere;
    e.track = t.track();
    e.trackEntry = t.trackEntry();
}

void PhysicsSystem::TrackingChanged(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = ComponentCast<Collider>(c.get())) {
            const std::uint32_t slot = collider->volume().index;
            if (slot < colliders_.size() && colliders_[slot] == collider) SetTracking(syncEntries_[slot], o.transform());
        }
}

void PhysicsSystem::LayerChanged(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = ComponentCast<Collider>(c.get())) {
            const std::uint32_t slot = collider->volume().index;
            if (slot >= colliders_.size() || colliders_[slot] != collider) continue;
            syncEntries_[slot].layer = o.layer();
            world_.SetLayer(collider->volume(), o.layer());  // queries before the next sync see it too
        }
}

void PhysicsSystem::Unregister(Collider& c) {
    const std::uint32_t slot = c.volume().index;
    if (slot >= colliders_.size() || colliders_[slot] != &c) return;  // never registered, or gone already
    colliders_[slot] = nullptr;
    syncEntries_[slot] = {};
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
    // The tracks' arrays are read directly; what their owners put off may move them, which
    // counts as a change.
    PlacementTrack::SettlePending();
    if (syncedVersion_ == Transform::GlobalVersion()) return;
    // A tracked sphere (every segment) is synced from its entry and its track alone, a plain one
    // (every pellet) from its entry and its object, exactly as SyncSphere would; anything else by
    // its collider. Objects lie scattered over memory: the line of a plain sphere's object a few
    // slots on is asked for while this one syncs.
    constexpr std::size_t kAhead = 12;
    const SyncEntry* const entries = syncEntries_.data();
    for (std::size_t i = 0, n = syncEntries_.size(); i < n; ++i) {
        if (i + kAhead < n && entries[i + kAhead].kind == SyncEntry::kPlainSphere) __builtin_prefetch(entries[i + kAhead].object);
        const SyncEntry& e = entries[i];
        if (e.kind == SyncEntry::kTrackedSphere) {
            // As PlanarPlacement gives it for a tracked object, from the track's arrays.
            const PlacementTrack::Placement& p = e.track->placements[e.trackEntry];
            world_.SetLiveSphere(e.volume, p.position.xy(), RadiusForScale(e.radius, p.scale.xy()), e.layer);
        } else if (e.kind == SyncEntry::kPlainSphere) {
            const Transform& t = e.object->transform();
            Vec2 position, scale;
            t.PlanarPlacement(position, scale);
            world_.SetLiveSphere(e.volume, position, RadiusForScale(e.radius, scale), e.layer);
        } else if (e.kind == SyncEntry::kOther) {
            Collider* c = colliders_[i];
            if (c->sphere_) static_cast<SphereCollider*>(c)->SyncSphere(world_);
            else c->Sync(world_);
        }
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
