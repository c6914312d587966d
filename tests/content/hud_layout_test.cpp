// The match's display at every screen shape: each part whole on screen and clear of the others,
// and the same layout again after the window was shrunk to nothing and restored.
#include <string>

#include "content/game_hud.hpp"
#include "engine/core/application.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/match_fixture.hpp"

namespace {

using content::HudLayoutController;
using content::HudPart;
using engine::ui::Rect;

// Starts matches in windows of several sizes, on touch and on desktop, and measures where the
// parts of the display end up in pixels. StartOn sets the screen and platform and starts the
// match, and ScreenRects then gathers the rectangles that the tests compare. The screen size and
// platform flag are static state that outlives a match, so TearDown puts them back for the next
// test. The last test starts no match and checks the layout calculation directly.
const char* PartName(HudPart part) {
    static const char* names[] = {"score",        "clock",    "rivals",       "leaderboard", "minimap",
                                  "boosters",     "boost button", "joystick", "pause button", "kill lines"};
    return names[static_cast<std::size_t>(part)];
}

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons let parts touch: spans 0 to 10 and 10 to 20 share an edge, but 10 < 10 is
    // false, so they do not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct Shape {
    int width, height;
    bool touch;
};

class HudLayoutTest : public testing_support::MatchFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        engine::Application::SetMobilePlatform(false);
        MatchFixture::TearDown();
    }
    void StartOn(const Shape& shape) {
        // Size and platform are set before the match starts, so that it begins under them.
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Application::SetMobilePlatform(shape.touch);
        StartMatch(0);
        Frames(2);
    }
    HudLayoutController& Layout() const {
        // Looked up on each call, because one test can start several matches in turn.
        GameObject* canvas = runtime->Find("HUD");
        EXPECT_NE(canvas, nullptr);
        return *canvas->GetComponent<HudLayoutController>();
    }
    /// Every part's rectangle on screen, in pixels, as drawn.
    std::vector<std::pair<HudPart, Rect>> ScreenRects() const {
        std::vector<std::pair<HudPart, Rect>> out;
        for (std::size_t i = 0; i < content::kHudPartCount; ++i) {
            const auto part = static_cast<HudPart>(i);
            // A part the platform lacks comes back null and is left out, so the size of the list
            // counts the parts present. Those present stay in HudPart order.
            if (GameObject* o = Layout().Part(part)) out.emplace_back(part, o->GetComponent<engine::ui::UiRect>()->ScreenRect());
        }
        return out;
    }
    using GameObject = engine::GameObject;
};

TEST_F(HudLayoutTest, EveryPartIsOnScreenAndClearOfTheOthersAtEveryShape) {
    const Shape shapes[] = {{2560, 1080, true}, {1280, 720, true}, {800, 600, true}, {720, 1280, true},
                            {720, 1560, true},  {2560, 1080, false}, {720, 1280, false}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + (shape.touch ? " touch" : " desktop"));
        StartOn(shape);
        const auto rects = ScreenRects();
        // Desktops have no boost or pause button; every other part is found.
        EXPECT_EQ(rects.size(), shape.touch ? content::kHudPartCount : content::kHudPartCount - 2);
        for (const auto& [part, r] : rects) {
            // A hundredth of a pixel is allowed for float rounding at the edges.
            EXPECT_GE(r.min.x, -0.01f) << PartName(part);
            EXPECT_GE(r.min.y, -0.01f) << PartName(part);
            EXPECT_LE(r.max.x, shape.width + 0.01f) << PartName(part);
            EXPECT_LE(r.max.y, shape.height + 0.01f) << PartName(part);
            // Without a least size, a layout could meet the bounds and overlap checks by
            // collapsing its parts to nothing.
            EXPECT_GT(r.width(), 20.0f) << PartName(part);
            EXPECT_GT(r.height(), 20.0f) << PartName(part);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i].second, rects[j].second))
                    << PartName(rects[i].first) << " overlaps " << PartName(rects[j].first);
    }
}

TEST_F(HudLayoutTest, AWindowShrunkToNothingAndRestoredShowsTheSameLayout) {
    StartOn({720, 1280, true});
    const auto before = ScreenRects();
    ASSERT_EQ(before.size(), content::kHudPartCount);
    engine::Screen::SetSize(1, 1);
    Frames(3);
    // The detour through a landscape window means the portrait layout has to be worked out again,
    // not merely left in place.
    engine::Screen::SetSize(1280, 720);
    Frames(1);
    engine::Screen::SetSize(720, 1280);
    Frames(1);
    const auto after = ScreenRects();
    // Must stop here on a mismatch, since the loop indexes both lists by the size of the first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].second.min, before[i].second.min) << PartName(before[i].first);
        EXPECT_EQ(after[i].second.max, before[i].second.max) << PartName(before[i].first);
    }
}

TEST_F(HudLayoutTest, NarrowCanvasesShrinkThePartsAndWideOnesKeepTheirSize) {
    EXPECT_FLOAT_EQ(content::LayOutHud({1920, 1080}, true).scale, 1.0f);
    EXPECT_FLOAT_EQ(content::LayOutHud({2217, 935}, true).scale, 1.0f);
    const content::HudLayout phone = content::LayOutHud({978, 2119}, true);
    EXPECT_LT(phone.scale, 1.0f);
    // The part's rectangle must shrink by the same factor the layout reports.
    EXPECT_NEAR(phone[HudPart::Leaderboard].width(), content::HudPartSize(HudPart::Leaderboard).x * phone.scale, 1e-3f);
}

}  // namespace
