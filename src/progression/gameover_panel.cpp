/*
 * Settles a finished match on screen and in the profile. UpdatePanelData takes the cause, place
 * and score from the match's shared state, fills the labels, and passes place and score through
 * PrizeCoins and MatchXp into the saved coins and experience. The level, threshold and bar come
 * from the new experience total, so they are worked out after it is added. Awake has to run first,
 * because it resets the groups that UpdatePanelData swaps. Calling UpdatePanelData a second time
 * would pay the rewards again.
 */
#include "progression/gameover_panel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bots/bot_spawner.hpp"
#include "engine/core/log.hpp"
#include "match/game_controller.hpp"
#include "match/hud.hpp"
#include "profile/profile_store.hpp"
#include "progression/xp_manager.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace Zendrik {

namespace {
constexpr std::int32_t kEliminationMode = 4;

void SetLabel(const engine::Ref<engine::ui::TextLabel>& label, const std::string& text) {
    if (engine::ui::TextLabel* l = label.Get()) l->text = text;
}

// Asks the live leaderboard when there is one and otherwise falls back to the static playerRank,
// so a place can still be had without an instance.
std::int32_t PlayerRank() {
    return IngameLeaderboardManager::instance ? IngameLeaderboardManager::instance->GetPlayerRank()
                                              : IngameLeaderboardManager::playerRank;
}

bool Ranked(std::int32_t rank) { return rank >= 1; }
}  // namespace

void GameoverPanel::Awake() {
    instance = this;
    hud::SetVisible(newBestUI, false);
    hud::SetVisible(normalScoreGroup, true);
    hud::SetVisible(battleRoyaleGroup, false);
}

void GameoverPanel::OnDestroy() {
    // Clears the pointer only if it is still this panel's, so that destroying an older panel
    // leaves a newer one registered.
    if (instance == this) instance = nullptr;
}

std::string GameoverPanel::CauseText(const DeathCause& playerCause, MatchRecord::End end) {
    using Kind = DeathCause::Kind;
    const std::string rival = playerCause.rivalName.empty() ? "a rival" : playerCause.rivalName;
    switch (playerCause.kind) {
    case Kind::RivalBody: return "Eaten by " + rival;
    case Kind::RivalHead: return "Head-on with " + rival;
    case Kind::Border: return "You hit the border";
    case Kind::Clock: return "Time's up! You made it to the end";
    case Kind::Other: return "Your snake is out";
    // With no cause recorded for the player, the way the match ended decides the text; a recorded
    // cause takes precedence over it.
    case Kind::None: break;
    }
    if (end == MatchRecord::End::LastRivalGone) return "Last snake standing!";
    if (end == MatchRecord::End::Clock) return "Time's up! You made it to the end";
    return {};
}

std::string GameoverPanel::PlaceText(std::int32_t rank) { return Ranked(rank) ? std::to_string(rank) : "-"; }

std::int32_t GameoverPanel::PlaceFactor(std::int32_t rank) { return Ranked(rank) ? std::max(4 - rank, 1) : 1; }

std::int32_t GameoverPanel::PrizeCoins(std::int32_t score, std::int32_t rank) {
    // A score of 100 in first place gives 100 × 1.7 × 3 = 510; a score of 7 in fifth gives 11.9,
    // cut to 11.
    const float prize = static_cast<float>(score) * 1.7f * static_cast<float>(PlaceFactor(rank));
    // A float past the int32 range has no integer to truncate to; the balance saturates anyway.
    if (prize >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (prize <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(prize));
}

// Third place gives (11 - 3) * 10 = 80; for rank 14 the difference is -3, which max lifts to 1,
// giving 10.
std::int32_t GameoverPanel::XpPlaceBonus(std::int32_t rank) { return Ranked(rank) ? std::max(11 - rank, 1) * 10 : 0; }

std::int32_t GameoverPanel::MatchXp(std::int32_t rank) { return XpManager::baseXpReward + XpPlaceBonus(rank); }

void GameoverPanel::UpdatePanelData() {
    if (GameController::gameModeID == kEliminationMode) {
        hud::SetVisible(normalScoreGroup, false);
        hud::SetVisible(battleRoyaleGroup, true);
        const std::int32_t bots = BotSpawner::instance ? BotSpawner::instance->GetAvailableBotsCount() : 0;
        // The player is counted on top of the remaining bots: three bots left show 4, none left
        // shows 1.
        SetLabel(battleRoyaleRankUI, std::to_string(bots + 1));
    }

    SetLabel(causeUI, CauseText(MatchRecord::playerCause(), MatchRecord::end()));

    const std::int32_t rank = PlayerRank();
    SetLabel(rankUI, PlaceText(rank));

    const std::int32_t score = GameController::playerScore;
    SetLabel(scoreUI, std::to_string(score));

    // Best score, coins and experience are saved as one record: a kill in between cannot pay the
    // coins and lose the experience.
    ProfileStore::Group rewards;
    const std::int32_t savedBest = ProfileStore::ReadInt("SavedBestScore", 0);
    engine::Log("CurrentScore/SavedBestScore: " + std::to_string(score) + "/" + std::to_string(savedBest));
    // The comparison is strict, so equalling the old best neither rewrites it nor shows the badge.
    if (savedBest < score) {
        ProfileStore::WriteInt("SavedBestScore", score);
        StartCoroutine(DisplayMewBestDelayedCo());
    }

    const std::int32_t prize = PrizeCoins(score, rank);
    SetLabel(prizeCoinUI, std::to_string(prize));
    // Read before the prize is added, so that the log line shows the old balance plus the prize.
    const std::int32_t coins = ProfileStore::ReadInt("PlayerCoins", 0);
    ProfileStore::AddInt("PlayerCoins", prize);
    engine::Log("Prize coin saved! ===> " + std::to_string(coins) + " + " + std::to_string(prize));

    // AddInt hands back the new total, which the level, the threshold and the bar below all use.
    const std::int32_t total = ProfileStore::AddInt("PlayerCurrentXP", MatchXp(rank));

    const std::int32_t next = XpManager::GetNextLevelXP(total);
    SetLabel(currentLevelUI, std::to_string(XpManager::GetLevelByXP(total)));
    SetLabel(xpUI, std::to_string(total) + "/" + std::to_string(next));
    // The bar shows the total against the next threshold, not the progress within the level.
    if (engine::ui::Image* bar = xpBarUI.Get()) bar->SetFillAmount(static_cast<float>(total) / static_cast<float>(next));
}

engine::Coroutine GameoverPanel::DisplayMewBestDelayedCo() {
    co_await engine::WaitForSeconds(kNewBestDelay);
    hud::SetVisible(newBestUI, true);
}

}  // namespace Zendrik
