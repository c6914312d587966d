#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/browser_mapping.hpp"

using namespace engine;
using namespace engine::browser;

namespace {

TEST(BrowserMapping, KeyCodesNameTheGamesKeys) {
    struct Case { const char* code; KeyCode key; };
    const Case cases[] = {
        {"KeyA", KeyCode::A}, {"KeyZ", KeyCode::Z}, {"Digit9", KeyCode::Alpha9}, {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return}, {"NumpadAdd", KeyCode::KeypadPlus}, {"NumpadSubtract", KeyCode::KeypadMinus},
        {"ArrowLeft", KeyCode::LeftArrow}, {"Keya", KeyCode::None}, {"Key", KeyCode::None}, {"F5", KeyCode::None},
        {"", KeyCode::None}, {"DigitX", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromCode(c.code), c.key) << c.code;
}

TEST(BrowserMapping, TheCanvasIsSharpAtTheDeviceRatioAndNeverEmptyOrOverTheLimit) {
    struct Case { Vec2 css; double ratio; int w, h; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{390, 844}, 3, 1170, 2532},     // a phone in portrait
        {{844, 390}, 3, 2532, 1170},     // and turned
        {{1280, 720}, 1, 1280, 720},
        {{0.2f, 0}, 2, 1, 1},            // a window squeezed to nothing
        {{390, 844}, nan, 390, 844},     // a page that reports no ratio
        {{390, 844}, 0, 390, 844},
        {{3000, 1500}, 2, 4096, 2048},   // past the GPU's limit: scaled down, aspect kept
    };
    for (const Case& c : cases) {
        const PixelSize p = CanvasPixels(c.css, c.ratio, 4096);
        EXPECT_EQ(p.width, c.w) << c.css.x << "x" << c.css.y << "@" << c.ratio;
        EXPECT_EQ(p.height, c.h) << c.css.x << "x" << c.css.y << "@" << c.ratio;
    }
}

TEST(BrowserMapping, PagePointsBecomePixelsFromTheBottomLeft) {
    const PixelSize pixels{1170, 2532};
    const Vec2 css{390, 844};
    const Vec2 topLeft = CssToPixels({0, 0}, css, pixels);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 2532);
    const Vec2 p = CssToPixels({100, 800}, css, pixels);
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.y, 132);
    const Vec2 outside = CssToPixels({-50, 900}, css, pixels);  // a finger dragged off the canvas
    EXPECT_FLOAT_EQ(outside.x, 0);
    EXPECT_FLOAT_EQ(outside.y, 0);
}

}  // namespace
