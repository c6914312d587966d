#pragma once
// Every sprite of the process by name. Art painted in code at start-up is added here; renderers
// hold the small Sprite handle and the atlas packs the pictures into texture pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

struct SpriteData {
    std::string name;
    Image image;
    float pixelsPerUnit = 100;
    /// Where the object's position sits in the picture: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    SliceBorder border;
    /// Grows whenever the picture changes, so the atlas knows to place it again.
    std::uint32_t revision = 1;
};

class SpriteRegistry {
public:
    static SpriteRegistry& Instance();

    /// Adds a sprite, or replaces the picture of the one already under `name` (same handle, so
    /// renderers holding it show the new picture). An empty image or a pixels-per-unit that is not
    /// positive logs one line and returns no sprite.
    Sprite Add(std::string name, Image image, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    /// No sprite when the name is unknown.
    Sprite Find(std::string_view name) const;
    /// Null for no sprite or an id this registry never gave out.
    const SpriteData* Get(Sprite sprite) const;
    /// Sets the 9-slice border (pixels); each side is clamped to the picture.
    void SetBorder(Sprite sprite, SliceBorder border);

    /// Size of the picture in pixels; (0, 0) for no sprite.
    Vec2 SizeInPixels(Sprite sprite) const;
    /// Size in world units (pixels over pixels-per-unit).
    Vec2 SizeInUnits(Sprite sprite) const;

    std::size_t Count() const { return entries_.size(); }
    /// Grows on every addition or change; the atlas compares it to skip unchanged frames.
    std::uint64_t version() const { return version_; }

    template <class F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) f(Sprite{static_cast<std::uint32_t>(i + 1)}, entries_[i]);
    }

private:
    SpriteData* Mutable(Sprite sprite);

    std::vector<SpriteData> entries_;
    // Looked up by view, so a template asking for its sprite by name allocates nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> byName_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
