/*
 * Checks the geometry an image computes for partial fills and for fitting a picture's aspect ratio
 * into a rectangle. The fill methods read the stored amount, method and origin, while the aspect
 * helpers are static and depend only on their arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/image.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class ImageTest : public ui_testing::UiFixture {
protected:
    Image& image = *Widget("Bar", {0, 0}, {200, 100}).GetComponent<Image>();
    const Rect full{{0, 0}, {200, 100}};
};

TEST_F(ImageTest, FillAmountStaysBetweenEmptyAndFull) {
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    // NaN fails ordered comparisons, so a simple clamp could let it through. It has to read as
    // empty.
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ImageTest, LinearFillsGrowFromTheirOrigin) {
    image.SetFillAmount(0.25f);
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = fill_origin::Right;
    // A quarter of 200 is 50, measured back from the right edge: 150 to 200.
    EXPECT_EQ(image.FilledRect(full), (Rect{{150, 0}, {200, 100}}));
    image.fillMethod = FillMethod::Vertical;
    image.fillOrigin = fill_origin::Bottom;
    EXPECT_EQ(image.FilledRect(full), (Rect{{0, 0}, {200, 25}}));
    image.fillMethod = FillMethod::None;
    EXPECT_EQ(image.FilledRect(full), full);
}

TEST_F(ImageTest, RadialFillStartsAtItsOriginAndTurnsTheChosenWay) {
    image.fillMethod = FillMethod::Radial360;
    image.SetFillAmount(0.25f);
    image.fillOrigin = fill_origin::RadialTop;
    image.fillClockwise = true;
    // Angles count counterclockwise from the right, so the top is 90. A quarter turn is 90
    // degrees, negative when clockwise.
    EXPECT_FLOAT_EQ(image.RadialFill().startDegrees, 90);
    EXPECT_FLOAT_EQ(image.RadialFill().sweepDegrees, -90);
    image.fillClockwise = false;
    EXPECT_FLOAT_EQ(image.RadialFill().sweepDegrees, 90);
}

TEST_F(ImageTest, PreservedAspectIsCentredInsideTheRectangle) {
    // Aspect is width over height. At 1 the height of 100 limits the width to 100, leaving 50 free
    // on either side.
    EXPECT_EQ(Image::AspectFitted(full, 1.0f), (Rect{{50, 0}, {150, 100}}));
    EXPECT_EQ(Image::AspectFitted(full, 4.0f), (Rect{{0, 25}, {200, 75}}));
    // An aspect of zero gives no usable ratio, so the rectangle comes back unchanged.
    EXPECT_EQ(Image::AspectFitted(full, 0.0f), full);
}

TEST_F(ImageTest, CoveringKeepsTheAspectAndSpillsEvenlyOverBothEnds) {
    // Covering a width of 200 at aspect 1 needs a height of 200, which is 100 too much: 50 spills
    // over either end.
    EXPECT_EQ(Image::AspectCovering(full, 1.0f), (Rect{{0, -50}, {200, 150}}));
    EXPECT_EQ(Image::AspectCovering(full, 4.0f), (Rect{{-100, 0}, {300, 100}}));
    EXPECT_EQ(Image::AspectCovering(full, 2.0f), full);
}

}  // namespace
