// Screen ↔ field conversion at several window and view sizes, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"

using namespace engine;

namespace {

// One row of the table: a window, a camera, and a pair of points that must convert into each
// other. The z of the screen point is the distance in front of the camera, so a camera at -10 and
// a screen z of 3 give world z -7.
struct ConversionCase {
    int width, height;
    float viewSize;
    Vec3 cameraAt;
    Vec3 screen;
    Vec3 world;
};

class CameraConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    // The screen size is global, so it is put back for the tests that follow.
    void TearDown() override { Screen::SetSize(1280, 720); }
};

}  // namespace

TEST_P(CameraConversion, ScreenToWorldAndBack) {
    const ConversionCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Runtime rt;
    GameObject& o = rt.CreateObject("cam");
    o.transform().SetPosition(c.cameraAt);
    Camera& cam = o.AddComponent<Camera>();
    // Half the height of the view in world units. At 800 × 800 and size 20 a pixel is 40 / 800 =
    // 0.05 units, so screen x 200 lies 200 pixels left of centre and maps to 100 - 10 = 90.
    cam.orthographicSize = c.viewSize;

    const Vec3 w = cam.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    EXPECT_NEAR(w.z, c.world.z, 1e-4f);
    const Vec3 back = cam.WorldToScreenPoint(w);
    // Looser than the world check because the error is now in pixels: at 720 high and size 5 one
    // unit is 72 of them.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
}

// Screen origin bottom-left; the view is 2·viewSize high and as wide as the screen's aspect.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraConversion,
    ::testing::Values(
        ConversionCase{1280, 720, 5, {0, 0, -10}, {640, 360, 10}, {0, 0, 0}},
        ConversionCase{1280, 720, 5, {0, 0, -10}, {0, 0, 10}, {-5 * 16.0f / 9, -5, 0}},
        ConversionCase{1280, 720, 5, {0, 0, -10}, {1280, 720, 10}, {5 * 16.0f / 9, 5, 0}},
        ConversionCase{720, 1280, 12, {3, -4, -10}, {720, 0, 10}, {3 + 12 * 720.0f / 1280, -16, 0}},
        ConversionCase{800, 800, 20, {100, 50, -10}, {200, 600, 10}, {90, 60, 0}},
        ConversionCase{1, 1, 5, {0, 0, -10}, {0.5f, 0.5f, 10}, {0, 0, 0}},
        ConversionCase{1920, 1080, 8, {0, 0, -10}, {960, 540, 3}, {0, 0, -7}}));

TEST(CameraMain, PrefersTheTaggedEnabledCameraElseTheFirstEnabled) {
    Runtime rt;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = rt.CreateObject("first").AddComponent<Camera>();
    GameObject& taggedObject = rt.CreateObject("tagged");
    taggedObject.tag = "MainCamera";
    Camera& tagged = taggedObject.AddComponent<Camera>();
    // The tag wins although the other camera was created first.
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // The camera itself is still enabled; its inactive object is what rules it out.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that only the destruction can explain the null below.
    tagged.SetEnabled(true);
    rt.Destroy(taggedObject.handle());
    rt.Frame(1.0f / 60);
    EXPECT_EQ(Camera::main(), nullptr);  // a destroyed camera is never returned
}

TEST(CameraMain, BelongsToTheCurrentRuntime) {
    Runtime older;
    older.CreateObject("cam").AddComponent<Camera>();
    {
        Runtime newer;  // the current runtime while it lives
        // The older runtime's camera is enabled, so null shows that the search does not reach into
        // another runtime.
        EXPECT_EQ(Camera::main(), nullptr);
    }
}
