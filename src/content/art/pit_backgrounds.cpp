/*
 * Computes four dark square tiles pixel by pixel, each from a function that maps a pixel centre to
 * a colour. PaintTile runs that function over the canvas, while slow noise is sampled beforehand
 * into a TileField and interpolated per pixel. A tile joins its copies only because its pattern
 * fits a whole number of times into kSize and its cell indices are wrapped before they are hashed.
 * Changing kSize or a cell size must keep both true.
 */
#include "content/art/pit_backgrounds.hpp"

#include <cmath>

#include "content/art/colour.hpp"
#include "content/art/noise.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {
namespace {

constexpr int kSize = kPitTileSize;
constexpr float kSqrt3 = 1.7320508f;

// Calls colourAt once per pixel centre. Nothing here hides a seam, so the pattern itself has to
// repeat after kSize pixels.
template <class Fn>
engine::Image PaintTile(Fn&& colourAt) {
    Canvas cv(kSize, kSize);
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) { cv.Blend(x, y, colourAt(p), 1.0f); });
    return cv.ToImage();
}

// Low-frequency mottling so large areas don't look flat; its lattice repeats with the tile.
TileField Mottle(std::uint32_t seed) {
    // One lattice cell is 64 px and the period is 256 / 64 = 4 cells. The grid step of 4 gives 64
    // samples per side, a power of two as TileField requires, and still puts 4 samples across the
    // finest 16 px octave.
    return TileField(kSize, 4, [&](float x, float y) { return Fbm(x / 64.0f, y / 64.0f, kSize / 64, seed, 3); });
}

engine::Image Hexes() {
    // 7 hexagon columns by 4 double rows: within 1% of regular, and a whole number per tile.
    constexpr int kCols = 7, kRows = 4;
    // Pixels per pattern unit, where a hexagon is 1 unit wide. The tile measures 7 units across
    // and 4 * sqrt(3) units down.
    const float sx = static_cast<float>(kSize) / kCols;
    const float sy = static_cast<float>(kSize) / kRows / kSqrt3;
    const TileField mottle = Mottle(73u);
    return PaintTile([&](Vec2 p) {
        float qx = p.x / sx, qy = p.y / sy;
        // Offset of v from the middle of its period, from -period / 2 up to period / 2.
        auto local = [](float v, float period) { return v - Floor(v / period) * period - period * 0.5f; };
        float ax = local(qx, 1.0f), ay = local(qy, kSqrt3);
        float bx = local(qx - 0.5f, 1.0f), by = local(qy - kSqrt3 * 0.5f, kSqrt3);
        // Hexagon centres form two rectangular grids, the second shifted by half a period both
        // ways. The nearer of the two candidate centres owns the pixel.
        bool useA = ax * ax + ay * ay < bx * bx + by * by;
        float gx = useA ? ax : bx, gy = useA ? ay : by;
        float cx = qx - gx, cy = qy - gy;
        // Centres lie on half steps, so doubling gives whole numbers. The cell centred at x = 7
        // units becomes 14 % 14 = 0, the same index as the one at x = 0, so both halves of a cell
        // cut by the seam get one tone.
        int ix = static_cast<int>(std::lround(cx * 2.0f)) % (kCols * 2);
        int iy = static_cast<int>(std::lround(cy / (kSqrt3 * 0.5f))) % (kRows * 2);
        // Hexagonal distance from the cell centre: 0 in the middle and 0.5 on any of the six
        // sides.
        float hexR = std::max(std::fabs(gx), std::fabs(gx) * 0.5f + std::fabs(gy) * kSqrt3 * 0.5f);
        float edge = (0.5f - hexR) * sx;  // pixels to the cell's border
        float cell = Hash01((ix + kCols * 2) % (kCols * 2), (iy + kRows * 2) % (kRows * 2), 71u);
        Color base = Mix(Hex(0x0b1224), Hex(0x121c36), cell * 0.7f + mottle.At(p.x, p.y) * 0.5f);
        // The edges are passed in falling order on purpose: the weight is 1 at the border and
        // drops to 0 about 16.5 px inside.
        base = Mix(base, Hex(0x16223f), SmoothStep(sx * 0.45f, 0.0f, edge) * 0.35f);
        float line = 1.0f - SmoothStep(0.8f, 2.2f, edge);
        float glow = (1.0f - SmoothStep(0.0f, 7.0f, edge)) * 0.25f;
        Color c = Mix(base, Hex(0x2a3d6b), glow);
        return Mix(c, Hex(0x2c4478), line * 0.85f);
    });
}

engine::Image Dots() {
    constexpr float kStep = 32.0f;
    const TileField mottle = Mottle(83u);
    return PaintTile([&](Vec2 p) {
        // Offset from the centre of a 32 px cell. The tile holds 8 cells per side, a multiple of
        // 4, so the larger markers also keep their spacing across the seam.
        float lx = p.x - Floor(p.x / kStep) * kStep - kStep * 0.5f;
        float ly = p.y - Floor(p.y / kStep) * kStep - kStep * 0.5f;
        float d = std::sqrt(lx * lx + ly * ly);
        // Every fourth dot is a larger marker so motion across the field is easy to read.
        bool major = static_cast<int>(Floor(p.x / kStep)) % 4 == 0 && static_cast<int>(Floor(p.y / kStep)) % 4 == 0;
        float r = major ? 3.6f : 2.2f;
        float dot = 1.0f - SmoothStep(r - 0.8f, r + 0.8f, d);
        // The widest halo ends at 3.6 + 8 = 11.6 px, short of the 16 px to the cell border, so it
        // is not cut off.
        float halo = (1.0f - SmoothStep(r, r + 8.0f, d)) * 0.18f;
        Color base = Mix(Hex(0x0c1116), Hex(0x141c24), mottle.At(p.x, p.y));
        Color c = Mix(base, Hex(0x1f3a44), halo);
        return Mix(c, major ? Hex(0x3d6f7d) : Hex(0x2a4550), dot);
    });
}

engine::Image FishScales() {
    // 8 columns and 16 rows fit the tile; the row count must stay even because odd rows are
    // shifted by half a scale. kR exceeds kH so that rows overlap.
    constexpr float kW = 32.0f, kH = 16.0f, kR = 21.0f;
    return PaintTile([&](Vec2 p) {
        // Lower rows overlap upper ones: the first row (from below) whose scale covers p wins.
        int row0 = static_cast<int>(Floor(p.y / kH)) + 1;
        for (int row = row0; row >= row0 - 2; --row) {
            float cy = row * kH;
            float shift = (row % 2 == 0) ? 0.0f : kW * 0.5f;
            // Nearest scale centre in this row. For p = (50, 10) the first row is 1, with cy = 16
            // and shift = 16, so cx = 48 and d is about 6.3: covered.
            float cx = std::round((p.x - shift) / kW) * kW + shift;
            float d = Length(p - Vec2{cx, cy});
            if (d < kR) {
                int col = static_cast<int>(std::lround((cx - shift) / kW));
                // A scale centred at x = 256 is column 8 and wraps to 0, matching its other half
                // at x = 0.
                int wrappedCol = ((col % 8) + 8) % 8, wrappedRow = ((row % 16) + 16) % 16;
                float tone = Hash01(wrappedCol, wrappedRow, 91u);
                float t = d / kR;
                Color inner = Mix(Hex(0x0c2220), Hex(0x102c28), tone);
                Color c = Mix(inner, Hex(0x081513), SmoothStep(0.35f, 0.95f, t));
                float rim = SmoothStep(kR - 2.5f, kR - 1.0f, d);
                float shine = SmoothStep(kR - 5.0f, kR - 2.5f, d) * (1.0f - rim) * 0.5f;
                c = Mix(c, Hex(0x1a463e), shine * (p.y < cy ? 1.0f : 0.0f));
                return Mix(c, Hex(0x040a09), rim);
            }
        }
        return Hex(0x081513);
    });
}

engine::Image Nebula() {
    // The finest of the 4 octaves has 8 px cells, hence the step of 2; the broader tint noise gets
    // by with 8.
    const TileField cloudField(kSize, 2, [](float x, float y) { return Fbm(x / 64.0f, y / 64.0f, kSize / 64, 101u, 4); });
    const TileField tintField(kSize, 8, [](float x, float y) { return Fbm(x / 128.0f, y / 128.0f, kSize / 128, 103u, 2); });
    return PaintTile([&](Vec2 p) {
        float clouds = cloudField.At(p.x, p.y);
        float tint = tintField.At(p.x, p.y);
        Color deep = Hex(0x0a0b1a);
        Color cloud = Mix(Hex(0x231447), Hex(0x0f2f4a), tint);
        Color c = Mix(deep, cloud, SmoothStep(0.4f, 0.85f, clouds) * 0.8f);
        // Stars on a 16 px lattice (16 per tile), one in five cells lit.
        float gx = p.x / 16.0f, gy = p.y / 16.0f;
        int ix = static_cast<int>(Floor(gx)), iy = static_cast<int>(Floor(gy));
        float h = Hash01(ix % 16, iy % 16, 107u);
        if (h > 0.8f) {
            // Star centres stay at least 3.2 px from the cell border and the largest star reaches
            // 2 px, so a pixel needs to check only its own cell.
            float ox = 0.2f + 0.6f * Hash01(ix % 16, iy % 16, 109u), oy = 0.2f + 0.6f * Hash01(ix % 16, iy % 16, 113u);
            float d = Length(Vec2{(gx - ix - ox) * 16.0f, (gy - iy - oy) * 16.0f});
            float star = 1.0f - SmoothStep(0.3f, 1.2f + (h - 0.8f) * 4.0f, d);
            c = Mix(c, Hex(0x9fb4ff), star * 0.6f);
        }
        return c;
    });
}

}  // namespace

std::vector<Painter> PitPainters() {
    return {
        [] { return NamedImage{"hex", Hexes()}; },
        [] { return NamedImage{"dots", Dots()}; },
        [] { return NamedImage{"scales", FishScales()}; },
        [] { return NamedImage{"nebula", Nebula()}; },
    };
}

std::vector<NamedImage> MakePitBackgrounds() { return PaintAll(PitPainters()); }

}  // namespace Zendrik::art
