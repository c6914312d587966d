/*
 * Checks the lookup between layer names and indices in both directions, and the bit masks built
 * from names. An unknown name gives -1 from LayerFromName, while LayerMask logs it and carries on
 * with the rest.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/physics/layers.hpp"

using namespace engine::physics;

TEST(PhysicsLayers, NamesAndIndicesRoundTrip) {
    struct Case { std::string_view name; int index; };
    const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
                          {"Snake", 8},   {"Food", 9},          {"Booster", 10},       {"Border", 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerFromName(c.name), c.index) << c.name;
        EXPECT_EQ(LayerName(c.index), c.name) << c.index;
    }
    // Names are case-sensitive: "snake" is not "Snake".
    for (std::string_view unknown : {"", "snake", "Nope"}) EXPECT_EQ(LayerFromName(unknown), -1) << unknown;
    // Unnamed slots such as 3 and indices outside 0..31 both give an empty name.
    for (int unnamed : {3, 6, 12, 31, -1, 32}) EXPECT_TRUE(LayerName(unnamed).empty()) << unnamed;
}

TEST(PhysicsLayers, MaskHasOneBitPerKnownNameAndLogsUnknownOnes) {
    engine::log::SetStderrEnabled(false);
    engine::log::Capture capture;
    // A repeated name sets its bit once: 256 | 512 = 768.
    EXPECT_EQ(LayerMask({"Snake", "Food", "Snake"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask({}), 0u);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(LayerMask({"Border", "Walls"}), 1u << 11);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("Walls"), std::string::npos);
    EXPECT_EQ(kDefaultRaycastLayers & (1u << kLayerIgnoreRaycast), 0u);
    engine::log::SetStderrEnabled(true);
}
