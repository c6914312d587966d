/*
 * Checks component methods scheduled by name: single and repeating calls, cancelling, and names
 * that are not registered. The component notes the frame number of each call and the fixture steps
 * the runtime by a fixed frame time, so delays can be checked as frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "support/recorder.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

class Caller : public Component {
public:
    std::vector<std::int64_t> pings, tocks;
    void Ping() { pings.push_back(Time::frameCount()); }
    void Tock() { tocks.push_back(Time::frameCount()); }
    ENGINE_CALLS(Caller, ENGINE_CALL(Ping), ENGINE_CALL(Tock))
};

struct InvokeTest : ::testing::Test {
    Runtime rt;
    // Must stay below `rt`, which its initialiser uses. The reference is valid only until the
    // object is destroyed.
    Caller& c = rt.CreateObject("caller").AddComponent<Caller>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
};

}  // namespace

TEST_F(InvokeTest, OnceAfterADelayAndRepeatingAtAnInterval) {
    c.Invoke("Ping", 0.1f);
    c.InvokeRepeating("Tock", 1.0f, 1.0f);
    Frames(200);
    EXPECT_EQ(c.pings, (std::vector<std::int64_t>{6}));
    // At 60 frames a second, one second is 60 frames; the next call would be due at 240, past the
    // 200 frames run.
    EXPECT_EQ(c.tocks, (std::vector<std::int64_t>{60, 120, 180}));
    EXPECT_TRUE(c.IsInvoking("Tock"));
    EXPECT_FALSE(c.IsInvoking("Ping"));
}

TEST_F(InvokeTest, CancelledByNameAndWithTheirObject) {
    c.InvokeRepeating("Tock", 0, 0.5f);
    c.InvokeRepeating("Ping", 0, 0.5f);
    Frames(1);
    c.CancelInvoke("Tock");
    Frames(60);
    EXPECT_EQ(c.tocks.size(), 1u);
    // The 61 frames last just over a second, which covers the calls due at 0, 0.5 and 1 second.
    EXPECT_EQ(c.pings.size(), 3u);
    rt.Destroy(c.objectHandle());
    Frames(120);  // nothing may call into the destroyed component
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

TEST_F(InvokeTest, AnUnregisteredNameIsLoggedAndIgnored) {
    log::SetStderrEnabled(false);
    log::Capture cap;
    c.Invoke("NoSuchMethod", 0);
    Frames(2);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].find("Caller.NoSuchMethod"), std::string::npos);
    EXPECT_FALSE(c.IsInvoking("NoSuchMethod"));
    log::SetStderrEnabled(true);
}
