#pragma once
// Where mesh builders put textured quads: straight into a frame's draw list, or into the world
// pass's buffer to be sorted first.
#include "engine/render/draw_list.hpp"

namespace engine {

class QuadSink {
public:
    virtual ~QuadSink() = default;
    /// Corners in order around the quad, in screen pixels.
    virtual void AddQuad(TextureRef texture, const Vertex (&corners)[4]) = 0;
};

class DrawListSink final : public QuadSink {
public:
    explicit DrawListSink(DrawList& list) : list_(list) {}
    void AddQuad(TextureRef texture, const Vertex (&corners)[4]) override { list_.AddQuad(texture, corners); }

private:
    DrawList& list_;
};

}  // namespace engine
