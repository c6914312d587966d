#pragma once
// Private to the segment chains: the put-off step of several chains at once, one in each lane of
// a vector, written once for any width. Included only by the files that instantiate it, each with
// its own lane type, so the wider one can be compiled for a wider instruction set without the
// narrow one sharing it. Holds templates only: nothing here may be compiled twice under one name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "match/chain_lane.hpp"

namespace Zendrik {

// A placement's first 16 bytes are x, y, z and the rotation's x; the next 16 the rotation's
// y, z, w and the scale's x (carried through unchanged).
static_assert(offsetof(engine::PlacementTrack::Placement, rotation) == 12);

/// Segments [from, the shortest lane's end) of the first V::kCount lanes at once, one lane in each
/// lane of the vectors, each lane's goal being its segment before `from`; returns where they
/// stopped. Every lane does exactly the operations of ChainLane::Step (SmoothDamp,
/// BlendUnnormalized, Normalized) in their order. V gives the lanes: F and I (float and integer
/// vectors), Select, Sqrt, and LoadRows/StoreRows, which move the 16-byte row at each lane's
/// pointer into or out of four vectors, one per float of the rows.
template <class V>
std::size_t StepLanes(ChainLane* lanes, std::size_t from) {
    using F = typename V::F;
    using I = typename V::I;
    constexpr std::size_t kCount = V::kCount;
    std::size_t common = lanes[0].n;
    for (std::size_t k = 1; k < kCount; ++k) common = std::min(common, lanes[k].n);
    if (common <= from) return from;
    F gx, gy, gqx, gqy, gqz, gqw, omega, decay, dt;
    for (std::size_t k = 0; k < kCount; ++k) {
        gx[k] = lanes[k].goalX;
        gy[k] = lanes[k].goalY;
        gqx[k] = lanes[k].goalRotation.x;
        gqy[k] = lanes[k].goalRotation.y;
        gqz[k] = lanes[k].goalRotation.z;
        gqw[k] = lanes[k].goalRotation.w;
        omega[k] = lanes[k].factors.omega;
        decay[k] = lanes[k].factors.decay;
        dt[k] = lanes[k].dt;
    }
    const F zero = V::Splat(0.0f), one = V::Splat(1.0f), tiny = V::Splat(1e-12f);
    for (std::size_t j = from; j < common; ++j) {
        unsigned char* placement[kCount];
        unsigned char* state[kCount];
        std::uint32_t allFollow = ~0u;
        for (std::size_t k = 0; k < kCount; ++k) {
            placement[k] = reinterpret_cast<unsigned char*>(&lanes[k].placements[j]);
            state[k] = reinterpret_cast<unsigned char*>(&lanes[k].states[j]);
            allFollow &= lanes[k].states[j].follows;
        }
        F cx, cy, cz, qx, qy, qz, qw, sx, vx, vy, rotDump, followBits;
        V::LoadRows(placement, 0, cx, cy, cz, qx);
        V::LoadRows(placement, 16, qy, qz, qw, sx);
        V::LoadRows(state, 0, vx, vy, rotDump, followBits);
        const I follows = reinterpret_cast<I>(followBits);
        // engine::math::SmoothDamp on x and on y.
        auto smooth = [&](F current, F target, F& velocity) {
            const F change = current - target;
            const F k = (velocity + omega * change) * dt;
            const F v = (velocity - omega * k) * decay;
            const F result = target + (change + k) * decay;
            const I overshot = (target - current > zero) == (result > target);
            velocity = V::Select(overshot, zero, v);
            return V::Select(overshot, target, result);
        };
        F nvx = vx, nvy = vy;
        const F x = smooth(cx, gx, nvx);
        const F y = smooth(cy, gy, nvy);
        // BlendUnnormalized with t clamped as Clamp01 does, then Quat::Normalized.
        F t = dt * rotDump;
        t = V::Select(t < zero, zero, V::Select(t > one, one, t));
        const F bx = qx + (gqx - qx) * t, by = qy + (gqy - qy) * t, bz = qz + (gqz - qz) * t,
                bw = qw + (gqw - qw) * t;
        const F m = V::Sqrt(bx * bx + by * by + bz * bz + bw * bw);
        const I degenerate = m < tiny;
        const F nx = V::Select(degenerate, zero, bx / m), ny = V::Select(degenerate, zero, by / m),
                nz = V::Select(degenerate, zero, bz / m), nw = V::Select(degenerate, one, bw / m);
        // A segment that does not follow keeps all it has, and is the next one's goal as it is.
        // Nearly always every lane follows, and the selects are left out.
        if (allFollow == ~0u) {
            gx = x;
            gy = y;
            gqx = nx;
            gqy = ny;
            gqz = nz;
            gqw = nw;
        } else {
            gx = V::Select(follows, x, cx);
            gy = V::Select(follows, y, cy);
            gqx = V::Select(follows, nx, qx);
            gqy = V::Select(follows, ny, qy);
            gqz = V::Select(follows, nz, qz);
            gqw = V::Select(follows, nw, qw);
            nvx = V::Select(follows, nvx, vx);
            nvy = V::Select(follows, nvy, vy);
        }
        V::StoreRows(placement, 0, gx, gy, cz, gqx);
        V::StoreRows(placement, 16, gqy, gqz, gqw, sx);
        V::StoreRows(state, 0, nvx, nvy, rotDump, followBits);
    }
    for (std::size_t k = 0; k < kCount; ++k) {
        ChainLane& l = lanes[k];
        l.goalX = gx[k];
        l.goalY = gy[k];
        l.goalRotation = {gqx[k], gqy[k], gqz[k], gqw[k]};
    }
    return common;
}

/// `count` chains' put-off steps together (at most V::kCount; lanes left over step a copy of the
/// first chain, whose results go nowhere): each chain's segments depend on the one before, so
/// one chain alone waits on its arithmetic. The chains come longest first; where the shortest
/// ends, the four longest go on together on four lanes, and what is left of each goes alone.
template <class V>
void StepChains(SegmentChain* const* chains, std::size_t count) {
    constexpr std::size_t kCount = V::kCount;
    ChainLane lanes[kCount];
    for (std::size_t k = 0; k < count; ++k) lanes[k] = ChainLane(*chains[k]);
    if (count < kCount) {
        using Placement = std::remove_pointer_t<decltype(ChainLane::placements)>;
        using State = std::remove_pointer_t<decltype(ChainLane::states)>;
        static std::vector<Placement> spareRows;
        static std::vector<State> spareStates;
        spareRows.assign(lanes[0].placements, lanes[0].placements + lanes[0].n);
        spareStates.assign(lanes[0].states, lanes[0].states + lanes[0].n);
        for (std::size_t k = count; k < kCount; ++k) {
            lanes[k] = lanes[0];
            lanes[k].placements = spareRows.data();
            lanes[k].states = spareStates.data();
        }
    }
    std::size_t from = 0;
    for (const ChainLane& l : lanes) from = std::max(from, l.first);
    // A lane without a head starts at its second segment: those before the common start go alone.
    for (ChainLane& l : lanes)
        for (std::size_t j = l.first; j < from && j < l.n; ++j) l.Step(j);
    const std::size_t together = StepLanes<V>(lanes, from);
    std::size_t longestFour = together;
    if constexpr (kCount > 4) longestFour = StepFourLanes(lanes, together);
    for (std::size_t k = 0; k < count; ++k) lanes[k].Finish(k < 4 ? longestFour : together);
}

}  // namespace Zendrik
