#include "standings/list_item.hpp"

#include "match/hud.hpp"

namespace Zendrik {

void ListItem::BuildListItemInstance(std::int32_t newRank, const std::string& name, std::int32_t newScore,
                                     engine::Color color) {
    rank = newRank;
    playerName = name;
    score = newScore;
    hud::SetText(rankUI, std::to_string(rank), color);
    hud::SetLiteralText(playerNameUI, playerName, color);  // names are shown as typed, never as markup
    hud::SetText(scoreUI, std::to_string(score), color);
}

}  // namespace Zendrik
