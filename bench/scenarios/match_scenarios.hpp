// The seeded match scenarios the benchmarks time, kept apart from any benchmark library so that
// the native benchmarks and the browser's benchmark page play exactly the same frames.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Runtime;
}

namespace bench {

// A real match scene, headless and with no renderer, on a fresh in-memory profile.
class Match {
public:
    Match(int mode, std::uint64_t seed);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    void Frame();
    // Out of line, so a profiler can single out the timed frames from the set-up:
    // valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*'
    __attribute__((noinline)) void TimedFrame();

    int Segments() const;
    bool PlayerAlive() const;
    std::int64_t Frames() const { return frames_; }
    engine::Runtime& Runtime() { return *runtime_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::int64_t frames_ = 0;
};

// Elimination (mode 4) played until its 80 bots have all been created. False when they never
// were within 30 simulated seconds.
bool PlayUntilAllBotsSpawned(Match& match);
int AvailableBots();

// A long match grows its snakes over minutes. Every snake is fed a segment every 8 frames from
// a start of `startSegments`, faster than any bot eats yet slow enough for the chains to stretch
// out as they would in play (segments made faster than their followers settle pile up at the
// tail), until the snakes carry `goal` segments together. False when they never got there.
bool GrowUntilSegments(Match& match, int goal, int feedEveryFrames = 8);

// Sets the segments a new snake starts with for as long as it lives, then puts it back.
class StartingSegments {
public:
    explicit StartingSegments(std::int32_t count);
    ~StartingSegments();
    StartingSegments(const StartingSegments&) = delete;
    StartingSegments& operator=(const StartingSegments&) = delete;

private:
    std::int32_t saved_;
};

}  // namespace bench
