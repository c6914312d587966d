/*
 * Packs sprite pictures into shared texture pages and remembers where each one landed. Sync
 * compares the registry's version and each sprite's revision to find new or replaced pictures, and
 * Place finds room for each and has Blit copy the pixels. Pictures too big for a shared page get a
 * dedicated one, up to the texture limit. Pages are only ever appended here, so the page index in
 * a region stays valid.
 */
#include "engine/render/texture_atlas.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/image_ops.hpp"
#include "engine/render/sprite_registry.hpp"

namespace engine {
TextureAtlas::TextureAtlas(Settings settings) : settings_(settings) {
    // The limit is raised first because the page size is clamped against it, and std::clamp needs
    // a lower bound no greater than the upper one.
    settings_.maxTextureSize = std::max(settings_.maxTextureSize, 64);
    settings_.pageSize = std::clamp(settings_.pageSize, 64, settings_.maxTextureSize);
    settings_.padding = std::max(settings_.padding, 0);
}

// Appending can move the existing pages, so a reference to a page must be taken after this call,
// as Place does.
int TextureAtlas::NewPage(int width, int height, bool dedicated) {
    AtlasPage page{Image(width, height), SkylinePacker(width, height), true, dedicated};
    pages_.push_back(std::move(page));
    return static_cast<int>(pages_.size()) - 1;
}

void TextureAtlas::Blit(AtlasPage& page, const PackedRect& slot, const Image& image) const {
    const int pad = settings_.padding;
    // Every destination pixel of the padded slot takes the nearest picture pixel: the picture
    // inside, its edges repeated outward.
    for (int y = 0; y < slot.height; ++y) {
        // With padding 2 and a picture 4 high, rows 0 to 7 of the slot read picture rows 0, 0, 0,
        // 1, 2, 3, 3, 3. Filtering at the edge therefore blends with the picture's own colour, not
        // a neighbour's.
        const int sy = std::clamp(y - pad, 0, image.height - 1);
        for (int x = 0; x < slot.width; ++x) {
            const int sx = std::clamp(x - pad, 0, image.width - 1);
            const std::uint8_t* s = image.Pixel(sx, sy);
            std::uint8_t* d = page.pixels.Pixel(slot.x + x, slot.y + y);
            const unsigned a = s[3];
            // Colour is premultiplied by alpha, and adding 127 rounds to the nearest value: 200 at
            // alpha 128 gives 25727 / 255, stored as 100.
            d[0] = static_cast<std::uint8_t>((s[0] * a + 127) / 255);
            d[1] = static_cast<std::uint8_t>((s[1] * a + 127) / 255);
            d[2] = static_cast<std::uint8_t>((s[2] * a + 127) / 255);
            d[3] = static_cast<std::uint8_t>(a);
        }
    }
    page.dirty = true;
}

// Returns an invalid region when the picture is empty or its padded size exceeds the texture
// limit.
AtlasRegion TextureAtlas::Place(const Image& image) {
    if (image.Empty()) return {};
    const int pad = settings_.padding;
    const int w = image.width + 2 * pad, h = image.height + 2 * pad;
    int pageIndex = -1;
    std::optional<PackedRect> slot;
    if (w <= settings_.pageSize && h <= settings_.pageSize) {
        for (std::size_t i = 0; i < pages_.size() && !slot; ++i) {
            // A dedicated page may have space left over from rounding up its sides, but it stays
            // reserved for its one picture.
            if (pages_[i].dedicated) continue;
            if ((slot = pages_[i].packer.Insert(w, h))) pageIndex = static_cast<int>(i);
        }
        if (!slot) {
            pageIndex = NewPage(settings_.pageSize, settings_.pageSize, false);
            slot = pages_.back().packer.Insert(w, h);
        }
    } else if (w <= settings_.maxTextureSize && h <= settings_.maxTextureSize) {
        // Power-of-two sides keep mipmaps available on the most limited GPUs.
        pageIndex = NewPage(NextPowerOfTwo(w), NextPowerOfTwo(h), true);
        // With shared pages of 1024 and padding 2, a 1500 by 300 picture needs 1504 by 304 and
        // gets a page of 2048 by 512.
        slot = pages_.back().packer.Insert(w, h);
    }
    if (!slot) return {};
    AtlasPage& page = pages_[static_cast<std::size_t>(pageIndex)];
    Blit(page, *slot, image);
    AtlasRegion r;
    r.page = pageIndex;
    // The region leaves the padding out: a 4 by 4 picture in a slot at (0, 0) with padding 2
    // starts at (2, 2), which on a page 64 wide gives u from 0.03125 to 0.09375.
    r.pixels = {slot->x + pad, slot->y + pad, image.width, image.height};
    const float pw = static_cast<float>(page.pixels.width), ph = static_cast<float>(page.pixels.height);
    r.uvTopLeft = {static_cast<float>(r.pixels.x) / pw, static_cast<float>(r.pixels.y) / ph};
    r.uvBottomRight = {static_cast<float>(r.pixels.x + r.pixels.width) / pw,
                       static_cast<float>(r.pixels.y + r.pixels.height) / ph};
    return r;
}

void TextureAtlas::Sync(const SpriteRegistry& registry) {
    if (registry.version() == syncedVersion_) return;
    syncedVersion_ = registry.version();
    // These pointers lead into the registry's own storage, so no sprite may be added until the
    // loop below is done.
    std::vector<std::pair<Sprite, const SpriteData*>> todo;
    registry.ForEach([&](Sprite s, const SpriteData& d) {
        auto it = sprites_.find(s.id);
        // A border change moves the registry's version but not the revision, so it brings the scan
        // here without placing the picture again.
        if (it == sprites_.end() || it->second.revision != d.revision) todo.emplace_back(s, &d);
    });
    // Tallest first packs a skyline tighter; the name breaks ties so every run packs alike.
    std::sort(todo.begin(), todo.end(), [](const auto& a, const auto& b) {
        if (a.second->image.height != b.second->image.height) return a.second->image.height > b.second->image.height;
        return a.second->name < b.second->name;
    });
    for (const auto& [sprite, data] : todo) {
        // A changed picture takes a new spot; the old one stays unused until the atlas is rebuilt.
        AtlasRegion r = Place(data->image);
        if (!r.valid())
            Log("Sprite \"{0}\" ({1}x{2}) is larger than the GPU allows; it is not drawn", data->name,
                data->image.width, data->image.height);
        // A failed placement is recorded too, so the message is not repeated until the picture is
        // replaced.
        sprites_[sprite.id] = {r, data->revision};
    }
}

// Null covers both a sprite not yet synced and one whose placement failed.
const AtlasRegion* TextureAtlas::Find(Sprite sprite) const {
    auto it = sprites_.find(sprite.id);
    return it == sprites_.end() || !it->second.region.valid() ? nullptr : &it->second.region;
}

// The white patch is placed on first use and kept for later calls.
const AtlasRegion& TextureAtlas::White() {
    if (!white_.valid()) {
        Image white(4, 4);
        std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
        white_ = Place(white);
        // Sample only the middle, far from any neighbour.
        const Vec2 mid = (white_.uvTopLeft + white_.uvBottomRight) * 0.5f;
        // Both corners collapse to one point, so a quad using this region samples the same white
        // spot all over.
        white_.uvTopLeft = white_.uvBottomRight = mid;
    }
    return white_;
}

// Flags pages whose pixels have not changed as well, unlike Blit, which flags only the page it
// wrote.
void TextureAtlas::MarkAllDirty() {
    for (AtlasPage& p : pages_) p.dirty = true;
}

}  // namespace engine
