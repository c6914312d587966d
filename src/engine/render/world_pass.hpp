#pragma once
// The field as the camera sees it: every visible sprite, tiled surface and field text of the
// runtime, sorted back to front and appended to the frame's draw list.
//
// Order: by sortingOrder, then farther first (larger z), then scene order (creation order), so
// equal keys never swap places between frames. Quads wholly off screen are dropped.
#include <cstdint>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/quad_sink.hpp"
#include "engine/ui/affine2.hpp"

namespace engine {

class Runtime;
class Camera;
class GameObject;
class TextureAtlas;
class GlyphAtlas;
class TextLayoutCache;
class SpriteRenderer;
class TiledRenderer;
class TextRenderer;

class WorldPass {
public:
    struct Resources {
        TextureAtlas& atlas;
        const GlyphAtlas& glyphs;
        TextLayoutCache& layouts;
    };

    /// World x-y → screen pixels for `camera` on a `viewport`-sized screen.
    static ui::Affine2 WorldToScreen(const Camera& camera, Vec2 viewport);
    /// The same for a view given by its centre, half height and z rotation (degrees).
    static ui::Affine2 ViewToScreen(Vec2 centre, float halfHeight, float degrees, Vec2 viewport);
    /// An object's local x-y (before scale) → world: its position, z rotation and lossy scale.
    static ui::Affine2 ObjectToWorld(const GameObject& object);

    void Append(const Runtime& runtime, const Camera& camera, Vec2 viewport, Resources res, DrawList& out);

    /// One renderer's share of the frame: its quads, side by side in quads().
    struct Item {
        int order;
        float z;
        std::uint32_t sequence;
        std::uint32_t firstQuad, quadCount;
        ObjectId object;          // whose renderer drew it, and which of the object's components
        std::uint32_t component;
    };
    struct Quad {
        TextureRef texture;
        Vertex corners[4];
    };
    /// What the last Append drew, in draw order, and the quads the items point into (screen pixels).
    const std::vector<Item>& drawnItems() const { return items_; }
    const std::vector<Quad>& quads() const { return quads_; }
    /// The world-to-screen map of the last Append.
    const ui::Affine2& lastWorldToScreen() const { return lastWorldToScreen_; }

private:
    /// Collects one item's quads, dropping those that cannot be seen.
    class Buffer final : public QuadSink {
    public:
        Buffer(std::vector<Quad>& quads, Vec2 viewport) : quads_(quads), viewport_(viewport) {}
        void AddQuad(TextureRef texture, const Vertex (&corners)[4]) override;

    private:
        std::vector<Quad>& quads_;
        Vec2 viewport_;
    };

    void AddSprite(const SpriteRenderer& r, const ui::Affine2& toScreen, Resources res, Buffer& buffer);
    void AddTiled(const TiledRenderer& r, const ui::Affine2& toScreen, Buffer& buffer);
    void AddText(const TextRenderer& r, const ui::Affine2& toScreen, Resources res, Buffer& buffer);

    std::vector<Item> items_;
    std::vector<Quad> quads_;
    ui::Affine2 lastWorldToScreen_;
};

}  // namespace engine
