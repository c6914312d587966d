#pragma once
// Ranks every live snake by length once a second and shows the top ten.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace Zendrik {

class Snake;

class IngameLeaderboardManager : public engine::Component {
public:
    struct LeaderboardItemData {
        std::int32_t score = 0;
        engine::Ref<Snake> snake;
        LeaderboardItemData(std::int32_t newScore, Snake* newSnake);
        /// Higher scores sort first; an absent entry sorts after this one.
        std::int32_t CompareTo(const LeaderboardItemData* lid) const { return lid ? lid->score - score : 1; }
    };

    static inline IngameLeaderboardManager* instance = nullptr;
    static inline std::int32_t maxItemsInUiList = 10;
    static inline engine::Event<> OnLeaderboardUpdated;
    static inline std::int32_t playerRank = -1;

    engine::ObjectHandle listItemsParent;
    engine::Prefab listItemTemplate;
    /// Found at the last refresh; references test as gone once a snake has died.
    std::vector<engine::Ref<Snake>> snakes;
    std::vector<LeaderboardItemData> leaderboardItemData;
    std::vector<engine::ObjectHandle> UIListItems;
    std::vector<engine::Color> tierColors;
    engine::Color defaultColor = engine::Color::White();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void UpdateLeaderboard();
    void UpdateLeaderboardData();
    void ResetArrays();
    engine::GameObject* GetTopPlayer() const;
    std::int32_t GetRankByObject(const Snake* snake) const;
    std::int32_t GetPlayerRank();

    ENGINE_CALLS(IngameLeaderboardManager, ENGINE_CALL(UpdateLeaderboard))
};

}  // namespace Zendrik
