#include "match/segment_chain.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "match/bodypart_controller.hpp"

namespace Zendrik {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {
std::vector<SegmentChain*>& Waiting() {
    static std::vector<SegmentChain*> waiting;
    return waiting;
}
}  // namespace

/// Where one chain's put-off step starts: its rows, and the goal of its first segment that moves.
struct ChainLane {
    engine::PlacementTrack::Placement* placements;
    SegmentChain::FollowState* states;
    std::size_t n;
    float goalX, goalY;
    Quat goalRotation;
    engine::math::SmoothDampFactors factors;
    float dt;
    std::size_t first;  // 1 when there is no head to follow: the first segment stays

    explicit ChainLane(SegmentChain& c)
        : placements(c.placements.data()), states(c.states_.data()), n(c.size()), goalX(c.headPosition_.x),
          goalY(c.headPosition_.y), goalRotation(c.headRotation_), factors(c.factors_), dt(c.dt_),
          first(c.hasHead_ ? 0 : 1) {
        if (!c.hasHead_ && n > 0) TakeGoal(0);
    }
    void TakeGoal(std::size_t j) {
        goalX = placements[j].position.x;
        goalY = placements[j].position.y;
        goalRotation = placements[j].rotation;
    }
    /// One segment's step alone, as BodypartController::FollowTo makes it, operation for operation.
    void Step(std::size_t j) {
        SegmentChain::FollowState& state = states[j];
        if (!state.follows) {
            TakeGoal(j);
            return;
        }
        engine::PlacementTrack::Placement& p = placements[j];
        const Vec3 current = p.position;
        const Quat rotation = p.rotation;
        const float x = engine::math::SmoothDamp(current.x, goalX, state.velX, factors, dt);
        const float y = engine::math::SmoothDamp(current.y, goalY, state.velY, factors, dt);
        const Quat turned = engine::math::BlendUnnormalized(rotation, goalRotation, dt * state.rotDump).Normalized();
        p.position = {x, y, current.z};
        p.rotation = turned;
        goalX = x;
        goalY = y;
        goalRotation = turned;
    }
};

namespace {
typedef float F4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));

F4 Select(I4 mask, F4 yes, F4 no) {
    return reinterpret_cast<F4>((reinterpret_cast<I4>(yes) & mask) | (reinterpret_cast<I4>(no) & ~mask));
}
F4 Sqrt(F4 v) {
#if defined(__SSE2__)
    return __builtin_ia32_sqrtps(v);
#else
    return F4{__builtin_sqrtf(v[0]), __builtin_sqrtf(v[1]), __builtin_sqrtf(v[2]), __builtin_sqrtf(v[3])};
#endif
}
F4 Load(const void* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(void* p, F4 v) { std::memcpy(p, &v, sizeof v); }
/// Rows a, b, c, d become columns: r0 = {a0, b0, c0, d0} and so on.
void Transpose(F4& a, F4& b, F4& c, F4& d) {
    const F4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const F4 t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// A placement's first 16 bytes are x, y, z and the rotation's x; the next 16 the rotation's
// y, z, w and the scale's x (carried through unchanged).
static_assert(offsetof(engine::PlacementTrack::Placement, rotation) == 12);

/// Up to four chains at once, one in each lane of four-wide vectors: each chain's segments
/// depend on the one before, so one chain alone waits on its arithmetic. Every lane does exactly
/// the operations of ChainLane::Step (SmoothDamp, BlendUnnormalized, Normalized) in their order.
/// A lane past its chain's end (or with no chain) works on a scratch row that does not follow, so
/// it changes nothing.
void StepGroup(SegmentChain* const* chains, std::size_t count) {
    alignas(16) static unsigned char scratch[sizeof(engine::PlacementTrack::Placement) + sizeof(F4)];
    alignas(16) static SegmentChain::FollowState scratchState{};
    struct Lane {
        unsigned char* placements = nullptr;
        SegmentChain::FollowState* states = nullptr;
        std::size_t first = 0, n = 0;
    } lanes[4];
    F4 gx{}, gy{}, gqx{}, gqy{}, gqz{}, gqw{}, omega{}, decay{}, dt{};
    // The chains come longest first: the lanes run while two or more have segments left, and the
    // longest finishes alone, which costs fewer instructions than three idle lanes.
    const std::size_t longest = count > 1 ? chains[1]->size() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        const ChainLane l(*chains[k]);  // the goal it starts from (the head, or its first segment)
        lanes[k] = {reinterpret_cast<unsigned char*>(l.placements), l.states, l.first, l.n};
        gx[k] = l.goalX;
        gy[k] = l.goalY;
        gqx[k] = l.goalRotation.x;
        gqy[k] = l.goalRotation.y;
        gqz[k] = l.goalRotation.z;
        gqw[k] = l.goalRotation.w;
        omega[k] = l.factors.omega;
        decay[k] = l.factors.decay;
        dt[k] = l.dt;
    }
    scratchState.follows = 0;
    const F4 zero{}, one{1, 1, 1, 1}, tiny{1e-12f, 1e-12f, 1e-12f, 1e-12f};
    constexpr std::size_t kRow = sizeof(engine::PlacementTrack::Placement);
    for (std::size_t j = 0; j < longest; ++j) {
        unsigned char* p[4];
        void* st[4];
        for (std::size_t k = 0; k < 4; ++k) {
            // A first segment without a head is read as one that does not follow, so it is the
            // goal of the next as it stands.
            const bool there = j < lanes[k].n, moves = there && j >= lanes[k].first;
            p[k] = there ? lanes[k].placements + j * kRow : scratch;
            st[k] = moves ? static_cast<void*>(lanes[k].states + j) : static_cast<void*>(&scratchState);
        }
        F4 cx = Load(p[0]), cy = Load(p[1]), cz = Load(p[2]), qx = Load(p[3]);
        Transpose(cx, cy, cz, qx);
        F4 qy = Load(p[0] + 16), qz = Load(p[1] + 16), qw = Load(p[2] + 16), sx = Load(p[3] + 16);
        Transpose(qy, qz, qw, sx);
        F4 vx = Load(st[0]), vy = Load(st[1]), rotDump = Load(st[2]), followBits = Load(st[3]);
        Transpose(vx, vy, rotDump, followBits);
        const I4 follows = reinterpret_cast<I4>(followBits);
        // engine::math::SmoothDamp on x and on y.
        auto smooth = [&](F4 current, F4 target, F4& velocity) {
            const F4 change = current - target;
            const F4 k = (velocity + omega * change) * dt;
            const F4 v = (velocity - omega * k) * decay;
            const F4 result = target + (change + k) * decay;
            const I4 overshot = (target - current > zero) == (result > target);
            velocity = Select(overshot, zero, v);
            return Select(overshot, target, result);
        };
        F4 nvx = vx, nvy = vy;
        const F4 x = smooth(cx, gx, nvx);
        const F4 y = smooth(cy, gy, nvy);
        // BlendUnnormalized with t clamped as Clamp01 does, then Quat::Normalized.
        F4 t = dt * rotDump;
        t = Select(t < zero, zero, Select(t > one, one, t));
        const F4 bx = qx + (gqx - qx) * t, by = qy + (gqy - qy) * t, bz = qz + (gqz - qz) * t,
                 bw = qw + (gqw - qw) * t;
        const F4 m = Sqrt(bx * bx + by * by + bz * bz + bw * bw);
        const I4 degenerate = m < tiny;
        const F4 nx = Select(degenerate, zero, bx / m), ny = Select(degenerate, zero, by / m),
                 nz = Select(degenerate, zero, bz / m), nw = Select(degenerate, one, bw / m);
        // A segment that does not follow keeps all it has, and is the next one's goal as it is.
        // A lane past its chain keeps the goal its chain ended with, which nothing reads again.
        gx = Select(follows, x, cx);
        gy = Select(follows, y, cy);
        gqx = Select(follows, nx, qx);
        gqy = Select(follows, ny, qy);
        gqz = Select(follows, nz, qz);
        gqw = Select(follows, nw, qw);
        nvx = Select(follows, nvx, vx);
        nvy = Select(follows, nvy, vy);
        F4 r0 = gx, r1 = gy, r2 = cz, r3 = gqx;
        Transpose(r0, r1, r2, r3);
        F4 s0 = gqy, s1 = gqz, s2 = gqw, s3 = sx;
        Transpose(s0, s1, s2, s3);
        F4 v0 = nvx, v1 = nvy, v2 = rotDump, v3 = followBits;
        Transpose(v0, v1, v2, v3);
        Store(p[0], r0);
        Store(p[0] + 16, s0);
        Store(st[0], v0);
        Store(p[1], r1);
        Store(p[1] + 16, s1);
        Store(st[1], v1);
        Store(p[2], r2);
        Store(p[2] + 16, s2);
        Store(st[2], v2);
        Store(p[3], r3);
        Store(p[3] + 16, s3);
        Store(st[3], v3);
    }
    ChainLane first(*chains[0]);
    if (longest > 0) {  // it goes on from where its lane left it
        first.goalX = gx[0];
        first.goalY = gy[0];
        first.goalRotation = {gqx[0], gqy[0], gqz[0], gqw[0]};
    }
    for (std::size_t j = std::max(longest, first.first); j < first.n; ++j) first.Step(j);
}
}  // namespace

SegmentChain::~SegmentChain() {
    Forget();
    // The owner hands back first; here only what is still tracked lets go of the arrays.
    for (const engine::ObjectHandle& h : objects_)
        if (engine::GameObject* part = h.Get(); part && part->transform().track() == this) part->transform().Untrack();
}

void SegmentChain::SettleAll() {
    std::vector<SegmentChain*>& waiting = Waiting();
    if (waiting.empty()) return;
    // Chains of like length side by side, so the four of a group end nearly together.
    std::sort(waiting.begin(), waiting.end(), [](const SegmentChain* a, const SegmentChain* b) {
        return a->size() > b->size();  // StepGroup takes the first of a group to be the longest
    });
    for (std::size_t i = 0; i < waiting.size(); i += 4) StepGroup(&waiting[i], std::min<std::size_t>(4, waiting.size() - i));
    for (SegmentChain* c : waiting) {
        c->pending_ = false;
        c->Settled();
    }
    waiting.clear();
}

void SegmentChain::Forget() {
    if (!pending_) return;
    pending_ = false;
    Settled();
    std::vector<SegmentChain*>& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

void SegmentChain::Follow(bool hasHead, Vec3 headPosition, Quat headRotation, engine::math::SmoothDampFactors factors,
                          float dt) {
    if (pending_) SettleAll();  // an earlier step of this chain first; others captured since may wait
    if (objects_.empty()) return;
    hasHead_ = hasHead;
    headPosition_ = headPosition;
    headRotation_ = headRotation;
    factors_ = factors;
    dt_ = dt;
    pending_ = true;
    Waiting().push_back(this);
    PutOff(&SettleAll);
    Changed();
}

bool SegmentChain::Append(engine::GameObject& part, BodypartController& bc) {
    if (pending_) SettleAll();  // the new tail takes no part in a step put off before it came
    const auto entry = static_cast<std::uint32_t>(objects_.size());
    placements.emplace_back();
    if (!part.transform().Track(*this, entry)) {
        placements.pop_back();
        return false;
    }
    objects_.push_back(part.handle());
    controllers_.push_back(&bc);
    states_.push_back({bc.velX, bc.velY, bc.rotDump, bc.Follows() ? ~0u : 0u});
    bc.inChain_ = true;
    return true;
}

void SegmentChain::Release(std::size_t i) {
    engine::GameObject* part = objects_[i].Get();
    if (!part) return;  // gone; its controller was told already
    if (part->transform().track() == this) part->transform().Untrack();
    BodypartController* bc = controllers_[i];
    bc->velX = states_[i].velX;
    bc->velY = states_[i].velY;
    bc->inChain_ = false;
}

void SegmentChain::HandBack() {
    if (pending_) SettleAll();
    for (std::size_t i = 0; i < objects_.size(); ++i) Release(i);
    placements.clear();
    objects_.clear();
    controllers_.clear();
    states_.clear();
    Changed();
}

void SegmentChain::HandBackTail() {
    if (objects_.empty()) return;
    if (pending_) SettleAll();
    Release(objects_.size() - 1);
    objects_.pop_back();
    controllers_.pop_back();
    states_.pop_back();
    placements.pop_back();
}

std::size_t SegmentChain::EntryOf(const BodypartController& bc) const {
    const auto at = static_cast<std::size_t>(bc.partIndex);
    if (at < controllers_.size() && controllers_[at] == &bc) return at;
    const auto found = std::find(controllers_.begin(), controllers_.end(), &bc);
    return static_cast<std::size_t>(found - controllers_.begin());
}

void SegmentChain::FollowsChanged(const BodypartController& bc) {
    const std::size_t i = EntryOf(bc);
    if (i == size()) return;
    if (pending_) SettleAll();  // a step put off while it still followed is taken as it was
    states_[i].follows = bc.Follows() ? ~0u : 0u;
}

void SegmentChain::SetAllScales(Vec3 scale) {
    if (pending_) SettleAll();
    for (Placement& p : placements) p.scale = scale;
    Changed();
}

void SegmentChain::Lost(std::uint32_t) { HandBack(); }

}  // namespace Zendrik
