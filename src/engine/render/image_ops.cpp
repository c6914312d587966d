/*
 * Helpers that leave their input alone and return a number or a new picture. Resampling blends the
 * four source pixels around each target position, so it should be given premultiplied colours:
 * with straight alpha, the unseen colour of transparent pixels would bleed into visible edges.
 */
#include "engine/render/image_ops.hpp"

#include <cmath>

namespace engine {

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Gives 1 for 1 and below, and 8 for 5. `v` must not exceed 2^30, the largest power of two a
// 32-bit int holds.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

Image ResampleToPowerOfTwo(const Image& image) {
    if (image.Empty() || (IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height))) return image;
    Image out(NextPowerOfTwo(image.width), NextPowerOfTwo(image.height));
    const float sx = static_cast<float>(image.width) / static_cast<float>(out.width);
    const float sy = static_cast<float>(image.height) / static_cast<float>(out.height);
    // The remainder of a negative number is negative in C++, hence the added `n`: for a side of 5,
    // -1 becomes 4, the last pixel.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    for (int y = 0; y < out.height; ++y) {
        // The halves line up pixel centres. Going from 3 rows to 4, row 0 maps to -0.125, so it
        // takes 1/8 of the wrapped last row and 7/8 of row 0.
        const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
        const int y0 = static_cast<int>(std::floor(fy));
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < out.width; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
            const int x0 = static_cast<int>(std::floor(fx));
            const float tx = fx - static_cast<float>(x0);
            const std::uint8_t* p00 = image.Pixel(wrap(x0, image.width), wrap(y0, image.height));
            const std::uint8_t* p10 = image.Pixel(wrap(x0 + 1, image.width), wrap(y0, image.height));
            const std::uint8_t* p01 = image.Pixel(wrap(x0, image.width), wrap(y0 + 1, image.height));
            const std::uint8_t* p11 = image.Pixel(wrap(x0 + 1, image.width), wrap(y0 + 1, image.height));
            std::uint8_t* d = out.Pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                const float top = static_cast<float>(p00[c]) * (1 - tx) + static_cast<float>(p10[c]) * tx;
                const float bottom = static_cast<float>(p01[c]) * (1 - tx) + static_cast<float>(p11[c]) * tx;
                d[c] = static_cast<std::uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
            }
        }
    }
    return out;
}

Image Premultiplied(const Image& image) {
    Image out = image;
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const unsigned a = out.rgba[i + 3];
        // Adding 127 rounds to nearest: 3 at alpha 128 is 1.506 and becomes 2. Full alpha leaves
        // the colour unchanged.
        for (std::size_t c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<std::uint8_t>((out.rgba[i + c] * a + 127) / 255);
    }
    return out;
}

}  // namespace engine
