#pragma once
// Where everything of a match stands and its clocks, as numbers: two matches that compare equal
// here are at the same point of the same play (a paused and resumed match against its twin).
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "match/game_controller.hpp"

namespace testing_support {

inline std::vector<float> MatchState(const engine::Runtime& runtime) {
    std::vector<float> out;
    for (const char* tag : {"PlayerHead", "PlayerBody", "BotHead", "BotBody", "Food", "GhostFood", "IngameBooster"}) {
        const auto objects = runtime.FindGameObjectsWithTag(tag);
        out.push_back(static_cast<float>(objects.size()));
        for (engine::GameObject* o : objects) {
            out.push_back(o->transform().position().x);
            out.push_back(o->transform().position().y);
            out.push_back(o->transform().eulerZ());
        }
    }
    out.push_back(Zendrik::GameController::remainingGameTime);
    out.push_back(Zendrik::GameController::timeSpentInGame);
    out.push_back(static_cast<float>(Zendrik::GameController::playerScore));
    out.push_back(engine::Time::timeSinceLevelLoad());
    return out;
}

}  // namespace testing_support
