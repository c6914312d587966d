#pragma once
// The one seedable random source every gameplay draw comes from.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

// The draws are inline: a pellet that appears takes seven, and hundreds appear in one frame.
class Random {
public:
    static void Seed(std::uint64_t seed);
    /// A float in [0, 1], both ends included.
    static float Value() {
        // 24 bits over 2^24 − 1 steps so that both 0 and 1 can come out.
        return static_cast<float>(NextU32() >> 8) / 16777215.0f;
    }
    /// A float in [a, b], both ends included.
    static float Range(float a, float b) { return a + (b - a) * Value(); }
    /// An integer in [a, b), b excluded, so it indexes an array of b entries; a when b <= a.
    static int Range(int a, int b) {
        if (b <= a) return a;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>((NextU32() * span) >> 32));
    }
    /// A point inside the unit ball.
    static Vec3 InsideUnitSphere();
    /// A point inside the unit disc.
    static Vec2 InsideUnitCircle();
    /// Raw 32 random bits (xoshiro128**: small, fast and with good statistics for gameplay draws).
    static std::uint32_t NextU32() {
        std::uint32_t* s = state_.s;
        const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }

    /// The generator's whole state, to save and restore around a scoped draw sequence.
    struct State { std::uint32_t s[4]; };
    static State GetState() { return state_; }
    static void SetState(const State& state) { state_ = state; }

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    static inline State state_{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u}};
};

}  // namespace engine
