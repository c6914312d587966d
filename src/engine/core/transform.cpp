#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {
namespace {
Quat Conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
float SafeInverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }
}  // namespace

void PlacementTrack::Changed() {
    ++version_;
    ++Transform::version_;
}

void PlacementTrack::PutOff(void (*settle)()) {
    waiting_ = true;
    if (std::find(pending_.begin(), pending_.end(), settle) == pending_.end()) pending_.push_back(settle);
}

void PlacementTrack::RunPending() {
    // Taken off the list before the work, which may read tracked placements itself.
    while (!pending_.empty()) {
        void (*settle)() = pending_.back();
        pending_.pop_back();
        settle();
    }
}

bool Transform::Track(PlacementTrack& track, std::uint32_t entry) {
    if (tracked_ || hasChildren_ || !ParentIsWorldIdentity()) return false;
    track_ = &track;
    trackEntry_ = entry;
    tracked_ = true;
    Push();
    owner_->runtime().physics().TrackingChanged(*owner_);
    return true;
}

void Transform::Untrack() {
    if (!tracked_) return;
    Pull();
    tracked_ = false;
    track_ = nullptr;
    owner_->runtime().physics().TrackingChanged(*owner_);
}

void Transform::PullFromTrack() const {
    if (track_->waiting_) PlacementTrack::SettlePending();
    if (trackSeen_ == track_->version_) return;
    const PlacementTrack::Placement& p = track_->placements[trackEntry_];
    localPosition_ = p.position;
    localRotation_ = p.rotation;
    localScale_ = p.scale;
    trackSeen_ = track_->version_;
}

void Transform::Push() {
    track_->placements[trackEntry_] = {localPosition_, localRotation_, localScale_};
    trackSeen_ = track_->version_;
}

void Transform::ForgetDescendantsParentChecks() {
    if (!belowChecked_) return;
    // Cleared first: a check made during the walk (a track handing its entries back) sets it again.
    belowChecked_ = false;
    for (const ObjectHandle& h : children_)
        if (GameObject* child = h.Get()) {
            Transform& t = child->transform_;
            // A tracked placement is world and local at once, under parents that are all the
            // identity: something above changed, so it is handed back.
            if (t.tracked_) {
                t.track_->Lost(t.trackEntry_);
                t.Untrack();
            }
            t.parentChecked_ = false;
            t.ForgetDescendantsParentChecks();
        }
}

bool Transform::LocalIsIdentity() const {
    return localPosition_ == Vec3{} && localRotation_ == Quat{} && localScale_ == Vec3{1, 1, 1};
}

void Transform::KeepLocalIdentity() {
    const bool wasIdentity = localIdentity_;
    localIdentity_ = LocalIsIdentity();
    // Children cache only whether their parents are all the identity, so a moving head with
    // children leaves them valid; becoming or ceasing to be the identity does not.
    if (wasIdentity != localIdentity_) ForgetDescendantsParentChecks();
}

bool Transform::RecheckParent() const {
    const GameObject* parent = parent_.Get();
    parentAlive_ = parent != nullptr;
    parentIdentity_ = !parent || parent->transform().IsWorldIdentity();
    parentChecked_ = true;
    // Every parent up the chain learns that something below holds a check; those already marked
    // have their parents marked too.
    for (const GameObject* p = parent; p && !p->transform_.belowChecked_; p = p->transform_.parent_.Get())
        p->transform_.belowChecked_ = true;
    return parentIdentity_;
}

bool Transform::IsWorldIdentity() const {
    for (const Transform* t = this;;) {
        if (!t->localIdentity_) return false;
        const GameObject* parent = t->parent_.Get();
        if (!parent) return true;
        t = &parent->transform();
    }
}

// Each shortcut below gives exactly what the full arithmetic gives for an identity parent.

Vec3 Transform::TransformPoint(Vec3 local) const {
    Pull();
    Vec3 p = localPosition_ + localRotation_.Rotate(Scale(localScale_, local));
    if (const GameObject* parent = PlacingParent()) return parent->transform().TransformPoint(p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Pull();
    Vec3 p = world;
    if (const GameObject* parent = parent_.Get()) p = parent->transform().InverseTransformPoint(world);
    Vec3 unrotated = Conjugate(localRotation_).Rotate(p - localPosition_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            unrotated.z * SafeInverse(localScale_.z)};
}

Vec3 Transform::PositionThroughParent() const { return parent_.Get()->transform().TransformPoint(localPosition_); }

Quat Transform::RotationThroughParent() const { return parent_.Get()->transform().rotation() * localRotation_; }

Vec3 Transform::ScaleThroughParent() const { return Scale(parent_.Get()->transform().lossyScale(), localScale_); }

void Transform::SetPosition(Vec3 world) {
    Pull();
    if (const GameObject* parent = PlacingParent()) localPosition_ = parent->transform().InverseTransformPoint(world);
    else localPosition_ = world;
    Touch();
}

void Transform::SetRotation(Quat world) {
    Pull();
    PlaceRotation(PlacingParent(), world);
    Touch();
}

Quat Transform::RotationUnder(const GameObject& parent, Quat world) {
    return (Conjugate(parent.transform().rotation()) * world).Normalized();
}

void Transform::SetPositionAndRotationThroughParent(Vec3 world, Quat worldRotation) {
    Pull();
    const GameObject* parent = PlacingParent();
    localPosition_ = parent ? parent->transform().InverseTransformPoint(world) : world;
    PlaceRotation(parent, worldRotation);
    Touch();
}

GameObject& Transform::root() const {
    GameObject* o = owner_;
    while (GameObject* p = o->transform().parent_.Get()) o = p;
    return *o;
}

void Transform::AddChild(ObjectHandle child) {
    // A tracked placement changes without telling children: it is handed back first.
    if (tracked_) {
        track_->Lost(trackEntry_);
        Untrack();
    }
    if (!hasChildren_) localIdentity_ = LocalIsIdentity();  // not kept while childless
    if (children_.capacity() == 0) children_.reserve(2);     // a template's parts come in twos
    children_.push_back(child);
    hasChildren_ = true;
}

void Transform::RemoveChild(ObjectHandle child) {
    // A child is listed once. Looked for from the back: the one leaving is mostly the newest (a
    // shed tail segment under a holder of hundreds).
    const auto found = std::find(children_.rbegin(), children_.rend(), child);
    if (found != children_.rend()) children_.erase(std::next(found).base());
    hasChildren_ = !children_.empty();
}

void Transform::RemoveChildren(std::span<const ObjectId> leaving) {
    if (leaving.size() == 1) return RemoveChild(ObjectHandle(leaving.front()));
    auto goes = [&](const ObjectHandle& h) {
        const ObjectId id = h.Id();
        const auto at = std::lower_bound(leaving.begin(), leaving.end(), id,
                                         [](const ObjectId& a, const ObjectId& b) { return a.index < b.index; });
        return at != leaving.end() && *at == id;
    };
    std::erase_if(children_, goes);
    hasChildren_ = !children_.empty();
}

void Transform::SetParent(ObjectHandle newParent, bool worldPositionStays) {
    GameObject* np = newParent.Get();
    // Refuse cycles: an object cannot go under itself or one of its descendants.
    for (GameObject* p = np; p; p = p->transform().parent_.Get())
        if (p == owner_) return;
    // Tracked placements are kept under one parent: handed back before another.
    if (tracked_) {
        track_->Lost(trackEntry_);
        Untrack();
    }
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    if (GameObject* old = parent_.Get()) old->transform_.RemoveChild(owner_->handle());
    parent_ = np ? newParent : ObjectHandle{};
    parentChecked_ = false;  // only this object and what hangs from it see other parents now
    ForgetDescendantsParentChecks();
    if (np) np->transform_.AddChild(owner_->handle());
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = np ? np->transform().lossyScale() : Vec3{1, 1, 1};
        localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                       worldScale.z * SafeInverse(ps.z)};
    }
    Touch();
    owner_->RefreshActiveInHierarchy();
    if (wasActive != owner_->activeInHierarchy()) owner_->runtime().OnActiveChanged(*owner_);
}

GameObject* Transform::Find(std::string_view childName) const {
    for (const ObjectHandle& h : children_)
        if (GameObject* c = h.Get(); c && c->name == childName) return c;
    return nullptr;
}

}  // namespace engine
