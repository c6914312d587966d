/*
 * Checks that a pointer position finds the widget that the layout puts there, across screen sizes,
 * nested rectangles and stacked canvases. A canvas turns its units into pixels with one scale
 * factor, taken from the screen size, the reference resolution and the scale mode. RaycastTopmost
 * takes screen pixels and returns the frontmost widget hit, or null. Tests in which canvas units
 * and pixels coincide use the same numbers for both.
 */
#include <gtest/gtest.h>

#include "engine/ui/draw_order.hpp"
#include "engine/ui/ui_frame.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// A match of 0 scales by the width ratio, 1 by the height ratio, and values between blend the two
// on a logarithmic scale.
struct ScreenCase {
    const char* label;
    int width, height;
    float match;
    float expectedScale;  // worked out by hand from the reference 1080x1920
};

class CanvasScaling : public ui_testing::UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// A 200x100 widget centred on the canvas, and one pinned 20 units in from the top-right corner.
TEST_P(CanvasScaling, WidgetsAreHitWhereTheScaledLayoutPutsThem) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = c.match;
    ASSERT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-4f);

    GameObject& centre = Widget("Centre", {}, {200, 100});
    auto& cr = *centre.GetComponent<UiRect>();
    // With both anchors and the pivot in the middle, a zero anchored position centres the widget
    // on the canvas.
    cr.anchorMin = cr.anchorMax = cr.pivot = {0.5f, 0.5f};
    cr.anchoredPosition = {};

    GameObject& corner = Widget("Corner", {}, {100, 100});
    auto& kr = *corner.GetComponent<UiRect>();
    kr.anchorMin = kr.anchorMax = kr.pivot = {1, 1};
    // Position is measured from the top-right corner with y pointing up, so negative values move
    // the widget inwards.
    kr.anchoredPosition = {-20, -20};

    const float s = c.expectedScale;
    const Vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
    const Vec2 mid = screen * 0.5f;
    // Half the widget's 200x100 units, turned into pixels. The probes sit 2% inside and 2% outside
    // these edges.
    const Vec2 half{100 * s, 50 * s};
    EXPECT_EQ(RaycastTopmost(mid), &centre);
    EXPECT_EQ(RaycastTopmost(mid + Vec2{half.x * 0.98f, half.y * 0.98f}), &centre);
    EXPECT_EQ(RaycastTopmost(mid - Vec2{half.x * 0.98f, half.y * 0.98f}), &centre);
    EXPECT_EQ(RaycastTopmost(mid + Vec2{half.x * 1.02f, 0}), nullptr);
    EXPECT_EQ(RaycastTopmost(mid - Vec2{0, half.y * 1.02f}), nullptr);

    // The 20-unit margin and the 100-unit size both scale with the canvas, so at scale 0.5 the
    // widget ends 10 px from the corner and is 50 px wide.
    const Vec2 cornerMax = screen - Vec2{20 * s, 20 * s};
    const Vec2 cornerMin = cornerMax - Vec2{100 * s, 100 * s};
    EXPECT_EQ(RaycastTopmost(cornerMax - Vec2{1, 1}), &corner);
    EXPECT_EQ(RaycastTopmost(cornerMin + Vec2{1, 1}), &corner);
    EXPECT_EQ(RaycastTopmost(cornerMax + Vec2{1, 1}), nullptr);
    EXPECT_EQ(RaycastTopmost(cornerMin - Vec2{1, 1}), nullptr);

    const Rect r = kr.ScreenRect();
    EXPECT_NEAR(r.min.x, cornerMin.x, 1e-2f);
    EXPECT_NEAR(r.max.y, cornerMax.y, 1e-2f);
}

// The single-axis scales are plain ratios: matching height on a 2400-high screen gives 2400 / 1920
// = 1.25, and on a 1080-high one 1080 / 1920 = 0.5625.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{"ReferencePortrait", 1080, 1920, 0, 1.0f},
                      ScreenCase{"HalfSizePortrait", 540, 960, 0, 0.5f},
                      ScreenCase{"TallPhoneMatchWidth", 1080, 2400, 0, 1.0f},
                      ScreenCase{"TallPhoneMatchHeight", 1080, 2400, 1, 1.25f},
                      ScreenCase{"LandscapeMatchWidth", 1920, 1080, 0, 1920.0f / 1080.0f},
                      ScreenCase{"LandscapeMatchHeight", 1920, 1080, 1, 0.5625f},
                      // 2^(0.5·log2(16/9) + 0.5·log2(9/16)) = 1
                      ScreenCase{"LandscapeBlended", 1920, 1080, 0.5f, 1.0f}),
    [](const auto& param) { return std::string(param.param.label); });

class HitTesting : public ui_testing::UiFixture {};

// A square reference in Expand mode stays whole on any screen; the longer side gets more units.
TEST_F(HitTesting, ExpandModeKeepsTheWholeReferenceOnScreen) {
    canvas.referenceResolution = {1080, 1080};
    canvas.scaleMode = CanvasScaleMode::Expand;
    struct Case { int w, h; Vec2 size; };
    // Expand takes the smaller of the two ratios. For 1280x720 that is 720 / 1080 = 0.667, so the
    // canvas measures 1280 / 0.667 = 1920 by 1080 units.
    const Case cases[] = {{1280, 720, {1920, 1080}}, {720, 1280, {1080, 1920}}, {1080, 2340, {1080, 2340}}, {2520, 1080, {2520, 1080}}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.Size().y, c.size.y, 0.5f) << c.w << "x" << c.h;
    }
}

TEST_F(HitTesting, ScreenAndCanvasUnitsConvertBothWays) {
    // Half the reference on both axes, so the scale is 0.5 whichever axis is matched.
    Screen::SetSize(540, 960);
    EXPECT_EQ(canvas.Size(), (Vec2{1080, 1920}));
    EXPECT_EQ(canvas.ScreenToCanvas({270, 100}), (Vec2{540, 200}));
    EXPECT_EQ(canvas.CanvasToScreen({540, 200}), (Vec2{270, 100}));
}

TEST_F(HitTesting, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    GameObject& panel = Widget("Panel", {100, 100}, {400, 400});
    GameObject& child = Widget("Child", {}, {100, 100}, panel.handle());
    auto& cr = *child.GetComponent<UiRect>();
    cr.Stretch();
    cr.pivot = {0.5f, 0.5f};
    // When stretched, sizeDelta is added to the parent's size: 400 - 200 = 200 units. The centred
    // pivot splits the rest evenly, giving 200 to 400 on both axes.
    cr.sizeDelta = {-200, -200};  // 100-unit margins inside the panel
    EXPECT_EQ(cr.CanvasRect(), (Rect{{200, 200}, {400, 400}}));

    // Scaling the panel about its centre doubles the child about the same point.
    auto& pr = *panel.GetComponent<UiRect>();
    pr.pivot = {0.5f, 0.5f};
    // The pivot now lies mid-panel, so the position has to become the panel's centre to keep it at
    // 100 to 500.
    pr.anchoredPosition = {300, 300};
    pr.scale = {2, 2};
    EXPECT_EQ(cr.CanvasRect(), (Rect{{100, 100}, {500, 500}}));
    // This point was outside the child before the scaling, so the hit test must use the scaled
    // rectangle too.
    EXPECT_EQ(RaycastTopmost({110, 110}), &child);

    // A widget shrunk to nothing covers no point at all.
    pr.scale = {0, 0};
    EXPECT_EQ(RaycastTopmost({300, 300}), nullptr);
}

TEST_F(HitTesting, LaterSiblingsAndHigherCanvasesAreOnTop) {
    GameObject& under = Widget("Under", {0, 0}, {300, 300});
    GameObject& over = Widget("Over", {100, 100}, {300, 300});
    EXPECT_EQ(RaycastTopmost({150, 150}), &over);
    EXPECT_EQ(RaycastTopmost({50, 50}), &under);

    // Created first but sorted above: the popup canvas wins wherever it has a widget.
    GameObject& popupRoot = rt.CreateObject("Popup");
    popupRoot.AddComponent<Canvas>().sortingOrder = 5;
    GameObject& popup = Widget("Dialog", {0, 0}, {120, 120}, popupRoot.handle());
    canvas.sortingOrder = 1;
    EXPECT_EQ(RaycastTopmost({110, 110}), &popup);
    EXPECT_EQ(RaycastTopmost({200, 200}), &over);

    // The list runs from back to front: the main canvas with its two widgets, then the popup
    // canvas with its one.
    const std::vector<GameObject*> order = DrawOrder();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], &canvasObject);
    EXPECT_EQ(order[2], &over);
    EXPECT_EQ(order[4], &popup);
}

TEST_F(HitTesting, InactiveAndNonTargetWidgetsLetThePointerThrough) {
    GameObject& under = Widget("Under", {0, 0}, {300, 300});
    GameObject& over = Widget("Over", {0, 0}, {300, 300});
    over.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(RaycastTopmost({10, 10}), &under);
    over.GetComponent<Image>()->raycastTarget = true;
    over.SetActive(false);
    EXPECT_EQ(RaycastTopmost({10, 10}), &under);
}

}  // namespace
