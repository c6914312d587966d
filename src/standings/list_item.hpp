/*
 * Links a leaderboard row's three text objects with the values last written to them.
 */
#pragma once
// One row of the in-match leaderboard.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace Zendrik {

class ListItem : public engine::Component {
public:
    engine::ObjectHandle rankUI;
    engine::ObjectHandle playerNameUI;
    engine::ObjectHandle scoreUI;
    std::int32_t rank = 0;
    std::string playerName;
    std::int32_t score = 0;

    // Stores the values and rewrites all three texts in the given colour, so a row can be reused
    // for another snake.
    void BuildListItemInstance(std::int32_t newRank, const std::string& name, std::int32_t newScore, engine::Color color);
};

}  // namespace Zendrik
