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

/// One chain's put-off step, walked segment by segment: the part ahead is the one just moved.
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
    // As BodypartController::FollowTo, operation for operation.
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
    void Finish(std::size_t from) {
        for (std::size_t j = std::max(from, first); j < n; ++j) Step(j);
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

/// Four chains at once, one in each lane of four-wide vectors: each chain's segments depend on
/// the one before, so one chain alone waits on its arithmetic. Every lane does exactly the
/// operations of ChainLane::Step (SmoothDamp, BlendUnnormalized, Normalized) in their order.
void StepFour(SegmentChain* const* chains) {
    ChainLane a(*chains[0]), b(*chains[1]), c(*chains[2]), d(*chains[3]);
    ChainLane* const lanes[4] = {&a, &b, &c, &d};
    // A lane without a head starts at its second segment: those before the common start go alone.
    const std::size_t from = std::max({a.first, b.first, c.first, d.first});
    for (ChainLane* l : lanes)
        for (std::size_t j = l->first; j < from && j < l->n; ++j) l->Step(j);
    const std::size_t common = std::min({a.n, b.n, c.n, d.n});
    F4 gx, gy, gqx, gqy, gqz, gqw, omega, decay, dt;
    for (int k = 0; k < 4; ++k) {
        gx[k] = lanes[k]->goalX;
        gy[k] = lanes[k]->goalY;
        gqx[k] = lanes[k]->goalRotation.x;
        gqy[k] = lanes[k]->goalRotation.y;
        gqz[k] = lanes[k]->goalRotation.z;
        gqw[k] = lanes[k]->goalRotation.w;
        omega[k] = lanes[k]->factors.omega;
        decay[k] = lanes[k]->factors.decay;
        dt[k] = lanes[k]->dt;
    }
    const F4 zero{}, one{1, 1, 1, 1}, tiny{1e-12f, 1e-12f, 1e-12f, 1e-12f};
    for (std::size_t j = from; j < common; ++j) {
        auto* p0 = reinterpret_cast<unsigned char*>(&a.placements[j]);
        auto* p1 = reinterpret_cast<unsigned char*>(&b.placements[j]);
        auto* p2 = reinterpret_cast<unsigned char*>(&c.placements[j]);
        auto* p3 = reinterpret_cast<unsigned char*>(&d.placements[j]);
        F4 cx = Load(p0), cy = Load(p1), cz = Load(p2), qx = Load(p3);
        Transpose(cx, cy, cz, qx);
        F4 qy = Load(p0 + 16), qz = Load(p1 + 16), qw = Load(p2 + 16), sx = Load(p3 + 16);
        Transpose(qy, qz, qw, sx);
        F4 vx = Load(&a.states[j]), vy = Load(&b.states[j]), rotDump = Load(&c.states[j]), followBits = Load(&d.states[j]);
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
        // Nearly always all four follow, and the selects are left out.
        if ((a.states[j].follows & b.states[j].follows & c.states[j].follows & d.states[j].follows) == ~0u) {
            gx = x;
            gy = y;
            gqx = nx;
            gqy = ny;
            gqz = nz;
            gqw = nw;
        } else {
            gx = Select(follows, x, cx);
            gy = Select(follows, y, cy);
            gqx = Select(follows, nx, qx);
            gqy = Select(follows, ny, qy);
            gqz = Select(follows, nz, qz);
            gqw = Select(follows, nw, qw);
            nvx = Select(follows, nvx, vx);
            nvy = Select(follows, nvy, vy);
        }
        F4 r0 = gx, r1 = gy, r2 = cz, r3 = gqx;
        Transpose(r0, r1, r2, r3);
        Store(p0, r0);
        Store(p1, r1);
        Store(p2, r2);
        Store(p3, r3);
        F4 s0 = gqy, s1 = gqz, s2 = gqw, s3 = sx;
        Transpose(s0, s1, s2, s3);
        Store(p0 + 16, s0);
        Store(p1 + 16, s1);
        Store(p2 + 16, s2);
        Store(p3 + 16, s3);
        F4 v0 = nvx, v1 = nvy, v2 = rotDump, v3 = followBits;
        Transpose(v0, v1, v2, v3);
        Store(&a.states[j], v0);
        Store(&b.states[j], v1);
        Store(&c.states[j], v2);
        Store(&d.states[j], v3);
    }
    if (common > from) {
        for (int k = 0; k < 4; ++k) {
            ChainLane& l = *lanes[k];
            l.goalX = gx[k];
            l.goalY = gy[k];
            l.goalRotation = {gqx[k], gqy[k], gqz[k], gqw[k]};
        }
    }
    for (ChainLane* l : lanes) l->Finish(std::max(from, common));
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
        return a->size() > b->size();
    });
    std::size_t i = 0;
    for (; i + 4 <= waiting.size(); i += 4) StepFour(&waiting[i]);
    for (; i < waiting.size(); ++i) ChainLane(*waiting[i]).Finish(0);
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
