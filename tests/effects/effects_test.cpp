// Camera shake, particle bursts by id, timed removal, following the head, the scrolling floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/camera_shaker.hpp"
#include "effects/particle_burst_manager.hpp"
#include "effects/small_behaviours.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/render/tiled_renderer.hpp"

namespace effects_tests {
namespace {

using engine::GameObject;
using engine::Vec3;
using Zendrik::CameraShaker;

// Runs the small effect components in a bare runtime, stepping it by hand and reading their state
// between steps. SetUp builds a fresh runtime for each test, and Frames advances it in sixtieths
// of a second, so frame counts in the tests translate directly into seconds. The components live
// on objects the runtime owns, so references to them hold only while the object exists, and tests
// that destroy objects check them through handles.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        // A fixed seed makes the random draws repeat from run to run, which the statistical limits
        // below rely on.
        engine::Random::Seed(3);
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        // The runtime goes first, so anything logged while it is torn down stays silent too.
        runtime.reset();
        engine::log::SetStderrEnabled(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0f / 60.0f);
    }
    CameraShaker& AddShaker(Vec3 local) {
        GameObject& parent = runtime->CreateObject("Rig");
        // The parent stands away from the origin so that local and world positions differ: a shake
        // that mixed them up would be off by 100.
        parent.transform().SetPosition({100, 0, 0});
        GameObject& o = runtime->CreateObject("CameraShaker", parent.handle());
        o.transform().SetLocalPosition(local);
        return o.AddComponent<CameraShaker>();
    }
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(Effects, AShakeFadesFromItsPowerToAHundredthAndEndsExactlyWhereItBegan) {
    const Vec3 origin{1, 2, -10};
    CameraShaker& shaker = AddShaker(origin);
    const float power = 0.25f, duration = 1.2f;
    shaker.PublicShake(duration, power);
    EXPECT_TRUE(shaker.isShaking);
    // Read before any frame has run, so the shake must take its first step inside the call itself.
    EXPECT_NEAR(shaker.p, power, 1e-3f) << "the first step runs at once, t just above 0";
    float largest = 0;
    bool sawHalfway = false;
    // The cap keeps a shake that never ends from hanging the test; 1.2 s is 72 frames, well below
    // 200.
    for (int f = 1; shaker.isShaking && f < 200; ++f) {
        const float t = static_cast<float>(f - 1) / 60.0f;  // frames run so far
        // Halfway is 0.6 s, reached after 36 frames when f is 37. A straight fade from 0.25 to
        // 0.01 stands at 0.13 there. The flag proves that this check was really reached.
        if (std::fabs(t - duration / 2) < 1e-4f) {
            EXPECT_NEAR(shaker.p, (power + 0.01f) / 2, 1e-3f);
            sawHalfway = true;
        }
        const Vec3 at = shaker.transform().localPosition();
        largest = std::max({largest, std::fabs(at.x - origin.x), std::fabs(at.y - origin.y)});
        EXPECT_EQ(at.z, origin.z);
        Frames(1);
    }
    EXPECT_TRUE(sawHalfway);
    EXPECT_FALSE(shaker.isShaking);
    EXPECT_LE(largest, power);
    EXPECT_GT(largest, power / 4) << "it did shake";
    EXPECT_EQ(shaker.transform().localPosition(), origin);
    // The step that finds the time used up comes one frame after the last offset.
    EXPECT_NEAR(runtime->time().time, duration, 2.5 / 60) << "duration in scaled seconds";
}

TEST_F(Effects, ASecondShakeWhileOneRunsIsDroppedAndDoesNotExtendIt) {
    CameraShaker& shaker = AddShaker({0, 0, -10});
    shaker.PublicShake(1.2f, 0.25f);
    Frames(30);
    shaker.PublicShake(1.2f, 2.0f);  // a second nearby death
    // Had the second request been taken, the power would be near 2.
    EXPECT_LT(shaker.p, 0.25f);
    // 30 + 40 frames is about 1.17 s, just short of the first shake's 1.2 s; five more make 1.25
    // s, just past it.
    Frames(40);
    EXPECT_TRUE(shaker.isShaking);
    Frames(5);
    EXPECT_FALSE(shaker.isShaking) << "over 1.2 s after the first request";
    EXPECT_EQ(shaker.transform().localPosition(), (Vec3{0, 0, -10}));
}

TEST_F(Effects, AForcedShakeRecordsTheAlreadyShakenPlaceAsTheOriginBothShakesReturnTo) {
    CameraShaker& shaker = AddShaker({0, 0, -10});
    shaker.PublicShake(1.2f, 0.25f);
    Frames(10);
    const Vec3 shaken = shaker.transform().localPosition();
    // If the shaker happened to stand at its origin here, the checks below could not tell the two
    // places apart.
    ASSERT_NE(shaken, (Vec3{0, 0, -10}));
    shaker.ForceShake(0.5f, 0.1f);
    EXPECT_EQ(shaker.originalPos, shaken);
    // 80 frames outlast both shakes: the first has 62 left of its 72, the forced one needs 30.
    Frames(80);
    EXPECT_FALSE(shaker.isShaking);
    EXPECT_EQ(shaker.transform().localPosition(), shaken);
}

TEST_F(Effects, TheEditorKeyShakesHarder) {
    CameraShaker& shaker = AddShaker({0, 0, -10});
    engine::Application::SetEditor(true);
    engine::Input::State().OnKey(engine::KeyCode::S, true);
    Frames(1);
    // The key and the editor flag are static state that outlives this runtime, so both are put
    // back for later tests.
    engine::Input::State().OnKey(engine::KeyCode::S, false);
    engine::Input::State().EndFrame();
    engine::Application::SetEditor(false);
    EXPECT_TRUE(shaker.isShaking);
    EXPECT_GT(shaker.p, 0.4f);
}

engine::Prefab Marked(int id) {
    // The tag carries the template's number, so a copy tells which template it was made from.
    return {"Burst", [id](GameObject& root) { root.tag = "Burst-" + std::to_string(id); }};
}

TEST_F(Effects, BurstIdMinusOnePicksAnyTemplateAlikeAndCallersPlaceAndScaleTheCopy) {
    GameObject& o = runtime->CreateObject("ParticleBurstManager");
    auto& manager = o.AddComponent<Zendrik::ParticleBurstManager>();
    const int templates = 8;
    for (int i = 0; i < templates; ++i) manager.availableParticles.push_back(Marked(i));
    std::vector<int> count(templates, 0);
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        engine::ObjectHandle h = manager.CreateParticle(-1, {});
        ASSERT_TRUE(h);
        // "Burst-" is six characters long, so "Burst-3" gives 3.
        count[static_cast<std::size_t>(std::stoi(h->tag.substr(6)))] += 1;
        runtime->Destroy(h);
    }
    // 500 copies of each are expected. The standard deviation of one count is about 21, so 75
    // leaves room for chance but not for a favoured template.
    for (int c : count) EXPECT_NEAR(c, draws / templates, 75);

    GameObject& parent = runtime->CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    // The parent stands at x = 10, so keeping the world position 4, 5 means a local x of -6.
    engine::ObjectHandle placed = manager.CreateParticle(3, {4, 5, 0}, true, parent.handle(), 0, 0, 90, 2);
    EXPECT_EQ(placed->name, "Particle");
    EXPECT_EQ(placed->tag, "Burst-3");
    EXPECT_EQ(placed->transform().parent(), parent.handle());
    EXPECT_EQ(placed->transform().position(), (Vec3{4, 5, 0})) << "attached keeping its place";
    EXPECT_EQ(placed->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_NEAR(placed->transform().eulerZ(), 90.0f, 1e-3f);
    EXPECT_FALSE(manager.CreateParticle(templates, {})) << "an id past the list makes nothing";
}

TEST_F(Effects, FastDestroyRemovesItsObjectItsDelayAfterItsFirstFrame) {
    struct Case { float delay; int aliveAfter, goneAfter; };
    // Half a second is 30 frames, counted from the first frame, so the object is still there after
    // 30 and gone by 32. With no delay it goes in its first frame.
    for (const Case& c : {Case{0, 0, 1}, Case{0.5f, 30, 32}}) {
        SCOPED_TRACE(c.delay);
        GameObject& o = runtime->CreateObject("Burst");
        o.AddComponent<Zendrik::FastDestroy>().delay = c.delay;
        const engine::ObjectHandle h = o.handle();
        Frames(c.aliveAfter);
        EXPECT_TRUE(h);
        Frames(c.goneAfter - c.aliveAfter);
        EXPECT_FALSE(h);
    }
}

TEST_F(Effects, SimpleFollowKeepsItsDepthAndStaysPutOnceTheHeadIsGone) {
    GameObject& head = runtime->CreateObject("Player");
    head.tag = "PlayerHead";
    head.transform().SetPosition({3, 4, 0});
    GameObject& follower = runtime->CreateObject("Follower");
    follower.transform().SetPosition({0, 0, 7});
    follower.AddComponent<Zendrik::SimpleFollow>();
    Frames(1);
    // x and y reach the head within one frame, without easing, while z stays the follower's own 7.
    EXPECT_EQ(follower.transform().position(), (Vec3{3, 4, 7}));
    head.transform().SetPosition({-8, 2, 0});
    Frames(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{-8, 2, 7}));
    runtime->Destroy(head.handle());
    Frames(2);
    EXPECT_EQ(follower.transform().position(), (Vec3{-8, 2, 7}));
}

TEST_F(Effects, TheFloorSlidesAFifteenthAcrossAndATwentyFifthDownEachSecond) {
    GameObject& floor = runtime->CreateObject("Pit");
    auto& tiles = floor.AddComponent<engine::TiledRenderer>();
    floor.AddComponent<Zendrik::TextureScroller>();
    Frames(150);
    // Taken from the runtime's clock; after 150 frames it reads about 2.5 s, giving offsets near
    // -0.167 and -0.1.
    const float t = static_cast<float>(runtime->time().time);
    const engine::Vec2 offset = tiles.GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, t / -15.0f, 1e-5f);
    EXPECT_NEAR(offset.y, t / -25.0f, 1e-5f);
}

}  // namespace
}  // namespace effects_tests
