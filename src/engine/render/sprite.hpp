#pragma once
// Sprites: pictures made at start-up (engine::Image), named in a process-wide registry.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace engine {

/// A small value naming a registry entry; 0 is "no sprite".
struct Sprite {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Sprite&) const = default;
};

struct SpriteInfo {
    std::string name;
    Image image;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    /// Nine-slice borders in pixels (left, bottom, right, top); all 0 for a plain sprite.
    float border[4] = {0, 0, 0, 0};
    /// Size in world units at scale 1.
    Vec2 UnitSize() const {
        return {static_cast<float>(image.width) / pixelsPerUnit, static_cast<float>(image.height) / pixelsPerUnit};
    }
};

class SpriteRegistry {
public:
    static Sprite Add(std::string name, Image image, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    /// The sprite registered under `name`, or none.
    static Sprite Find(std::string_view name);
    /// The entry of a sprite, or null for none / an unknown id.
    static const SpriteInfo* Info(Sprite sprite);
    static SpriteInfo* MutableInfo(Sprite sprite);
    static std::size_t Count();
    static void ForEach(const std::function<void(Sprite, const SpriteInfo&)>& visit);
    /// Grows whenever a sprite is added, so renderers know when to rebuild their atlases.
    static std::uint64_t Version();
    static void Clear();
};

}  // namespace engine
