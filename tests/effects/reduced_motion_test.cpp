// Reduced motion: the camera holds still, bursts are fewer and softer, the boost glow is steady,
// and none of it changes what the match draws from the random stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "effects/boost_glow.hpp"
#include "effects/camera_shaker.hpp"
#include "effects/particle_burst.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "menu/settings_player.hpp"
#include "profile/profile_store.hpp"
#include "support/match_fixture.hpp"

namespace {

using engine::Vec3;
using Zendrik::PlayerSettings;

class ReducedMotion : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
    }
    void TearDown() override {
        Zendrik::ProfileStore::UseInMemoryOnly();
        engine::log::SetStderrEnabled(true);
    }
    static void Frames(engine::Runtime& rt, int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60.0f);
    }
};

// What one Shake run leaves behind for comparison: how far the object strayed from its origin, and
// the random value that came next once the shake was over.
struct ShakeSeen {
    float largestOffset = 0;
    float nextDraw = 0;
};

// Runs one shake from a fixed seed in a fresh runtime, so two calls can differ only through the
// setting. The seed has to be set again on each call, because nextDraw is comparable only when
// both streams start at the same place.
ShakeSeen Shake(bool reduced) {
    PlayerSettings::SetReducedMotion(reduced);
    engine::Random::Seed(11);
    engine::Runtime rt;
    // Off zero on purpose of the measurement: offsets are taken relative to this point, so a
    // camera moved to the world origin would count as displaced by 1 and 2.
    const Vec3 origin{1, 2, -10};
    engine::GameObject& o = rt.CreateObject("CameraShaker");
    o.transform().SetLocalPosition(origin);
    auto& shaker = o.AddComponent<Zendrik::CameraShaker>();
    shaker.PublicShake(0.5f, 0.3f);
    ShakeSeen seen;
    // 40 frames are about 0.67 s, longer than either number passed to PublicShake, so the shake
    // must have ended by the check below.
    for (int f = 0; f < 40; ++f) {
        const Vec3 at = o.transform().localPosition();
        // Read before the frame is stepped, so the first pass sees the position right after
        // PublicShake. Only x and y count; a move along z would go unnoticed.
        seen.largestOffset = std::max({seen.largestOffset, std::fabs(at.x - origin.x), std::fabs(at.y - origin.y)});
        rt.Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(shaker.isShaking);
    seen.nextDraw = engine::Random::Value();
    return seen;
}

TEST_F(ReducedMotion, TheShakerHoldsTheCameraStillButDrawsAsBefore) {
    const ShakeSeen full = Shake(false), reduced = Shake(true);
    // Without this lower bound, a shaker that never moved anything would pass the zero check
    // below.
    EXPECT_GT(full.largestOffset, 0.05f);
    EXPECT_EQ(reduced.largestOffset, 0.0f);
    EXPECT_EQ(reduced.nextDraw, full.nextDraw) << "the setting must not shift the match's draws";
}

struct BurstSeen {
    std::size_t shown = 0;
    float farthest = 0;
    float brightest = 0;
    float drawnSize = 0;
    float nextDraw = 0;
};

BurstSeen Burst(bool reduced) {
    PlayerSettings::SetReducedMotion(reduced);
    engine::Random::Seed(11);
    engine::Runtime rt;
    engine::GameObject& o = rt.CreateObject("Burst");
    o.SetActive(false);  // the burst starts once its settings are filled in, as from its template
    auto& burst = o.AddComponent<Zendrik::ParticleBurst>();
    burst.settings.count = 10;
    burst.settings.speedMin = burst.settings.speedMax = 4;
    burst.settings.randomHue = true;
    o.SetActive(true);
    BurstSeen seen;
    // Drawn right after activation and before any frame, so it compares the random values used in
    // starting the burst, not those a later frame might use.
    seen.nextDraw = engine::Random::Value();
    for (int f = 0; f < 6; ++f) rt.Frame(1.0f / 60.0f);
    seen.shown = burst.ShownCount();
    // Measures every child that still exists, without asking whether it is shown; ShownCount
    // answers that separately.
    for (engine::ObjectHandle h : o.transform().children()) {
        engine::GameObject* child = h.Get();
        if (!child) continue;
        const Vec3 at = child->transform().localPosition();
        seen.farthest = std::max(seen.farthest, std::hypot(at.x, at.y));
        if (auto* sr = child->GetComponent<engine::SpriteRenderer>()) {
            seen.brightest = std::max(seen.brightest, sr->color.a);
            // Each sprite overwrites the last one's value, so the size kept is that of the last
            // child with a renderer, or 0 if it has no size set.
            seen.drawnSize = sr->size ? sr->size->x : 0;
        }
    }
    return seen;
}

TEST_F(ReducedMotion, BurstsShowFewerSmallerFainterSparksThatFlyAsBefore) {
    const BurstSeen full = Burst(false), reduced = Burst(true);
    EXPECT_EQ(full.shown, 10u);
    EXPECT_EQ(reduced.shown, 5u);
    EXPECT_GT(full.farthest, 0.1f);
    EXPECT_EQ(reduced.farthest, full.farthest) << "the sparks' flight is the match's; only their look changes";
    EXPECT_FLOAT_EQ(reduced.drawnSize, full.drawnSize * Zendrik::ParticleBurst::kGentleSize);
    EXPECT_NEAR(reduced.brightest, full.brightest * Zendrik::ParticleBurst::kGentleAlpha, 1e-4f);
    EXPECT_EQ(reduced.nextDraw, full.nextDraw) << "the setting must not shift the match's draws";
}

class ReducedMotionGlow : public testing_support::MatchFixture {};

TEST_F(ReducedMotionGlow, TheBoostGlowHoldsSteadyAlongTheBody) {
    PlayerSettings::SetReducedMotion(true);
    StartMatch(0);
    ClearFood();
    Frames(6);
    Player()->AddBodypart(20);
    Frames(24);
    engine::Input::State().OnKey(engine::KeyCode::Space, true);
    Frames(20);
    // Equal alphas collapse into one entry, so a size of 1 means that all the enabled glows share
    // exactly the same value.
    std::set<float> alphas;
    for (engine::ObjectHandle h : Player()->bodyParts)
        if (engine::GameObject* segment = h.Get())
            if (auto* glow = segment->GetComponent<Zendrik::BoostGlowSprite>(); glow && glow->enabled()) alphas.insert(glow->color.a);
    // Released before the assertion, which leaves the test when it fails and would otherwise leave
    // the key held in the shared input state.
    engine::Input::State().OnKey(engine::KeyCode::Space, false);
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(alphas.size(), 1u) << "every segment glows alike: no band travels along the body";
}

}  // namespace
