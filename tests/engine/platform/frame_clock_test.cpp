// The desktop loop's timing: stalls count as one ordinary frame, pacing keeps a steady schedule
// without bursts, and vertical sync is not paced twice. Time is stepped by hand.
#include <gtest/gtest.h>

#ifdef SA_HAS_DESKTOP
#include "engine/platform/desktop/frame_clock.hpp"

using engine::desktop::FrameClock;

TEST(FrameClock, RealFrameTimesPassThroughButAStallCountsAsOneFrame) {
    FrameClock clock;
    clock.Reset(10.0);
    EXPECT_FLOAT_EQ(clock.Tick(10.0, 60, 60), 1.0f / 60) << "the first frame is an ordinary one";
    EXPECT_FLOAT_EQ(clock.Tick(10.02, 60, 60), 0.02f);
    EXPECT_FLOAT_EQ(clock.Tick(12.5, 60, 60), 1.0f / 60) << "a dragged window must not move snakes far";
    EXPECT_FLOAT_EQ(clock.Tick(12.6, 30, 60), 0.1f);
    EXPECT_FLOAT_EQ(clock.Tick(12.4, -1, 144), 1.0f / 144) << "a clock going back counts as one frame";
}

TEST(FrameClock, PacingKeepsTheScheduleAndRestartsAfterFallingBehind) {
    FrameClock clock;
    clock.Reset(0);
    const double interval = 1.0 / 30;
    // Frames that take 5 ms wait out the rest of their slot.
    EXPECT_NEAR(clock.WaitBefore(0.005, 30, false, 60), interval - 0.005, 1e-9);
    // A frame ending 10 ms late starts the next at once, and the one after waits less.
    EXPECT_EQ(clock.WaitBefore(2 * interval + 0.010, 30, false, 60), 0);
    EXPECT_NEAR(clock.WaitBefore(2 * interval + 0.015, 30, false, 60), interval - 0.015, 1e-9);
    // Far behind (a long frame): no burst of catch-up frames, a fresh schedule from now.
    EXPECT_EQ(clock.WaitBefore(5.0, 30, false, 60), 0);
    EXPECT_NEAR(clock.WaitBefore(5.001, 30, false, 60), interval - 0.001, 1e-9);
}

TEST(FrameClock, VsyncAlonePacesWhenItMatchesTheRequest) {
    struct Case { int target; bool vsync; int display; int paced; };
    const Case cases[] = {
        {-1, true, 60, 0},    // the display's rate, by vsync
        {-1, false, 75, 75},  // no vsync: pace to the display ourselves
        {-1, false, 0, 60},   // unknown display: 60
        {60, true, 60, 0},
        {60, true, 59, 0},    // displays that report 59 Hz run at 59.94
        {30, true, 60, 30},   // fewer frames than the display shows: wait between them
        {120, false, 60, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameClock::PacedRate(c.target, c.vsync, c.display), c.paced)
            << c.target << " fps, vsync " << c.vsync << ", " << c.display << " Hz";
    FrameClock clock;
    clock.Reset(0);
    EXPECT_EQ(clock.WaitBefore(0.001, -1, true, 60), 0);
}
#endif
