/*
 * Allocates a clear float canvas and, once painting is done, divides each pixel's colour by its
 * alpha to get 8-bit output.
 */
#include "content/art/canvas.hpp"

#include <algorithm>
#include <cstdint>

namespace Zendrik::art {

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

engine::Image Canvas::ToImage() const {
    engine::Image image(width_, height_);
    const float* src = pixels_.data();
    std::uint8_t* dst = image.rgba.data();
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    for (std::size_t i = 0; i < count; ++i, src += 4, dst += 4) {
        float a = std::clamp(src[3], 0.0f, 1.0f);
        // Alpha that would round to 0 becomes clear black, which also keeps the division below
        // away from zero.
        if (a < 0.5f / 255.0f) {
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
            continue;
        }
        float inv = 255.0f / a;
        for (int k = 0; k < 3; ++k) {
            // Added light can exceed alpha: 0.6 at alpha 0.5 would give 306.
            float v = std::min(src[k] * inv, 255.0f);
            dst[k] = static_cast<std::uint8_t>(std::max(v, 0.0f) + 0.5f);
        }
        dst[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
    return image;
}

}  // namespace Zendrik::art
