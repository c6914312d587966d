/*
 * Gives each kind of death a fixed lowercase name.
 */
#include "match/death_cause.hpp"

namespace Zendrik {

const char* DeathCause::KindName(Kind kind) {
    switch (kind) {
    case Kind::None: return "none";
    case Kind::RivalBody: return "rival-body";
    case Kind::RivalHead: return "rival-head";
    case Kind::Border: return "border";
    case Kind::Clock: return "clock";
    case Kind::Other: return "other";
    }
    // Reached only by a value matching no case, such as one cast from an integer.
    return "other";
}

}  // namespace Zendrik
