#pragma once
// A spawn location's occupancy: free when no snake part lay within its radius at the last check.
// Sampled every half second so that a spawn pick costs only a flag read.
#include <cstdint>

#include "engine/core/component.hpp"

namespace Zendrik {

class CollisionChecker : public engine::Component {
public:
    bool isFree = true;
    float searchRadius = 8.5f;
    std::uint32_t snakeMask = 0;

    static constexpr float kCheckInterval = 0.5f;

    void Awake() override { isFree = true; }
    void Start() override;
    void RunCollisionCheck();

    ENGINE_CALLS(CollisionChecker, ENGINE_CALL(RunCollisionCheck))
};

}  // namespace Zendrik
