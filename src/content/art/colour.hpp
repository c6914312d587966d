#pragma once
// Colour arithmetic the painters share (straight alpha, linear blend in sRGB space,
// which is what the eye expects from flat game art).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math.hpp"

namespace Zendrik::art {

using engine::Color;

/// 0xRRGGBB with optional alpha.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

inline Color Mix(Color a, Color b, float t) { return engine::math::Lerp(a, b, t); }

/// Brightness scale of the colour channels (alpha untouched); values above 1 brighten.
inline Color Shade(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

/// Hue in turns [0, 1), saturation and value in [0, 1].
inline Color Hsv(float h, float s, float v, float alpha = 1.0f) {
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.0f;
    float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, alpha};
}

}  // namespace Zendrik::art
