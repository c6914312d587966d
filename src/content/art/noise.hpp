#pragma once
// Deterministic randomness for the painters: seeded lattice hashes and noise that can repeat
// over a period (for seamless tiles). Nothing here touches the game's global random source,
// so the art is the same on every start.
#include <cstdint>
#include <vector>

namespace Zendrik::art {

/// A stable hash of a lattice point, in [0, 1). Inline: the tiles call it for every pixel.
inline float Hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                      seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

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
