#include "match/segment_chain.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "match/bodypart_controller.hpp"
#include "match/chain_lane.hpp"
#include "match/chain_step.hpp"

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

// Without vector instructions (the browser build's WebAssembly) four lanes would be worked one
// float at a time, with selects in place of branches: slower than each chain segment by segment.
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
#define SA_CHAIN_LANES 1
#else
#define SA_CHAIN_LANES 0
#endif

#if SA_CHAIN_LANES
namespace {
typedef float F4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));

/// Four lanes, on the vector instructions of every such target.
struct Lanes4 {
    using F = F4;
    using I = I4;
    static constexpr std::size_t kCount = 4;
    static F Splat(float v) { return F{v, v, v, v}; }
    static F Select(I mask, F yes, F no) {
        return reinterpret_cast<F>((reinterpret_cast<I>(yes) & mask) | (reinterpret_cast<I>(no) & ~mask));
    }
    static F Sqrt(F v) {
#if defined(__SSE2__)
        return __builtin_ia32_sqrtps(v);
#else
        return F{__builtin_sqrtf(v[0]), __builtin_sqrtf(v[1]), __builtin_sqrtf(v[2]), __builtin_sqrtf(v[3])};
#endif
    }
    static bool AllSet(I mask) {
#if defined(__SSE2__)
        return __builtin_ia32_movmskps(reinterpret_cast<F>(mask)) == 0xF;
#else
        return (mask[0] & mask[1] & mask[2] & mask[3]) == -1;
#endif
    }
    /// Rows a, b, c, d become columns: a = {a0, b0, c0, d0} and so on (its own inverse).
    static void Transpose(F& a, F& b, F& c, F& d) {
        const F t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
        const F t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
        a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
    static void LoadRows(unsigned char* const* rows, std::size_t offset, F& a, F& b, F& c, F& d) {
        std::memcpy(&a, rows[0] + offset, sizeof a);
        std::memcpy(&b, rows[1] + offset, sizeof b);
        std::memcpy(&c, rows[2] + offset, sizeof c);
        std::memcpy(&d, rows[3] + offset, sizeof d);
        Transpose(a, b, c, d);
    }
    static void StoreRows(unsigned char* const* rows, std::size_t offset, F a, F b, F c, F d) {
        Transpose(a, b, c, d);
        std::memcpy(rows[0] + offset, &a, sizeof a);
        std::memcpy(rows[1] + offset, &b, sizeof b);
        std::memcpy(rows[2] + offset, &c, sizeof c);
        std::memcpy(rows[3] + offset, &d, sizeof d);
    }
};
}  // namespace
#endif

SegmentChain::~SegmentChain() {
    Forget();
    // The owner hands back first; here only what is still tracked lets go of the arrays.
    for (const engine::ObjectHandle& h : objects_)
        if (engine::GameObject* part = h.Get(); part && part->transform().track() == this) part->transform().Untrack();
}

void SegmentChain::SettleAll() {
    std::vector<SegmentChain*>& waiting = Waiting();
    if (waiting.empty()) return;
    // The longest first, so the lanes run out of chains at nearly the same time.
    std::sort(waiting.begin(), waiting.end(), [](const SegmentChain* a, const SegmentChain* b) {
        return a->size() > b->size();
    });
#if SA_CHAIN_LANES
    if (!StepChainsOnEightLanes(waiting.data(), waiting.size())) StepQueue<Lanes4>(waiting.data(), waiting.size());
#else
    for (SegmentChain* c : waiting) ChainLane(*c).Finish(0);
#endif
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
