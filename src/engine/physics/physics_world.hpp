#pragma once
// The 2D trigger-volume world: spheres and axis-aligned boxes on collision layers, first-contact
// events at each fixed step, and sphere-overlap and ray queries. It knows nothing of scene objects;
// the collider components own one volume each and move it before every Step.
//
// Overlap means the interiors meet: two spheres overlap when the distance between their centres
// is strictly below the sum of their radii, so volumes that exactly touch do not overlap. A sphere
// overlaps a box when its centre's signed distance to the box is below its radius; two boxes when
// their intervals overlap strictly on both axes.
//
// Contacts are discrete: Step looks at where the volumes are at that moment and nowhere between.
// What is guaranteed is that every pair overlapping at a Step is seen at that Step; a volume that
// moves past another between two Steps without overlapping it at either is not reported.
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/bit_cast.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/broadphase_grid.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/pair_keys.hpp"
#include "engine/physics/scratch_array.hpp"
#include "engine/physics/volume_shapes.hpp"

namespace engine::physics {

/// {slot index, generation}; {0, 0} is "no volume". A slot's generation grows when its volume is
/// destroyed, so an id kept past the destruction never reaches the slot's next occupant.
struct VolumeId {
    std::uint32_t index = 0, generation = 0;
    explicit operator bool() const { return index != 0 || generation != 0; }
    bool operator==(const VolumeId&) const = default;
};

enum class Shape { Sphere, Box };

struct VolumeDesc {
    Shape shape = Shape::Sphere;
    Vec2 center;
    float radius = 0.5f;                 // spheres
    Vec2 halfExtents{0.5f, 0.5f};        // boxes
    int layer = 0;                       // 0..31
    bool enabled = true;
    bool listening = true;               // see World::SetListening
    std::uint64_t userData = 0;          // the owner's tag for the volume, handed back unchanged
};

VolumeDesc DefaultVolumeDesc();

/// A contact that began this step. Each unordered pair appears once, with a.index < b.index.
struct ContactPair {
    VolumeId a, b;
};

/// The order a sphere query hands its volumes back in: by index, or as the grid finds them, which
/// spares the sort for a caller that only asks whether any is there or treats each on its own.
enum class QueryOrder { ByIndex, Any };

struct RayHit {
    VolumeId volume;
    Vec2 point;
    float distance = 0;
};

class World {
public:
    World();

    /// A new volume. Out-of-range values (layer outside 0..31, a negative or non-finite size or
    /// centre) are logged and replaced: layer 0, size 0, centre (0, 0).
    VolumeId Create(const VolumeDesc& desc);
    /// Room for `more` volumes beyond the slots there now, so that making them does not grow the
    /// arrays step by step. Memory only.
    void ReserveMore(std::size_t more);
    /// Removes the volume and its contacts. Stale or empty ids are ignored.
    void Destroy(VolumeId id);
    /// How many volumes may move between steps with the queries still using the grid's copies of
    /// the others as they are.
    static constexpr std::size_t kFewMoved = 32;

    bool IsValid(VolumeId id) const {
        return id.index < liveGeneration_.size() && liveGeneration_[id.index] == id.generation && id.generation != 0;
    }

    // Setters ignore stale ids; a non-finite value (or a negative size, or a layer outside 0..31)
    // is logged and ignored. Getters of a stale id return zero, false, or layer −1.
    /// Inline: every volume moves through here at every fixed step.
    void SetCenter(VolumeId id, Vec2 center) {
        if (IsValid(id)) PlaceCenter(id.index, center);
    }
    Vec2 GetCenter(VolumeId id) const;
    /// A box keeps the radius but is sized by its half extents (and a sphere the other way round).
    void SetRadius(VolumeId id, float radius);
    float GetRadius(VolumeId id) const;
    void SetHalfExtents(VolumeId id, Vec2 halfExtents);
    Vec2 GetHalfExtents(VolumeId id) const;
    Shape GetShape(VolumeId id) const;
    /// A disabled volume takes part in nothing: no contacts, no queries. Disabling drops its
    /// contacts, so when it comes back every overlap it then has is a new contact.
    void SetEnabled(VolumeId id, bool enabled);
    bool IsEnabled(VolumeId id) const;
    /// Whether anyone hears of this volume's contacts. Two volumes that nobody listens to make no
    /// contact with each other, and finding their pairs is skipped: a match's body segments and
    /// pellets never pair up. A volume that starts listening reports only pairs that begin after.
    void SetListening(VolumeId id, bool listening);
    void SetLayer(VolumeId id, int layer);
    /// Centre, radius and layer in one call, as the three setters would do them in turn: what a
    /// sphere collider pushes at every step, so it is inline.
    void SetSphere(VolumeId id, Vec2 center, float radius, int layer) {
        if (IsValid(id)) SetLiveSphere(id, center, radius, layer);
    }
    /// SetSphere for an id known to be live: the physics system's, whose sync list holds each
    /// registered collider's volume for as long as it is registered.
    /// `allMoving`: MovingAll was called since the last Step, so the move need not be looked at.
    template <bool allMoving = false>
    void SetLiveSphere(VolumeId id, Vec2 center, float radius, int layer) {
        assert(IsValid(id));
        assert(!allMoving || !(gridCurrent_ | driftKnown_));
        const std::uint32_t s = id.index;
        if constexpr (allMoving) PlaceMovedCenter(s, center);
        else PlaceCenter(s, center);
        // Stored values are always valid, so a bad one differs and goes to its setter to be logged.
        // A sphere's half size is its radius, which spares reading its slot (a box's is not, and
        // its setter then compares the radius it keeps).
        if (half_[s].x != radius) SetRadius(id, radius);
        if (layer_[s] != layer) SetLayer(id, layer);
    }
    int GetLayer(VolumeId id) const;
    /// Inline: every contact and query result is handed back through it.
    std::uint64_t GetUserData(VolumeId id) const { return IsValid(id) ? userData_[id.index] : 0; }

    /// Whether volumes on the two layers make contacts (symmetric; every pair collides at first).
    /// Queries are filtered by their own layer mask instead.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    /// Bins every enabled volume and appends to `begun` the pairs that overlap now and did not at
    /// the previous Step, sorted by (a.index, b.index). A pair fires again only after it separated,
    /// or after one of its volumes was disabled or destroyed and came back. `begun` is the caller's:
    /// destroying volumes while going through it is safe.
    void Step(std::vector<ContactPair>& begun);
    /// Nearly every volume is about to move, and the next Step follows before any query: the
    /// grid's copies stop standing for the volumes at once, as they would when the first of them
    /// moved, and SetLiveSphere<true> then stores centres without asking whether each moved.
    void MovingAll() { gridCurrent_ = driftKnown_ = false; }

    /// Appends, in index order, every enabled volume on a layer of `layerMask` that a sphere at
    /// `center` of `radius` overlaps, by the volumes' current centres and sizes.
    void OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask, std::vector<VolumeId>& out,
                       QueryOrder order = QueryOrder::ByIndex) const;
    /// The nearest enabled volume on a layer of `layerMask` that the ray from `origin` along
    /// `direction` (any length but zero) enters within `maxDistance`; a volume containing the
    /// origin is hit at distance 0. Equally near hits go to the lower index. A ray that only grazes
    /// a volume's edge does not hit it.
    std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask) const;

    std::size_t VolumeCount() const { return volumeCount_; }
    std::size_t EnabledCount() const { return enabledCount_; }

private:
    struct Slot {
        float radius = 0;
        Vec2 halfExtents;
        std::uint32_t generation = 1;
        bool enabled = false;
    };

    Slot* Find(VolumeId id);
    const Slot* Find(VolumeId id) const;
    /// The id of a slot that holds a volume.
    VolumeId IdOf(std::uint32_t slot) const { return {slot, liveGeneration_[slot]}; }
    /// Queries find a volume through its cell of the last Step; one that has left the reach of
    /// that (new since, enabled since, moved or grown too far) is tested from its slot instead;
    /// the grid's entries stay as they are.
    void SetLoose(std::uint32_t slot) const;
    void AddToLooseLayer(std::uint32_t slot) const;
    /// Every loose slot whose current layer is in `layerMask`, once each.
    template <typename Visit>
    void ForEachLooseIn(std::uint32_t layerMask, Visit&& visit) const;
    /// The volume left the world (disabled or destroyed): its current contacts end.
    void MarkContactsReset(std::uint32_t slot);
    void SetHalf(std::uint32_t slot, Vec2 half);
    void PlaceCenter(std::uint32_t slot, Vec2 center) {
        // Whether the volume moved is a coin toss where still pellets and moving segments take
        // turns, so it is asked only when Moved would change anything: once the grid is stale
        // and its drift unknown (after the first volume of a step moved), Moved does nothing.
        // The same centre is stored again instead.
        if (!BothFinite(center)) [[unlikely]] {
            LogBadCenter(slot);
            return;
        }
        if (gridCurrent_ | driftKnown_) {
            const Vec2 was = center_[slot];
            if ((was.x != center.x) | (was.y != center.y)) Moved(slot);
        }
        center_[slot] = center;
    }
    /// PlaceCenter once the grid is stale and its drift unknown, when Moved does nothing.
    void PlaceMovedCenter(std::uint32_t slot, Vec2 center) {
        if (!BothFinite(center)) [[unlikely]] {
            LogBadCenter(slot);
            return;
        }
        center_[slot] = center;
    }
    /// While only a few binned volumes have moved since the Step, each of them is searched for on
    /// its own and the grid's copies still stand for all the others, so queries between steps keep
    /// the grid's fast paths (a pellet put back in play, while the bots search around themselves).
    /// Past that, queries widen their cell search by how far the volumes drifted.
    void Moved(std::uint32_t slot) {
        if (gridCurrent_ && looseSlots_.size() < kFewMoved) {
            if (!loose_[slot]) {  // one loose already: its copy is hidden, absent or passed over
                SetLoose(slot);
                staleCopies_ = true;
            }
            return;
        }
        gridCurrent_ = false;
        driftKnown_ = false;  // worked out when a query needs it
    }
    static void LogBadCenter(std::uint32_t slot);
    /// Both coordinates finite, asked of their bits at once: a float is finite unless its exponent
    /// bits are all set, and only then does one more at their lowest carry into the sign bit.
    static bool BothFinite(Vec2 v) {
        static_assert(sizeof(Vec2) == sizeof(std::uint64_t));
        constexpr std::uint64_t kExponents = 0x7F8000007F800000, kExponentOnes = 0x0080000000800000,
                                kSigns = 0x8000000080000000;
        return (((BitCast<std::uint64_t>(v) & kExponents) + kExponentOnes) & kSigns) == 0;
    }
    /// Whether a level binned at the last Step may hold volumes on the layers of `layerMask`; as
    /// long as no volume changed layer since, it holds only the layers it was binned with (the
    /// border's level, for one, holds nothing a bot's sensor looks for).
    bool LevelMayHold(const detail::BroadphaseGrid::Level& level, std::uint32_t layerMask) const {
        return layersChanged_ || (level.layers & layerMask) != 0;
    }
    bool Active(std::uint32_t slot) const { return flags_[slot] & detail::kSlotActive; }
    detail::VolumeBounds CurrentBounds(std::uint32_t slot) const {
        return {center_[slot], half_[slot], slot, layer_[slot], (flags_[slot] & detail::kSlotBox) != 0};
    }
    /// Brings levelDrift_ up to date after volumes moved since the last Step, and sets apart as
    /// loose those that moved more than a cell.
    void UpdateDrift() const;

    // Per slot: the hot arrays the grid and the queries read, and the rest. Every setter checks
    // its id against liveGeneration_ (the slot's generation while it holds a volume, else 0), a
    // compact array that keeps its size at hand, since every volume is moved through a setter at
    // every step.
    detail::ScratchArray<std::uint32_t> liveGeneration_;
    std::vector<std::uint64_t> userData_;  // apart from the slots too: every query result reads it
    std::vector<Vec2> center_, half_;         // half: the radius twice for a sphere
    std::vector<std::uint8_t> layer_, flags_;
    std::vector<Slot> slots_;
    std::vector<std::uint8_t> contactsReset_;
    std::vector<std::uint32_t> resetSlots_, freeSlots_;
    // Queries fill these in lazily, so moving volumes costs nothing until something asks.
    mutable std::vector<std::uint8_t> loose_;
    mutable std::vector<std::uint32_t> looseSlots_;
    // The loose slots again, by layer, so a query passes over the layers it does not ask for (the
    // hundreds of pellets made before the first Step, for every check of a spawn point for snakes).
    mutable std::array<std::vector<std::uint32_t>, 32> looseByLayer_;
    mutable std::uint32_t looseLayers_ = 0;  // the lists above that are not empty
    bool looseLayerChanged_ = false;         // a loose volume changed layer: the lists are stale
    mutable std::vector<float> levelDrift_;    // per grid level: how far its volumes moved since
    mutable bool driftKnown_ = true;
    // No binned volume changed since the last Step (none resized, changed layer, was disabled or
    // destroyed, and none moved but the few loose ones): the grid's copies are the volumes as they
    // are now, but for the loose ones (created, enabled or moved since), tested on their own. New
    // segments, made every few frames in a match, leave the grid current.
    bool gridCurrent_ = false;
    // Some loose volume moved since the Step and its copy in the grid is where it was. The sphere
    // search passes over such copies; the ray search, which keeps only the nearest, does not.
    bool staleCopies_ = false;
    bool layersChanged_ = false;               // a volume changed layer since the last Step
    std::array<std::uint32_t, kLayerCount> collisionMasks_{}, previousMasks_{};
    std::size_t volumeCount_ = 0, enabledCount_ = 0;

    detail::BroadphaseGrid grid_;
    detail::ScratchArray<std::uint64_t> newKeys_, sortScratch_;
};

}  // namespace engine::physics
