#pragma once
// Private to the segment chains: a chain's put-off step walked segment by segment.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "match/segment_chain.hpp"

namespace Zendrik {

/// One chain's put-off step, walked segment by segment: the part ahead is the one just moved.
struct ChainLane {
    engine::PlacementTrack::Placement* placements = nullptr;
    SegmentChain::FollowState* states = nullptr;
    std::size_t n = 0;
    float goalX = 0, goalY = 0;
    engine::Quat goalRotation;
    engine::math::SmoothDampFactors factors;
    float dt = 0;
    std::size_t first = 0;  // 1 when there is no head to follow: the first segment stays

    ChainLane() = default;
    explicit ChainLane(SegmentChain& c)
        : placements(c.placements.data()), states(c.states_.data()), n(c.size()), goalX(c.headPosition_.x),
          goalY(c.headPosition_.y), goalRotation(c.headRotation_), factors(c.factors_), dt(c.dt_),
          first(c.hasHead_ ? 0 : 1) {
        if (!c.hasHead_ && n > 0) TakeGoal(0);
    }
    void TakeGoal(std::size_t j) {
        goalX = placements[j].position.x;
        goalY = placements[j].position.y;
        goalRotation = placements[j].rotation;
    }
    // As BodypartController::FollowTo, operation for operation: the segment moves toward the goal
    // (gx, gy, gq), and where it comes to is the next one's goal.
    [[gnu::always_inline]] static void StepSegment(engine::PlacementTrack::Placement& p,
                                                   SegmentChain::FollowState& state,
                                                   engine::math::SmoothDampFactors factors, float dt, float& gx,
                                                   float& gy, engine::Quat& gq) {
        if (!state.follows) {
            gx = p.position.x;
            gy = p.position.y;
            gq = p.rotation;
            return;
        }
        const engine::Vec3 current = p.position;
        const engine::Quat rotation = p.rotation;
        const float x = engine::math::SmoothDamp(current.x, gx, state.velX, factors, dt);
        const float y = engine::math::SmoothDamp(current.y, gy, state.velY, factors, dt);
        const engine::Quat turned = engine::math::BlendUnnormalized(rotation, gq, dt * state.rotDump).Normalized();
        p.position = {x, y, current.z};
        p.rotation = turned;
        gx = x;
        gy = y;
        gq = turned;
    }
    void Finish(std::size_t from) {
        // The goal lives in locals while the chain steps. In this lane's members, which the
        // placements' stores might alias, each segment would wait on a store and a load as well
        // as on the arithmetic of the one before: a long chain runs alone at that pace.
        float gx = goalX, gy = goalY;
        engine::Quat gq = goalRotation;
        const engine::math::SmoothDampFactors f = factors;
        const float step = dt;
        for (std::size_t j = std::max(from, first); j < n; ++j)
            StepSegment(placements[j], states[j], f, step, gx, gy, gq);
        goalX = gx;
        goalY = gy;
        goalRotation = gq;
    }
};

/// Steps the chains eight at a time where the processor has eight-lane vectors, and says whether
/// it did (segment_chain_wide.cpp).
bool StepChainsOnEightLanes(SegmentChain* const* chains, std::size_t count);
/// Whether eight chains are stepped at once where the processor can; tests turn it off to check
/// the four-lane step on the same machine.
void PreferEightChainSteps(bool prefer);

}  // namespace Zendrik
