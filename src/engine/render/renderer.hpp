#pragma once
// What a host draws a frame with. The GL ES 2 backend lives in render/gl/; headless runs use the
// null one, which draws nothing and costs nothing.
#include <cstddef>

namespace engine {

class Runtime;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws what `runtime` shows onto the current screen (engine::Screen size).
    virtual void Render(const Runtime& runtime) = 0;
    /// Draw calls the last Render issued.
    virtual std::size_t LastDrawCalls() const = 0;
};

class NullRenderer final : public Renderer {
public:
    void Render(const Runtime&) override {}
    std::size_t LastDrawCalls() const override { return 0; }
};

}  // namespace engine
