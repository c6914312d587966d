/*
 * Collects vertices, 16-bit indices and texture batches for one frame. AddQuad and AddFan first
 * call Reserve, which continues the last batch or opens a new one, then append vertices and
 * indices counted from that batch's first vertex.
 */
#include "engine/render/draw_list.hpp"

namespace engine {

std::uint32_t PackPremultiplied(Color c) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    const float a = math::Clamp01(c.a);
    return byte(c.r * a) | (byte(c.g * a) << 8) | (byte(c.b * a) << 16) | (byte(a) << 24);
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

// Must run before the vertices are appended, since the base index comes from the current vertex
// count.
std::uint16_t DrawList::Reserve(TextureRef texture, std::uint32_t vertexCount) {
    const auto total = static_cast<std::uint32_t>(vertices_.size());
    if (batches_.empty() || !(batches_.back().texture == texture) ||
        total + vertexCount - batches_.back().firstVertex > kMaxBatchVertices) {
        batches_.push_back({texture, total, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    return static_cast<std::uint16_t>(total - batches_.back().firstVertex);
}

void DrawList::AddQuad(TextureRef texture, const Vertex (&corners)[4]) {
    const std::uint16_t base = Reserve(texture, 4);
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // With base 4 the quad's indices are 4, 5, 6 and 4, 6, 7.
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<std::uint16_t>(base + i));
    batches_.back().indexCount += 6;
}

void DrawList::AddFan(TextureRef texture, std::span<const Vertex> fan) {
    if (fan.size() < 3) return;
    const std::uint16_t base = Reserve(texture, static_cast<std::uint32_t>(fan.size()));
    vertices_.insert(vertices_.end(), fan.begin(), fan.end());
    // Five vertices make three triangles, nine indices, all sharing the hub.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<std::uint16_t>(base + i));
        indices_.push_back(static_cast<std::uint16_t>(base + i + 1));
    }
    batches_.back().indexCount += static_cast<std::uint32_t>((fan.size() - 2) * 3);
}

}  // namespace engine
