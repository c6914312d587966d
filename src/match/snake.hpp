#pragma once
// What the player's snake and the bots share: the segment chain, growth, thickness, speed and death.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "match/segment_chain.hpp"

namespace Zendrik {

class BodypartController;

class Snake : public engine::Component {
public:
    float moveSpeed;  // set from GameController::moveSpeedMax at construction
    float moveSpeedBoost = 1;
    float rotationSpeed = 3;
    float rotationSpeedBoostPenalty = 1;
    float bodypartsFollowDelay = 0;
    float sizeBasedSpeedPenalty = 0.0015f;
    std::int32_t currentFoodToBodypartCounter = 0;
    std::int32_t bodyReduceCounter = 0;
    std::int32_t framesNeededForBodyReduce = 100;
    std::int32_t minimumBodyparts = 3;
    engine::Vec3 targetPosition{};
    engine::Vec3 myDirection{};
    engine::Ref<engine::SpriteRenderer> headShape;
    engine::ObjectHandle headPart;
    engine::Prefab bodyPart;
    engine::ObjectHandle bodyPartsHolder;
    engine::ObjectHandle headGlow;
    engine::ObjectHandle magnetCircle;
    std::int32_t totalBodyParts = 0;
    std::vector<engine::ObjectHandle> bodyParts;
    engine::ObjectHandle lastBodypart;
    engine::Vec3 initialHeadScale{};
    engine::Vec3 initialBodyScale{};
    float scaleUpStepsRatio = 0.01f;
    std::string nickname;
    std::int32_t skinID = 0;

    /// Raised when a snake has been built and when one dies.
    static inline engine::Event<> OnUpdateLeaderboard;

    Snake();
    ~Snake() override;
    void OnDestroy() override;

    void CreateSnake(engine::GameObject& actor, bool isBot);
    void AddBodypart(std::int32_t amount);
    engine::Coroutine AddBodypartCo(std::int32_t amount);
    void AddBodypartMain();
    /// Sheds the tail; with fewer than two segments there is no new tail, so nothing happens.
    void RemoveBodypart();
    void UpdateSize(std::int32_t totalParts);
    void Die();
    void ConvertKillPrizeToBodyparts(std::int32_t killedSnakeSize);
    void EnableMagnetCircle(bool state);
    static std::int32_t GetRandomSkinID();
    std::string GetNickname() const { return nickname; }
    std::int32_t GetBodypartsCount() const { return static_cast<std::int32_t>(bodyParts.size()); }
    /// The head's sprite drawer's position for effects (the visible head).
    engine::Vec3 HeadPosition() const;

    /// Moves every segment one frame's step toward the part ahead, head first, as each would on
    /// its own: what the holder's BodypartsFollower does after the snake has moved.
    void FollowBodyparts();

    /// The segments' world positions, head end first, into `out` (cleared first): what a renderer
    /// drawing along the body reads, without a look-up per segment.
    void SegmentPositions(std::vector<engine::Vec3>& out) const;

    /// Hands every segment's placement and velocities back to its object and controller; the
    /// next frame's pass takes them into the chain again. For code that works on one segment on
    /// its own (BodypartController::SmoothFollow), and for a look at velX and velY.
    void HandBackSegments() { chain_->HandBack(); }
    /// Whether the segments are held in the chain (the frame's pass moves them there).
    bool SegmentsInChain() const { return !chain_->empty(); }

    /// The kill prize of a victim of `killedSnakeSize` segments: a tenth, at least 1.
    static std::int32_t KillPrize(std::int32_t killedSnakeSize);

    /// The smoothing factors of bodypartsFollowDelay over a frame of `dt`, which every segment of
    /// the snake follows with: worked out once for the first of them each frame.
    engine::math::SmoothDampFactors FollowFactors(float dt) {
        if (dt != followFactorsDt_ || bodypartsFollowDelay != followFactorsDelay_) {
            followFactors_ = engine::math::SmoothDampFactorsFor(bodypartsFollowDelay, dt);
            followFactorsDt_ = dt;
            followFactorsDelay_ = bodypartsFollowDelay;
        }
        return followFactors_;
    }

private:
    friend class BodypartController;
    /// The segment is going: the chain hands every segment back.
    void ForgetBodypart(const BodypartController& bc);
    void SegmentFollowsChanged(const BodypartController& bc);
    /// The chain holds exactly bodyParts, under a holder that places them as they are.
    bool ChainHoldsTheList() const;
    /// Takes bodyParts into the chain, when each follows the one before it (the first the head)
    /// under the holder; false (and nothing held) when some does not.
    bool TakeIntoChain();
    /// The frame's step done object by object, for a list the chain cannot hold.
    void FollowObjects(engine::math::SmoothDampFactors follow, float dt);
    bool HolderIsIdentity() const;

    // Owned apart, so that its address stays put for the transforms that point at it.
    std::unique_ptr<SegmentChain> chain_;
    std::vector<engine::ObjectHandle> leaving_;     // shed since the last pass; followed one last time
    engine::math::SmoothDampFactors followFactors_ = engine::math::SmoothDampFactorsFor(0, 0);
    float followFactorsDt_ = 0, followFactorsDelay_ = 0;
};

}  // namespace Zendrik
