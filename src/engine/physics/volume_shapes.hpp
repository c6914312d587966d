#pragma once
// Private to the physics world: the compact form in which a volume takes part in a step, and
// the exact overlap and ray tests every part of the world shares, so Step and the queries agree.
//
// Touching does not count: two volumes overlap only when their interiors meet. In signed-distance
// terms a sphere of radius r overlaps a shape when its centre's signed distance to the shape is
// below r (strict <); two boxes overlap when their intervals overlap strictly on both axes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine::physics::detail {

/// A volume's bounds as the broadphase and the queries see it. For a sphere both half sizes
/// are the radius; for a box they are its half extents.
struct VolumeBounds {
    Vec2 center;
    Vec2 half;
    std::uint32_t slot = 0;
    std::uint8_t layer = 0;
    bool isBox = false;
};

inline bool LayersCollide(const std::uint32_t* collisionMasks, std::uint8_t a, std::uint8_t b) {
    return (collisionMasks[a] >> b) & 1u;
}

/// Sphere at `c` with radius `r` against a box centred at `bc` with half size `bh`.
inline bool SphereOverlapsBox(Vec2 c, float r, Vec2 bc, Vec2 bh) {
    float qx = std::fabs(c.x - bc.x) - bh.x;
    float qy = std::fabs(c.y - bc.y) - bh.y;
    if (qx <= 0 && qy <= 0) return std::max(qx, qy) < r;  // centre inside: signed distance ≤ 0
    qx = std::max(qx, 0.0f);
    qy = std::max(qy, 0.0f);
    return qx * qx + qy * qy < r * r;
}

/// Exact test of two volumes whose bounds are already known to overlap (|dx| < sum of half x, ...).
inline bool OverlapsGivenBounds(const VolumeBounds& a, const VolumeBounds& b) {
    if (!a.isBox && !b.isBox) {
        float dx = a.center.x - b.center.x, dy = a.center.y - b.center.y;
        float rr = a.half.x + b.half.x;
        return dx * dx + dy * dy < rr * rr;
    }
    if (a.isBox && b.isBox) return true;
    return a.isBox ? SphereOverlapsBox(b.center, b.half.x, a.center, a.half)
                   : SphereOverlapsBox(a.center, a.half.x, b.center, b.half);
}

inline bool BoundsOverlap(const VolumeBounds& a, const VolumeBounds& b) {
    return std::fabs(a.center.x - b.center.x) < a.half.x + b.half.x &&
           std::fabs(a.center.y - b.center.y) < a.half.y + b.half.y;
}

inline bool Overlaps(const VolumeBounds& a, const VolumeBounds& b) {
    return BoundsOverlap(a, b) && OverlapsGivenBounds(a, b);
}

/// Distance along the unit ray (o, u) at which it first enters the volume, when that is within
/// [0, maxT]; 0 when `o` is inside. A ray that only grazes the boundary does not hit.
inline bool RayHitsVolume(Vec2 o, Vec2 u, float maxT, const VolumeBounds& v, float& t) {
    Vec2 m = o - v.center;
    if (!v.isBox) {
        float r = v.half.x;
        float c = m.SqrMagnitude() - r * r;
        if (c < 0) { t = 0; return true; }
        float b = Dot(m, u);
        if (b >= 0) return false;  // outside and heading away
        float disc = b * b - c;
        if (disc <= 0) return false;
        t = -b - std::sqrt(disc);
        t = std::max(t, 0.0f);
        return t <= maxT;
    }
    // Slab test against the box; inside means strictly inside on both axes.
    if (std::fabs(m.x) < v.half.x && std::fabs(m.y) < v.half.y) { t = 0; return true; }
    float tEnter = 0, tExit = maxT;
    const float mo[2] = {m.x, m.y}, ud[2] = {u.x, u.y}, h[2] = {v.half.x, v.half.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (ud[axis] == 0) {
            if (std::fabs(mo[axis]) >= h[axis]) return false;
            continue;
        }
        float inv = 1.0f / ud[axis];
        float t0 = (-h[axis] - mo[axis]) * inv, t1 = (h[axis] - mo[axis]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (tEnter >= tExit && tExit < maxT) return false;  // grazes an edge or a corner
    t = tEnter;
    return true;
}

}  // namespace engine::physics::detail
