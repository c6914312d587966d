#pragma once
// Signed distance functions in pixel units: negative inside, positive outside, so one
// number gives anti-aliased edges, outlines, glows and soft shadows of the same shape.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.hpp"

namespace Zendrik::art {

using engine::Vec2;

/// floor() for the per-pixel pattern maths: std::floor is a library call on the baseline
/// x86-64 target, and the tiles call it several times per pixel.
inline float Floor(float x) {
    float t = static_cast<float>(static_cast<int>(x));
    return t > x ? t - 1.0f : t;
}

inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline float SdCircle(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

/// A ring of the given centre-line radius and full thickness.
inline float SdRing(Vec2 p, Vec2 centre, float radius, float thickness) {
    return std::fabs(Length(p - centre) - radius) - thickness * 0.5f;
}

/// A box of half extents `half` with corners rounded by `radius` (radius <= min(half)).
inline float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    float qx = std::fabs(p.x - centre.x) - half.x + radius;
    float qy = std::fabs(p.y - centre.y) - half.y + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// A stroke of round caps from a to b with the given radius.
inline float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(engine::Dot(pa, ba) / std::max(engine::Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
}

/// A closed polygon of n vertices (any winding).
inline float SdPolygon(Vec2 p, const Vec2* v, int n) {
    float d = engine::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float h = std::clamp(engine::Dot(w, e) / std::max(engine::Dot(e, e), 1e-6f), 0.0f, 1.0f);
        Vec2 b = w - e * h;
        d = std::min(d, engine::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

/// Corners of a regular polygon; rotation 0 puts the first corner straight up.
inline std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int corners, float rotation = 0.0f) {
    std::vector<Vec2> v;
    for (int i = 0; i < corners; ++i) {
        float a = rotation + 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        v.push_back({centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius});
    }
    return v;
}

/// Corners of a star: points alternate between the outer and the inner radius.
inline std::vector<Vec2> StarPolygon(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = rotation + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({centre.x + std::sin(a) * r, centre.y - std::cos(a) * r});
    }
    return v;
}

inline float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    return SdPolygon(p, v.data(), static_cast<int>(v.size()));
}

/// Shapes combine like sets.
inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
/// A union that melts the seam between two shapes over k pixels.
inline float SmoothUnion(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

/// Pixel coverage of a distance: a one-pixel ramp centred on the edge.
inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

inline float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace Zendrik::art
