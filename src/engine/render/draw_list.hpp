#pragma once
// One frame's geometry, ready for any backend: vertices in screen pixels (origin bottom-left),
// triangles, and the batches that share a texture. Consecutive geometry on the same texture
// joins one batch, so a batch is one draw call.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct Vertex {
    float x = 0, y = 0;   // screen pixels
    float u = 0, v = 0;
    std::uint32_t color = 0;  // premultiplied RGBA8, red in the lowest byte
};

enum class TextureKind : std::uint8_t {
    AtlasPage,  // index: the page
    Repeat,     // index: the sprite id, drawn from a texture of its own that wraps
};

struct TextureRef {
    TextureKind kind = TextureKind::AtlasPage;
    std::uint32_t index = 0;
    bool operator==(const TextureRef&) const = default;
};

struct DrawBatch {
    TextureRef texture;
    std::uint32_t firstVertex = 0;  // indices of the batch count from here
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// The colour with its alpha folded into red, green and blue, packed as the vertices carry it.
std::uint32_t PackPremultiplied(Color c);

class DrawList {
public:
    /// 16-bit indices (all that the most limited GPUs take) reach this many vertices per batch.
    static constexpr std::uint32_t kMaxBatchVertices = 65535;

    void Clear();
    /// Corners in order around the quad (bottom-left, bottom-right, top-right, top-left).
    void AddQuad(TextureRef texture, const Vertex (&corners)[4]);
    /// A triangle fan: the first vertex is the hub.
    void AddFan(TextureRef texture, std::span<const Vertex> fan);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t DrawCalls() const { return batches_.size(); }
    std::size_t QuadCount() const { return indices_.size() / 6; }

    Color clearColor = Color::Black();

private:
    /// The batch new geometry of `vertexCount` vertices joins; its base index is returned.
    std::uint16_t Reserve(TextureRef texture, std::uint32_t vertexCount);

    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<DrawBatch> batches_;
};

}  // namespace engine
