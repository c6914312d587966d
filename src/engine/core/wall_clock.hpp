#pragma once
// The date and time of day, for the few rules that follow the calendar (the wheel's free spin
// once an hour). Gameplay reads the frame loop's clock instead; tests set this one.
#include <chrono>
#include <optional>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The current time in UTC, or the time a test set.
    static TimePoint Now();
    /// Holds the clock at `time` until Reset (tests; a shifted device clock).
    static void Set(TimePoint time) { override_ = time; }
    static void Reset() { override_.reset(); }

private:
    static inline std::optional<TimePoint> override_;
};

}  // namespace engine
