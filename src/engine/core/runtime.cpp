#include "engine/core/runtime.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

struct CoroutineEntry {
    Runtime* runtime = nullptr;
    std::uint64_t id = 0;
    ObjectHandle ownerObject;
    co::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::int64_t frameStamp = 0;
    bool waitSetAtEndOfFrame = false;
    bool running = false;
};

struct InvokeEntry {
    Component* owner = nullptr;
    ObjectHandle ownerObject;
    std::string name;
    double due = 0;
    float interval = 0;
    bool repeating = false;
    bool cancelled = false;
};

void Runtime::MakeCurrent(Runtime* rt) {
    current_ = rt;
    detail::currentSlots = rt ? &rt->slots_ : nullptr;
}

namespace detail {
void SetWait(CoroutineEntry* entry, co::coroutine_handle<> leaf, WaitKind kind, float seconds) {
    assert(entry && "a sequence must be started with StartCoroutine");
    Runtime& rt = *entry->runtime;
    entry->leaf = leaf;
    entry->wait = kind;
    entry->until = rt.time().time + seconds;
    entry->frameStamp = rt.time().frameCount;
    entry->waitSetAtEndOfFrame = rt.inEndOfFramePhase_;
    if (kind == WaitKind::EndOfFrame) rt.endOfFrameWaits_ = true;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // A sequence only ever waits from inside its own resumption.
    const std::size_t index = rt.resumingIndex_;
    assert(index < rt.coroutines_.size() && rt.coroutines_[index].get() == entry);
    rt.sequenceIndex_.due[index] =
        kind == WaitKind::Seconds ? entry->until : kind == WaitKind::NextFrame ? -kNever : kNever;
    rt.sequenceIndex_.atEndOfFrame[index] = kind == WaitKind::EndOfFrame;
}
void SetLeaf(CoroutineEntry* entry, co::coroutine_handle<> leaf) {
    if (entry) entry->leaf = leaf;
}
#if !SA_COROUTINE_SYMMETRIC_TRANSFER
[[gnu::noinline]] void ResumeOutOfLine(co::coroutine_handle<> handle) { handle.resume(); }
#endif
}  // namespace detail

Runtime::Runtime() : physics_(std::make_unique<PhysicsSystem>()) {
    slots_.emplace_back();  // index 0 is "no object"
    owned_.emplace_back();
    previous_ = current_;
    MakeCurrent(this);
}

Runtime::~Runtime() {
    // Objects get OnDestroy, so singletons clear their class-wide references; OnDisable is skipped
    // because nothing of the game should react to a world that is going away.
    Runtime* previous = current_;
    MakeCurrent(this);
    tearingDown_ = true;
    for (ObjectId id : order_)
        if (GameObject* o = Resolve(id)) MarkForDestroy(*o);
    DestroyMarked();
    sequenceIndex_.Resize(0);
    coroutines_.clear();
    spareCoroutines_.clear();
    invokes_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].object = nullptr;
        owned_[i].reset();
    }
    MakeCurrent(previous == this ? previous_ : previous);
}

// ---------------------------------------------------------------- objects

GameObject& Runtime::CreateObject(std::string name, ObjectHandle parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        owned_.emplace_back();
    }
    detail::ObjectSlot& slot = slots_[index];
    ObjectId id{index, slot.generation};
    owned_[index] = std::make_unique<GameObject>(*this, id, std::move(name));
    GameObject& o = *owned_[index];
    slot.object = &o;
    order_.push_back(id);
    if (buildDepth_ > 0) {
        o.lifecycleDeferred_ = true;
        deferredLifecycle_.push_back(id);
    }
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

GameObject* Runtime::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const detail::ObjectSlot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

void Runtime::Destroy(ObjectHandle handle, float delay) {
    GameObject* o = handle.Get();
    if (!o) return;
    if (delay > 0) {
        delayedDestroys_.emplace_back(handle, time_.time + delay);
        return;
    }
    MarkForDestroy(*o);
}

void Runtime::MarkForDestroy(GameObject& o) {
    if (o.pendingDestroy_) return;
    o.pendingDestroy_ = true;
    markedForDestroy_.push_back(o.id_);
    for (const ObjectHandle& c : o.transform().children())
        if (GameObject* child = c.Get()) MarkForDestroy(*child);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root();
    root.dontDestroyOnLoad_ = true;
}

void Runtime::Build(const std::function<void()>& build) {
    ++buildDepth_;
    build();
    if (--buildDepth_ == 0) FinishBuild();
}

ObjectHandle Runtime::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, ObjectHandle parent) {
    if (!prefab) {
        Log("Instantiate: template \"{0}\" has nothing to build", prefab.name);
        return {};
    }
    struct Job {
        const Prefab& prefab;
        Vec3 position;
        Quat rotation;
        ObjectHandle parent;
        ObjectHandle result;
    } job{prefab, position, rotation, parent, {}};
    // Two pointers fit in std::function's own storage: no allocation per object made.
    Build([this, &job] {
        GameObject& root = CreateObject(job.prefab.name, job.parent);
        job.result = root.handle();
        job.prefab.build(root);
        root.transform().SetPosition(job.position);
        root.transform().SetRotation(job.rotation);
    });
    return job.result;
}

void Runtime::FinishBuild() {
    // Lifecycle steps may build more objects; take the list as it stands and loop until it is empty.
    while (!deferredLifecycle_.empty()) {
        // The lists swap storage with a spare instead of starting empty: a template of four
        // objects otherwise grew the list three times over, for every pellet made.
        std::vector<ObjectId> batch;
        batch.swap(spareLifecycleBatch_);
        batch.swap(deferredLifecycle_);
        for (ObjectId id : batch)
            if (GameObject* o = Resolve(id)) o->lifecycleDeferred_ = false;
        // Refreshing an object refreshes what hangs from it, mostly later entries of the same
        // batch: those are not walked again (every change since then refreshed them anew).
        const std::uint32_t pass = ++lifecyclePasses_;
        const std::uint32_t outer = std::exchange(refreshingPass_, pass);  // a callback's build nests
        for (ObjectId id : batch)
            if (GameObject* o = Resolve(id); o && o->lifecycleRefreshedIn_ != pass) RefreshLifecycle(*o);
        refreshingPass_ = outer;
        batch.clear();
        if (batch.capacity() > spareLifecycleBatch_.capacity()) spareLifecycleBatch_.swap(batch);
    }
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (ObjectId id : order_)
        if (GameObject* o = Resolve(id); o && o->tag == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (ObjectId id : order_)
        if (GameObject* o = Resolve(id); o && o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

GameObject* Runtime::Find(std::string_view name) const {
    for (ObjectId id : order_)
        if (GameObject* o = Resolve(id); o && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

std::size_t Runtime::ObjectCount() const {
    std::size_t n = 0;
    for (ObjectId id : order_) n += Resolve(id) != nullptr;
    return n;
}

// ---------------------------------------------------------------- lifecycle

Runtime::ClassMembers& Runtime::MembersOfClass(const std::type_info* type) {
    const auto [at, added] = classIndex_.try_emplace(type, classes_.size());
    if (added) classes_.push_back({type, {}});
    return classes_[at->second];
}

void Runtime::LeaveClass(Component& c) {
    auto& members = MembersOfClass(c.exactType_).members;
    assert(c.classSlot_ < members.size() && members[c.classSlot_].second == &c);  // listed once, when attached
    members[c.classSlot_] = members.back();
    members[c.classSlot_].second->classSlot_ = c.classSlot_;
    members.pop_back();
}

void Runtime::OnComponentAttached(Component& c, CallbackMask mask) {
    auto& members = MembersOfClass(c.exactType_).members;
    c.classSlot_ = static_cast<std::uint32_t>(members.size());
    members.emplace_back(++componentsAdded_, &c);
    if (mask.update) updateList_.push_back(&c);
    if (mask.lateUpdate) lateUpdateList_.push_back(&c);
    if (mask.fixedUpdate) fixedUpdateList_.push_back(&c);
    if (mask.triggerEnter && c.object_->contactListeners_ == 1) physics_->ListenersChanged(*c.object_);
    if (!c.object_->lifecycleDeferred_) RefreshComponent(c, c.object_->activeInHierarchy() && c.enabled_);
}

void Runtime::RefreshComponent(Component& c, bool shouldBeEnabled) {
    if (c.destroyed_ || c.object_->lifecycleDeferred_) return;
    if (shouldBeEnabled) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            // Awake may have switched the object or the behaviour off.
            if (!(c.object_->activeInHierarchy() && c.enabled_) || c.destroyed_) return;
        }
        if (!c.enabledCalled_) {
            c.enabledCalled_ = true;
            c.OnEnable();
            if (!c.started_ && !c.startQueued_ && c.awaitsStart_) {
                c.startQueued_ = true;
                pendingStarts_.push_back(&c);
            }
        }
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    } else if (!c.awoken_ && c.object_->activeInHierarchy()) {
        // A behaviour added disabled on an active object is still created.
        c.awoken_ = true;
        c.Awake();
    }
}

void Runtime::RefreshLifecycle(GameObject& o) {
    if (o.lifecycleDeferred_) return;
    o.lifecycleRefreshedIn_ = refreshingPass_;
    const bool active = o.activeInHierarchy();
    // Index loop: a callback may add components to this very object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        RefreshComponent(c, active && c.enabled_);
    }
    if (!active) {
        for (const auto& c : o.components_) StopCoroutines(*c);
    }
    // Children follow their parent's effective state: those there now, whatever the callbacks
    // do to the list. Most objects have a few, copied without a trip to the heap.
    const std::vector<ObjectHandle>& live = o.transform().children();
    constexpr std::size_t kOnStack = 8;
    if (live.size() <= kOnStack) {
        std::array<ObjectHandle, kOnStack> children;
        const std::size_t n = live.size();
        std::copy(live.begin(), live.end(), children.begin());
        for (std::size_t i = 0; i < n; ++i)
            if (GameObject* child = children[i].Get(); child && FollowsParent(*child)) RefreshLifecycle(*child);
        return;
    }
    const std::vector<ObjectHandle> children = live;
    for (const ObjectHandle& h : children)
        if (GameObject* child = h.Get(); child && FollowsParent(*child)) RefreshLifecycle(*child);
}

bool Runtime::FollowsParent(const GameObject& child) const {
    // A child switched off itself was inactive before its parent changed and is still: its
    // behaviours were brought in line when it went off (or will be, by the build that made it),
    // so a switch of the parent has nothing for it. Inside a build's pass every object is
    // walked as ever.
    return child.activeSelf_ || refreshingPass_ != 0;
}

void Runtime::OnEnabledChanged(Component& c) {
    RefreshComponent(c, c.object_->activeInHierarchy() && c.enabled_);
}

void Runtime::OnActiveChanged(GameObject& o) { RefreshLifecycle(o); }

void Runtime::RunPendingStarts() {
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

// ---------------------------------------------------------------- frame

template <void (Component::*kStep)()>
void Runtime::RunBehaviours(const std::vector<Component*>& list) {
    // Those added during the pass wait for the next frame. The list may grow meanwhile, so it is
    // indexed afresh each time; nothing leaves it before the end of the frame.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        // Behaviours and their objects lie scattered over memory (a long match walks ten thousand
        // segments), so the lines the next few will read are asked for while this one runs: the
        // behaviour a few places on, and the object of one whose line has arrived by now.
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
        if (i + kAhead / 2 < n) __builtin_prefetch(list[i + kAhead / 2]->object_);
        Component* c = list[i];
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) (c->*kStep)();
    }
}

void Runtime::Frame(float unscaledSeconds) {
    Runtime* previous = current_;
    MakeCurrent(this);
    time_.unscaledDeltaTime = std::clamp(unscaledSeconds, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;

    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    RunBehaviours<&Component::Update>(updateList_);
    RunCoroutines(false);
    RunInvokes();
    RunDelayedDestroys();
    RunBehaviours<&Component::LateUpdate>(lateUpdateList_);
    if (renderCallback) renderCallback();
    RunCoroutines(true);
    DestroyMarked();
    CompactCoroutines();
    if (sceneRequested_) ApplySceneLoad();
    MakeCurrent(previous);
}

void Runtime::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime > 0 ? time_.fixedDeltaTime : 0.02f;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= step && steps < 8) {
        fixedAccumulator_ -= step;
        ++steps;
        inFixedStep_ = true;
        time_.deltaTime = step;
        RunBehaviours<&Component::FixedUpdate>(fixedUpdateList_);
        physics_->Step();
        inFixedStep_ = false;
        time_.deltaTime = frameDelta;
        RunPendingStarts();
    }
    if (steps == 8) fixedAccumulator_ = 0;  // drop the backlog rather than spiral
}

CoroutineId Runtime::StartCoroutine(Component& owner, Coroutine co) {
    if (!co.Valid()) return {};
    if (!owner.object_->activeInHierarchy() || owner.destroyed_) {
        Log("Coroutine couldn't be started because the game object '{0}' is inactive!", owner.object_->name);
        return {};
    }
    owner.startedCoroutine_ = true;
    std::unique_ptr<CoroutineEntry> entry;
    if (spareCoroutines_.empty()) {
        entry = std::make_unique<CoroutineEntry>();
    } else {
        entry = std::move(spareCoroutines_.back());
        spareCoroutines_.pop_back();
        *entry = CoroutineEntry{};
    }
    CoroutineEntry& e = *entry;
    e.runtime = this;
    e.id = ++lastCoroutineId_;
    e.ownerObject = owner.objectHandle();
    co.Handle().promise().entry = &e;
    e.leaf = co.Handle();
    const std::size_t index = coroutines_.size();
    coroutines_.push_back(std::move(entry));
    sequenceIndex_.Add(owner, std::move(co));
    ResumeEntry(e, index);  // inline until the first wait
    return CoroutineId{e.id};
}

void Runtime::ResumeEntry(CoroutineEntry& e, std::size_t index) {
    e.wait = WaitKind::None;
    // Looked at every frame unless the wait it reaches says otherwise.
    sequenceIndex_.due[index] = -std::numeric_limits<double>::infinity();
    sequenceIndex_.atEndOfFrame[index] = 0;
    // A sequence may start another inline, which resumes in its turn.
    const std::size_t outer = std::exchange(resumingIndex_, index);
    ++resuming_;
    e.running = true;
    e.leaf.resume();
    e.running = false;
    --resuming_;
    resumingIndex_ = outer;
    if (sequenceIndex_.state[index] != kRunning || sequenceIndex_.root[index].Done()) EndEntry(index);
}

void Runtime::EndEntry(std::size_t index) {
    std::uint8_t& state = sequenceIndex_.state[index];
    if (state == kRunning) {
        state = kEnded;
        ++endedCoroutines_;
    }
    sequenceIndex_.due[index] = std::numeric_limits<double>::infinity();
    sequenceIndex_.atEndOfFrame[index] = 0;
    // Only a sequence being resumed can be running, so outside a resumption (where a dying
    // object ends its sequences) the entry is not read at all. A running one is let go when it
    // returns.
    if (state == kEnded && (resuming_ == 0 || !coroutines_[index]->running)) {
        sequenceIndex_.root[index] = Coroutine();
        state = kSpent;
    }
}

void Runtime::StopCoroutine(CoroutineId id) {
    for (std::size_t i = 0; i < coroutines_.size(); ++i)
        if (coroutines_[i]->id == id.value && sequenceIndex_.state[i] == kRunning) EndEntry(i);
}

template <class OwnerTest>
void Runtime::EndSequencesOf(OwnerTest&& ending) {
    // By the owners and states kept beside the entries: no entry is read.
    for (std::size_t i = 0; i < coroutines_.size(); ++i)
        if (sequenceIndex_.state[i] == kRunning && ending(sequenceIndex_.owner[i])) EndEntry(i);
}

void Runtime::StopCoroutines(const Component& owner) {
    if (!owner.startedCoroutine_) return;
    EndSequencesOf([&owner](const Component* o) { return o == &owner; });
}

void Runtime::RunCoroutines(bool endOfFrame) {
    // Most frames no sequence waits for the end of the frame: then that pass has nothing to visit.
    if (endOfFrame && !endOfFrameWaits_) return;
    if (endOfFrame) endOfFrameWaits_ = false;  // set again by each that still waits, or waits anew
    inEndOfFramePhase_ = endOfFrame;
    const double now = time_.time;
    for (std::size_t i = 0, n = coroutines_.size(); i < n; ++i) {
        // Skip to the next that may be due; resuming one may add entries, so look afresh each time.
        if (!endOfFrame) {
            const double* const due = sequenceIndex_.due.data();
            while (i < n && due[i] > now) ++i;
        } else {
            const std::uint8_t* const waits = sequenceIndex_.atEndOfFrame.data();
            while (i < n && !waits[i]) ++i;
        }
        if (i == n) break;
        CoroutineEntry& e = *coroutines_[i];
        if (sequenceIndex_.state[i] != kRunning || e.running) continue;
        bool due = false;
        switch (e.wait) {
        case WaitKind::Seconds:
            due = !endOfFrame && e.frameStamp < time_.frameCount && time_.time >= e.until;
            break;
        case WaitKind::NextFrame:
            due = !endOfFrame && e.frameStamp < time_.frameCount;
            break;
        case WaitKind::EndOfFrame:
            due = endOfFrame && (e.frameStamp < time_.frameCount || !e.waitSetAtEndOfFrame);
            if (endOfFrame && !due) endOfFrameWaits_ = true;
            break;
        case WaitKind::None:
            break;
        }
        if (due) ResumeEntry(e, i);
    }
    inEndOfFramePhase_ = false;
}

void Runtime::CompactCoroutines() {
    // Ended entries cost the passes one comparison each, so they are cleared out once they are
    // a quarter of all, not on every frame where one ended (with every bot's cooldowns, nearly all).
    if (endedCoroutines_ == 0 || endedCoroutines_ * 4 < coroutines_.size()) return;
    // Never under a running sequence (a scene loaded from one): its place must not move.
    if (resuming_ > 0) return;
    // The pass reads the index arrays and moves pointers only: the entries lie all over the
    // heap, and reading each (thousands, with every bot's cooldowns) made the frame of a
    // compaction a spike. One that ended while it was still running goes at a later compaction.
    std::size_t kept = 0;
    std::size_t dropped = 0;
    for (std::size_t i = 0, n = coroutines_.size(); i < n; ++i) {
        if (sequenceIndex_.state[i] == kSpent) {
            spareCoroutines_.push_back(std::move(coroutines_[i]));
            ++dropped;
            continue;
        }
        if (kept != i) {
            coroutines_[kept] = std::move(coroutines_[i]);
            sequenceIndex_.Move(i, kept);
        }
        ++kept;
    }
    coroutines_.resize(kept);
    sequenceIndex_.Resize(kept);
    endedCoroutines_ -= dropped;
}

void Runtime::AddInvoke(Component& owner, std::string_view name, float delay, float interval, bool repeating) {
    if (!owner.Calls().Find(name)) {
        Log("Trying to Invoke method: {0}.{1} couldn't be called.", owner.TypeName(), name);
        return;
    }
    auto e = std::make_unique<InvokeEntry>();
    e->owner = &owner;
    e->ownerObject = owner.objectHandle();
    e->name = std::string(name);
    e->due = time_.time + std::max(0.0f, delay);
    e->interval = interval;
    e->repeating = repeating;
    invokes_.push_back(std::move(e));
}

void Runtime::CancelInvokes(const Component& owner, std::string_view name) {
    for (auto& e : invokes_)
        if (e->owner == &owner && (name.empty() || e->name == name)) e->cancelled = true;
}

bool Runtime::IsInvoking(const Component& owner, std::string_view name) const {
    for (const auto& e : invokes_)
        if (e->owner == &owner && !e->cancelled && (name.empty() || e->name == name)) return true;
    return false;
}

void Runtime::RunInvokes() {
    for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled || time_.time < e->due) continue;
        if (!e->ownerObject.Get() || e->owner->destroyed_) {
            e->cancelled = true;
            continue;
        }
        if (e->repeating && e->interval > 0) e->due += e->interval;
        else if (e->repeating) e->due = time_.time;  // a zero interval repeats every frame
        else e->cancelled = true;
        if (const auto* call = e->owner->Calls().Find(e->name)) (*call)(*e->owner);
        // invokes_ may have grown; `e` stays valid because entries are heap-allocated.
    }
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; });
}

void Runtime::RunDelayedDestroys() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        auto [handle, due] = delayedDestroys_[i];
        GameObject* o = handle.Get();
        if (!o || time_.time >= due) {
            if (o) MarkForDestroy(*o);
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
}

void Runtime::LeaveParents(const std::vector<ObjectId>& batch) {
    // One pass over each parent's list for all of its children that go: a batch can take hundreds
    // of one holder's children (the ghost pellets of a snake that died twelve seconds ago), and a
    // search and an erase for each went over the holder's whole list every time.
    auto& leaving = leavingParents_;
    leaving.clear();
    for (ObjectId id : batch)
        if (GameObject* o = Resolve(id))
            if (GameObject* parent = o->transform().parent().Get(); parent && !parent->pendingDestroy_)
                leaving.emplace_back(parent, id);
    std::sort(leaving.begin(), leaving.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? std::less<>()(a.first, b.first) : a.second.index < b.second.index;
    });
    std::vector<ObjectId>& ids = leavingIds_;
    for (std::size_t first = 0; first < leaving.size();) {
        GameObject* parent = leaving[first].first;
        std::size_t last = first;
        ids.clear();
        for (; last < leaving.size() && leaving[last].first == parent; ++last) ids.push_back(leaving[last].second);
        parent->transform_.RemoveChildren(ids);
        first = last;
    }
}

void Runtime::DestroyMarked() {
    while (!markedForDestroy_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(markedForDestroy_);
        // Callbacks first, on a world where every doomed object still exists.
        for (ObjectId id : batch) {
            GameObject* o = Resolve(id);
            if (!o) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.enabledCalled_) {
                    c.enabledCalled_ = false;
                    if (!tearingDown_) c.OnDisable();
                }
            }
        }
        std::vector<const Component*>& withSequences = dyingWithSequences_;
        withSequences.clear();
        for (ObjectId id : batch) {
            GameObject* o = Resolve(id);
            if (!o) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.awoken_ && !c.destroyed_) c.OnDestroy();
                c.destroyed_ = true;
                if (c.startedCoroutine_) withSequences.push_back(&c);
            }
        }
        // One pass over the sequences and calls for the whole batch: a dying snake takes
        // hundreds of components with it, and a pass per component made that quadratic. Only
        // the few dying components that ever ran a sequence are looked for, among the owners
        // kept beside the entries, so the pass reads no entry but those that end.
        if (withSequences.size() == 1) {  // mostly: an eaten pellet
            EndSequencesOf([only = withSequences[0]](const Component* owner) { return owner == only; });
        } else if (!withSequences.empty()) {
            std::sort(withSequences.begin(), withSequences.end(), std::less<>());
            EndSequencesOf([&](const Component* owner) {
                return std::binary_search(withSequences.begin(), withSequences.end(), owner, std::less<>());
            });
        }
        for (auto& e : invokes_)
            if (!e->cancelled && e->owner->destroyed_) e->cancelled = true;
        auto dead = [](Component* c) { return c->destroyed_; };
        std::erase_if(updateList_, dead);
        std::erase_if(lateUpdateList_, dead);
        std::erase_if(fixedUpdateList_, dead);
        std::erase_if(pendingStarts_, dead);
        std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; });
        CompactCoroutines();
        // Children attached after their parent was marked go with it, in the next round.
        for (ObjectId id : batch)
            if (GameObject* o = Resolve(id))
                for (const ObjectHandle& c : o->transform().children())
                    if (GameObject* child = c.Get(); child && !child->pendingDestroy_) MarkForDestroy(*child);
        LeaveParents(batch);
        for (ObjectId id : batch) {
            GameObject* o = Resolve(id);
            if (!o) continue;
            o->transform().ForgetDescendantsParentChecks();
            for (const auto& c : o->components_) LeaveClass(*c);
            slots_[id.index].object = nullptr;  // as the object goes, handles to it test as gone
            owned_[id.index].reset();
            ++slots_[id.index].generation;
            freeSlots_.push_back(id.index);
            ++goneInOrder_;
        }
    }
    // Every reader of the order skips the gone, so they are swept out only once they are an
    // eighth of it: a sweep at every eaten pellet read every object of a long match.
    if (goneInOrder_ * 8 > order_.size()) {
        std::erase_if(order_, [this](ObjectId id) { return Resolve(id) == nullptr; });
        goneInOrder_ = 0;
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Runtime::HasScene(std::string_view name) const { return scenes_.count(std::string(name)) > 0; }

void Runtime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log("Scene '{0}' couldn't be loaded: no scene of that name exists", name);
        return;
    }
    requestedScene_ = std::string(name);
    sceneRequested_ = true;
}

void Runtime::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log("Scene '{0}' couldn't be loaded: no scene of that name exists", name);
        return;
    }
    requestedScene_ = std::string(name);
    sceneRequested_ = true;
    Runtime* previous = current_;
    MakeCurrent(this);
    ApplySceneLoad();
    MakeCurrent(previous);
}

void Runtime::ApplySceneLoad() {
    sceneRequested_ = false;
    sceneWillLoad.Raise();
    for (ObjectId id : order_)
        if (GameObject* o = Resolve(id); o && !o->transform().parent() && !o->dontDestroyOnLoad_) MarkForDestroy(*o);
    DestroyMarked();
    delayedDestroys_.clear();
    activeScene_ = requestedScene_;
    time_.timeAtLevelLoad = time_.time;
    const SceneBuilder& builder = scenes_.at(activeScene_);
    Build([&] { builder(*this); });
    sceneLoaded.Raise(activeScene_);
}

std::uint64_t Runtime::StateHash() const {
    // FNV-1a over name, active flag and the position's exact bits, in creation order; objects
    // that only display are left out.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    ForEachObject([&](GameObject& o) {
        if (o.displayOnly) return;
        mix(o.name.data(), o.name.size());
        const unsigned char active = o.activeSelf() ? 1 : 0;
        mix(&active, 1);
        Vec3 p = o.transform().position();
        float xyz[3] = {p.x, p.y, p.z};
        mix(xyz, sizeof xyz);
    });
    return h;
}

}  // namespace engine
