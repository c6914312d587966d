// Widgets as the renderer draws them: radial and linear fills, 9-sliced panels, canvas-group
// alpha, outlined labels, and the whole interface batching into one call.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/fonts.hpp"
#include "engine/render/frame_builder.hpp"
#include "engine/render/sprite_mesh.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "render_fixture.hpp"

using namespace engine;

namespace {

// The shoelace formula: the cross products of neighbouring corners add up to twice the area, and
// the modulo closes the outline. The sign depends on the winding, so the absolute value lets
// clockwise and counter-clockwise sweeps share one check.
float PolygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

struct RadialCase {
    float width, height;
    // In degrees, with 0 to the right and 90 at the top; a negative sweep runs clockwise.
    float start, sweep;
    float areaShare;  // of the rectangle
    Vec2 end;         // the last boundary point, relative to the centre over the half size
};

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

}  // namespace

TEST_P(RadialFill, CoversTheSweptShareOfTheRectangle) {
    const RadialCase& c = GetParam();
    const ui::Rect rect{{10, 20}, {10 + c.width, 20 + c.height}};
    const std::vector<Vec2> pts = RadialOutline(rect, c.start, c.sweep);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_EQ(pts.front(), rect.center());
    // The area may be off by one percent of the whole rectangle.
    EXPECT_NEAR(PolygonArea(pts), c.areaShare * c.width * c.height, 1e-2f * c.width * c.height);
    const Vec2 half = rect.size() * 0.5f;
    // Dividing by the half size puts each corner at ±1 whatever the proportions. On the 200 x 50
    // case a sweep of -45 from the top ends at the corner (210, 70), which is (100, 25) from the
    // centre and so (1, 1). Angles are thus measured as if the rectangle were square; a true 45
    // degrees would meet the top edge at x = 0.25.
    EXPECT_NEAR((pts.back().x - rect.center().x) / half.x, c.end.x, 1e-4f);
    EXPECT_NEAR((pts.back().y - rect.center().y) / half.y, c.end.y, 1e-4f);
    for (const Vec2& p : pts) {
        EXPECT_GE(p.x, rect.min.x - 1e-3f);
        EXPECT_LE(p.x, rect.max.x + 1e-3f);
        EXPECT_GE(p.y, rect.min.y - 1e-3f);
        EXPECT_LE(p.y, rect.max.y + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RadialFill,
    ::testing::Values(RadialCase{100, 100, 90, -90, 0.25f, {1, 0}},      // a quarter from the top, clockwise
                      RadialCase{100, 100, 90, -180, 0.5f, {0, -1}},
                      RadialCase{100, 100, 90, -270, 0.75f, {-1, 0}},
                      RadialCase{200, 50, 270, 90, 0.25f, {1, 0}},       // from the bottom, counter-clockwise
                      RadialCase{200, 50, 90, -45, 0.125f, {1, 1}},      // an eighth ends on a corner
                      RadialCase{64, 96, 0, 360, 1.0f, {1, 0}}));

TEST(RadialFillEdges, NothingForAnEmptySweepOrRectangle) {
    EXPECT_TRUE(RadialOutline({{0, 0}, {10, 10}}, 90, 0).empty());
    // A rectangle without width has no area to cover, even with a half-turn sweep.
    EXPECT_TRUE(RadialOutline({{0, 0}, {0, 10}}, 90, -180).empty());
}

namespace {

class UiDrawing : public ui_testing::UiFixture {
protected:
    const DrawList& Build() { return builder.Build(rt); }
    FrameBuilder builder;
};

}  // namespace

TEST_F(UiDrawing, HorizontalFillClipsASlicedBarAndKeepsItsLeftCaps) {
    Sprite bar = SpriteRegistry::Instance().Add("test/ui/bar", render_test::SolidImage(40, 20, 255, 255, 255));
    SpriteRegistry::Instance().SetBorder(bar, SliceBorder::Uniform(8));
    // The bar spans x from 100 to 500, so half of it ends at 300. With borders of 8 the slices
    // meet at 108 and 492: the left column of three stays whole, the middle three are cut at 300,
    // and the right column begins beyond the cut.
    auto& img = *Widget("bar", {100, 100}, {400, 40}).GetComponent<ui::Image>();
    img.sprite = bar;
    img.type = ui::ImageType::Sliced;
    img.fillMethod = ui::FillMethod::Horizontal;
    img.SetFillAmount(0.5f);
    const DrawList& list = Build();
    ASSERT_EQ(list.QuadCount(), 6u) << "left caps and a clipped middle; the right caps are not reached";
    float maxX = 0;
    for (const Vertex& v : list.vertices()) maxX = std::max(maxX, v.x);
    EXPECT_NEAR(maxX, 300, 1e-3f);
    // The first quad is the bottom-left cap: 8 canvas units square.
    EXPECT_NEAR(list.vertices()[2].x - list.vertices()[0].x, 8, 1e-3f);
}

TEST_F(UiDrawing, GroupAlphaFadesImagesAndText) {
    // The group sits on the canvas while the image is on a child, so the alpha has to reach it
    // through the hierarchy.
    canvasObject.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
    GameObject& w = Widget("panel", {0, 0}, {200, 100});
    w.GetComponent<ui::Image>()->color = Color::White();
    const DrawList& list = Build();
    ASSERT_EQ(list.QuadCount(), 1u);
    // Alpha is in the top byte: 0.5 × 255 = 127.5, rounded to 128. The low byte holds a colour
    // channel, which would still be 255 for white if it had not been multiplied by alpha.
    EXPECT_EQ(list.vertices()[0].color >> 24, 128u);
    EXPECT_EQ(list.vertices()[0].color & 0xFF, 128u) << "premultiplied";
}

TEST_F(UiDrawing, AnOutlinedLabelDrawsItsRingBeforeItsLettersInTheSameCall) {
    // The skip is here and not in the fixture because the other drawing tests need no font.
    if (!Fonts::Instance().Available()) GTEST_SKIP() << "no fonts in " << Fonts::Directory();
    Widget("panel", {0, 0}, {600, 200});
    GameObject& o = rt.CreateObject("label", canvasObject.handle());
    auto& r = o.AddComponent<ui::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.sizeDelta = {600, 200};
    auto& label = o.AddComponent<ui::TextLabel>();
    label.text = "Ab<color=red>c</color>";
    label.fontSize = 40;
    label.outline = true;
    label.outlineWidth = 2;
    const DrawList& list = Build();
    // One panel quad, then 3 letters × 8 ring copies, then the 3 letters.
    ASSERT_EQ(list.QuadCount(), 1u + 3 * 8 + 3);
    EXPECT_EQ(list.DrawCalls(), 1u) << "panel and text share the atlas page";
    // Quad 0 is the panel, 1 to 24 are the ring and 25 to 27 the letters A, b and c. The ring is
    // drawn first so that the letters cover it, and only the c, quad 27, takes the red of the
    // markup.
    EXPECT_EQ(render_test::QuadColor(list, 1), PackPremultiplied(Color::Black()));
    EXPECT_EQ(render_test::QuadColor(list, 1 + 24), PackPremultiplied(Color::White()));
    EXPECT_EQ(render_test::QuadColor(list, 1 + 26), PackPremultiplied(Color{1, 0, 0, 1}));
    // Centred: the letters straddle the middle of the box.
    const float first = render_test::QuadCentre(list, 25).x, last = render_test::QuadCentre(list, 27).x;
    // The box is 600 wide from x = 0, so its middle is at 300.
    EXPECT_LT(first, 300);
    EXPECT_GT(last, 300);
}
