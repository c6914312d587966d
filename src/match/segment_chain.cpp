#include "match/segment_chain.hpp"

#include <algorithm>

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
    Vec3* positions;
    Quat* rotations;
    Vec2* velocities;
    const float* rotDumps;
    const std::uint8_t* follows;
    std::size_t n;
    float goalX, goalY;
    Quat goalRotation;
    engine::math::SmoothDampFactors factors;
    float dt;
    std::size_t first;  // 1 when there is no head to follow: the first segment stays

    explicit ChainLane(SegmentChain& c)
        : positions(c.positions.data()), rotations(c.rotations.data()), velocities(c.velocities_.data()),
          rotDumps(c.rotDumps_.data()), follows(c.follows_.data()), n(c.size()), goalX(c.headPosition_.x),
          goalY(c.headPosition_.y), goalRotation(c.headRotation_), factors(c.factors_), dt(c.dt_),
          first(c.hasHead_ ? 0 : 1) {
        if (!c.hasHead_ && n > 0) TakeGoal(0);
    }
    void TakeGoal(std::size_t j) {
        goalX = positions[j].x;
        goalY = positions[j].y;
        goalRotation = rotations[j];
    }
    // As BodypartController::FollowTo, operation for operation.
    [[gnu::always_inline]] void Step(std::size_t j) {
        if (!follows[j]) {
            TakeGoal(j);
            return;
        }
        const Vec3 current = positions[j];
        const Quat rotation = rotations[j];
        const float x = engine::math::SmoothDamp(current.x, goalX, velocities[j].x, factors, dt);
        const float y = engine::math::SmoothDamp(current.y, goalY, velocities[j].y, factors, dt);
        const Quat turned = engine::math::BlendUnnormalized(rotation, goalRotation, dt * rotDumps[j]).Normalized();
        positions[j] = {x, y, current.z};
        rotations[j] = turned;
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

F4 Select(I4 mask, F4 yes, F4 no) { return reinterpret_cast<F4>((reinterpret_cast<I4>(yes) & mask) | (reinterpret_cast<I4>(no) & ~mask)); }
F4 Sqrt(F4 v) {
#if defined(__SSE2__)
    return __builtin_ia32_sqrtps(v);
#else
    return F4{__builtin_sqrtf(v[0]), __builtin_sqrtf(v[1]), __builtin_sqrtf(v[2]), __builtin_sqrtf(v[3])};
#endif
}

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
        F4 cx, cy, cz, vx, vy, qx, qy, qz, qw, rotDump;
        I4 follows;
        for (int k = 0; k < 4; ++k) {
            const ChainLane& l = *lanes[k];
            cx[k] = l.positions[j].x;
            cy[k] = l.positions[j].y;
            cz[k] = l.positions[j].z;
            vx[k] = l.velocities[j].x;
            vy[k] = l.velocities[j].y;
            qx[k] = l.rotations[j].x;
            qy[k] = l.rotations[j].y;
            qz[k] = l.rotations[j].z;
            qw[k] = l.rotations[j].w;
            rotDump[k] = l.rotDumps[j];
            follows[k] = l.follows[j] ? -1 : 0;
        }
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
        gx = Select(follows, x, cx);
        gy = Select(follows, y, cy);
        gqx = Select(follows, nx, qx);
        gqy = Select(follows, ny, qy);
        gqz = Select(follows, nz, qz);
        gqw = Select(follows, nw, qw);
        nvx = Select(follows, nvx, vx);
        nvy = Select(follows, nvy, vy);
        for (int k = 0; k < 4; ++k) {
            ChainLane& l = *lanes[k];
            l.positions[j] = {gx[k], gy[k], cz[k]};
            l.rotations[j] = {gqx[k], gqy[k], gqz[k], gqw[k]};
            l.velocities[j] = {nvx[k], nvy[k]};
        }
    }
    for (int k = 0; k < 4; ++k) {
        ChainLane& l = *lanes[k];
        if (common <= from) continue;  // the goal is where the scalar steps left it
        l.goalX = gx[k];
        l.goalY = gy[k];
        l.goalRotation = {gqx[k], gqy[k], gqz[k], gqw[k]};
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
    positions.emplace_back();
    rotations.emplace_back();
    scales.emplace_back();
    if (!part.transform().Track(*this, entry)) {
        positions.pop_back();
        rotations.pop_back();
        scales.pop_back();
        return false;
    }
    objects_.push_back(part.handle());
    controllers_.push_back(&bc);
    velocities_.push_back({bc.velX, bc.velY});
    rotDumps_.push_back(bc.rotDump);
    follows_.push_back(bc.Follows() ? 1 : 0);
    bc.inChain_ = true;
    return true;
}

void SegmentChain::Release(std::size_t i) {
    engine::GameObject* part = objects_[i].Get();
    if (!part) return;  // gone; its controller was told already
    if (part->transform().track() == this) part->transform().Untrack();
    BodypartController* bc = controllers_[i];
    bc->velX = velocities_[i].x;
    bc->velY = velocities_[i].y;
    bc->inChain_ = false;
}

void SegmentChain::HandBack() {
    if (pending_) SettleAll();
    for (std::size_t i = 0; i < objects_.size(); ++i) Release(i);
    for (auto* v : {&positions, &scales}) v->clear();
    rotations.clear();
    objects_.clear();
    controllers_.clear();
    velocities_.clear();
    rotDumps_.clear();
    follows_.clear();
    Changed();
}

void SegmentChain::HandBackTail() {
    if (objects_.empty()) return;
    if (pending_) SettleAll();
    Release(objects_.size() - 1);
    objects_.pop_back();
    controllers_.pop_back();
    velocities_.pop_back();
    rotDumps_.pop_back();
    follows_.pop_back();
    positions.pop_back();
    rotations.pop_back();
    scales.pop_back();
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
    follows_[i] = bc.Follows() ? 1 : 0;
}

void SegmentChain::SetAllScales(Vec3 scale) {
    if (pending_) SettleAll();
    std::fill(scales.begin(), scales.end(), scale);
    Changed();
}

void SegmentChain::Lost(std::uint32_t) { HandBack(); }

}  // namespace Zendrik
