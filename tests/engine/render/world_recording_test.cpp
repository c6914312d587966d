// The world recording: which frames it keeps, what a played frame draws, how long a playback
// takes at a rate, and that a long recording settles on its storage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "engine/render/world_recording.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::QuadCentre;

namespace {

constexpr float kStep = 1.0f / 60;

class WorldRecordingTest : public render_test::RenderFixture {
protected:
    WorldRecording& recording() { return rt.worldRecording(); }

    /// One frame of the game and of the screen.
    const DrawList& Step(float seconds = kStep) {
        rt.Frame(seconds);
        return Build();
    }
    /// A sprite that moves one unit to the right per second of game time.
    void AddMover() {
        mover = &AddSprite("mover", {-4, 0, 0}, Color::White());
        moverStart = static_cast<float>(rt.time().time);
    }
    void Move() {
        mover->transform().SetPosition({-4 + static_cast<float>(rt.time().time) - moverStart, 0, 0});
    }
    /// The mover's x in world units, read back from quad 0 of the frame.
    float DrawnX(const DrawList& list) const {
        const float pixelsPerUnit = kHeight / (2 * camera->orthographicSize);
        return (QuadCentre(list, 0).x - kWidth * 0.5f) / pixelsPerUnit;
    }

    SpriteRenderer* mover = nullptr;
    float moverStart = 0;
};

}  // namespace

TEST_F(WorldRecordingTest, KeepsTheLastSecondsAndDropsOlderFrames) {
    AddMover();
    recording().Start(1.0f);
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        Move();
        Step();
    }
    // A frame per 1/30 s of the last second.
    EXPECT_NEAR(recording().Length(), 1.0, WorldRecording::kCaptureInterval + 1e-6);
    EXPECT_LE(recording().Length(), 1.0 + 1e-6);
    EXPECT_NEAR(static_cast<double>(recording().FrameCount()), 31, 1);

    // A pause adds nothing: game time stands still.
    rt.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) Step();
    rt.time().timeScale = 1;
    EXPECT_NEAR(recording().Length(), 1.0, WorldRecording::kCaptureInterval + 1e-6);

    recording().Freeze();
    const float lastX = mover->transform().position().x;
    ASSERT_TRUE(recording().Play(1));
    const DrawList& first = Step();
    // The playback opens on the oldest frame kept: one second before the end, not the start.
    EXPECT_NEAR(DrawnX(first), lastX - static_cast<float>(recording().Length()), 0.03f);
}

TEST_F(WorldRecordingTest, PlayingAtARateTakesLengthOverRateRealSecondsThenStops) {
    AddMover();
    recording().Start(2.0f);
    for (int i = 0; i < 150; ++i) {
        Move();
        Step();
    }
    recording().Freeze();
    const double length = recording().Length();
    for (float rate : {0.4f, 1.0f, 2.5f}) {
        ASSERT_TRUE(recording().Play(rate)) << rate;
        int frames = 0;
        float previousX = -1e9f;
        while (recording().playing() && frames < 100000) {
            const DrawList& list = Step();
            ++frames;
            // Slow or fast, every frame shows the field a little further on, never the same again.
            const float x = DrawnX(list);
            if (frames > 1) {
                EXPECT_GT(x, previousX) << "rate " << rate << ", frame " << frames;
            }
            previousX = x;
            if (frames > 1 && recording().playing()) {
                EXPECT_NEAR(recording().progress(), (frames - 1) * kStep * rate / length, 1e-3);
            }
        }
        // The first frame shows the start; then each frame moves the playhead by rate × 1/60 s.
        EXPECT_NEAR(frames - 1, length / rate * 60, 1.0) << rate;
        EXPECT_FALSE(recording().playing());
        EXPECT_EQ(recording().progress(), 0);
    }
    // Afterwards the live field is drawn again, and the recording can still be played.
    EXPECT_NEAR(DrawnX(Step()), mover->transform().position().x, 1e-3f);
    EXPECT_TRUE(recording().Play(1));
    recording().Stop();
    EXPECT_FALSE(recording().playing());
}

TEST_F(WorldRecordingTest, APlayedFrameDrawsWhatWasDrawnThroughTheRecordedCamera) {
    camera->transform().SetPosition({1.5f, -0.75f, -10});
    camera->transform().SetEulerZ(12);
    camera->orthographicSize = 4;
    camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    SpriteRenderer& turned = AddSprite("turned", {0.5f, 0.25f, 0}, Color::FromRgba8(200, 100, 50), 2);
    turned.transform().SetEulerZ(33);
    turned.transform().SetLocalScale({1.5f, 0.5f, 1});
    turned.flipX = true;
    AddSprite("behind", {-1, 1, 1}, {0.5f, 1, 0.5f, 0.5f}, 1);
    GameObject& floor = rt.CreateObject("floor");
    Material m;
    m.texture = white;
    m.tiling = {3, 2};
    m.textureOffset = {0.25f, 0.5f};
    floor.AddComponent<TiledRenderer>(m, Vec2{20, 20}).sortingOrder = 0;

    recording().Start(5);
    const DrawList& live = Step();
    const std::vector<Vertex> vertices = live.vertices();
    const std::vector<DrawBatch> batches = live.batches();
    ASSERT_EQ(live.QuadCount(), 3u);
    recording().Freeze();

    // The live scene changes: the playback still shows the frame as it was seen.
    camera->transform().SetPosition({-6, 3, -10});
    camera->orthographicSize = 9;
    turned.transform().SetPosition({3, 3, 0});
    ASSERT_TRUE(recording().Play(0.4f));
    const DrawList& played = Step();
    EXPECT_EQ(played.clearColor.b, 0.4f);
    ASSERT_EQ(played.vertices().size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& a = vertices[i];
        const Vertex& b = played.vertices()[i];
        EXPECT_NEAR(b.x, a.x, 0.01f) << i;
        EXPECT_NEAR(b.y, a.y, 0.01f) << i;
        EXPECT_NEAR(b.u, a.u, 1e-5f) << i;
        EXPECT_NEAR(b.v, a.v, 1e-5f) << i;
        EXPECT_EQ(b.color, a.color) << i;
    }
    ASSERT_EQ(played.batches().size(), batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) EXPECT_EQ(played.batches()[i].texture, batches[i].texture);
}

TEST_F(WorldRecordingTest, BetweenKeptFramesARendererIsDrawnPartWayAndAJumpIsNot) {
    AddMover();
    SpriteRenderer& jumper = AddSprite("jumper", {-3, 2, 0}, Color::White(), 1);
    recording().Start(1);
    Move();
    Step();  // kept at t0
    Move();
    Step();  // too soon after: not kept
    Move();
    jumper.transform().SetPosition({3, -2, 0});  // taken and put down elsewhere
    Step();  // kept at t0 + 1/30
    ASSERT_EQ(recording().FrameCount(), 2u);
    recording().Freeze();
    ASSERT_TRUE(recording().Play(0.5f));
    Step();
    const DrawList& quarter = Step();  // 1/120 s in: a quarter of the way to the next kept frame
    EXPECT_NEAR(DrawnX(quarter), -4 + 0.25f * 2 * kStep, 1e-3f);
    // The jumper is where it was in the nearer frame, never in between.
    const float pixelsPerUnit = kHeight / (2 * camera->orthographicSize);
    EXPECT_NEAR(QuadCentre(quarter, 1).x, kWidth * 0.5f - 3 * pixelsPerUnit, 0.01f);
}

TEST_F(WorldRecordingTest, ALongRecordingSettlesOnItsStorageAndKeepsToItsBudget) {
    for (int i = 0; i < 300; ++i)
        AddSprite("seg" + std::to_string(i), {static_cast<float>(i % 20) * 0.3f - 3, static_cast<float>(i / 20) * 0.3f - 2, 0},
                  Color::White());
    recording().Start(2);
    for (int i = 0; i < 180; ++i) Step();  // warm: every slot of the ring used once
    const std::size_t warm = recording().MemoryBytes();
    EXPECT_GT(warm, 0u);
    for (int i = 0; i < 3600; ++i) Step();  // a minute more
    EXPECT_EQ(recording().MemoryBytes(), warm);

    // With a budget of a third of that, the oldest frames make way and the newest stay.
    recording().maxBytes = warm / 3;
    recording().Start(2);
    for (int i = 0; i < 240; ++i) Step();
    EXPECT_LE(recording().MemoryBytes(), warm / 3);
    EXPECT_GT(recording().FrameCount(), 5u);
    EXPECT_LT(recording().Length(), 1.0);
    recording().maxBytes = WorldRecording::kMaxBytes;
}

TEST_F(WorldRecordingTest, NothingPlaysWhileRecordingOrWithNothingKept) {
    AddSprite("s", {0, 0, 0}, Color::White());
    EXPECT_FALSE(recording().Play(1));  // never started
    recording().Start(1);
    EXPECT_FALSE(recording().Play(1));  // started, no frame yet
    Step();
    EXPECT_FALSE(recording().Play(1));  // still recording
    recording().Freeze();
    EXPECT_FALSE(recording().Play(0));
    EXPECT_FALSE(recording().Play(NAN));
    const std::size_t kept = recording().FrameCount();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(recording().FrameCount(), kept);  // frozen: no more frames
    recording().Clear();
    EXPECT_FALSE(recording().HasFrames());
    EXPECT_EQ(recording().MemoryBytes(), 0u);
    EXPECT_FALSE(recording().Play(1));
}

TEST_F(WorldRecordingTest, AScreenTurnedSinceShowsTheSameFieldAcrossItsShorterSide) {
    AddSprite("s", {0, 0, 0}, Color::White());
    recording().Start(1);
    Step();
    recording().Freeze();
    // Recorded on 800 x 600 with a half height of 5: five units from the middle to the nearer edges.
    EXPECT_FLOAT_EQ(recording().PlaybackView({800, 600}).halfHeight, 5);
    EXPECT_FLOAT_EQ(recording().PlaybackView({1600, 1200}).halfHeight, 5);
    EXPECT_FLOAT_EQ(recording().PlaybackView({600, 800}).halfHeight, 5 * 800.0f / 600);  // five units to the sides
    EXPECT_FLOAT_EQ(recording().PlaybackView({1200, 600}).halfHeight, 5);
}
