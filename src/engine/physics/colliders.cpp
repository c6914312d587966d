#include "engine/physics/colliders.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider_placement.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

namespace {
PhysicsSystem& SystemOf(const Component& c) { return c.gameObject().runtime().physics(); }
using detail::CenterInWorld;
using detail::NoOffset;
using detail::RadiusForScale;
using detail::RadiusInWorld;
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

void SphereCollider::Sync(physics::World& world) {
    // As CenterInWorld and RadiusInWorld work them out, from one look at the parents.
    const Transform& t = transform();
    Vec2 position, scale;
    t.PlanarPlacement(position, scale);
    const Vec2 c = NoOffset(center_) ? position : t.TransformPoint(center_).xy();
    world.SetSphere(volume_, c, RadiusForScale(radius_, scale), gameObject().layer());
}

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

}  // namespace engine
