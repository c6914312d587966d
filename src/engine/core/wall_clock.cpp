/*
 * Reads the system clock unless a held time overrides it.
 */
#include "engine/core/wall_clock.hpp"

namespace engine {

WallClock::TimePoint WallClock::Now() { return override_ ? *override_ : std::chrono::system_clock::now(); }

}  // namespace engine
