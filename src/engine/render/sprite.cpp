/*
 * Stores pictures in one table for the whole process and hands out ids that are the table index
 * plus one, leaving 0 for no sprite. Lookups by name give an id, and lookups by id give the entry.
 * Add and Clear raise a version number, by which a caller can tell that the set has changed.
 */
#include "engine/render/sprite.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
// Entries are held by pointer so that their addresses survive growth of the vector; a pointer from
// Info stays good until Clear.
struct Registry {
    std::vector<std::unique_ptr<SpriteInfo>> entries;  // id = index + 1
    std::unordered_map<std::string, std::uint32_t> byName;
    std::uint64_t version = 0;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}
}  // namespace

Sprite SpriteRegistry::Add(std::string name, Image image, float pixelsPerUnit, Vec2 pivot) {
    Registry& r = TheRegistry();
    auto info = std::make_unique<SpriteInfo>();
    info->name = name;
    info->image = std::move(image);
    info->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    info->pivot = pivot;
    r.entries.push_back(std::move(info));
    const auto id = static_cast<std::uint32_t>(r.entries.size());
    // Adding a name again points it at the new id, while the older entry remains reachable through
    // its own id.
    r.byName[std::move(name)] = id;
    ++r.version;
    return Sprite{id};
}

Sprite SpriteRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? Sprite{} : Sprite{it->second};
}

const SpriteInfo* SpriteRegistry::Info(Sprite sprite) { return MutableInfo(sprite); }

// Edits made through this pointer do not raise the version.
SpriteInfo* SpriteRegistry::MutableInfo(Sprite sprite) {
    Registry& r = TheRegistry();
    if (sprite.id == 0 || sprite.id > r.entries.size()) return nullptr;
    return r.entries[sprite.id - 1].get();
}

std::size_t SpriteRegistry::Count() { return TheRegistry().entries.size(); }

void SpriteRegistry::ForEach(const std::function<void(Sprite, const SpriteInfo&)>& visit) {
    Registry& r = TheRegistry();
    for (std::size_t i = 0; i < r.entries.size(); ++i) visit(Sprite{static_cast<std::uint32_t>(i + 1)}, *r.entries[i]);
}

std::uint64_t SpriteRegistry::Version() { return TheRegistry().version; }

// Ids start from 1 again afterwards, so handles from before must not be kept: they could name a
// different picture. The version keeps rising instead of restarting, so an old value cannot match
// again.
void SpriteRegistry::Clear() {
    Registry& r = TheRegistry();
    r.entries.clear();
    r.byName.clear();
    ++r.version;
}

}  // namespace engine
