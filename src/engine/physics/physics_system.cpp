#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider_placement.hpp"
#include "engine/physics/colliders.hpp"

namespace engine {

using detail::NoOffset;
using detail::RadiusForScale;

void PhysicsSystem::Register(Collider& c) {
    const std::uint32_t slot = c.volume().index;
    if (slot == colliders_.size()) {  // mostly: the world's newest slot
        colliders_.push_back(nullptr);
        syncEntries_.emplace_back();
        bySlot_.push_back(0);
    } else if (slot > colliders_.size()) {
        colliders_.resize(std::size_t{slot} + 1, nullptr);
        syncEntries_.resize(colliders_.size());
        bySlot_.resize(colliders_.size(), 0);
    }
    if (!colliders_[slot]) ++colliderCount_;
    colliders_[slot] = &c;
    Refresh(c);
}

bool PhysicsSystem::Registered(const Collider& c) const {
    const std::uint32_t slot = c.volume().index;
    return slot < colliders_.size() && colliders_[slot] == &c;
}

template <typename Change>
void PhysicsSystem::Rewrite(std::uint32_t slot, Change&& change) {
    Unfile(slot);
    change(syncEntries_[slot]);
    File(slot);
}

void PhysicsSystem::Refresh(Collider& c, bool syncs) {
    if (!Registered(c)) return;  // not registered (yet)
    Rewrite(c.volume().index, [&](SyncEntry& e) {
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
    });
}

void PhysicsSystem::RadiusChanged(SphereCollider& c) {
    if (!Registered(c)) return;  // not registered (yet)
    const std::uint32_t slot = c.volume().index;
    SyncEntry& e = syncEntries_[slot];
    // A sphere synced from its entry keeps its kind while it stays active and enabled (an offset
    // or a change of state refreshes the entry whole): only the radius is new. A plain one is
    // listed nowhere else (hundreds of pellets set theirs up in the first frame).
    if (!c.isActiveAndEnabled()) Refresh(c);
    else if (e.kind == SyncEntry::kPlainSphere) e.radius = c.radius_;
    else if (e.kind == SyncEntry::kTrackedSphere) Rewrite(slot, [&](SyncEntry& entry) { entry.radius = c.radius_; });
    else Refresh(c);
}

void PhysicsSystem::ReserveMore(std::size_t more) {
    world_.ReserveMore(more);
    colliders_.reserve(colliders_.size() + more);
    syncEntries_.reserve(syncEntries_.size() + more);
    bySlot_.reserve(bySlot_.size() + more);
}

void PhysicsSystem::SetTracking(SyncEntry& e, const Transform& t) {
    if (e.kind != SyncEntry::kPlainSphere && e.kind != SyncEntry::kTrackedSphere) return;
    e.kind = t.tracked() ? SyncEntry::kTrackedSphere : SyncEntry::kPlainSphere;
    e.track = t.track();
    e.trackEntry = t.trackEntry();
}

template <typename Visit>
void PhysicsSystem::ForEachRegistered(GameObject& o, Visit&& visit) {
    for (const auto& c : o.components())
        if (auto* collider = ComponentCast<Collider>(c.get()))
            if (Registered(*collider)) visit(*collider, collider->volume().index);
}

void PhysicsSystem::TrackingChanged(GameObject& o) {
    ForEachRegistered(o, [&](Collider&, std::uint32_t slot) {
        Rewrite(slot, [&](SyncEntry& e) { SetTracking(e, o.transform()); });
    });
}

void PhysicsSystem::LayerChanged(GameObject& o) {
    ForEachRegistered(o, [&](Collider& c, std::uint32_t slot) {
        Rewrite(slot, [&](SyncEntry& e) { e.layer = o.layer(); });
        world_.SetLayer(c.volume(), o.layer());  // queries before the next sync see it too
    });
}

void PhysicsSystem::Unregister(Collider& c) {
    if (!Registered(c)) return;  // never registered, or gone already
    const std::uint32_t slot = c.volume().index;
    Rewrite(slot, [](SyncEntry& e) { e = {}; });
    colliders_[slot] = nullptr;
    --colliderCount_;
}

void PhysicsSystem::ListenersChanged(GameObject& o) {
    ForEachRegistered(o,
                      [&](Collider& c, std::uint32_t) { world_.SetListening(c.volume(), o.HearsContacts()); });
}

// ---------------------------------------------------------------- the tracks' spheres

PhysicsSystem::TrackedSpheres* PhysicsSystem::SpheresOf(const PlacementTrack* track) {
    for (TrackedSpheres& t : tracks_)
        if (t.track == track) return &t;
    return nullptr;
}

void PhysicsSystem::File(std::uint32_t slot) {
    const SyncEntry& e = syncEntries_[slot];
    bySlot_[slot] = e.kind != SyncEntry::kSkip;
    if (e.kind != SyncEntry::kTrackedSphere) return;
    TrackedSpheres* t = SpheresOf(e.track);
    if (!t) t = &tracks_.emplace_back(TrackedSpheres{e.track, {}, 0});
    if (t->byEntry.size() <= e.trackEntry) t->byEntry.resize(std::size_t{e.trackEntry} + 1);
    TrackedSphere& s = t->byEntry[e.trackEntry];
    if (s.volume) return;  // a second sphere of the same object: synced from its slot instead
    s = {e.volume, e.radius, e.layer};
    ++t->count;
    bySlot_[slot] = 0;
}

void PhysicsSystem::Unfile(std::uint32_t slot) {
    const SyncEntry& e = syncEntries_[slot];
    if (e.kind != SyncEntry::kTrackedSphere || bySlot_[slot]) return;
    TrackedSpheres* t = SpheresOf(e.track);
    if (!t || t->byEntry.size() <= e.trackEntry || t->byEntry[e.trackEntry].volume != e.volume) return;
    t->byEntry[e.trackEntry] = {};
    // A track with no sphere left may be gone soon: nothing may read it any more.
    if (--t->count == 0) {
        if (t != &tracks_.back()) *t = std::move(tracks_.back());
        tracks_.pop_back();
    }
}

// ---------------------------------------------------------------- sync and step

Collider* PhysicsSystem::FromVolume(physics::VolumeId id) const {
    if (!world_.IsValid(id)) return nullptr;
    return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(world_.GetUserData(id)));
}

void PhysicsSystem::SyncTransforms() { Sync<false>(); }

template <bool beforeStep>
void PhysicsSystem::Sync() {
    // The tracks' arrays are read directly; what their owners put off may move them, which
    // counts as a change.
    PlacementTrack::SettlePending();
    if constexpr (beforeStep) {
        // Everything is synced (layers and radii may change without a move), and the world's
        // Step follows at once, with no query between.
        world_.MovingAll();
    } else if (syncedVersion_ == Transform::GlobalVersion()) {
        return;
    }
    SyncTracks<beforeStep>();
    SyncRest();
    syncedVersion_ = Transform::GlobalVersion();
}

template <bool beforeStep>
void PhysicsSystem::SyncTracks() {
    // Every segment: from its track's arrays, track by track in the order of their entries, so
    // the placements are read front to back. As PlanarPlacement gives it for a tracked object.
    for (const TrackedSpheres& t : tracks_) {
        const PlacementTrack::Placement* const placements = t.track->placements.data();
        const std::size_t n = std::min(t.byEntry.size(), t.track->placements.size());
        const TrackedSphere* const spheres = t.byEntry.data();
        for (std::size_t j = 0; j < n; ++j) {
            const TrackedSphere& s = spheres[j];
            if (!s.volume) continue;
            const PlacementTrack::Placement& p = placements[j];
            world_.SetLiveSphere<beforeStep>(s.volume, p.position.xy(), RadiusForScale(s.radius, p.scale.xy()),
                                             s.layer);
        }
    }
}

void PhysicsSystem::SyncRest() {
    // The rest, a few hundred at most (pellets, heads, the border) among the segments' slots:
    // listed first from a byte per slot, eight at a time, then synced with the line of the object
    // a few on asked for ahead, since objects lie scattered over memory.
    rest_.clear();
    const std::uint8_t* const bySlot = bySlot_.data();
    const std::size_t slots = bySlot_.size();
    std::size_t i = 0;
    for (; i + 8 <= slots; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bySlot + i, sizeof eight);
        // Each byte is 0 or 1: one bit per slot to sync, at the bottom of its byte.
        static_assert(std::endian::native == std::endian::little, "slot i + k is byte k from the bottom");
        for (; eight != 0; eight &= eight - 1) {
            const std::size_t k = static_cast<std::size_t>(std::countr_zero(eight)) / 8;
            rest_.push_back(static_cast<std::uint32_t>(i + k));
        }
    }
    for (; i < slots; ++i)
        if (bySlot[i]) rest_.push_back(static_cast<std::uint32_t>(i));
    constexpr std::size_t kAhead = 8;
    const SyncEntry* const entries = syncEntries_.data();
    for (std::size_t r = 0, n = rest_.size(); r < n; ++r) {
        if (r + kAhead < n) __builtin_prefetch(entries[rest_[r + kAhead]].object);
        const std::uint32_t slot = rest_[r];
        const SyncEntry& e = entries[slot];
        if (e.kind == SyncEntry::kTrackedSphere) {  // one the tracks do not hold (see File)
            const PlacementTrack::Placement& p = e.track->placements[e.trackEntry];
            world_.SetLiveSphere(e.volume, p.position.xy(), RadiusForScale(e.radius, p.scale.xy()), e.layer);
        } else if (e.kind == SyncEntry::kPlainSphere) {
            // Exactly as the collider's own Sync, from the entry and the object alone.
            Vec2 position, scale;
            e.object->transform().PlanarPlacement(position, scale);
            world_.SetLiveSphere(e.volume, position, RadiusForScale(e.radius, scale), e.layer);
        } else {
            colliders_[slot]->Sync(world_);
        }
    }
}

void PhysicsSystem::Step() {
    Sync<true>();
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
