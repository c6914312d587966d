#pragma once
// The record of one match as it is played: how every snake's life ended, the player's length once
// a simulated second, and how the match itself ended. The game-over panel, replays and the
// tournament report read it; recording draws no random numbers and touches no scene object.
//
// Class-wide like the match settings: GameController::Awake begins a new record, the contact
// handlers say who is to blame just before a snake dies, and Snake::Die files the death.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "match/death_cause.hpp"

namespace Zendrik {

class Snake;

class MatchRecord {
public:
    enum class End {
        Running,        // the match has not ended (yet)
        PlayerDied,     // the player's snake died
        Clock,          // a countdown ran out with the player alive
        LastRivalGone,  // the elimination mode's last bot died
    };

    struct Death {
        engine::ObjectHandle victim;  // gone once the snake has been destroyed
        std::string victimName;
        bool victimIsPlayer = false;
        DeathCause cause;
    };

    static constexpr std::size_t kKindCount = 6;  // the DeathCause kinds, None included

    /// Forgets the last match and starts recording one in `mode`.
    static void Begin(std::int32_t mode);
    /// What is about to end `victim`'s life, said just before its Die; the death itself is
    /// filed by Died, and only its first Died counts (a head may touch two things in one step).
    static void Blame(const Snake& victim, DeathCause::Kind kind, const Snake* rival = nullptr);
    /// Files the death of `victim` (once per snake, Other when nothing was blamed). The player's
    /// death ends the record. Deaths after the match has ended are not part of it.
    static void Died(const Snake& victim);
    /// Ends the match by the clock (every snake still alive is counted as ended by it) or by the
    /// elimination of the last bot; fixes the player's place and score.
    static void Finish(End how);
    /// The player's length at scaled time `seconds`: kept once for every whole second reached.
    static void SampleLength(float seconds, std::int32_t length);

    static End end() { return end_; }
    static const char* EndName(End how);
    static std::int32_t mode() { return mode_; }
    /// The place the game-over panel shows: the leaderboard rank, or in the elimination mode the
    /// bots still in the match plus one; -1 when unranked. While running, the place so far.
    static std::int32_t place();
    /// The player's score at the end; while running, the score so far.
    static std::int32_t score();
    /// Bots that died on the player's body in this match.
    static std::int32_t kills() { return kills_; }
    /// When the match ended (scaled seconds since the scene loaded); while running, the time of
    /// the last sample.
    static float endSeconds() { return end_ == End::Running ? lastSampleSeconds_ : endSeconds_; }
    /// The player's length at second 0, 1, 2, ... of the match.
    static const std::vector<std::int32_t>& lengthPerSecond() { return lengths_; }
    /// What ended the player's life; None while alive (and after winning the elimination mode).
    static const DeathCause& playerCause() { return playerCause_; }
    /// Bot deaths of this match by cause kind, indexed by DeathCause::Kind.
    static const std::array<std::int32_t, kKindCount>& botDeaths() { return botDeaths_; }
    static std::int32_t BotDeaths(DeathCause::Kind kind) { return botDeaths_[static_cast<std::size_t>(kind)]; }
    /// Every death of the match in order, the player's included.
    static const std::vector<Death>& deaths() { return deaths_; }

private:
    static bool IsPlayer(const Snake& snake);
    static void File(const Snake& victim, DeathCause cause);
    static bool Filed(const Snake& victim);

    static inline End end_ = End::Running;
    static inline std::int32_t mode_ = 0;
    static inline std::int32_t place_ = -1;
    static inline std::int32_t score_ = 0;
    static inline std::int32_t kills_ = 0;
    static inline float endSeconds_ = 0;
    static inline float lastSampleSeconds_ = 0;
    static inline std::vector<std::int32_t> lengths_;
    static inline DeathCause playerCause_;
    static inline std::array<std::int32_t, kKindCount> botDeaths_{};
    static inline std::vector<Death> deaths_;
    static inline engine::ObjectHandle blamed_;  // whose blame `blame_` is, until it dies
    static inline DeathCause blame_;
};

}  // namespace Zendrik
