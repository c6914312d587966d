// The preview snake on its own: how it builds its row of segments, how it is re-dressed, and how
// the segments follow the head's vertical movement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "profile/profile_store.hpp"
#include "shop/demo_bodypart.hpp"
#include "shop/demo_snake.hpp"
#include "shop/skin_manager.hpp"

namespace {

using Zendrik::DemoBodypart;
using Zendrik::DemoSnake;
using Zendrik::ProfileStore;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSkins = 4;

// With four skins the head ids run from 10 to 13 and the body ids from 20 to 23. The ranges never
// meet, so a head sprite placed on a segment would fail the checks instead of passing by chance.
engine::Sprite Head(int skin) { return engine::Sprite{static_cast<std::uint32_t>(10 + skin)}; }
engine::Sprite Body(int skin) { return engine::Sprite{static_cast<std::uint32_t>(20 + skin)}; }

// Each segment gets its renderer first, because `bodyShape` must point at a component of the same
// object. The tests later read a segment's sprite through that pointer.
engine::Prefab SegmentPrefab() {
    return {"Segment", [](engine::GameObject& root) {
                auto& look = root.AddComponent<engine::SpriteRenderer>();
                root.AddComponent<DemoBodypart>().bodyShape = &look;
            }};
}

class PreviewSnake : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        ProfileStore::UseInMemoryOnly();
    }
    void TearDown() override {
        // The runtime goes before logging is switched back on, so whatever is logged while its
        // objects are destroyed stays off stderr.
        runtime_.reset();
        engine::log::SetStderrEnabled(true);
    }

    /// A catalogue and a preview snake whose own object stands at `at`.
    DemoSnake& Make(engine::Vec3 at, bool withHolder = true) {
        // Assigning a new runtime directly would construct it while the old one is still alive.
        // The reset makes sure two scenes never exist side by side.
        runtime_.reset();
        runtime_ = std::make_unique<engine::Runtime>();
        engine::Runtime& rt = *runtime_;
        DemoSnake* made = nullptr;
        rt.Build([&] {
            auto& skins = rt.CreateObject("SkinManager").AddComponent<Zendrik::SkinManager>();
            for (int i = 0; i < kSkins; ++i) {
                skins.availableHeadSkins.push_back(Head(i));
                skins.availableBodySkins.push_back(Body(i));
            }
            engine::GameObject& holder = rt.CreateObject("Holder");
            // The holder stands at depth 2 while the snakes in these tests stand at 0, so a
            // segment's local depth differs from its world depth and the depth check below can
            // tell them apart.
            holder.transform().SetPosition({0, 0, 2});
            engine::GameObject& root = rt.CreateObject("DemoSnake");
            root.transform().SetPosition(at);
            engine::GameObject& head = rt.CreateObject("Head", root.handle());
            auto& snake = root.AddComponent<DemoSnake>();
            snake.headShape = &head.AddComponent<engine::SpriteRenderer>();
            snake.headPart = head.handle();
            snake.bodyPart = SegmentPrefab();
            if (withHolder) snake.bodyPartsHolder = holder.handle();
            made = &snake;
        });
        // The snake belongs to `runtime_`, so this reference dangles after the next `Make` or
        // after `TearDown`.
        return *made;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Frame(kFrame);
    }
    static DemoBodypart& Part(const DemoSnake& snake, std::size_t n) {
        return *snake.bodyParts.at(n)->GetComponent<DemoBodypart>();
    }

    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(PreviewSnake, LaysFifteenSegmentsToTheLeftOneAFrame) {
    const struct {
        const char* what;
        // Separates a missing key from a stored number: the fresh profile must reach skin 0
        // through the fallback, with nothing written.
        bool stored;
        std::int32_t skin;
    } cases[] = {{"fresh profile", false, 0}, {"skin in use", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileStore::UseInMemoryOnly();
        if (c.stored) ProfileStore::WriteInt("SelectedSkinID", c.skin);
        DemoSnake& snake = Make({3, 1, 0});
        // Checked before any frame has run, so the stored id must already have been taken up while
        // the scene was built.
        EXPECT_EQ(snake.skinID, c.skin);
        Frames(1);
        // The count is taken after one frame, so the limit below applies from the second frame on
        // and says nothing of how many segments the first one makes.
        std::size_t count = snake.bodyParts.size();
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            const std::size_t now = snake.bodyParts.size();
            // An upper bound and not an equality, because the count has to stop growing at fifteen
            // while the loop goes on.
            EXPECT_LE(now, count + 1) << "one segment a frame";
            count = now;
        }
        ASSERT_EQ(snake.totalBodyParts, DemoSnake::kPreviewBodyparts);
        // The literal 15 pins the constant checked above. Both are fatal checks because the loop
        // below indexes fifteen entries.
        ASSERT_EQ(snake.bodyParts.size(), 15u);
        EXPECT_EQ(snake.headShape->sprite, Head(c.skin));
        for (std::size_t n = 0; n < 15; ++n) {
            SCOPED_TRACE(n);
            engine::GameObject& o = *snake.bodyParts[n];
            const DemoBodypart& part = Part(snake, n);
            EXPECT_EQ(o.name, "Body-" + std::to_string(n));
            // With the snake at x = 3 the first segment lands at 2.25 and the last, n = 14, at 3 -
            // 11.25 = -8.25.
            EXPECT_FLOAT_EQ(o.transform().position().x, 3 - 0.75f * static_cast<float>(n + 1));
            EXPECT_EQ(o.transform().parent(), snake.bodyPartsHolder);
            // Measured relative to the holder: 0.0001 for the first segment and 0.0015 for the
            // last, so no two segments share a depth.
            EXPECT_NEAR(o.transform().localPosition().z, 0.0001f * static_cast<float>(n + 1), 1e-6f);
            EXPECT_EQ(part.partIndex, static_cast<std::int32_t>(n));
            EXPECT_EQ(part.owner, snake.objectHandle());
            // The targets form a chain: the first segment follows the head and each later one the
            // segment made just before it.
            EXPECT_EQ(part.target, n == 0 ? snake.headPart : snake.bodyParts[n - 1]);
            EXPECT_EQ(part.bodyShape->sprite, Body(c.skin));
        }
        EXPECT_EQ(snake.lastBodypart, snake.bodyParts.back());
    }
}

TEST_F(PreviewSnake, PreviewDressesTheSegmentsThereAreAndLaterOnesWearTheBuiltSkin) {
    ProfileStore::WriteInt("SelectedSkinID", 1);
    DemoSnake& snake = Make({0, 0, 0});
    Frames(3);
    const std::size_t early = snake.bodyParts.size();
    ASSERT_GT(early, 0u);
    // The preview has to arrive while the row is half built. With none or all of the segments
    // present, the final loop would test only one of its two outcomes.
    ASSERT_LT(early, 15u);
    snake.PreviewSkin(3);
    EXPECT_EQ(snake.headShape->sprite, Head(3));
    // Previewing changes sprites and leaves the built skin id alone, which is why segments made
    // afterwards still wear skin 1.
    EXPECT_EQ(snake.skinID, 1);
    Frames(20);
    ASSERT_EQ(snake.bodyParts.size(), 15u);
    for (std::size_t n = 0; n < 15; ++n) EXPECT_EQ(Part(snake, n).bodyShape->sprite, n < early ? Body(3) : Body(1)) << n;
}

TEST_F(PreviewSnake, WithoutAHolderOnlyTheHeadShows) {
    DemoSnake& snake = Make({0, 0, 0}, false);
    // Twenty frames are enough for all fifteen segments when there is a holder, so an empty list
    // here is not just a matter of time.
    Frames(20);
    EXPECT_EQ(snake.totalBodyParts, 0);
    EXPECT_TRUE(snake.bodyParts.empty());
    EXPECT_FALSE(snake.lastBodypart);
    EXPECT_EQ(snake.headShape->sprite, Head(0));
}

TEST_F(PreviewSnake, SegmentsFollowTheHeightOfThePartAheadOnly) {
    DemoSnake& snake = Make({0, 0, 0});
    Frames(20);
    ASSERT_EQ(snake.bodyParts.size(), 15u);
    engine::GameObject& head = *snake.headPart;
    head.transform().SetPosition({4, 2, -1});  // only its height matters to the segments
    engine::Transform& first = snake.bodyParts[0]->transform();
    engine::Transform& second = snake.bodyParts[1]->transform();
    // A copy, not a reference, so it keeps the position from before the movement.
    const engine::Vec3 start = first.position();
    // The same smoothing by hand: critically damped, smooth time 0.1 s, no speed cap.
    float expected = start.y, velocity = 0;
    // Twelve frames are 0.2 s, two smooth times, after which a critically damped follower has
    // covered about nine tenths of the way, roughly 1.8 of 2.
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        // `velocity` carries over from call to call, as `velY` does in the segment. Starting it
        // from zero each frame would give a slower curve.
        expected = engine::math::SmoothDamp(expected, 2.0f, velocity, 0.1f, kFrame);
        EXPECT_NEAR(first.position().y, expected, 1e-5f) << frame;
    }
    EXPECT_FLOAT_EQ(Part(snake, 0).velY, velocity);
    EXPECT_FLOAT_EQ(first.position().x, start.x);
    EXPECT_FLOAT_EQ(first.position().z, start.z);
    EXPECT_GT(first.position().y, 1.0f);
    EXPECT_LT(second.position().y, first.position().y) << "each segment lags the one ahead of it";
    EXPECT_GT(second.position().y, 0.0f);
}

}  // namespace
