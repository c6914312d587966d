#pragma once
// A float painting surface for the procedural sprites. Pixels are kept premultiplied so
// that layered shapes composite without fringes; only the finished picture is turned into
// the engine's straight-alpha RGBA8 image.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace Zendrik::art {

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Source-over of a straight-alpha colour, weighted by coverage in [0, 1].
    void Blend(int x, int y, engine::Color c, float coverage) {
        float a = c.a * coverage;
        if (a <= 0.0f) return;
        float* p = Px(x, y);
        float keep = 1.0f - a;
        p[0] = c.r * a + p[0] * keep;
        p[1] = c.g * a + p[1] * keep;
        p[2] = c.b * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    }

    /// Light that adds to what is below (glows, sparkles); alpha grows by the added light's strength.
    void AddLight(int x, int y, engine::Color c, float amount) {
        float a = c.a * amount;
        if (a <= 0.0f) return;
        float* p = Px(x, y);
        p[0] += c.r * a;
        p[1] += c.g * a;
        p[2] += c.b * a;
        p[3] += a * (1.0f - p[3]);
    }

    /// The finished sprite: premultiplied light is clamped so that colour never exceeds alpha.
    engine::Image ToImage() const;

private:
    float* Px(int x, int y) { return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4; }

    int width_;
    int height_;
    std::vector<float> pixels_;
};

}  // namespace Zendrik::art
