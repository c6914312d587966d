#pragma once
// Plays the player's snake for demos, soak runs and benchmarks, through the same input a player
// uses: it moves the pointer (or drags the joystick on touch devices) and holds the space bar.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace Zendrik {

class Autopilot : public engine::Component {
public:
    /// How far around the head it looks for food and danger, in field units.
    float lookRadius = 9;
    void Update() override;
    /// The direction it wants to go from `head`, given the snake's own head object.
    engine::Vec2 ChooseDirection(const engine::GameObject& head) const;

private:
    void Steer(engine::Vec2 direction, bool boost);
    mutable std::vector<engine::Collider*> near_;  // what the searches found, kept for the next frame's
    bool touchHeld_ = false;
    bool boosting_ = false;
};

}  // namespace Zendrik
