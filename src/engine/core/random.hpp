#pragma once
// The one seedable random source every gameplay draw comes from.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// A float in [a, b], both ends included.
    static float Range(float a, float b);
    /// An integer in [a, b), b excluded, so it indexes an array of b entries; a when b <= a.
    static int Range(int a, int b);
    /// A point inside the unit ball.
    static Vec3 InsideUnitSphere();
    /// A point inside the unit disc.
    static Vec2 InsideUnitCircle();
    /// Raw 32 random bits.
    static std::uint32_t NextU32();

    /// The generator's whole state, to save and restore around a scoped draw sequence.
    struct State { std::uint32_t s[4]; };
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace engine
