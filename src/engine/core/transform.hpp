#pragma once
// Local placement of a scene object and the world placement derived through its parents.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

/// Placements that the owner of a group of objects keeps side by side in arrays of its own, as
/// the truth (a snake's segments): a tracked transform reads its entry there, and writes to it
/// go through to the entry. The owner may put work off (moving them all later, in one pass over
/// the arrays); every read or write of a tracked placement first has that work done.
class PlacementTrack {
public:
    PlacementTrack() = default;
    PlacementTrack(const PlacementTrack&) = delete;
    PlacementTrack& operator=(const PlacementTrack&) = delete;
    virtual ~PlacementTrack() = default;

    /// The local placement of a tracked object. Position and rotation side by side, so a pass
    /// over them reads each entry's in two loads.
    struct Placement {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    static_assert(sizeof(Placement) == 40);
    std::vector<Placement> placements;  // by entry

    /// The arrays were written by their owner: tracked transforms read their entries afresh.
    /// Also counts as a change of a transform (Transform::GlobalVersion).
    void Changed();
    /// Brings every track up to date: what owners put off is done now.
    static void SettlePending() {
        if (!pending_.empty()) RunPending();
    }
    /// The owner put off work on this track, which `settle` does (for all tracks of its kind,
    /// calling Settled on each).
    void PutOff(void (*settle)());
    /// Work was put off on this track and is not done yet.
    bool waiting() const { return waiting_; }

protected:
    friend class Transform;
    /// What was put off on this track is done.
    void Settled() { waiting_ = false; }
    /// A tracked object can no longer be tracked (it gained a child or another parent): the
    /// owner hands all its entries back to their objects (Transform::Untrack).
    virtual void Lost(std::uint32_t entry) = 0;

private:
    static void RunPending();
    static inline std::vector<void (*)()> pending_;
    std::uint32_t version_ = 1;
    bool waiting_ = false;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { Pull(); return localPosition_; }
    Quat localRotation() const { Pull(); return localRotation_; }
    Vec3 localScale() const { Pull(); return localScale_; }
    void SetLocalPosition(Vec3 p) { Pull(); localPosition_ = p; Touch(); }
    void SetLocalRotation(Quat q) { Pull(); localRotation_ = q; Touch(); }
    void SetLocalScale(Vec3 s) { Pull(); localScale_ = s; Touch(); }

    // Inline for the usual case of parents that are all the identity (snake segments, pellets).
    Vec3 position() const { Pull(); return ParentIsWorldIdentity() ? localPosition_ : PositionThroughParent(); }
    Quat rotation() const { Pull(); return ParentIsWorldIdentity() ? localRotation_ : RotationThroughParent(); }
    /// The world scale as the product of the local scales up the hierarchy.
    Vec3 lossyScale() const { Pull(); return ParentIsWorldIdentity() ? localScale_ : ScaleThroughParent(); }
    /// The world position and rotation, with one look at the parents: a segment reads both of its
    /// own and of the one ahead every frame.
    void GetPositionAndRotation(Vec3& worldPosition, Quat& worldRotation) const {
        Pull();
        if (ParentIsWorldIdentity()) {
            worldPosition = localPosition_;
            worldRotation = localRotation_;
            return;
        }
        worldPosition = PositionThroughParent();
        worldRotation = RotationThroughParent();
    }
    /// The world position's x and y and the world scale's, with one look at the parents: what a
    /// trigger volume follows, and every volume does at every step.
    void PlanarPlacement(Vec2& position, Vec2& scale) const {
        Pull();
        if (ParentIsWorldIdentity()) {
            position = {localPosition_.x, localPosition_.y};
            scale = {localScale_.x, localScale_.y};
            return;
        }
        position = PositionThroughParent().xy();
        scale = ScaleThroughParent().xy();
    }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    /// Both at once, as SetPosition then SetRotation would set them, with one look at the parents.
    /// Inline for a childless object under identity parents: every segment, every frame.
    void SetPositionAndRotation(Vec3 world, Quat worldRotation) {
        Pull();
        if (!ParentIsWorldIdentity()) return SetPositionAndRotationThroughParent(world, worldRotation);
        localPosition_ = world;
        PlaceRotation(nullptr, worldRotation);
        Touch();
    }
    /// As SetPositionAndRotation(world, rotation.Normalized()), normalising only once: a placement
    /// under a parent normalises what it is given, so a blend placed at once (every segment, every
    /// frame) would otherwise be normalised twice.
    void SetPositionAndRotationNormalizing(Vec3 world, Quat rotation) {
        Pull();
        if (!ParentIsWorldIdentity()) return SetPositionAndRotationThroughParent(world, rotation);
        localPosition_ = world;
        localRotation_ = rotation.Normalized();
        Touch();
    }
    /// The heading in degrees: the z angle of the world rotation.
    float eulerZ() const { return rotation().ZAngle(); }
    void SetEulerZ(float degrees) { SetRotation(Quat::FromZ(degrees)); }
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quat::FromZ(degrees)); }
    /// The object's +x axis in the world (the way a snake head moves).
    Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().Rotate({0, 1, 0}); }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    ObjectHandle parent() const { return parent_; }
    /// The top of this object's hierarchy (itself when it has no parent).
    GameObject& root() const;
    /// Re-parents; keeps the world placement when `worldPositionStays`, else keeps the local one.
    void SetParent(ObjectHandle newParent, bool worldPositionStays = true);
    const std::vector<ObjectHandle>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t i) const { return i < children_.size() ? children_[i].Get() : nullptr; }
    GameObject* Find(std::string_view childName) const;
    GameObject& gameObject() const { return *owner_; }

    /// Grows whenever any transform changes; physics uses it to know when to re-sync volumes.
    static std::uint64_t GlobalVersion() { return version_; }

    /// From now on the placement lives in `track`'s entry `entry`, which takes the current local
    /// placement; false (and nothing changes) for an object with children (a tracked placement
    /// changes without telling them) or under parents that are not all the identity (its entry is
    /// its world placement too). Any change above it hands it back (PlacementTrack::Lost). The
    /// owner must Untrack it before the track goes.
    bool Track(PlacementTrack& track, std::uint32_t entry);
    /// The placement lives here again, as the track's entry last had it.
    void Untrack();
    bool tracked() const { return tracked_; }
    PlacementTrack* track() const { return track_; }
    std::uint32_t trackEntry() const { return trackEntry_; }

private:
    friend class Runtime;
    friend class PlacementTrack;
    /// Every change of the local placement goes through here. Only a parent is asked whether it
    /// is the identity (by its children), so one without children, like every segment, works
    /// that out when it gains its first child instead.
    void Touch() {
        ++version_;
        if (hasChildren_) KeepLocalIdentity();
        if (tracked_) Push();
    }
    /// A tracked placement is read from its entry, after any work put off on it is done.
    void Pull() const {
        if (tracked_) PullFromTrack();
    }
    void PullFromTrack() const;
    /// The local placement into the track's entry.
    void Push();
    void KeepLocalIdentity();
    void AddChild(ObjectHandle child);
    void RemoveChild(ObjectHandle child);
    /// RemoveChild for each of `leaving` (ordered by slot index), in one pass over the list.
    void RemoveChildren(std::span<const ObjectId> leaving);
    void SetPositionAndRotationThroughParent(Vec3 world, Quat worldRotation);
    /// Something changed whether this object's descendants have parents that are all the
    /// identity (it became or stopped being the identity, moved to another parent, or is going):
    /// they look again at their next placement. Only they can have cached the old answer.
    void ForgetDescendantsParentChecks();
    /// This placement and every parent's are the identity: world and local values coincide.
    /// Snake segments hang from such holders, so their world placement skips the arithmetic.
    bool IsWorldIdentity() const;
    /// There is no parent, or it and all of its parents are the identity. Cached until something
    /// above it changes: a segment moving every frame does not walk its parents every time, nor
    /// when a pellet elsewhere is placed or a segment of another snake comes or goes.
    bool ParentIsWorldIdentity() const { return parentChecked_ ? parentIdentity_ : RecheckParent(); }
    bool RecheckParent() const;
    Vec3 PositionThroughParent() const;
    Quat RotationThroughParent() const;
    Vec3 ScaleThroughParent() const;
    /// Null when ParentIsWorldIdentity(); else the parent.
    const GameObject* PlacingParent() const { return ParentIsWorldIdentity() ? nullptr : parent_.Get(); }
    /// Sets the local rotation for the world one, under `placingParent` (null: under identity
    /// parents, as of the check PlacingParent made).
    void PlaceRotation(const GameObject* placingParent, Quat world) {
        if (placingParent) localRotation_ = RotationUnder(*placingParent, world);
        else localRotation_ = parentAlive_ ? world.Normalized() : world;  // normalised as ever under a parent
    }
    static Quat RotationUnder(const GameObject& parent, Quat world);
    bool LocalIsIdentity() const;

    // What placing, moving and syncing a volume read comes first, in 45 bytes: with the object's
    // layer before it, they share the object's first cache line.
    // Mutable: a tracked transform copies its entry in when read.
    mutable Vec3 localPosition_{};
    mutable Quat localRotation_{};
    mutable Vec3 localScale_{1, 1, 1};
    mutable bool parentChecked_ = false;  // parentIdentity_ and parentAlive_ hold
    mutable bool parentIdentity_ = true;
    mutable bool parentAlive_ = false;
    // Kept by Touch, which every change of the three goes through, while there are children.
    bool localIdentity_ = true;
    bool hasChildren_ = false;  // !children_.empty(), beside the other flags that Touch reads
    bool tracked_ = false;      // track_ is set; in the first line, which every read looks at
    // Some object below may hold a cached parent check (or be tracked): set up the chain by every
    // check, cleared by the walk that forgets them. A hierarchy whose parts never asked (a pellet
    // switched on and placed) is then not walked at all.
    mutable bool belowChecked_ = false;
    std::vector<ObjectHandle> children_;
    GameObject* owner_;
    ObjectHandle parent_;
    PlacementTrack* track_ = nullptr;
    std::uint32_t trackEntry_ = 0;
    mutable std::uint32_t trackSeen_ = 0;  // the track's version the local fields hold
    static inline std::uint64_t version_ = 0;  // GlobalVersion
};

}  // namespace engine
