// Where the window opens: fitted to the display on a first run, back where it was on a later
// one, and never on a place no display shows any more.
#if SA_HAS_DESKTOP
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/desktop/window_placement.hpp"

namespace engine::desktop {
namespace {

const DisplayArea kLandscape{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
const DisplayArea kPortrait{{1920, 0, 1080, 1920}, {1920, 0, 1080, 1920}};

TEST(WindowPlacement, AFirstWindowFitsItsDisplaysShape) {
    struct Case { DisplayArea display; int width, height; };
    const Case cases[] = {
        {kLandscape, 1536, 832},
        {kPortrait, 864, 1536},
        {{{0, 0, 3440, 1440}, {0, 0, 3440, 1440}}, 2752, 1152},
        {{{0, 0, 150, 120}, {0, 0, 150, 120}}, 160, 160},  // the smallest window the game draws in
        {{{0, 0, 1366, 768}, {0, 0, 0, 0}}, 1092, 614},    // usable area unknown: the whole display
    };
    for (const Case& c : cases) {
        const Placement p = ChoosePlacement(nullptr, {c.display});
        EXPECT_TRUE(p.centred);
        EXPECT_EQ(p.rect.width, c.width) << c.display.bounds.width;
        EXPECT_EQ(p.rect.height, c.height) << c.display.bounds.width;
        EXPECT_LE(p.rect.height, std::max(160, c.display.bounds.height));
    }
}

TEST(WindowPlacement, ARememberedWindowComesBackOnlyWhereADisplayShowsIt) {
    const std::vector<DisplayArea> both{kLandscape, kPortrait};
    struct Case { prefs::WindowRect saved; std::vector<DisplayArea> displays; bool kept; int display; };
    const Case cases[] = {
        {{100, 50, 800, 600}, both, true, 0},
        {{2000, 300, 800, 1200}, both, true, 1},         // on the second screen
        {{2000, 300, 800, 1200}, {kLandscape}, false, 0}, // ... which has gone
        {{1880, 10, 800, 600}, {kLandscape}, false, 0},   // only 40 columns of it on the screen
        {{1856, 10, 800, 600}, {kLandscape}, true, 0},    // 64 columns: enough to grab it
        {{-700, 10, 800, 600}, {kLandscape}, true, 0},
        {{100, -5, 800, 600}, {kLandscape}, false, 0},    // its top above every display
        {{100, 1050, 800, 600}, {kLandscape}, false, 0},  // its top strip below the bottom edge
        {{100, 1048, 800, 600}, {kLandscape}, true, 0},
        {{-1000000, -1000000, 800, 600}, both, false, 0},
    };
    for (const Case& c : cases) {
        const prefs::WindowMemory memory{c.saved, false, false};
        const Placement p = ChoosePlacement(&memory, c.displays);
        EXPECT_EQ(!p.centred, c.kept) << c.saved.x << "," << c.saved.y;
        EXPECT_EQ(p.display, c.display) << c.saved.x << "," << c.saved.y;
        if (c.kept) EXPECT_EQ(p.rect, c.saved);
        else EXPECT_EQ(p.rect.width, 800) << "an off-screen window keeps its size, centred";
    }
}

TEST(WindowPlacement, ARememberedSizeShrinksToTheDisplayAndKeepsItsFullscreen) {
    const prefs::WindowMemory big{{0, 0, 2560, 1440}, true, false};
    const Placement p = ChoosePlacement(&big, {kLandscape});
    EXPECT_EQ(p.rect, (prefs::WindowRect{0, 0, 1920, 1040}));
    EXPECT_TRUE(p.fullscreen);
    const prefs::WindowMemory offBig{{5000, 0, 2560, 1440}, false, true};
    const Placement q = ChoosePlacement(&offBig, {kPortrait});
    EXPECT_TRUE(q.centred);
    EXPECT_EQ(q.rect.width, 1080);
    EXPECT_EQ(q.rect.height, 1440);
    EXPECT_TRUE(q.maximized);
}

}  // namespace
}  // namespace engine::desktop
#endif
