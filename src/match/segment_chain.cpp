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
/// Four chains at once: each chain's segments depend on the one before, so one chain alone
/// waits on its arithmetic; four interleaved keep the processor busy.
void StepFour(SegmentChain* const* chains) {
    ChainLane a(*chains[0]), b(*chains[1]), c(*chains[2]), d(*chains[3]);
    const std::size_t from = std::max({a.first, b.first, c.first, d.first});
    for (ChainLane* l : {&a, &b, &c, &d})
        for (std::size_t j = l->first; j < from && j < l->n; ++j) l->Step(j);
    const std::size_t common = std::min({a.n, b.n, c.n, d.n});
    for (std::size_t j = from; j < common; ++j) {
        a.Step(j);
        b.Step(j);
        c.Step(j);
        d.Step(j);
    }
    for (ChainLane* l : {&a, &b, &c, &d}) l->Finish(std::max(from, common));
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
    for (SegmentChain* c : waiting) c->pending_ = false;
    waiting.clear();
}

void SegmentChain::Forget() {
    if (!pending_) return;
    pending_ = false;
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
    settle = &SettleAll;
    Waiting().push_back(this);
    MarkPending();
    Changed();
}

bool SegmentChain::Append(engine::GameObject& part, BodypartController& bc) {
    SettlePending();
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
    SettlePending();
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
    SettlePending();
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
    SettlePending();  // a step put off while it still followed is taken as it was
    follows_[i] = bc.Follows() ? 1 : 0;
}

void SegmentChain::SetAllScales(Vec3 scale) {
    SettlePending();
    std::fill(scales.begin(), scales.end(), scale);
    Changed();
}

void SegmentChain::Lost(std::uint32_t) { HandBack(); }

}  // namespace Zendrik
