/*
 * Collects one match's deaths, lengths and result in class-wide state. Begin clears it; after that
 * Blame leaves a cause, Died joins it to the victim with a time stamp, and File adds it to the
 * tallies and the list. The player's death or Finish moves end_ away from Running, and from then
 * on Blame, Died, Finish and SampleLength change nothing until the next Begin. place and score
 * read live values while running and the stored ones afterwards.
 */
#include "match/match_record.hpp"

#include <cmath>

#include "bots/bot_spawner.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace Zendrik {

namespace {
constexpr std::int32_t kEliminationMode = 4;

/// The place the game-over panel will show for `player` (null once it is gone).
std::int32_t PlaceOf(const Snake* player) {
    // With four bots left the place is 5; with none left, or no spawner, it is 1.
    if (GameController::gameModeID == kEliminationMode)
        return (BotSpawner::instance ? BotSpawner::instance->GetAvailableBotsCount() : 0) + 1;
    if (!player) return IngameLeaderboardManager::playerRank;
    // Read, not recomputed: the rank of the last refresh, as the panel's GetPlayerRank gives it.
    return IngameLeaderboardManager::instance ? IngameLeaderboardManager::instance->GetRankByObject(player)
                                              : IngameLeaderboardManager::playerRank;
}

DeathCause Stamped(DeathCause cause) {
    cause.frame = engine::Time::frameCount();
    cause.seconds = engine::Time::timeSinceLevelLoad();
    return cause;
}
}  // namespace

void MatchRecord::Begin(std::int32_t mode) {
    end_ = End::Running;
    mode_ = mode;
    place_ = -1;
    score_ = 0;
    kills_ = 0;
    endSeconds_ = 0;
    lastSampleSeconds_ = 0;
    lengths_.clear();
    playerCause_ = {};
    botDeaths_.fill(0);
    deaths_.clear();
    blamed_.Reset();
    blame_ = {};
}

bool MatchRecord::IsPlayer(const Snake& snake) { return snake.gameObject().CompareTag("PlayerHead"); }

bool MatchRecord::Filed(const Snake& victim) {
    const engine::ObjectHandle h = victim.objectHandle();
    for (const Death& d : deaths_)
        if (d.victim == h) return true;
    return false;
}

void MatchRecord::Blame(const Snake& victim, DeathCause::Kind kind, const Snake* rival) {
    if (end_ != End::Running) return;
    blamed_ = victim.objectHandle();
    // Cleared first, so a blame without a rival does not keep the rival of the one before. There
    // is a single slot: a newer blame replaces an older one, whoever its victim was.
    blame_ = {};
    blame_.kind = kind;
    if (rival) {
        blame_.rival = rival->objectHandle();
        blame_.rivalName = rival->GetNickname();
        blame_.rivalIsPlayer = IsPlayer(*rival);
    }
}

void MatchRecord::Died(const Snake& victim) {
    if (end_ != End::Running || Filed(victim)) return;
    DeathCause cause;
    cause.kind = DeathCause::Kind::Other;
    // The blame counts only if it names this victim. The slot is emptied either way, so that it
    // cannot be used for a later death.
    if (blamed_ == victim.objectHandle()) cause = blame_;
    blamed_.Reset();
    // Must come before the player's branch, which takes endSeconds_ from the playerCause_ that
    // File sets.
    File(victim, Stamped(cause));
    if (IsPlayer(victim)) {
        end_ = End::PlayerDied;
        endSeconds_ = playerCause_.seconds;
        place_ = PlaceOf(&victim);
        score_ = GameController::playerScore;
    }
}

void MatchRecord::File(const Snake& victim, DeathCause cause) {
    const bool player = IsPlayer(victim);
    if (player) {
        playerCause_ = cause;
    } else {
        botDeaths_[static_cast<std::size_t>(cause.kind)] += 1;
        // Only a bot that ran into the player's body is a kill; a head-on hit with the player
        // shows up in botDeaths_ alone.
        if (cause.kind == DeathCause::Kind::RivalBody && cause.rivalIsPlayer) kills_ += 1;
    }
    deaths_.push_back({victim.objectHandle(), victim.GetNickname(), player, std::move(cause)});
}

void MatchRecord::Finish(End how) {
    // PlayerDied is refused here because Died sets that end itself, along with the cause.
    if (end_ != End::Running || how == End::Running || how == End::PlayerDied) return;
    engine::GameObject* playerObject = GameController::mainPlayerObject.Get();
    const Snake* player = playerObject ? playerObject->GetComponent<Snake>() : nullptr;
    if (how == End::Clock) {
        DeathCause clock;
        clock.kind = DeathCause::Kind::Clock;
        // Stamped once before the loop, so all snakes ended by the clock share one frame and time.
        clock = Stamped(clock);
        // A snake that has died may still be found in the scene, so those already filed are
        // skipped and not counted twice.
        for (Snake* s : engine::Runtime::Current().FindObjectsOfType<Snake>())
            if (!Filed(*s)) File(*s, clock);
    }
    end_ = how;
    endSeconds_ = engine::Time::timeSinceLevelLoad();
    place_ = PlaceOf(player);
    score_ = GameController::playerScore;
}

std::int32_t MatchRecord::place() {
    if (end_ != End::Running) return place_;
    const engine::GameObject* playerObject = GameController::mainPlayerObject.Get();
    return PlaceOf(playerObject ? playerObject->GetComponent<Snake>() : nullptr);
}

std::int32_t MatchRecord::score() { return end_ == End::Running ? GameController::playerScore : score_; }

void MatchRecord::SampleLength(float seconds, std::int32_t length) {
    // Written as a negated test so that NaN is turned away as well as negative times.
    if (end_ != End::Running || !(seconds >= 0)) return;
    // The loop below fills skipped seconds with the current length: with entries for 0 to 2 and a
    // sample at 5.2, it adds the same length for 3, 4 and 5. A second sample within one second
    // adds nothing.
    lastSampleSeconds_ = seconds;
    while (static_cast<float>(lengths_.size()) <= seconds) lengths_.push_back(length);
}

const char* MatchRecord::EndName(End how) {
    switch (how) {
    case End::Running: return "unfinished";
    case End::PlayerDied: return "player-died";
    case End::Clock: return "clock";
    case End::LastRivalGone: return "last-rival-gone";
    }
    return "unfinished";
}

}  // namespace Zendrik
