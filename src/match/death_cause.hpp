#pragma once
// What ended one snake's life: the rival it ran into (body or head), the border, the clock, or
// something else (a developer key). A plain value, kept after the snakes themselves are gone.
#include <cstdint>
#include <string>

#include "engine/core/handle.hpp"

namespace Zendrik {

struct DeathCause {
    enum class Kind {
        None,       // still alive: the match has not ended this snake's life
        RivalBody,  // its head touched a rival's body
        RivalHead,  // its head touched a rival's head
        Border,     // it ran into the field's border
        Clock,      // it was alive when a countdown match ran out of time
        Other,      // any other death (a developer key)
    };

    Kind kind = Kind::None;
    engine::ObjectHandle rival;  // the rival snake's object for RivalBody / RivalHead; gone once it dies
    std::string rivalName;       // the rival's nickname as the leaderboard shows it, kept after it dies
    bool rivalIsPlayer = false;  // the rival was the player's snake (a kill of the player's)
    std::int64_t frame = 0;      // the frame of the death
    float seconds = 0;           // scaled seconds since the match scene was loaded

    bool Ended() const { return kind != Kind::None; }
    /// The short stable name of a kind, as the match report writes it ("rival-body", "clock", ...).
    static const char* KindName(Kind kind);
};

}  // namespace Zendrik
