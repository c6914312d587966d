#pragma once
// The crown over the leader's head: it follows the snake the last complete leaderboard refresh put
// first, grows with that head, and waits outside the field while there is no leader to mark.
#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"

namespace Zendrik {

class CrownController : public engine::Component {
public:
    engine::ObjectHandle target;
    float scaleUpRatio = 1.02f;

    /// Where the crown waits with no leader: outside the default field.
    static constexpr engine::Vec3 kParkedPosition{200, 200, 0};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Takes the leaderboard's first entry as the new leader.
    void UpdateCrownStatus();

private:
    engine::EventConnection<> leaderboardUpdated_;
};

}  // namespace Zendrik
