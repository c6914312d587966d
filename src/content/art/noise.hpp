#pragma once
// Deterministic randomness for the painters: a local generator and lattice noise that can
// repeat over a period (for seamless tiles). Nothing here touches the game's global random
// source, so the art is the same on every start.
#include <cstdint>
#include <vector>

namespace Zendrik::art {

/// Small seeded generator (splitmix64): each painter owns one.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint32_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

/// A stable hash of a lattice point, in [0, 1).
float Hash01(int x, int y, std::uint32_t seed);

/// Smooth value noise in [0, 1]; the lattice repeats every `period` cells on both axes,
/// so sampling x in [0, period) gives a seamless tile.
float ValueNoise(float x, float y, int period, std::uint32_t seed);

/// A few octaves of ValueNoise, each doubling the period so it stays seamless.
float Fbm(float x, float y, int period, std::uint32_t seed, int octaves);

/// A scalar field over a square tile, evaluated on a coarse periodic grid and read back
/// with bilinear wrap-around: smooth noise looks the same and costs a fraction.
/// tileSize / step must be a power of two.
class TileField {
public:
    template <class Fn>
    TileField(int tileSize, int step, Fn&& valueAt) : cells_(tileSize / step), step_(static_cast<float>(step)) {
        values_.resize(static_cast<std::size_t>(cells_) * cells_);
        for (int y = 0; y < cells_; ++y)
            for (int x = 0; x < cells_; ++x)
                values_[static_cast<std::size_t>(y) * cells_ + x] = valueAt(x * step_, y * step_);
    }
    float At(float x, float y) const;

private:
    int cells_;
    int mask_ = cells_ - 1;
    float step_;
    std::vector<float> values_;
};

/// Distance to the nearest and second-nearest cell point of a periodic jittered grid
/// (cells of size 1, `period` cells per tile), for cracks, scales and crystals.
struct CellDistance {
    float nearest;
    float second;
    float id;  // hash of the nearest cell, in [0, 1)
};
CellDistance Cells(float x, float y, int period, std::uint32_t seed);

}  // namespace Zendrik::art
