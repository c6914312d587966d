#include <gtest/gtest.h>

#include <cstdint>

#include "content/art/app_icon.hpp"

namespace Zendrik {
namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba At(const engine::Image& img, float u, float v) {
    const std::uint8_t* p = img.Pixel(static_cast<int>(u * img.width), static_cast<int>(v * img.height));
    return {p[0], p[1], p[2], p[3]};
}

// Desktop menus show the icon from 48 px up: every size must hold the whole picture in place,
// with clear corners so that it sits on any menu colour.
class AppIconSizes : public ::testing::TestWithParam<int> {};

TEST_P(AppIconSizes, HeadPelletAndArenaSitWhereTheLayoutPutsThem) {
    const int size = GetParam();
    const engine::Image icon = art::PaintAppIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);

    for (auto [u, v] : {std::pair{0.0f, 0.0f}, {0.99f, 0.0f}, {0.0f, 0.99f}, {0.99f, 0.99f}})
        EXPECT_EQ(At(icon, u, v).a, 0) << "corner " << u << "," << v;

    const Rgba head = At(icon, 0.56f, 0.44f);  // between the eyes
    EXPECT_EQ(head.a, 255);
    EXPECT_GT(head.g, head.r + 40);
    EXPECT_GT(head.g, head.b + 40);

    const Rgba pellet = At(icon, 0.78f, 0.24f);
    EXPECT_GT(pellet.r, 200);
    EXPECT_GT(pellet.g, 140);
    EXPECT_LT(pellet.b, pellet.g - 40);

    const Rgba arena = At(icon, 0.3f, 0.3f);  // open night sky of the arena
    EXPECT_EQ(arena.a, 255);
    EXPECT_GT(arena.b, arena.r + 20);
    EXPECT_LT(arena.r + arena.g + arena.b, 3 * 110);
}

INSTANTIATE_TEST_SUITE_P(MenuSizes, AppIconSizes, ::testing::Values(48, 64, 256, 512));

}  // namespace
}  // namespace Zendrik
