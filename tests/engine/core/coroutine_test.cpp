#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/time.hpp"
#include "support/recorder.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

class Sequencer : public Component {
public:
    std::vector<std::string> steps;

    Coroutine WaitSecondsCo(float s) {
        steps.push_back("begin");
        co_await WaitForSeconds(s);
        steps.push_back("after-wait@" + std::to_string(Time::frameCount()));
    }
    Coroutine EveryEndOfFrameCo(int times) {
        for (int i = 0; i < times; ++i) {
            co_await EndOfFrame();
            steps.push_back("eof@" + std::to_string(Time::frameCount()));
        }
    }
    Coroutine NoWaitCo() {
        steps.push_back("ran");
        co_return;
    }
    Coroutine InnerCo() {
        steps.push_back("inner-begin");
        co_await NextFrame();
        steps.push_back("inner-end@" + std::to_string(Time::frameCount()));
    }
    Coroutine OuterCo() {
        steps.push_back("outer-begin");
        co_await InnerCo();
        steps.push_back("outer-end@" + std::to_string(Time::frameCount()));
    }
    Coroutine ForeverCo() {
        for (;;) {
            co_await NextFrame();
            steps.push_back("tick");
            ++ticksEver;
        }
    }
    // Outlives the component, so a test can tell a sequence that went on after its object.
    static inline int ticksEver = 0;
    void LateUpdate() override { steps.push_back("late@" + std::to_string(Time::frameCount())); }
};

struct CoroutineTest : ::testing::Test {
    Runtime rt;
    Sequencer& seq = rt.CreateObject("seq").AddComponent<Sequencer>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& s : seq.steps)
            if (s.rfind(prefix, 0) != 0) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(CoroutineTest, RunsInlineUntilTheFirstWaitAndASequenceWithoutWaitsCompletesAtOnce) {
    seq.StartCoroutine(seq.NoWaitCo());
    seq.StartCoroutine(seq.WaitSecondsCo(1.0f));
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"ran", "begin"}));
}

TEST_F(CoroutineTest, WaitForSecondsFollowsTimeScaleChanges) {
    seq.StartCoroutine(seq.WaitSecondsCo(0.5f));
    Frames(15);  // 0.25 s at scale 1
    rt.time().timeScale = 0.1f;
    Frames(149);  // 0.2483 s more at a tenth of the speed
    EXPECT_EQ(Without("late").size(), 1u);
    Frames(2);
    EXPECT_EQ(Without("late").back(), "after-wait@165");
}

TEST_F(CoroutineTest, EndOfFrameResumesOncePerFrameAfterLateUpdate) {
    seq.StartCoroutine(seq.EveryEndOfFrameCo(3));
    Frames(3);
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"late@1", "eof@1", "late@2", "eof@2", "late@3", "eof@3"}));
}

TEST_F(CoroutineTest, AmongManyWaitingSequencesEachResumesWhereverItIsListed) {
    // The passes skip runs of sequences that are not due: one that is, at any place among them,
    // still resumes in its frame. Short waits at places 5, 12 and 19, the end of the frame at 13.
    for (int k = 0; k < 21; ++k)
        seq.StartCoroutine(k == 13 ? seq.EveryEndOfFrameCo(1) : seq.WaitSecondsCo(k % 7 == 5 ? 0.05f : 10.0f));
    Frames(1);
    EXPECT_EQ(std::count(seq.steps.begin(), seq.steps.end(), "eof@1"), 1);
    Frames(5);
    const auto resumed = std::count_if(seq.steps.begin(), seq.steps.end(),
                                       [](const std::string& s) { return s.rfind("after-wait@", 0) == 0; });
    EXPECT_EQ(resumed, 3);
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    seq.StartCoroutine(seq.OuterCo());
    Frames(2);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end@1", "outer-end@1"}));
}

TEST_F(CoroutineTest, SequencesEndWhenTheObjectIsDeactivatedOrDestroyed) {
    seq.StartCoroutine(seq.ForeverCo());
    Frames(2);
    EXPECT_EQ(Without("late").size(), 2u);
    seq.gameObject().SetActive(false);
    seq.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(Without("late").size(), 2u) << "deactivation ends a sequence for good";

    seq.StartCoroutine(seq.ForeverCo());
    Frames(1);
    EXPECT_EQ(Without("late").size(), 3u);
    rt.Destroy(seq.objectHandle());
    Frames(1);  // destroyed at the end of this frame
    const int ticksAtDestruction = Sequencer::ticksEver;
    Frames(3);  // must not resume on freed memory (AddressSanitizer watches this)
    EXPECT_EQ(Sequencer::ticksEver, ticksAtDestruction) << "a sequence went on after its object was destroyed";
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

TEST_F(CoroutineTest, EverySequenceOfEveryDestroyedComponentEnds) {
    // Several dying components with sequences at once, beside a survivor whose sequence goes on.
    GameObject& doomed = rt.CreateObject("doomed");
    for (int i = 0; i < 3; ++i) {
        Sequencer& s = doomed.AddComponent<Sequencer>();
        s.StartCoroutine(s.ForeverCo());
        s.StartCoroutine(s.ForeverCo());
    }
    seq.StartCoroutine(seq.ForeverCo());
    Frames(1);
    rt.Destroy(doomed.handle());
    Frames(1);
    const int ticksAtDestruction = Sequencer::ticksEver;
    Frames(2);
    EXPECT_EQ(Sequencer::ticksEver, ticksAtDestruction + 2) << "only the survivor's sequence may go on";
}

TEST_F(CoroutineTest, StopCoroutineStopsOnlyThatSequence) {
    CoroutineId a = seq.StartCoroutine(seq.ForeverCo());
    seq.StartCoroutine(seq.EveryEndOfFrameCo(10));
    seq.StopCoroutine(a);
    Frames(2);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"eof@1", "eof@2"}));
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsRefused) {
    seq.gameObject().SetActive(false);
    EXPECT_FALSE(seq.StartCoroutine(seq.NoWaitCo()));
    EXPECT_TRUE(seq.steps.empty());
}

namespace {
class Waiter : public Component {
public:
    std::vector<std::pair<int, std::int64_t>> resumed;  // (sequence, frame)
    Coroutine WaitTwiceCo(int id, float first, float second) {
        co_await WaitForSeconds(first);
        resumed.emplace_back(id, Time::frameCount());
        co_await WaitForSeconds(second);
        resumed.emplace_back(id, Time::frameCount());
    }
};

// The frame in which a wait of `seconds` that began at time `start` is due: the first whose
// time, summed as the runtime sums it, reaches the end of the wait.
std::int64_t DueFrame(double start, float seconds, std::int64_t after) {
    double t = 0;
    for (std::int64_t f = 1;; ++f) {
        t += static_cast<double>(kFrame);
        if (f > after && t >= start + seconds) return f;
    }
}
}  // namespace

TEST(CoroutineSchedule, ManyStaggeredWaitsResumeOnTimeAndInStartOrderAcrossCompactions) {
    Runtime rt;
    Waiter& w = rt.CreateObject("waiter").AddComponent<Waiter>();
    constexpr int kCount = 60;
    std::vector<CoroutineId> ids;
    for (int i = 0; i < kCount; ++i)
        ids.push_back(w.StartCoroutine(w.WaitTwiceCo(i, 0.02f * static_cast<float>(i % 7), 0.05f * static_cast<float>(i % 5))));
    // A third stopped at once: with those finishing early, ended entries pile up and are
    // compacted away while the others still wait.
    for (int i = 0; i < kCount; i += 3) w.StopCoroutine(ids[static_cast<std::size_t>(i)]);
    for (int f = 0; f < 60; ++f) rt.Frame(kFrame);

    std::map<int, std::vector<std::int64_t>> frames;
    for (auto [id, frame] : w.resumed) frames[id].push_back(frame);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 0) {
            EXPECT_EQ(frames.count(i), 0u);
            continue;
        }
        ASSERT_EQ(frames[i].size(), 2u);
        const float first = 0.02f * static_cast<float>(i % 7), second = 0.05f * static_cast<float>(i % 5);
        const std::int64_t firstFrame = DueFrame(0, first, 0);
        double firstTime = 0;
        for (std::int64_t f = 1; f <= firstFrame; ++f) firstTime += static_cast<double>(kFrame);
        EXPECT_EQ(frames[i][0], firstFrame);
        EXPECT_EQ(frames[i][1], DueFrame(firstTime, second, firstFrame));
    }
    // Sequences due in the same frame resume in the order they were started.
    for (std::size_t k = 1; k < w.resumed.size(); ++k)
        if (w.resumed[k].second == w.resumed[k - 1].second) {
            EXPECT_LT(w.resumed[k - 1].first, w.resumed[k].first) << "frame " << w.resumed[k].second;
        }
}

// Entries of ended sequences are kept and handed to the next ones started: those must wait, resume
// and stop as fresh ones do, and an id of a sequence that ended before must stop nothing.
TEST(CoroutineSchedule, SequencesStartedAfterACompactionRunAsFreshOnes) {
    Runtime rt;
    Waiter& w = rt.CreateObject("waiter").AddComponent<Waiter>();
    std::vector<CoroutineId> ended;
    for (int i = 0; i < 40; ++i) ended.push_back(w.StartCoroutine(w.WaitTwiceCo(-1, 0, 0)));
    for (CoroutineId id : ended) w.StopCoroutine(id);
    rt.Frame(kFrame);  // all of them ended: compacted away at the end of this frame
    w.resumed.clear();

    std::vector<CoroutineId> fresh;
    for (int i = 0; i < 4; ++i) fresh.push_back(w.StartCoroutine(w.WaitTwiceCo(i, 0.1f, 0.1f)));
    for (CoroutineId id : ended) w.StopCoroutine(id);
    w.StopCoroutine(fresh[2]);
    for (int f = 0; f < 30; ++f) rt.Frame(kFrame);

    std::map<int, std::vector<std::int64_t>> frames;
    for (auto [id, frame] : w.resumed) frames[id].push_back(frame);
    const std::int64_t first = DueFrame(static_cast<double>(kFrame), 0.1f, 1);  // started after frame 1
    double firstTime = 0;
    for (std::int64_t f = 1; f <= first; ++f) firstTime += static_cast<double>(kFrame);
    const std::vector<std::int64_t> expected{first, DueFrame(firstTime, 0.1f, first)};
    EXPECT_EQ(frames[0], expected);
    EXPECT_EQ(frames[1], expected);
    EXPECT_EQ(frames.count(2), 0u) << "stopped by its own id";
    EXPECT_EQ(frames[3], expected);
    EXPECT_EQ(frames.count(-1), 0u);
}

namespace {
class Starter : public Component {
public:
    std::vector<std::string> steps;
    Coroutine InnerCo() {
        co_await NextFrame();
        steps.push_back("inner@" + std::to_string(Time::frameCount()));
    }
    // Starts another sequence inline before its own first wait: each wait must stay its own.
    Coroutine OuterCo() {
        StartCoroutine(InnerCo());
        co_await WaitForSeconds(0.1f);
        steps.push_back("outer@" + std::to_string(Time::frameCount()));
    }
};
}  // namespace

TEST(CoroutineSchedule, ASequenceStartedFromAnotherKeepsItsOwnWait) {
    Runtime rt;
    Starter& s = rt.CreateObject("starter").AddComponent<Starter>();
    s.StartCoroutine(s.OuterCo());
    for (int f = 0; f < 12; ++f) rt.Frame(kFrame);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"inner@1", "outer@" + std::to_string(DueFrame(0, 0.1f, 0))}));
}

namespace {
// Counts the sequences whose frames still exist: one lives in each frame, as a local would.
struct FrameCounter {
    static inline int alive = 0;
    FrameCounter() { ++alive; }
    ~FrameCounter() { --alive; }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;
};

class Cooldowns : public Component {
public:
    std::vector<std::pair<int, std::int64_t>> resumed;  // (sequence, frame)
    std::vector<std::string> steps;
    Coroutine CountedWaitCo(int id, float seconds) {
        FrameCounter counted;
        co_await WaitForSeconds(seconds);
        resumed.emplace_back(id, Time::frameCount());
    }
    // Switches its own object off in the middle of its step: it must finish that step and end.
    Coroutine SwitchOffSelfCo() {
        FrameCounter counted;
        steps.push_back("before");
        gameObject().SetActive(false);
        steps.push_back("after");
        co_await NextFrame();
        steps.push_back("never");
    }
};
}  // namespace

// A dying bot takes thousands of waiting cooldowns with it: they must all end in the frame it is
// destroyed (their frames gone with it), while the sequences of others interleaved among them go
// on at their times and in their order, and the entries given back serve the next sequences.
TEST(CoroutineSchedule, ThousandsOfSequencesOfADyingObjectEndInItsFrameAndTheRestGoOn) {
    Runtime rt;
    Cooldowns& doomed = rt.CreateObject("doomed").AddComponent<Cooldowns>();
    Cooldowns& survivor = rt.CreateObject("survivor").AddComponent<Cooldowns>();
    for (int i = 0; i < 3000; ++i) {
        doomed.StartCoroutine(doomed.CountedWaitCo(-1, 5.0f));
        if (i % 100 == 0) survivor.StartCoroutine(survivor.CountedWaitCo(i / 100, 0.5f + 0.01f * static_cast<float>(i % 300)));
    }
    ASSERT_EQ(FrameCounter::alive, 3030);
    rt.Frame(kFrame);
    rt.Destroy(doomed.objectHandle());
    rt.Frame(kFrame);
    EXPECT_EQ(FrameCounter::alive, 30) << "the dying object's sequences must end in the frame it goes";
    for (int i = 0; i < 30; ++i) survivor.StartCoroutine(survivor.CountedWaitCo(100 + i, 0.1f));
    for (int f = 0; f < 400; ++f) rt.Frame(kFrame);
    EXPECT_EQ(FrameCounter::alive, 0);

    std::map<int, std::int64_t> frameOf;
    for (auto [id, frame] : survivor.resumed) frameOf[id] = frame;
    ASSERT_EQ(frameOf.size(), 60u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frameOf[i], DueFrame(0, 0.5f + 0.01f * static_cast<float>((i * 100) % 300), 0));
        EXPECT_EQ(frameOf[100 + i], DueFrame(2 * static_cast<double>(kFrame), 0.1f, 2));
    }
    for (std::size_t k = 1; k < survivor.resumed.size(); ++k)
        if (survivor.resumed[k].second == survivor.resumed[k - 1].second) {
            EXPECT_LT(survivor.resumed[k - 1].first, survivor.resumed[k].first) << "frame " << survivor.resumed[k].second;
        }
}

TEST(CoroutineSchedule, ASequenceSwitchingOffItsOwnObjectFinishesItsStepAndEndsThere) {
    Runtime rt;
    Cooldowns& c = rt.CreateObject("self").AddComponent<Cooldowns>();
    c.StartCoroutine(c.SwitchOffSelfCo());
    EXPECT_EQ(c.steps, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(FrameCounter::alive, 0) << "its frame goes once its step has returned";
    c.gameObject().SetActive(true);
    for (int f = 0; f < 3; ++f) rt.Frame(kFrame);
    EXPECT_EQ(c.steps, (std::vector<std::string>{"before", "after"}));
    // Its entry is handed on: a sequence started now runs as a fresh one.
    c.StartCoroutine(c.CountedWaitCo(7, 0.05f));
    for (int f = 0; f < 5; ++f) rt.Frame(kFrame);
    EXPECT_EQ(c.resumed.size(), 1u);
    EXPECT_EQ(FrameCounter::alive, 0);
}
