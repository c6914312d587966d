#pragma once
// The match's heads-up display: score, clock, rivals left, leaderboard, touch controls, game-over panel.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "match/joystick_controls.hpp"

namespace engine {
class Runtime;
}

namespace content {

/// The touch boost button at the bottom right: its size and its gap to the screen's edges.
inline constexpr float kBoostButtonSize = 190;
inline constexpr float kBoostButtonMargin = 60;
/// How far in from the right edge the boost button reaches; other controls stay left of it.
inline constexpr float kBoostButtonInset = kBoostButtonMargin + kBoostButtonSize;

struct HudRefs {
    engine::ObjectHandle canvas;
    engine::ObjectHandle gameoverPanel;
    engine::ObjectHandle scoreGroup;
    engine::ObjectHandle eliminationGroup;
    engine::ObjectHandle score;
    engine::ObjectHandle timer;
    engine::ObjectHandle remainingEnemies;
    engine::ObjectHandle joystickObject;
    engine::Ref<Zendrik::IngameJoystick> joystick;
};

HudRefs BuildGameHud(engine::Runtime& runtime);

/// Stacks the leaderboard's rows top to bottom in the order they were created.
class LeaderboardRowLayout : public engine::Component {
public:
    engine::ObjectHandle rows;
    void LateUpdate() override;
};

}  // namespace content
