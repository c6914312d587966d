#pragma once
// The GL ES 2 backend: builds the frame with FrameBuilder, uploads dirty atlas pages and draws
// one call per batch. Uses only what WebGL 1 also has (no vertex array objects, 16-bit
// indices, GLSL ES 1.00). Needs a current GL ES 2 context for its whole life.
#include <memory>
#include <string>

#include "engine/render/frame_builder.hpp"
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"

namespace engine::gl {

class GlRenderer final : public Renderer {
public:
    /// Null with the reason in `error` when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    void Render(const Runtime& runtime) override;
    std::size_t LastDrawCalls() const override { return lastDrawCalls_; }

    /// The pixels of the frame just drawn (before it is presented), rows top to bottom, opaque.
    Image ReadFrame() const;
    /// The driver reported the context lost (only robust contexts can tell).
    bool contextLost() const { return contextLost_; }
    /// After the host made a fresh context current: forgets the old GPU objects (they died with
    /// the old context) and makes new ones. False with the reason in `error`.
    bool Recreate(std::string& error);

    FrameBuilder& frameBuilder() { return builder_; }

private:
    struct Gpu;
    GlRenderer(std::unique_ptr<Gpu> gpu, TextureAtlas::Settings settings);

    FrameBuilder builder_;
    std::unique_ptr<Gpu> gpu_;
    std::size_t lastDrawCalls_ = 0;
    bool contextLost_ = false;
};

}  // namespace engine::gl
