#pragma once
// A snake's segments as the truth of where they are: their placements, smoothing velocities and
// whether each follows, side by side in arrays. A frame's follow step is put off until something
// first looks at a segment (or at the physics), and then every snake waiting moves at once, four
// chains interleaved, so the long chain of dependent arithmetic of one snake overlaps with
// another's. Each segment's arithmetic is the same as BodypartController::FollowTo, in the same order.
#include <cstdint>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"

namespace engine {
class GameObject;
}

namespace Zendrik {

class BodypartController;
class Snake;

class SegmentChain final : public engine::PlacementTrack {
public:
    explicit SegmentChain(Snake& snake) : snake_(&snake) {}
    ~SegmentChain() override;

    std::size_t size() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    const std::vector<engine::ObjectHandle>& objects() const { return objects_; }

    /// Takes `part` as the new tail: its placement, velocities and follow state move here. False
    /// (nothing taken) when its transform cannot be tracked.
    bool Append(engine::GameObject& part, BodypartController& bc);
    /// Hands every entry back to its object (placement) and controller (velocities); empty after.
    void HandBack();
    /// Hands the tail's entry back.
    void HandBackTail();
    /// The controller's follow state changed (enabled, disabled, started).
    void FollowsChanged(const BodypartController& bc);
    /// The entry of `bc`, or size() when it has none.
    std::size_t EntryOf(const BodypartController& bc) const;

    /// The frame's step toward a head at `headPosition` turned to `headRotation` (or no step of the
    /// first segment without a head), put off until a placement is next looked at.
    void Follow(bool hasHead, engine::Vec3 headPosition, engine::Quat headRotation,
                engine::math::SmoothDampFactors factors, float dt);
    bool pending() const { return pending_; }
    /// Every entry's scale set to `scale` at once.
    void SetAllScales(engine::Vec3 scale);

    /// Runs every chain's put-off step: what PlacementTrack::SettlePending calls.
    static void SettleAll();

private:
    void Lost(std::uint32_t entry) override;
    void Forget();  // no longer waiting
    /// Writes entry i back to its object and controller, if they are still there.
    void Release(std::size_t i);

    Snake* snake_;
    std::vector<engine::ObjectHandle> objects_;
    std::vector<BodypartController*> controllers_;  // valid while the entry is held (see Release)
    /// What the step needs of a segment besides its placement, in one load.
    struct FollowState {
        float velX = 0, velY = 0, rotDump = 0;
        std::uint32_t follows = 0;  // all bits set when it follows, so it serves as a lane mask
    };
    static_assert(sizeof(FollowState) == 16);
    std::vector<FollowState> states_;  // by entry

    // The step put off.
    bool pending_ = false;
    bool hasHead_ = false;
    engine::Vec3 headPosition_;
    engine::Quat headRotation_;
    engine::math::SmoothDampFactors factors_;
    float dt_ = 0;

    friend struct ChainLane;
};

}  // namespace Zendrik
