/*
 * Keeps the sprites in a vector and hands out handles whose id is the index plus one, so id 0 can
 * mean no sprite. Entries are replaced in place and never removed, which keeps each id valid once
 * given out. Two counters report changes: version_ moves on an addition, a replacement or a new
 * border, while an entry's revision moves only when its picture is replaced.
 */
#include "engine/render/sprite_registry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

SpriteRegistry& SpriteRegistry::Instance() {
    static SpriteRegistry registry;
    return registry;
}

Sprite SpriteRegistry::Add(std::string name, Image image, float pixelsPerUnit, Vec2 pivot) {
    // Widening before the multiplication keeps a large width times height from overflowing int.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log("Sprite \"{0}\" has no pixels; it is not added", name);
        return {};
    }
    // The negated comparison also turns away NaN, which fails every ordered comparison.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Log("Sprite \"{0}\" needs a positive pixels-per-unit; it is not added", name);
        return {};
    }
    ++version_;
    if (auto it = byName_.find(name); it != byName_.end()) {
        SpriteData& d = entries_[it->second - 1];
        d.image = std::move(image);
        d.pixelsPerUnit = pixelsPerUnit;
        d.pivot = pivot;
        SetBorder(Sprite{it->second}, d.border);  // re-clamp to the new size
        ++d.revision;
        return Sprite{it->second};
    }
    // The name is copied here because the map insertion below still needs it. Growing the vector
    // can move the entries, so a pointer from Get must not be held across Add.
    entries_.push_back(SpriteData{name, std::move(image), pixelsPerUnit, pivot, {}, 1});
    auto id = static_cast<std::uint32_t>(entries_.size());
    byName_.emplace(std::move(name), id);
    return Sprite{id};
}

Sprite SpriteRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? Sprite{} : Sprite{it->second};
}

const SpriteData* SpriteRegistry::Get(Sprite sprite) const {
    if (sprite.id == 0 || sprite.id > entries_.size()) return nullptr;
    return &entries_[sprite.id - 1];
}

SpriteData* SpriteRegistry::Mutable(Sprite sprite) {
    if (sprite.id == 0 || sprite.id > entries_.size()) return nullptr;
    return &entries_[sprite.id - 1];
}

// Left and bottom win when opposite sides compete: on a picture 12 wide, left 10 and right 10
// become 10 and 2.
void SpriteRegistry::SetBorder(Sprite sprite, SliceBorder border) {
    SpriteData* d = Mutable(sprite);
    if (!d) return;
    // Opposite borders may not overlap, or the middle of the slice would be negative.
    border.left = std::clamp(border.left, 0, d->image.width);
    border.right = std::clamp(border.right, 0, d->image.width - border.left);
    border.bottom = std::clamp(border.bottom, 0, d->image.height);
    border.top = std::clamp(border.top, 0, d->image.height - border.bottom);
    if (d->border == border) return;
    d->border = border;
    ++version_;
}

Vec2 SpriteRegistry::SizeInPixels(Sprite sprite) const {
    const SpriteData* d = Get(sprite);
    return d ? Vec2{static_cast<float>(d->image.width), static_cast<float>(d->image.height)} : Vec2{};
}

Vec2 SpriteRegistry::SizeInUnits(Sprite sprite) const {
    const SpriteData* d = Get(sprite);
    return d ? SizeInPixels(sprite) / d->pixelsPerUnit : Vec2{};
}

}  // namespace engine
