#pragma once
// Real time → the frame times the game sees, and how long to wait between frames.
//
// A stall (a window being dragged, a debugger break, a laptop waking up) counts as one ordinary
// frame rather than a long one, so nothing jumps across the field. Pacing keeps frames on a
// steady schedule at the requested rate; where the display's vertical sync already paces them
// at that rate, no extra wait is added.
namespace engine::desktop {

class FrameClock {
public:
    /// A real frame longer than this counts as one ordinary frame.
    static constexpr double kStallSeconds = 0.25;
    static constexpr int kFallbackRate = 60;

    /// Restarts the schedule at `now` (start-up, and after a pause).
    void Reset(double now);
    /// The frame time for a frame starting at `now` (seconds on a steady clock).
    float Tick(double now, int targetFrameRate, int displayRate);
    /// Called once a frame has been presented: seconds to wait at `now` before the next frame
    /// starts (0 when it is due).
    double WaitBefore(double now, int targetFrameRate, bool vsyncPaces, int displayRate);

    /// Frames per second the loop aims for; 0 when vertical sync alone sets the pace.
    static int PacedRate(int targetFrameRate, bool vsyncPaces, int displayRate);

private:
    double last_ = -1;
    double slot_ = -1;  // when the current frame was due to start
};

}  // namespace engine::desktop
