#pragma once
// The game-over panel: fills itself once, on its first frame, with the final place and score, and
// is the one place where a match's results (best score, prize coins, experience) are saved.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "match/death_cause.hpp"
#include "match/match_record.hpp"

namespace Zendrik {

class GameoverPanel : public engine::Component {
public:
    static inline GameoverPanel* instance = nullptr;
    static constexpr float kNewBestDelay = 1.5f;

    // Scene fields.
    engine::ObjectHandle normalScoreGroup;
    engine::Ref<engine::ui::TextLabel> rankUI;
    engine::Ref<engine::ui::TextLabel> scoreUI;
    engine::ObjectHandle newBestUI;
    engine::Ref<engine::ui::TextLabel> currentLevelUI;
    engine::Ref<engine::ui::TextLabel> xpUI;
    engine::Ref<engine::ui::TextLabel> prizeCoinUI;
    engine::Ref<engine::ui::Image> xpBarUI;
    engine::ObjectHandle battleRoyaleGroup;
    engine::Ref<engine::ui::TextLabel> battleRoyaleRankUI;
    engine::Ref<engine::ui::TextLabel> causeUI;  // what ended the match, one line under the title

    void Awake() override;
    void Start() override { UpdatePanelData(); }
    void OnDestroy() override;

    /// Shows the results and saves them. Runs once per match, on the panel's first frame.
    void UpdatePanelData();
    engine::Coroutine DisplayMewBestDelayedCo();

    /// What ended the match in a few words ("Eaten by Falcon", "You hit the border", "Time's up!"),
    /// the rival's name as the leaderboard shows it; empty while the match is still running.
    static std::string CauseText(const DeathCause& playerCause, MatchRecord::End end);
    /// The leaderboard place as shown: "-" for a player who was never ranked.
    static std::string PlaceText(std::int32_t rank);
    /// 3 for first place, 2 for second, 1 for every other place and for an unranked player.
    static std::int32_t PlaceFactor(std::int32_t rank);
    /// score × 1.7 × place factor in single precision, truncated toward zero.
    static std::int32_t PrizeCoins(std::int32_t score, std::int32_t rank);
    /// 100 for first place down to 10 for tenth and worse; 0 for an unranked player.
    static std::int32_t XpPlaceBonus(std::int32_t rank);
    /// The XP one match earns at that place.
    static std::int32_t MatchXp(std::int32_t rank);
};

}  // namespace Zendrik
