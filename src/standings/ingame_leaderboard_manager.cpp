/*
 * Rebuilds the ranking of the snakes in the scene and writes it into a fixed set of rows. Start
 * creates the rows and schedules the repeated refresh; UpdateLeaderboardData collects, sorts,
 * fills the rows and finally raises OnLeaderboardUpdated. The sorted leaderboardItemData stays
 * until the next refresh, and the queries for the leader and for ranks read it in between.
 */
#include "standings/ingame_leaderboard_manager.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "menu/settings_palette.hpp"
#include "standings/list_item.hpp"

namespace Zendrik {

IngameLeaderboardManager::LeaderboardItemData::LeaderboardItemData(std::int32_t newScore, Snake* newSnake)
    : score(newScore), snake(newSnake) {}

void IngameLeaderboardManager::Awake() {
    instance = this;
    UIListItems.clear();
    ResetArrays();
}

void IngameLeaderboardManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void IngameLeaderboardManager::Start() {
    engine::Runtime& rt = engine::Runtime::Current();
    for (std::int32_t i = 0; i < maxItemsInUiList; ++i) {
        engine::ObjectHandle row = rt.Instantiate(listItemTemplate, {}, engine::Quat::Identity(), listItemsParent);
        if (engine::GameObject* o = row.Get()) o->name = "ListItem-" + std::to_string(i);
        UIListItems.push_back(row);
    }
    // The method is found by its name, so the string must match the entry in ENGINE_CALLS. The
    // first run comes after half a second, then one each second.
    InvokeRepeating("UpdateLeaderboard", 0.5f, 1.0f);
}

void IngameLeaderboardManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::I)) UpdateLeaderboardData();
}

void IngameLeaderboardManager::UpdateLeaderboard() { UpdateLeaderboardData(); }

void IngameLeaderboardManager::ResetArrays() {
    snakes.clear();
    leaderboardItemData.clear();
}

void IngameLeaderboardManager::UpdateLeaderboardData() {
    // Refreshing waits until the level has run for a quarter of a second and Start has made the
    // rows, because the code below indexes UIListItems up to maxItemsInUiList.
    if (engine::Time::timeSinceLevelLoad() < 0.25f || static_cast<std::int32_t>(UIListItems.size()) < maxItemsInUiList)
        return;
    ResetArrays();
    for (Snake* s : engine::Runtime::Current().FindObjectsOfType<Snake>()) {
        snakes.emplace_back(s);
        leaderboardItemData.emplace_back(s->GetBodypartsCount(), s);
    }
    // CompareTo subtracts its own score from the other one: 30 against 12 gives -18, so the longer
    // snake goes first. Snakes of equal length may come out in either order.
    std::sort(leaderboardItemData.begin(), leaderboardItemData.end(),
              [](const LeaderboardItemData& a, const LeaderboardItemData& b) { return a.CompareTo(&b) < 0; });
    // With fewer snakes than rows, the rows keep their old text and no event is raised. The lists
    // are already new, though, so GetTopPlayer and the rank queries answer from this refresh.
    if (leaderboardItemData.size() < UIListItems.size()) return;

    const engine::Color playerRow = palette::PlayerRow();
    for (std::size_t i = 0; i < static_cast<std::size_t>(maxItemsInUiList); ++i) {
        Snake* s = leaderboardItemData[i].snake.Get();
        // The first three places take their tier colour if one is set, the rest the default.
        engine::Color color = i < 3 && i < tierColors.size() ? tierColors[i] : defaultColor;
        // This comes after the tier colour, so the player's row keeps its own colour even in first
        // place.
        if (s && s->gameObject().tag.find("Player") != std::string::npos) color = playerRow;
        if (engine::GameObject* row = UIListItems[i].Get())
            if (ListItem* item = row->GetComponent<ListItem>())
                item->BuildListItemInstance(static_cast<std::int32_t>(i) + 1, s ? s->GetNickname() : std::string(),
                                            s ? s->GetBodypartsCount() : 0, color);
    }
    // maxItemsInUiList must be at least 1, or this subtraction wraps around.
    const std::size_t last = static_cast<std::size_t>(maxItemsInUiList) - 1;
    Snake* tenth = leaderboardItemData[last].snake.Get();
    // During a match a player below the last visible place takes over that row. With a score of 20
    // against a tenth snake of length 35, row ten shows the player; at equal scores the row stays
    // as it was filled above.
    if (!GameController::isGameFinished && tenth && GameController::playerScore < tenth->GetBodypartsCount()) {
        engine::GameObject* player = GameController::mainPlayerObject.Get();
        Snake* ps = player ? player->GetComponent<Snake>() : nullptr;
        if (engine::GameObject* row = UIListItems[last].Get())
            if (ListItem* item = row->GetComponent<ListItem>())
                item->BuildListItemInstance(maxItemsInUiList, ps ? ps->GetNickname() : std::string(),
                                            ps ? ps->GetBodypartsCount() : 0, playerRow);
    }
    // Raised last, because listeners call GetTopPlayer and need the finished order.
    OnLeaderboardUpdated.Raise();
}

engine::GameObject* IngameLeaderboardManager::GetTopPlayer() const {
    if (leaderboardItemData.empty()) return nullptr;
    // If the first snake has died since the refresh, the answer is null, not the runner-up.
    Snake* s = leaderboardItemData.front().snake.Get();
    return s ? &s->gameObject() : nullptr;
}

std::int32_t IngameLeaderboardManager::GetRankByObject(const Snake* snake) const {
    // A dead entry tests as null too; no snake must not match it.
    if (!snake) return -1;
    // Ranks count from 1, so the entry at index 0 is rank 1.
    for (std::size_t i = 0; i < leaderboardItemData.size(); ++i)
        if (leaderboardItemData[i].snake.Get() == snake) return static_cast<std::int32_t>(i) + 1;
    return -1;
}

std::int32_t IngameLeaderboardManager::GetPlayerRank() {
    // Once the player's object is gone, playerRank keeps the last value found.
    if (engine::GameObject* player = GameController::mainPlayerObject.Get())
        playerRank = GetRankByObject(player->GetComponent<Snake>());
    return playerRank;
}

}  // namespace Zendrik
