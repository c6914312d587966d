#pragma once
// Connects collider components to the physics world: keeps volumes in step with their objects
// and delivers first contacts to the components of both objects.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace engine {

class Collider;
class GameObject;
class PlacementTrack;
class SphereCollider;
class Transform;

class PhysicsSystem {
public:
    physics::World& world() { return world_; }
    void Register(Collider& c);
    void Unregister(Collider& c);
    /// What a sync reads of the collider changed: whether it is active and enabled, its size, its
    /// offset. Called by the collider itself; `syncs` false when it is switching off.
    void Refresh(Collider& c, bool syncs = true);
    /// The sphere's radius changed and nothing else: what Refresh would do, for less.
    void RadiusChanged(SphereCollider& c);
    /// Room for `more` colliders beyond the volume slots there now, reserved at once (a scene about
    /// to make hundreds): memory only, nothing else changes.
    void ReserveMore(std::size_t more);
    /// Copies every moved object's placement into its volume (skipped when nothing moved).
    void SyncTransforms();
    /// One fixed step: sync, find new contacts, call OnTriggerEnter on both sides.
    void Step();
    std::size_t ColliderCount() const { return colliderCount_; }
    Collider* FromVolume(physics::VolumeId id) const;
    /// The object's first contact handler arrived: its volumes' contacts now matter.
    void ListenersChanged(GameObject& o);
    /// The object's placement started or stopped living in a PlacementTrack: its spheres are
    /// synced from the track's arrays while it does, without a look at the transform.
    void TrackingChanged(GameObject& o);
    /// The object moved to another collision layer: so do its volumes, at once.
    void LayerChanged(GameObject& o);

    /// On: a query first copies every moved object's placement, so it sees this very moment.
    /// Off: queries see the volumes as the last fixed step left them, which spares a full copy
    /// per query when many objects move and query in turn (the match's bots).
    bool autoSyncTransforms = true;

private:
    physics::World world_;
    // By volume slot (null where none): a sync then writes the world's arrays in order, not at
    // random, and leaving needs no search.
    std::vector<Collider*> colliders_;
    /// What a sync needs of the collider of each slot, kept here so that a sync of the usual sphere
    /// (no offset) reads only this and its object, not the collider as well: ten thousand
    /// segments and pellets lie scattered over memory, and every line read at each step counts.
    struct SyncEntry {
        GameObject* object = nullptr;
        // A plain sphere of a tracked object: its entry in the track (world placement, since a
        // tracked object's parents are all the identity).
        const PlacementTrack* track = nullptr;
        physics::VolumeId volume;
        float radius = 0;
        std::uint32_t trackEntry = 0;
        int layer = 0;  // the object's, kept here so that a tracked sphere's sync never visits it
        enum Kind : std::uint8_t { kSkip, kPlainSphere, kTrackedSphere, kOther } kind = kSkip;
    };
    static void SetTracking(SyncEntry& e, const Transform& t);
    bool Registered(const Collider& c) const;
    template <typename Visit>
    void ForEachRegistered(GameObject& o, Visit&& visit);
    /// Every change of a slot's entry goes through here, which keeps the tracks' lists and
    /// bySlot_ in step with it.
    template <typename Change>
    void Rewrite(std::uint32_t slot, Change&& change);
    std::vector<SyncEntry> syncEntries_;

    // The tracked spheres again, by track and entry: a sync walks them in each track's own order,
    // reading its arrays front to back rather than one scattered entry per volume slot, and reads
    // nothing of their slots' entries.
    struct TrackedSphere {
        physics::VolumeId volume;  // none where the entry has no sphere
        float radius = 0;
        int layer = 0;
    };
    struct TrackedSpheres {
        const PlacementTrack* track = nullptr;
        std::vector<TrackedSphere> byEntry;
        std::size_t count = 0;  // of volumes in byEntry; a track with none is not listed
    };
    TrackedSpheres* SpheresOf(const PlacementTrack* track);
    /// Lists the slot's sphere with its track if it is a tracked one, else marks it in bySlot_;
    /// Unfile undoes that.
    void File(std::uint32_t slot);
    void Unfile(std::uint32_t slot);
    std::vector<TrackedSpheres> tracks_;
    // By slot: 1 where the sync goes by the slot's entry (whatever the tracks do not hold).
    std::vector<std::uint8_t> bySlot_;
    std::vector<std::uint32_t> rest_;  // those slots, listed afresh at each sync
    /// A sync (`beforeStep`: a whole one, right before the world's Step) and its two halves: the
    /// tracks' spheres, then every other slot.
    template <bool beforeStep>
    void Sync();
    template <bool beforeStep>
    void SyncTracks();
    void SyncRest();
    std::size_t colliderCount_ = 0;
    std::vector<physics::ContactPair> begun_;
    std::uint64_t syncedVersion_ = ~0ull;
};

}  // namespace engine
