/*
 * Collects the enabled renderers of active objects as screen-space quads and hands them over
 * sorted. Append builds the camera's map once, combines it with the object's placement and lets
 * AddSprite, AddTiled or AddText emit through a Buffer into quads_. An item records which run of
 * quads one renderer produced, so sorting moves the small items and leaves the quads in place.
 * Items, quads and map stay readable until the next Append, which is how WorldRecording gets its
 * frames.
 */
#include "engine/render/world_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/sprite_mesh.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_layout_cache.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/texture_atlas.hpp"
#include "engine/render/tiled_renderer.hpp"

namespace engine {

ui::Affine2 WorldPass::WorldToScreen(const Camera& camera, Vec2 viewport) {
    return ViewToScreen(camera.transform().position().xy(), camera.orthographicSize, camera.transform().eulerZ(), viewport);
}

ui::Affine2 WorldPass::ViewToScreen(Vec2 centre, float halfHeight, float degrees, Vec2 viewport) {
    // Read the product from right to left: centre to the origin, undo the camera's turn, scale
    // units to pixels, move to the middle of the screen. With half height 5 on 1600 by 900, halfW
    // is 8.89 and both axes get 90 pixels per unit, so in an unturned view a point 1 unit right of
    // the centre lands at (890, 450).
    const float halfH = halfHeight;
    const float halfW = halfH * viewport.x / viewport.y;
    return ui::Affine2::Translate(viewport * 0.5f) *
           ui::Affine2::Scale({viewport.x * 0.5f / halfW, viewport.y * 0.5f / halfH}) *
           ui::Affine2::Rotate(-degrees) * ui::Affine2::Translate({-centre.x, -centre.y});
}

ui::Affine2 WorldPass::ObjectToWorld(const GameObject& object) {
    const Transform& t = object.transform();
    const Vec3 p = t.position();
    const Vec3 s = t.lossyScale();
    // Scale comes first, so it stretches along the object's own axes before the turn; swapping the
    // two would skew a rotated object with uneven scale.
    return ui::Affine2::Translate(p.xy()) * ui::Affine2::Rotate(t.eulerZ()) * ui::Affine2::Scale({s.x, s.y});
}

void WorldPass::Buffer::AddQuad(TextureRef texture, const Vertex (&c)[4]) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vertex& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Tests the quad's bounding box, so a turned quad near a screen corner may be kept though it
    // is out of sight, but a visible one is not dropped. Touching the edge counts as visible.
    if (maxX < 0 || maxY < 0 || minX > viewport_.x || minY > viewport_.y) return;
    Quad q{texture, {c[0], c[1], c[2], c[3]}};
    quads_.push_back(q);
}

void WorldPass::AddSprite(const SpriteRenderer& r, const ui::Affine2& toScreen, Resources res, Buffer& buffer) {
    const SpriteData* data = SpriteRegistry::Instance().Get(r.sprite);
    const AtlasRegion* region = res.atlas.Find(r.sprite);
    if (!data || !region || r.color.a <= 0) return;
    const Vec2 size = r.DrawSize();
    // Flipping mirrors about the pivot, as a negative scale would.
    const Vec2 pivot{r.flipX ? 1 - data->pivot.x : data->pivot.x, r.flipY ? 1 - data->pivot.y : data->pivot.y};
    // Puts the pivot at the local origin. A size of 2 by 1 with pivot (0.25, 0.5) spans x from
    // -0.5 to 1.5; flipped in x, the pivot becomes 0.75 and the span -1.5 to 0.5.
    const ui::Rect rect{{-pivot.x * size.x, -pivot.y * size.y}, {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
    SpriteMeshInput in{region, rect, toScreen, PackPremultiplied(r.color), r.flipX, r.flipY};
    if (r.drawMode == SpriteDrawMode::Sliced && data->border.Any()) {
        const Vec2 px{static_cast<float>(data->image.width), static_cast<float>(data->image.height)};
        // Border pixels become world units here: at 100 pixels per unit a 16-pixel border is 0.16
        // wide.
        EmitRects(buffer, in, SliceRects(rect, data->border, px, 1.0f / data->pixelsPerUnit));
    } else {
        EmitRect(buffer, in, TexturedRect{rect});
    }
}

void WorldPass::AddTiled(const TiledRenderer& r, const ui::Affine2& toScreen, Buffer& buffer) {
    const Material& m = r.material();
    // The texture only has to be registered; it is drawn as a repeating texture by its id and not
    // looked up in the atlas.
    if (!m.texture || !SpriteRegistry::Instance().Get(m.texture) || m.color.a <= 0) return;
    const Vec2 half = r.size * 0.5f;
    const std::uint32_t color = PackPremultiplied(m.color);
    // The material's coordinates run up the texture; the texture's v runs down its rows.
    // Whole turns of the offset change nothing on a repeating texture; dropping them keeps the
    // coordinates small, so a background scrolling for hours stays sharp on low-precision GPUs.
    const Vec2 offset{m.textureOffset.x - std::floor(m.textureOffset.x), m.textureOffset.y - std::floor(m.textureOffset.y)};
    auto vertex = [&](float fx, float fy) {
        const Vec2 s = toScreen.Apply({(fx * 2 - 1) * half.x, (fy * 2 - 1) * half.y});
        const float u = fx * m.tiling.x + offset.x;
        const float v = fy * m.tiling.y + offset.y;
        // With vertical tiling 3 and offset 0.25, v runs from 0.75 at the bottom to -2.25 at the
        // top, which relies on the texture wrapping.
        return Vertex{s.x, s.y, u, 1 - v, color};
    };
    const Vertex corners[4] = {vertex(0, 0), vertex(1, 0), vertex(1, 1), vertex(0, 1)};
    buffer.AddQuad({TextureKind::Repeat, m.texture.id}, corners);
}

void WorldPass::AddText(const TextRenderer& r, const ui::Affine2& toScreen, Resources res, Buffer& buffer) {
    if (r.text.empty() || r.color.a <= 0) return;
    const TextLayout& layout =
        res.layouts.Get(&r, TextLayoutKey{r.text, r.color, r.bold, r.richText, r.fontSize, 0});
    TextMeshInput in;
    in.layout = &layout;
    in.horizontal = r.horizontal;
    in.vertical = r.vertical;
    in.effects = r.effects;
    in.toScreen = toScreen;
    EmitText(buffer, res.glyphs, in);
}

void WorldPass::Append(const Runtime& runtime, const Camera& camera, Vec2 viewport, Resources res, DrawList& out) {
    // Emptied before the early return, so a camera that sees nothing leaves no items of an earlier
    // frame behind.
    items_.clear();
    quads_.clear();
    if (!(camera.orthographicSize > 0) || !std::isfinite(camera.orthographicSize)) return;  // sees nothing
    const ui::Affine2 worldToScreen = WorldToScreen(camera, viewport);
    lastWorldToScreen_ = worldToScreen;
    Buffer buffer(quads_, viewport);
    std::uint32_t sequence = 0;
    runtime.ForEachObject([&](GameObject& object) {
        bool placed = false;  // the object's placement is worked out once, for its first renderer
        ui::Affine2 toScreen;
        float z = 0;
        std::uint32_t index = 0;
        for (const auto& c : object.components()) {
            const Component* comp = c.get();
            // Counts components of all kinds, switched off or not, so a renderer keeps its number
            // when a neighbour is toggled; recordings match renderers by it.
            const std::uint32_t component = index++;
            const auto* sprite = dynamic_cast<const SpriteRenderer*>(comp);
            const auto* tiled = sprite ? nullptr : dynamic_cast<const TiledRenderer*>(comp);
            const auto* text = sprite || tiled ? nullptr : dynamic_cast<const TextRenderer*>(comp);
            if ((!sprite && !tiled && !text) || !comp->enabled()) continue;
            if (!placed) {
                // Leaves this object only; the walk goes on with the next.
                if (!object.activeInHierarchy()) return;
                toScreen = worldToScreen * ObjectToWorld(object);
                z = object.transform().position().z;
                placed = true;
            }
            const auto first = static_cast<std::uint32_t>(quads_.size());
            int order = 0;
            if (sprite) {
                AddSprite(*sprite, toScreen, res, buffer);
                order = sprite->sortingOrder;
            } else if (tiled) {
                AddTiled(*tiled, toScreen, buffer);
                order = tiled->sortingOrder;
            } else {
                AddText(*text, toScreen, res, buffer);
                order = text->sortingOrder;
            }
            const auto count = static_cast<std::uint32_t>(quads_.size()) - first;
            if (count > 0) items_.push_back({order, z, sequence++, first, count, object.handle().Id(), component});
        }
    });
    // std::sort does not keep equal elements in order, so the unique sequence number settles ties.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items_)
        for (std::uint32_t i = item.firstQuad; i < item.firstQuad + item.quadCount; ++i)
            out.AddQuad(quads_[i].texture, quads_[i].corners);
}

}  // namespace engine
