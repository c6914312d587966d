#pragma once
// Local placement of a scene object and the world placement derived through its parents.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    void SetLocalRotation(Quat q) { localRotation_ = q; Touch(); }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    // Inline for the usual case of parents that are all the identity (snake segments, pellets).
    Vec3 position() const { return ParentIsWorldIdentity() ? localPosition_ : PositionThroughParent(); }
    Quat rotation() const { return ParentIsWorldIdentity() ? localRotation_ : RotationThroughParent(); }
    /// The world scale as the product of the local scales up the hierarchy.
    Vec3 lossyScale() const { return ParentIsWorldIdentity() ? localScale_ : ScaleThroughParent(); }
    /// The world position and rotation, with one look at the parents: a segment reads both of its
    /// own and of the one ahead every frame.
    void GetPositionAndRotation(Vec3& worldPosition, Quat& worldRotation) const {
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
        if (!ParentIsWorldIdentity()) return SetPositionAndRotationThroughParent(world, worldRotation);
        localPosition_ = world;
        PlaceRotation(nullptr, worldRotation);
        Touch();
    }
    /// As SetPositionAndRotation(world, rotation.Normalized()), normalising only once: a placement
    /// under a parent normalises what it is given, so a blend placed at once (every segment, every
    /// frame) would otherwise be normalised twice.
    void SetPositionAndRotationNormalizing(Vec3 world, Quat rotation) {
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

private:
    friend class Runtime;
    /// Every change of the local placement goes through here. Only a parent is asked whether it
    /// is the identity (by its children), so one without children, like every segment, works
    /// that out when it gains its first child instead.
    void Touch() {
        ++version_;
        if (hasChildren_) KeepLocalIdentity();
    }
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
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable bool parentChecked_ = false;  // parentIdentity_ and parentAlive_ hold
    mutable bool parentIdentity_ = true;
    mutable bool parentAlive_ = false;
    // Kept by Touch, which every change of the three goes through, while there are children.
    bool localIdentity_ = true;
    bool hasChildren_ = false;  // !children_.empty(), beside the other flags that Touch reads
    std::vector<ObjectHandle> children_;
    GameObject* owner_;
    ObjectHandle parent_;
    static inline std::uint64_t version_ = 0;  // GlobalVersion
};

}  // namespace engine
