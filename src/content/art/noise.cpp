/*
 * Turns integer lattice points into repeatable noise: smooth value noise, layered octaves, a
 * coarse grid read back by interpolation, and distances to jittered cell points. Fbm layers
 * ValueNoise, while ValueNoise and Cells wrap their lattice indices before hashing, which is what
 * makes a pattern repeat. Nothing is stored between calls; TileField::At only reads the grid that
 * its constructor filled.
 */
#include "content/art/noise.hpp"

#include <cmath>

#include "content/art/shapes.hpp"

namespace Zendrik::art {
namespace {

int Wrap(int v, int period) {
    // A period of 0 or less turns wrapping off. Otherwise % keeps the sign of v, so -1 with period
    // 4 gives -1 and is lifted to 3.
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    float fx = Floor(x), fy = Floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int period, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, period, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
    }
    // Dividing by the summed weights (0.875 for 3 octaves) keeps ValueNoise's range. Needs octaves
    // >= 1, as 0 gives 0/0.
    return sum / norm;
}

float TileField::At(float x, float y) const {
    float gx = x / step_, gy = y / step_;
    float fx = Floor(gx), fy = Floor(gy);
    // The mask also wraps negative cells: with 64 cells, -1 & 63 is 63.
    int x0 = static_cast<int>(fx) & mask_, y0 = static_cast<int>(fy) & mask_;
    int x1 = (x0 + 1) & mask_, y1 = (y0 + 1) & mask_;
    float tx = gx - fx, ty = gy - fy;
    auto v = [&](int ix, int iy) { return values_[static_cast<std::size_t>(iy) * cells_ + ix]; };
    float top = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * tx;
    float bottom = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

CellDistance Cells(float x, float y, int period, std::uint32_t seed) {
    float fx = Floor(x), fy = Floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    CellDistance out{1e9f, 1e9f, 0.0f};
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            int cx = Wrap(ix + ox, period), cy = Wrap(iy + oy, period);
            // The hash uses the wrapped cell but the position the unwrapped one, so distances stay
            // right across the seam.
            float px = static_cast<float>(ix + ox) + 0.15f + 0.7f * Hash01(cx, cy, seed);
            float py = static_cast<float>(iy + oy) + 0.15f + 0.7f * Hash01(cx, cy, seed + 7u);
            float dx = px - x, dy = py - y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < out.nearest) {
                out.second = out.nearest;
                out.nearest = d;
                out.id = Hash01(cx, cy, seed + 13u);
            } else if (d < out.second) {
                out.second = d;
            }
        }
    }
    return out;
}

}  // namespace Zendrik::art
