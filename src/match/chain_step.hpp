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

/// Every chain's put-off step, V::kCount chains at a time, one in each lane of the vectors, each
/// lane at its own segment: a lane whose chain ends takes the next one waiting, so the lanes stay
/// busy however the chains' lengths differ (a chain's segments depend on the one before, so one
/// chain alone waits on its arithmetic). The last chain going goes on alone. Every lane does
/// exactly the operations of ChainLane::Step (SmoothDamp, BlendUnnormalized, Normalized) in
/// their order. V gives the lanes: F and I (float and integer vectors), Select, Sqrt, AllSet
/// (whether every lane of a mask is set), and LoadRows/StoreRows, which move the 16-byte row at
/// each lane's pointer into or out of four vectors, one per float of the rows.
template <class V>
void StepQueue(SegmentChain* const* chains, std::size_t count) {
    using F = typename V::F;
    using I = typename V::I;
    using Placement = std::remove_pointer_t<decltype(ChainLane::placements)>;
    using State = std::remove_pointer_t<decltype(ChainLane::states)>;
    constexpr std::size_t kCount = V::kCount;
    ChainLane lanes[kCount];
    unsigned char* row[kCount];
    unsigned char* state[kCount];
    std::size_t left[kCount];  // segments still to step
    // How far a lane's pointers move at each step: a row and a state, or nothing for a lane with
    // no chain, which then steps its spare row again and again.
    std::size_t rowStep[kCount], stateStep[kCount];
    // Where a lane with no chain left steps: its results go nowhere.
    Placement spareRow{};
    State spareState{};
    spareState.follows = ~0u;
    F gx{}, gy{}, gqx{}, gqy{}, gqz{}, gqw{}, omega{}, decay{}, dt{};
    std::size_t next = 0, active = 0;
    auto take = [&](std::size_t k) {
        for (; next < count; ++next) {
            ChainLane l(*chains[next]);
            if (l.first >= l.n) continue;  // nothing to step
            ++next;
            row[k] = reinterpret_cast<unsigned char*>(l.placements + l.first);
            state[k] = reinterpret_cast<unsigned char*>(l.states + l.first);
            left[k] = l.n - l.first;
            rowStep[k] = sizeof(Placement);
            stateStep[k] = sizeof(State);
            gx[k] = l.goalX;
            gy[k] = l.goalY;
            gqx[k] = l.goalRotation.x;
            gqy[k] = l.goalRotation.y;
            gqz[k] = l.goalRotation.z;
            gqw[k] = l.goalRotation.w;
            omega[k] = l.factors.omega;
            decay[k] = l.factors.decay;
            dt[k] = l.dt;
            lanes[k] = l;
            ++active;
            return;
        }
        row[k] = reinterpret_cast<unsigned char*>(&spareRow);
        state[k] = reinterpret_cast<unsigned char*>(&spareState);
        left[k] = 0;
        rowStep[k] = stateStep[k] = 0;
    };
    for (std::size_t k = 0; k < kCount; ++k) take(k);
    const F zero = V::Splat(0.0f), one = V::Splat(1.0f), tiny = V::Splat(1e-12f);
    while (active > 1) {
        // Steps that every lane with a chain takes before the first of them runs out: they go
        // without a look at any lane's count.
        std::size_t run = ~std::size_t{0};
        for (std::size_t k = 0; k < kCount; ++k)
            if (left[k] != 0) run = std::min(run, left[k]);
        for (std::size_t j = 0; j < run; ++j) {
            F cx, cy, cz, qx, qy, qz, qw, sx, vx, vy, rotDump, followBits;
            V::LoadRows(row, 0, cx, cy, cz, qx);
            V::LoadRows(row, 16, qy, qz, qw, sx);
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
            if (V::AllSet(follows)) {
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
            V::StoreRows(row, 0, gx, gy, cz, gqx);
            V::StoreRows(row, 16, gqy, gqz, gqw, sx);
            V::StoreRows(state, 0, nvx, nvy, rotDump, followBits);
            for (std::size_t k = 0; k < kCount; ++k) {
                row[k] += rowStep[k];
                state[k] += stateStep[k];
            }
        }
        for (std::size_t k = 0; k < kCount; ++k) {
            if (left[k] == 0) continue;
            left[k] -= run;
            if (left[k] == 0) {
                --active;
                take(k);
            }
        }
    }
    for (std::size_t k = 0; k < kCount; ++k) {
        if (left[k] == 0) continue;
        ChainLane& l = lanes[k];
        l.goalX = gx[k];
        l.goalY = gy[k];
        l.goalRotation = {gqx[k], gqy[k], gqz[k], gqw[k]};
        l.Finish(l.n - left[k]);
    }
}

}  // namespace Zendrik
