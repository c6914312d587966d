#pragma once
// The scene graph and the frame loop. One Runtime drives one game (or one test).
//
// A frame, in order:
//   1. Start of every behaviour enabled since the last frame
//   2. fixed steps (FixedUpdate, then trigger volumes and first-contact callbacks), as scaled time allows
//   3. Update
//   4. timed sequences waiting for the next frame or for seconds; calls by name; delayed destroys
//   5. LateUpdate
//   6. the host's render callback
//   7. sequences waiting for the end of the frame
//   8. destruction of objects marked this frame, then a requested scene load
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/world_recording.hpp"

namespace engine {

class PhysicsSystem;
struct CoroutineEntry;
struct InvokeEntry;

using SceneBuilder = std::function<void(Runtime&)>;

struct TimeState {
    float deltaTime = 0;           // scaled duration of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;               // scaled seconds since start
    double timeAtLevelLoad = 0;
    double unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a stalled frame counts at most this much
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime of the running game; the last one constructed and still alive. Inline: the
    /// clock and every scene call go through it.
    static Runtime& Current() {
        assert(current_ && "no Runtime");
        return *current_;
    }
    static Runtime* CurrentOrNull() { return current_; }

    // --- objects ---
    /// A new, active object at the origin (under `parent` when given).
    GameObject& CreateObject(std::string name, ObjectHandle parent = {});
    GameObject* Resolve(ObjectId id) const;
    /// Marks the object and its children for destruction at the end of the frame (or after `delay` seconds).
    void Destroy(ObjectHandle object, float delay = 0);
    /// Keeps a top-level object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// Builds a copy of `prefab` at a world position and rotation and runs its creation and enable steps.
    ObjectHandle Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, ObjectHandle parent = {});
    /// Runs `build` with lifecycle steps deferred until it returns, as a scene load does.
    void Build(const std::function<void()>& build);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    /// Every live component that is a T (on active objects and enabled, unless `includeInactive`),
    /// in the order they were added; the first of them.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    std::size_t ObjectCount() const;
    template <class F>
    void ForEachObject(F&& f) const;

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Loads the scene at the end of this frame; an unknown name logs a line and changes nothing.
    void LoadScene(std::string_view name);
    /// Loads at once (start-up and tests; never from inside a frame).
    void LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    /// Raised with the scene's name after its objects were created and enabled.
    Event<const std::string&> sceneLoaded;
    /// Raised before a scene's objects are torn down (the profile is made durable here).
    Event<> sceneWillLoad;

    // --- frame ---
    /// Runs one frame that took `unscaledSeconds` of real time.
    void Frame(float unscaledSeconds);
    std::function<void()> renderCallback;
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    float timeSinceLevelLoad() const { return static_cast<float>(time_.time - time_.timeAtLevelLoad); }
    PhysicsSystem& physics() { return *physics_; }
    /// The last seconds of the field as drawn, to be shown again (filled and drawn by the frame
    /// builder, which sees a const runtime: what was drawn is not the game's state).
    WorldRecording& worldRecording() const { return worldRecording_; }

    /// A hash of every live object's name, active flag and position (display-only objects left
    /// out): equal runs give equal hashes.
    std::uint64_t StateHash() const;

    // --- used by components ---
    CoroutineId StartCoroutine(Component& owner, Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopCoroutines(const Component& owner);
    void AddInvoke(Component& owner, std::string_view name, float delay, float interval, bool repeating);
    void CancelInvokes(const Component& owner, std::string_view name = {});
    bool IsInvoking(const Component& owner, std::string_view name) const;
    void OnComponentAttached(Component& c, CallbackMask mask);
    void OnEnabledChanged(Component& c);
    void OnActiveChanged(GameObject& o);

private:
    friend void detail::SetWait(CoroutineEntry*, co::coroutine_handle<>, WaitKind, float);
    /// Makes `rt` (or none) the runtime that Current() and handles see.
    static void MakeCurrent(Runtime* rt);
    static inline Runtime* current_ = nullptr;

    void RunPendingStarts();
    /// One per-frame step (Update, LateUpdate or FixedUpdate) of every started, active and
    /// enabled behaviour of `list`, in its order.
    template <void (Component::*kStep)()>
    void RunBehaviours(const std::vector<Component*>& list);
    void RunFixedSteps();
    void RunCoroutines(bool endOfFrame);
    void RunInvokes();
    void RunDelayedDestroys();
    void DestroyMarked();
    void ApplySceneLoad();
    void RefreshLifecycle(GameObject& o);   // brings every component in line with the object's state
    void RefreshComponent(Component& c, bool shouldBeEnabled);
    /// Whether refreshing a parent walks on into `child`.
    bool FollowsParent(const GameObject& child) const;
    void FinishBuild();
    void MarkForDestroy(GameObject& o);
    void ResumeEntry(CoroutineEntry& e, std::size_t index);
    void CompactCoroutines();
    /// The sequence at `index` is over (finished or stopped); its entry goes at a later compaction.
    void EndEntry(std::size_t index);
    /// Ends every running sequence whose owner passes `ending`.
    template <class OwnerTest>
    void EndSequencesOf(OwnerTest&& ending);

    std::vector<detail::ObjectSlot> slots_;        // what handles resolve through
    std::vector<std::unique_ptr<GameObject>> owned_;  // the objects, by the same slot index
    std::vector<std::uint32_t> freeSlots_;
    std::vector<ObjectId> order_;    // objects in creation order, some perhaps gone
    std::size_t goneInOrder_ = 0;  // how many of them are gone
    std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_, pendingStarts_;
    std::vector<ObjectId> markedForDestroy_;
    std::vector<std::pair<ObjectHandle, double>> delayedDestroys_;
    std::vector<ObjectId> deferredLifecycle_;
    std::vector<ObjectId> spareLifecycleBatch_;  // storage FinishBuild hands back and forth
    std::uint32_t lifecyclePasses_ = 0;          // FinishBuild's passes so far
    std::uint32_t refreshingPass_ = 0;           // the pass running now, 0 outside one
    int buildDepth_ = 0;

    /// Live components by their own class, each numbered by the order they were added
    /// (componentsAdded_). Finding every component of a class then reads the lists of the few
    /// classes that are one: a walk of every object went through each segment and pellet of a
    /// long match, a stall of milliseconds at the leaderboard's search once a second. A member
    /// leaves by swapping with the last (a dying snake takes hundreds of each class with it), so
    /// a search sorts what it found by the numbers.
    struct ClassMembers {
        const std::type_info* type = nullptr;  // null: added without its class known
        std::vector<std::pair<std::uint64_t, Component*>> members;
    };
    std::vector<ClassMembers> classes_;
    std::unordered_map<const std::type_info*, std::size_t> classIndex_;
    std::uint64_t componentsAdded_ = 0;
    ClassMembers& MembersOfClass(const std::type_info* type);
    void LeaveClass(Component& c);
    /// Calls `visit(T&)` for every live component that is a T, in the order they were added,
    /// until it returns true.
    template <class T, class Visit>
    void ForEachKindOf(Visit&& visit) const;

    std::vector<std::unique_ptr<CoroutineEntry>> coroutines_;
    /// Entries compacted away, kept for the next sequences to start: a compaction after a dying
    /// snake clears thousands at once, and freeing them one by one made that frame a spike. Kept
    /// in a list of their own rather than chained through themselves, so that putting one aside
    /// never reads it.
    std::vector<std::unique_ptr<CoroutineEntry>> spareCoroutines_;
    /// Where a sequence stands, kept beside the entry so that ending one never reads the entry.
    enum SequenceState : std::uint8_t {
        kRunning,  // started and not over
        kEnded,    // over while its resumption still runs: let go when that returns
        kSpent,    // over and let go: the compaction drops it
    };
    /// What the passes read of each entry of coroutines_, by the same index, in arrays of their
    /// own. Thousands of sequences wait at a time (every bot keeps several cooldowns), and a pass
    /// skips those it has no business with at one comparison each instead of visiting them. The
    /// sequence itself is held here too: a dying bot ends thousands of cooldowns in one frame,
    /// and reading each entry, scattered over the heap, only to find its sequence made that
    /// frame a spike.
    struct SequenceIndex {
        // A time before which the sequence cannot be due in the pass after the updates
        // (−∞: look every frame; +∞: not in that pass).
        std::vector<double> due;
        std::vector<std::uint8_t> atEndOfFrame;  // it waits for the end of the frame
        std::vector<const Component*> owner;     // the component that started it
        std::vector<std::uint8_t> state;         // a SequenceState
        std::vector<Coroutine> root;             // the sequence, empty once let go
        void Add(const Component& by, Coroutine co) {
            due.push_back(0);
            atEndOfFrame.push_back(0);
            owner.push_back(&by);
            state.push_back(kRunning);
            root.push_back(std::move(co));
        }
        void Move(std::size_t from, std::size_t to) {
            due[to] = due[from];
            atEndOfFrame[to] = atEndOfFrame[from];
            owner[to] = owner[from];
            state[to] = state[from];
            root[to] = std::move(root[from]);
        }
        void Resize(std::size_t n) {
            due.resize(n);
            atEndOfFrame.resize(n);
            owner.resize(n);
            state.resize(n);
            root.resize(n);
        }
    };
    SequenceIndex sequenceIndex_;
    std::vector<const Component*> dyingWithSequences_;  // scratch of DestroyMarked
    void LeaveParents(const std::vector<ObjectId>& batch);
    std::vector<std::pair<GameObject*, ObjectId>> leavingParents_;  // scratch of LeaveParents
    std::vector<ObjectId> leavingIds_;                               // scratch of LeaveParents
    std::size_t endedCoroutines_ = 0;  // entries ended and not yet compacted away
    std::size_t resumingIndex_ = 0;    // the entry whose sequence runs now, for its waits
    int resuming_ = 0;                 // sequences running now, nested
    bool endOfFrameWaits_ = false;  // some entry may wait for the end of the frame
    std::uint64_t lastCoroutineId_ = 0;
    bool inEndOfFramePhase_ = false;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;

    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string requestedScene_;
    bool sceneRequested_ = false;

    TimeState time_;
    double fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    std::unique_ptr<PhysicsSystem> physics_;
    Runtime* previous_ = nullptr;
    bool tearingDown_ = false;
    mutable WorldRecording worldRecording_;
};

template <class F>
void Runtime::ForEachObject(F&& f) const {
    for (ObjectId id : order_)
        if (GameObject* o = Resolve(id)) f(*o);
}

template <class T, class Visit>
void Runtime::ForEachKindOf(Visit&& visit) const {
    std::vector<std::pair<std::uint64_t, Component*>> found;
    for (const ClassMembers& k : classes_)  // mostly one or two classes are a T
        if (!k.members.empty() && (!k.type || ComponentCast<T>(k.members.front().second)))
            found.insert(found.end(), k.members.begin(), k.members.end());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& member : found)
        // A class added without its type is asked member by member.
        if (T* t = ComponentCast<T>(member.second); t && visit(*t)) return;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachKindOf<T>([&](T& t) {
        if (includeInactive || (t.gameObject().activeInHierarchy() && t.enabled())) out.push_back(&t);
        return false;
    });
    return out;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachKindOf<T>([&](T& t) {
        if (includeInactive || (t.gameObject().activeInHierarchy() && t.enabled())) found = &t;
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
