#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"

namespace engine::physics {
namespace {

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsValidSize(float s) { return std::isfinite(s) && s >= 0; }
bool IsValidSize(Vec2 s) { return IsValidSize(s.x) && IsValidSize(s.y); }

}  // namespace

VolumeDesc DefaultVolumeDesc() { return VolumeDesc{}; }

World::World() { collisionMasks_.fill(kAllLayers); }

bool World::IsValid(VolumeId id) const {
    return id.index < slots_.size() && slots_[id.index].alive && slots_[id.index].generation == id.generation;
}

World::Slot* World::Find(VolumeId id) { return IsValid(id) ? &slots_[id.index] : nullptr; }

const World::Slot* World::Find(VolumeId id) const { return IsValid(id) ? &slots_[id.index] : nullptr; }

void World::MarkChanged(std::uint32_t slot) {
    if (changed_[slot]) return;
    changed_[slot] = 1;
    changedSlots_.push_back(slot);
}

void World::MarkContactsReset(std::uint32_t slot) {
    if (contactsReset_[slot]) return;
    contactsReset_[slot] = 1;
    resetSlots_.push_back(slot);
}

void World::UpdateBounds(std::uint32_t slot) {
    const Slot& s = slots_[slot];
    detail::VolumeBounds& b = bounds_[slot];
    b.half = b.isBox ? s.halfExtents : Vec2{s.radius, s.radius};
    MarkChanged(slot);
}

VolumeId World::Create(const VolumeDesc& desc) {
    VolumeDesc d = desc;
    if (d.shape != Shape::Sphere && d.shape != Shape::Box) {
        Log("Physics: Create got an unknown shape {0}; making a sphere", static_cast<int>(d.shape));
        d.shape = Shape::Sphere;
    }
    if (!IsValidLayer(d.layer)) {
        Log("Physics: Create got layer {0}, outside 0..31; using layer 0", d.layer);
        d.layer = 0;
    }
    if (!IsFinite(d.center)) {
        Log("Physics: Create got a non-finite centre; using (0, 0)");
        d.center = {};
    }
    if (!IsValidSize(d.radius)) {
        Log("Physics: Create got radius {0}; using 0", d.radius);
        d.radius = 0;
    }
    if (!IsValidSize(d.halfExtents)) {
        Log("Physics: Create got half extents {0}; using (0, 0)", d.halfExtents);
        d.halfExtents = {};
    }

    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        bounds_.emplace_back();
        active_.push_back(0);
        changed_.push_back(0);
        contactsReset_.push_back(0);
    }
    Slot& slot = slots_[index];
    slot.radius = d.radius;
    slot.halfExtents = d.halfExtents;
    slot.userData = d.userData;
    slot.alive = true;
    slot.enabled = d.enabled;
    detail::VolumeBounds& b = bounds_[index];
    b.center = d.center;
    b.slot = index;
    b.layer = static_cast<std::uint8_t>(d.layer);
    b.isBox = d.shape == Shape::Box;
    UpdateBounds(index);
    active_[index] = d.enabled;
    ++volumeCount_;
    if (d.enabled) ++enabledCount_;
    return IdOf(index);
}

void World::Destroy(VolumeId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (slot->enabled) --enabledCount_;
    --volumeCount_;
    slot->alive = false;
    slot->enabled = false;
    active_[id.index] = 0;
    MarkChanged(id.index);
    MarkContactsReset(id.index);
    // A slot whose generation would wrap is retired, so no old id can ever match it again.
    if (++slot->generation != std::numeric_limits<std::uint32_t>::max()) freeSlots_.push_back(id.index);
}

void World::SetCenter(VolumeId id, Vec2 center) {
    if (!Find(id)) return;
    if (!IsFinite(center)) {
        Log("Physics: SetCenter ignores a non-finite centre for volume {0}", id.index);
        return;
    }
    detail::VolumeBounds& b = bounds_[id.index];
    if (b.center == center) return;
    b.center = center;
    MarkChanged(id.index);
}

Vec2 World::GetCenter(VolumeId id) const { return Find(id) ? bounds_[id.index].center : Vec2{}; }

void World::SetRadius(VolumeId id, float radius) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (!IsValidSize(radius)) {
        Log("Physics: SetRadius ignores radius {0} for volume {1}", radius, id.index);
        return;
    }
    if (slot->radius == radius) return;
    slot->radius = radius;
    if (!bounds_[id.index].isBox) UpdateBounds(id.index);
}

float World::GetRadius(VolumeId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->radius : 0.0f;
}

void World::SetHalfExtents(VolumeId id, Vec2 halfExtents) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (!IsValidSize(halfExtents)) {
        Log("Physics: SetHalfExtents ignores half extents {0} for volume {1}", halfExtents, id.index);
        return;
    }
    if (slot->halfExtents == halfExtents) return;
    slot->halfExtents = halfExtents;
    if (bounds_[id.index].isBox) UpdateBounds(id.index);
}

Vec2 World::GetHalfExtents(VolumeId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->halfExtents : Vec2{};
}

Shape World::GetShape(VolumeId id) const {
    return Find(id) && bounds_[id.index].isBox ? Shape::Box : Shape::Sphere;
}

void World::SetEnabled(VolumeId id, bool enabled) {
    Slot* slot = Find(id);
    if (!slot || slot->enabled == enabled) return;
    slot->enabled = enabled;
    active_[id.index] = enabled;
    if (enabled) {
        ++enabledCount_;
    } else {
        --enabledCount_;
        MarkContactsReset(id.index);
    }
    MarkChanged(id.index);
}

bool World::IsEnabled(VolumeId id) const {
    const Slot* slot = Find(id);
    return slot && slot->enabled;
}

void World::SetLayer(VolumeId id, int layer) {
    if (!Find(id)) return;
    if (!IsValidLayer(layer)) {
        Log("Physics: SetLayer ignores layer {0} (outside 0..31) for volume {1}", layer, id.index);
        return;
    }
    detail::VolumeBounds& b = bounds_[id.index];
    if (b.layer == layer) return;
    b.layer = static_cast<std::uint8_t>(layer);
    MarkChanged(id.index);
}

int World::GetLayer(VolumeId id) const { return Find(id) ? bounds_[id.index].layer : -1; }

std::uint64_t World::GetUserData(VolumeId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->userData : 0;
}

void World::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) {
        Log("Physics: SetLayerCollision ignores layers {0} and {1} (outside 0..31)", layerA, layerB);
        return;
    }
    auto set = [collide](std::uint32_t& mask, int bit) {
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
    };
    set(collisionMasks_[static_cast<std::size_t>(layerA)], layerB);
    set(collisionMasks_[static_cast<std::size_t>(layerB)], layerA);
}

bool World::GetLayerCollision(int layerA, int layerB) const {
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) return false;
    return detail::LayersCollide(collisionMasks_.data(), static_cast<std::uint8_t>(layerA),
                                 static_cast<std::uint8_t>(layerB));
}

void World::Step(std::vector<ContactPair>& begun) {
    grid_.Build(bounds_, active_);
    pairs_.clear();
    grid_.FindPairs(collisionMasks_.data(), pairs_);
    detail::SortPairKeys(pairs_, sortScratch_, sortCounts_, static_cast<std::uint32_t>(slots_.size()));
    detail::ForEachNewPair(pairs_.view(), previousPairs_.view(), contactsReset_, !resetSlots_.empty(), [&](std::uint64_t key) {
        begun.push_back({IdOf(detail::PairLow(key)), IdOf(detail::PairHigh(key))});
    });
    pairs_.Swap(previousPairs_);

    for (std::uint32_t slot : resetSlots_) contactsReset_[slot] = 0;
    resetSlots_.clear();
    for (std::uint32_t slot : changedSlots_) changed_[slot] = 0;
    changedSlots_.clear();
}

void World::OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask, std::vector<VolumeId>& out) const {
    if (!IsFinite(center) || !IsValidSize(radius)) {
        Log("Physics: OverlapSphere ignores a query with radius {0} or a non-finite centre", radius);
        return;
    }
    const std::size_t firstOut = out.size();
    const detail::VolumeBounds query{center, {radius, radius}, 0, 0, false};
    auto test = [&](const detail::VolumeBounds& v) {
        if (detail::Overlaps(query, v)) out.push_back(IdOf(v.slot));
    };
    // The grid as of the last Step, then the volumes changed since, straight from their slots.
    for (const auto& level : grid_.Levels())
        grid_.ForEachNear(level, center - query.half, center + query.half, [&](std::uint32_t entry) {
            if (Queryable(entry, layerMask)) test(grid_.Entry(entry));
        });
    for (std::uint32_t slot : changedSlots_)
        if (active_[slot] && (layerMask >> bounds_[slot].layer & 1u)) test(bounds_[slot]);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstOut), out.end(),
              [](VolumeId a, VolumeId b) { return a.index < b.index; });
}

std::optional<RayHit> World::Raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask) const {
    const Vec2 u = direction.Normalized();
    if (!IsFinite(origin) || !IsFinite(u) || u == Vec2{} || std::isnan(maxDistance) || maxDistance < 0) {
        Log("Physics: Raycast ignores a ray with a zero or non-finite direction, origin or length");
        return std::nullopt;
    }
    float bestT = maxDistance;
    std::uint32_t bestSlot = std::numeric_limits<std::uint32_t>::max();
    auto test = [&](const detail::VolumeBounds& v) {
        float t;
        if (!detail::RayHitsVolume(origin, u, bestT, v, t)) return;
        if (t < bestT || (t == bestT && v.slot < bestSlot)) {
            bestT = t;
            bestSlot = v.slot;
        }
    };
    for (const auto& level : grid_.Levels())
        grid_.ForEachAlongRay(level, origin, u, maxDistance, bestT, [&](std::uint32_t entry) {
            if (Queryable(entry, layerMask)) test(grid_.Entry(entry));
        });
    for (std::uint32_t slot : changedSlots_)
        if (active_[slot] && (layerMask >> bounds_[slot].layer & 1u)) test(bounds_[slot]);
    if (bestSlot == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return RayHit{IdOf(bestSlot), origin + u * bestT, bestT};
}

}  // namespace engine::physics
