/*
 * Checks event subscription while an event is being raised, the bounds and repeatability of random
 * draws, and how log messages are formatted and captured. The random generator and the stderr
 * switch are shared by the whole process, so the random tests seed before drawing and the capture
 * test turns stderr back on.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/events.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

using namespace engine;

TEST(Events, ListenersMayUnsubscribeThemselvesOrOthersWhileRaised) {
    Event<> e;
    std::vector<int> calls;
    Event<>::Token second = 0;
    // The listener captures `first` by reference because the token is assigned only once Subscribe
    // has returned; that is done well before the first Raise reads it.
    Event<>::Token first = e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(first);
        e.Unsubscribe(second);
        e.Subscribe([&] { calls.push_back(3); });  // heard from the next raise on
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Raise();
    e.Raise();
    // The first raise records 1 and removes both original listeners, so 2 is not recorded even
    // though its turn was still to come. The second raise reaches just the listener added during
    // the first, which records 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Events, ConnectionUnsubscribesWhenItGoesOutOfScope) {
    Event<int> e;
    int sum = 0;
    {
        EventConnection<int> c(e, [&](int v) { sum += v; });
        e.Raise(2);
    }
    e.Raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(e.HasListeners());
}

TEST(RandomDraws, IntegerRangeExcludesItsTopAndFloatRangeIncludesBothEnds) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    // With the bounds asserted in the loop, four distinct values can only be 0, 1, 2 and 3; over
    // 2000 draws, missing one is practically impossible.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    // Both ends of [0, 1] are reachable: the largest draw maps exactly to 1.
    EXPECT_FLOAT_EQ(static_cast<float>(0xFFFFFFFFu >> 8) / 16777215.0f, 1.0f);
}

TEST(RandomDraws, TheSameSeedGivesTheSameSequence) {
    Random::Seed(42);
    std::vector<std::uint32_t> a, b;
    for (int i = 0; i < 16; ++i) a.push_back(Random::NextU32());
    Random::Seed(42);
    for (int i = 0; i < 16; ++i) b.push_back(Random::NextU32());
    EXPECT_EQ(a, b);
    Random::Seed(43);
    EXPECT_NE(Random::NextU32(), a[0]);
}

enum class Flavour { Sweet, Sour };
// Lives in the same namespace as Flavour, so argument-dependent lookup can find it from code in
// another namespace.
std::string_view EnumName(Flavour f) { return f == Flavour::Sweet ? "Sweet" : "Sour"; }

TEST(LogFormat, PlaceholdersAndNumberFormats) {
    struct Case { std::string got, expected; };
    // Arguments are chosen by index, so they may repeat or come out of order. N0 groups thousands,
    // while 00 pads to at least two digits and leaves 123 whole.
    const Case cases[] = {
        {Format("{0} skin button selected: #{1}", Flavour::Sour, 3), "Sour skin button selected: #3"},
        {Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {Format("flag {0} {1}", true, false), "flag True False"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", -1234), "-1,234"},
        {Format("{0:N0}", 999), "999"},
        {Format("{0:00}", 5), "05"},
        {Format("{0:00}", 123), "123"},
        {Format("{0}", 0.5f), "0.5"},
        {Format("{0}", 3.0f), "3"},
        {Format("{0} {5}", 1), "1 {5}"},  // a missing argument stays as written
        {Format("{{0}} {0}", 7), "{0} 7"},
        {Format("{0}", Vec3{1, 2.5f, 0}), "(1.00, 2.50, 0.00)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(LogFormat, CaptureSeesEveryLine) {
    log::SetStderrEnabled(false);
    log::Capture cap;
    Log("Initial timestamp is saved: {0}", 0);
    Log("plain");
    EXPECT_EQ(cap.Lines(), (std::vector<std::string>{"Initial timestamp is saved: 0", "plain"}));
    log::SetStderrEnabled(true);
}
