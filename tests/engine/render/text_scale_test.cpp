// The player's text size: labels grow by the engine-wide scale, but never out of their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/fonts.hpp"
#include "engine/render/frame_builder.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "engine/ui/ui_rect.hpp"

using namespace engine;

namespace {

struct Extent {
    float width = 0, height = 0;
};

class TextScale : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        if (!Fonts::Instance().Available()) GTEST_SKIP() << "no fonts in " << Fonts::Directory();
    }
    // The scale is static and so shared by every label; left at 1.4 it would change the sizes in
    // whatever test runs next in this process.
    void TearDown() override { ui::TextLabel::textScale = 1; }

    ui::TextLabel& Label(const std::string& text, Vec2 box, float size) {
        GameObject& o = rt.CreateObject("label", canvasObject.handle());
        auto& r = o.AddComponent<ui::UiRect>();
        // With both anchors on one point the parent's size adds nothing, so sizeDelta is the box
        // itself.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.sizeDelta = box;
        auto& label = o.AddComponent<ui::TextLabel>();
        label.text = text;
        label.fontSize = size;
        label.alignment = ui::TextAlignment::UpperLeft;
        return label;
    }
    /// How far the drawn letters reach, at a scale.
    Extent Drawn(float scale) {
        // Set before the build, which takes the scale from the static. The result holds plain
        // numbers, so an earlier measurement stays valid after the next build.
        ui::TextLabel::textScale = scale;
        const DrawList& list = builder.Build(rt);
        if (list.vertices().empty()) return {};
        // The limits start far outside the screen so that the first vertex replaces them all.
        // Without the early return above, an empty list would give a size of about -2e9.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vertex& v : list.vertices()) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        return {x1 - x0, y1 - y0};
    }
    FrameBuilder builder;
};

TEST_F(TextScale, ALabelWithRoomGrowsByTheScale) {
    Label("Best score", {600, 200}, 40);
    const Extent normal = Drawn(1), largest = Drawn(1.4f);
    EXPECT_NEAR(largest.height / normal.height, 1.4f, 0.06f);
    EXPECT_NEAR(largest.width / normal.width, 1.4f, 0.06f);
    EXPECT_NEAR(Drawn(1).height, normal.height, 1e-3f) << "back to normal, back to its old size";
}

TEST_F(TextScale, WrappedAndOneLineTextsStayInTheirBoxes) {
    const Vec2 box{360, 100};
    ui::TextLabel& wrapped = Label("Two minutes on the clock. Be as long as you can.", box, 28);
    const Extent normal = Drawn(1);
    ASSERT_LE(normal.height, box.y) << "the case needs a text that fits at its own size";
    const Extent largest = Drawn(1.4f);
    EXPECT_LE(largest.height, box.y + 1);
    // With a normal height of 70, for instance, anything from 69 to 101 passes.
    EXPECT_GE(largest.height, normal.height - 1) << "it still grows as far as the box allows, never shrinks";

    // Drawn measures every vertex in the list, so the first label has to draw nothing before the
    // second can be measured alone.
    wrapped.text.clear();
    ui::TextLabel& name = Label("A rather long player name", {300, 60}, 34);
    name.fitOneLine = true;
    name.minFontSize = 20;
    // 34 at scale 1.4 asks for 47.6, and the one-line fit has to bring the name back within 300.
    EXPECT_LE(Drawn(1.4f).width, 300 + 1);
}

}  // namespace
