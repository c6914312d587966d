#include "engine/platform/desktop/frame_clock.hpp"

namespace engine::desktop {

void FrameClock::Reset(double now) {
    last_ = -1;
    slot_ = now;
}

int FrameClock::PacedRate(int target, bool vsyncPaces, int display) {
    const int shown = display > 0 ? display : kFallbackRate;
    if (target <= 0) return vsyncPaces ? 0 : shown;
    // Vsync already holds frames to the display; asking for as much or more adds nothing.
    if (vsyncPaces && target >= shown - 1) return 0;
    return target;
}

float FrameClock::Tick(double now, int target, int display) {
    const int rate = target > 0 ? target : (display > 0 ? display : kFallbackRate);
    const double ordinary = 1.0 / rate;
    const double elapsed = last_ < 0 ? ordinary : now - last_;
    last_ = now;
    if (elapsed < 0 || elapsed > kStallSeconds) return static_cast<float>(ordinary);
    return static_cast<float>(elapsed);
}

double FrameClock::WaitBefore(double now, int target, bool vsyncPaces, int display) {
    const int rate = PacedRate(target, vsyncPaces, display);
    if (rate <= 0) {
        slot_ = now;
        return 0;
    }
    const double interval = 1.0 / rate;
    double due = slot_ + interval;
    // Slightly late frames keep the schedule (the next waits less); more than a frame late
    // starts a new one, so a stall is not followed by a burst of catch-up frames.
    if (slot_ < 0 || now - due > interval) due = now;
    slot_ = due;
    return due > now ? due - now : 0;
}

}  // namespace engine::desktop
