/*
 * Keeps volumes in parallel arrays indexed by slot and hands them out as slot-and-generation ids;
 * contacts and queries go through a grid that Step rebuilds from those arrays. Between steps the
 * setters write the arrays at once and only note how the grid has fallen behind: a slot it can no
 * longer find turns loose, smaller moves count as drift, and gridCurrent_ tells whether its copies
 * still hold. A query searches the grid for the slots that are not loose, then tests the loose
 * ones from the arrays. Step clears all these notes, so they describe only what changed since the
 * last one.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <bit>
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

World::World() {
    collisionMasks_.fill(kAllLayers);
    // Equal from the start, so the first Step does not take the initial masks for a change.
    previousMasks_ = collisionMasks_;
}

// The pointer leads into slots_, so it holds only until a Create grows that array.
World::Slot* World::Find(VolumeId id) { return IsValid(id) ? &slots_[id.index] : nullptr; }

const World::Slot* World::Find(VolumeId id) const { return IsValid(id) ? &slots_[id.index] : nullptr; }

// Const, with mutable lists, because queries reach it through UpdateDrift. The flag keeps a slot
// listed once however often it moves, so a query cannot report it twice.
void World::SetLoose(std::uint32_t slot) const {
    if (loose_[slot]) return;
    loose_[slot] = 1;
    looseSlots_.push_back(slot);
    AddToLooseLayer(slot);
}

// Files the slot under the layer it has now and sets that layer's bit, so layer 3 adds 8 to
// looseLayers_. The lists are not corrected when the layer changes later; looseLayerChanged_
// covers that.
void World::AddToLooseLayer(std::uint32_t slot) const {
    looseByLayer_[layer_[slot]].push_back(slot);
    looseLayers_ |= 1u << layer_[slot];
}

// `visit` must not turn a slot loose, since that could grow the list being walked. Slots disabled
// or destroyed since they turned loose are still visited, so the visitor has to ask Active.
template <typename Visit>
void World::ForEachLooseIn(std::uint32_t layerMask, Visit&& visit) const {
    if (looseLayerChanged_) {  // the lists by layer no longer hold: all of them, as they are now
        for (std::uint32_t slot : looseSlots_)
            if (layerMask >> layer_[slot] & 1u) visit(slot);
        return;
    }
    // Clears the lowest set bit each round: with layers 1 and 3 wanted and present (binary 1010),
    // it visits list 1, then list 3.
    for (std::uint32_t layers = looseLayers_ & layerMask; layers != 0; layers &= layers - 1)
        for (std::uint32_t slot : looseByLayer_[std::countr_zero(layers)]) visit(slot);
}

void World::MarkContactsReset(std::uint32_t slot) {
    // Its entry in the grid now misses every query, so the grid's copies stay current, and the
    // next Build takes the volume as absent at this step: its contacts then end.
    grid_.HideEntry(slot);
    // Listed once until the next Step, even if the volume is switched off and on several times
    // before it.
    if (contactsReset_[slot]) return;
    contactsReset_[slot] = 1;
    resetSlots_.push_back(slot);
}

// The new size is in the array at once, but the grid still holds the old one, so queries must stop
// relying on its copies. The drift is left alone because the centre did not move.
void World::SetHalf(std::uint32_t slot, Vec2 half) {
    half_[slot] = half;
    gridCurrent_ = false;
    if (loose_[slot]) return;  // tested from its slot already (a volume resized as it is made)
    // Within its level's largest size the cell search still reaches it; past that, not.
    std::uint8_t level = grid_.LevelOfSlot(slot);
    // With a maxHalf of 2, a volume grown to 1.5 is still found through its cell; at 2.5 the
    // search could miss it, so it turns loose. A box counts by its longer side.
    if (level == detail::BroadphaseGrid::kUnbinned || std::max(half.x, half.y) > grid_.Levels()[level].maxHalf)
        SetLoose(slot);
}

// Bad values are replaced rather than refused, so the caller gets a live id in every case. The
// volume is seen by queries at once, as a loose slot, and by contacts at the next Step.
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
    // The slot freed last is reused first. Otherwise every per-slot array grows by one together;
    // an array left out here would be indexed past its end.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        liveGeneration_.Push(0);
        userData_.push_back(0);
        center_.emplace_back();
        half_.emplace_back();
        layer_.push_back(0);
        flags_.push_back(0);
        loose_.push_back(0);
        contactsReset_.push_back(0);
    }
    Slot& slot = slots_[index];
    slot.radius = d.radius;
    slot.halfExtents = d.halfExtents;
    userData_[index] = d.userData;
    // From here on the id is valid. Slot generations start at 1, so 0 is free to mean that no
    // volume lives here.
    liveGeneration_[index] = slot.generation;
    slot.enabled = d.enabled;
    const bool box = d.shape == Shape::Box;
    center_[index] = d.center;
    // A sphere of radius 2 is stored as (2, 2), so grid and queries read one size array for both
    // shapes.
    half_[index] = box ? d.halfExtents : Vec2{d.radius, d.radius};
    const std::uint8_t previousLayer = layer_[index];
    layer_[index] = static_cast<std::uint8_t>(d.layer);
    flags_[index] = static_cast<std::uint8_t>((box ? detail::kSlotBox : 0) | (d.enabled ? detail::kSlotActive : 0) |
                                              (d.listening ? 0 : detail::kSlotQuiet));
    // A slot freed and taken again since the last Step may be listed under its old layer.
    if (loose_[index] && layer_[index] != previousLayer) looseLayerChanged_ = true;
    // Needs layer_ already written, since it files the slot by layer. A reused slot that is still
    // loose is not filed again, which is why the layer change is checked first.
    SetLoose(index);
    ++volumeCount_;
    if (d.enabled) ++enabledCount_;
    return IdOf(index);
}

void World::ReserveMore(std::size_t more) {
    const std::size_t volumes = slots_.size() + more;
    // Takes the number to add, not the total. This array grows along with slots_, so the
    // difference is `more`.
    liveGeneration_.Reserve(volumes - liveGeneration_.size());
    userData_.reserve(volumes);
    center_.reserve(volumes);
    half_.reserve(volumes);
    layer_.reserve(volumes);
    flags_.reserve(volumes);
    slots_.reserve(volumes);
    contactsReset_.reserve(volumes);
    loose_.reserve(volumes);
    // Every new volume starts loose, so this list grows with the others.
    looseSlots_.reserve(volumes);
}

// Ids die at once, while the slot's layer and place in the loose lists stay until the slot is
// reused or the next Step. If {5, 1} is destroyed, the next volume in slot 5 is {5, 2}, and the
// old id no longer matches.
void World::Destroy(VolumeId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (slot->enabled) --enabledCount_;
    --volumeCount_;
    liveGeneration_[id.index] = 0;
    slot->enabled = false;
    flags_[id.index] &= static_cast<std::uint8_t>(~detail::kSlotActive);
    MarkContactsReset(id.index);
    // A slot whose generation would wrap is retired, so no old id can ever match it again.
    if (++slot->generation != std::numeric_limits<std::uint32_t>::max()) freeSlots_.push_back(id.index);
}

void World::LogBadCenter(std::uint32_t slot) {
    Log("Physics: SetCenter ignores a non-finite centre for volume {0}", slot);
}

Vec2 World::GetCenter(VolumeId id) const { return Find(id) ? center_[id.index] : Vec2{}; }

void World::SetRadius(VolumeId id, float radius) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (!IsValidSize(radius)) {
        Log("Physics: SetRadius ignores radius {0} for volume {1}", radius, id.index);
        return;
    }
    if (slot->radius == radius) return;
    slot->radius = radius;
    if (!(flags_[id.index] & detail::kSlotBox)) SetHalf(id.index, {radius, radius});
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
    if (flags_[id.index] & detail::kSlotBox) SetHalf(id.index, halfExtents);
}

Vec2 World::GetHalfExtents(VolumeId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->halfExtents : Vec2{};
}

Shape World::GetShape(VolumeId id) const {
    return Find(id) && (flags_[id.index] & detail::kSlotBox) ? Shape::Box : Shape::Sphere;
}

void World::SetEnabled(VolumeId id, bool enabled) {
    Slot* slot = Find(id);
    // Returning on an unchanged state keeps enabledCount_ right when a caller repeats itself.
    if (!slot || slot->enabled == enabled) return;
    slot->enabled = enabled;
    if (enabled) {
        ++enabledCount_;
        flags_[id.index] |= detail::kSlotActive;
        // One not binned at the last Step, or whose entry was hidden since, is found on its own.
        if (grid_.LevelOfSlot(id.index) == detail::BroadphaseGrid::kUnbinned || contactsReset_[id.index])
            SetLoose(id.index);
    } else {
        --enabledCount_;
        flags_[id.index] &= static_cast<std::uint8_t>(~detail::kSlotActive);
        MarkContactsReset(id.index);
    }
}

bool World::IsEnabled(VolumeId id) const {
    const Slot* slot = Find(id);
    return slot && slot->enabled;
}

// The flag is stored inverted, as quiet. Only the flag changes here; the grid is handed it at the
// next Step.
void World::SetListening(VolumeId id, bool listening) {
    if (!Find(id)) return;
    if (listening) flags_[id.index] &= static_cast<std::uint8_t>(~detail::kSlotQuiet);
    else flags_[id.index] |= detail::kSlotQuiet;
}

void World::SetLayer(VolumeId id, int layer) {
    if (!Find(id)) return;
    if (!IsValidLayer(layer)) {
        Log("Physics: SetLayer ignores layer {0} (outside 0..31) for volume {1}", layer, id.index);
        return;
    }
    if (layer_[id.index] == layer) return;
    layer_[id.index] = static_cast<std::uint8_t>(layer);  // queries read the current layer
    if (loose_[id.index]) looseLayerChanged_ = true;
    // The grid's copies carry the old layer, so the fast searches, which filter by it, may not be
    // used until the next Step.
    gridCurrent_ = false;
    // Stops queries from skipping levels by the layers they were binned with, and tells the next
    // Step that pairs may differ for reasons other than movement.
    layersChanged_ = true;
}

int World::GetLayer(VolumeId id) const { return Find(id) ? layer_[id.index] : -1; }

void World::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) {
        Log("Physics: SetLayerCollision ignores layers {0} and {1} (outside 0..31)", layerA, layerB);
        return;
    }
    // Each layer's mask has a bit per other layer, and both sides are written to keep them
    // symmetric: for layers 2 and 5, bit 5 of mask 2 and bit 2 of mask 5. It takes effect at the
    // next Step.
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
    grid_.Build({center_, half_, layer_, flags_});
    newKeys_.clear();
    // Gets the masks of this step and of the last, so previousMasks_ may be overwritten only after
    // this call.
    grid_.FindNewPairs(collisionMasks_.data(), previousMasks_.data(), layersChanged_ || collisionMasks_ != previousMasks_,
                       newKeys_);
    detail::SortPairKeys(newKeys_, sortScratch_);
    for (std::uint64_t key : newKeys_.view())
        begun.push_back({IdOf(detail::PairLow(key)), IdOf(detail::PairHigh(key))});
    previousMasks_ = collisionMasks_;
    layersChanged_ = false;

    // The flags are cleared through the lists, so this costs as much as what changed, not as much
    // as there are slots.
    for (std::uint32_t slot : resetSlots_) contactsReset_[slot] = 0;
    resetSlots_.clear();
    for (std::uint32_t slot : looseSlots_) loose_[slot] = 0;
    looseSlots_.clear();
    for (std::uint32_t layers = looseLayers_; layers != 0; layers &= layers - 1)
        looseByLayer_[std::countr_zero(layers)].clear();
    looseLayers_ = 0;
    looseLayerChanged_ = false;
    // Build may have changed the number of levels. Every enabled volume has just been binned where
    // it stands, so each drift is zero and none is loose.
    levelDrift_.assign(grid_.Levels().size(), 0.0f);
    driftKnown_ = true;
    gridCurrent_ = true;
    staleCopies_ = false;
}

// Compares each binned volume's centre with where it was binned and keeps the largest distance per
// level, by the longer axis. With a cell size of 4 and drifts of 1, 3 and 9, the level's drift
// becomes 3 and the third volume turns loose, so one far jump does not widen every search.
void World::UpdateDrift() const {
    if (driftKnown_) return;
    // Queries widen their search by how far a level's volumes drifted from where they were binned;
    // one that jumped more than a cell is searched for on its own instead.
    const auto& levels = grid_.Levels();
    std::fill(levelDrift_.begin(), levelDrift_.end(), 0.0f);
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slots_.size()); ++s) {
        const std::uint8_t level = grid_.LevelOfSlot(s);
        if (level == detail::BroadphaseGrid::kUnbinned || loose_[s]) continue;
        const Vec2 binned = grid_.BinnedCenter(s);
        const float drift = std::max(std::fabs(center_[s].x - binned.x), std::fabs(center_[s].y - binned.y));
        if (drift > levels[level].cellSize) SetLoose(s);
        else levelDrift_[level] = std::max(levelDrift_[level], drift);
    }
    driftKnown_ = true;
}

void World::OverlapSphere(Vec2 center, float radius, std::uint32_t layerMask, std::vector<VolumeId>& out,
                          QueryOrder order) const {
    if (!IsFinite(center) || !IsValidSize(radius)) {
        Log("Physics: OverlapSphere ignores a query with radius {0} or a non-finite centre", radius);
        return;
    }
    // `out` may already hold the caller's ids; only those from here on are sorted.
    const std::size_t firstOut = out.size();
    const detail::VolumeBounds query{center, {radius, radius}, 0, 0, false};
    auto wanted = [&](std::uint32_t slot) { return Active(slot) && (layerMask >> layer_[slot] & 1u); };
    auto take = [&](std::uint32_t slot) {
        if (detail::Overlaps(query, CurrentBounds(slot))) out.push_back(IdOf(slot));
    };
    // Has to run before any level is searched: it can turn slots loose, and one that did so after
    // its level was walked would be reported a second time by the loose pass.
    UpdateDrift();
    const auto& levels = grid_.Levels();
    for (std::size_t l = 0; l < levels.size(); ++l) {
        if (!LevelMayHold(levels[l], layerMask)) continue;
        if (gridCurrent_ && !levels[l].wrapped && !levels[l].hasBoxes) {
            // The grid's copies are the volumes: four at a time (bots search for food around
            // themselves many times a second).
            thread_local std::vector<std::uint32_t> found;
            found.clear();
            grid_.OverlapSpheres(levels[l], center, radius, layerMask, found);
            for (std::uint32_t slot : found)
                if (!loose_[slot]) out.push_back(IdOf(slot));  // a loose one is tested below, where it is
            continue;
        }
        // A volume reaching the sphere may have its centre up to maxHalf outside the search
        // square, and may have been binned as far again as the drift. For a radius of 3 at x = 10,
        // maxHalf 2 and drift 1, that covers cells from 4 to 16.
        grid_.ForEachNear(levels[l], center - query.half, center + query.half, levels[l].maxHalf + levelDrift_[l],
                          [&](std::uint32_t entry) {
                              const std::uint32_t slot = grid_.EntrySlot(entry);
                              if (!loose_[slot] && wanted(slot)) take(slot);
                          });
    }
    ForEachLooseIn(layerMask, [&](std::uint32_t slot) {
        if (Active(slot)) take(slot);
    });
    if (order == QueryOrder::ByIndex)
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstOut), out.end(),
                  [](VolumeId a, VolumeId b) { return a.index < b.index; });
}

std::optional<RayHit> World::Raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask) const {
    const Vec2 u = direction.Normalized();
    // An infinite maxDistance is accepted; only NaN and negative lengths are refused.
    if (!IsFinite(origin) || !IsFinite(u) || u == Vec2{} || std::isnan(maxDistance) || maxDistance < 0) {
        Log("Physics: Raycast ignores a ray with a zero or non-finite direction, origin or length");
        return std::nullopt;
    }
    float bestT = maxDistance;
    std::uint32_t bestSlot = std::numeric_limits<std::uint32_t>::max();
    auto test = [&](std::uint32_t slot) {
        if (!Active(slot) || !(layerMask >> layer_[slot] & 1u)) return;
        float t;
        if (!detail::RayHitsVolume(origin, u, bestT, CurrentBounds(slot), t)) return;
        // Ties go to the lower slot whatever the order of visits: with slots 7 and 3 both at 5, 3
        // wins. The starting bestSlot is above any real one, so a hit at exactly maxDistance
        // counts too.
        if (t < bestT || (t == bestT && slot < bestSlot)) {
            bestT = t;
            bestSlot = slot;
        }
    };
    UpdateDrift();
    const auto& levels = grid_.Levels();
    for (std::size_t l = 0; l < levels.size(); ++l) {
        if (!LevelMayHold(levels[l], layerMask)) continue;
        // Stale copies rule this path out because it lowers bestT itself: a moved volume's old
        // copy at 4 would hide a real hit at 6, and could not be taken back afterwards.
        if (gridCurrent_ && !staleCopies_ && !levels[l].wrapped && !levels[l].hasBoxes) {
            grid_.RaycastSpheres(levels[l], origin, u, maxDistance, layerMask, bestT, bestSlot);
            continue;
        }
        grid_.ForEachAlongRay(levels[l], origin, u, maxDistance, levels[l].maxHalf + levelDrift_[l], bestT,
                              [&](std::uint32_t entry) {
                                  std::uint32_t slot = grid_.EntrySlot(entry);
                                  if (!loose_[slot]) test(slot);
                              });
    }
    // `test` checks the active flag and layer itself, so it can serve as the visitor directly.
    ForEachLooseIn(layerMask, test);
    if (bestSlot == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    // `u` has length 1, so bestT is a true distance whatever the length of `direction`: along (0,
    // 10), a hit at 4 lies at origin + (0, 4).
    return RayHit{IdOf(bestSlot), origin + u * bestT, bestT};
}

}  // namespace engine::physics
