/*
 * Runs ProfilePathFrom over a table of data-home and home values, passed as arguments so the real
 * environment plays no part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/prefs/profile_path.hpp"

using engine::prefs::ProfilePathFrom;

TEST(ProfilePath, DataHomeThenHomeAndOnlyAbsoluteOnes) {
    using Opt = std::optional<std::string_view>;
    struct Case { Opt xdg; Opt home; const char* expected; };
    // Unset, empty and relative data homes all fall through to the home directory; when that is
    // unusable too, the result is an empty path.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/snake-arena/profile.dat"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/snake-arena/profile.dat"},
        {"", "/home/ann", "/home/ann/.local/share/snake-arena/profile.dat"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/snake-arena/profile.dat"},
        {"/data with space/ü", std::nullopt, "/data with space/ü/snake-arena/profile.dat"},
        {std::nullopt, "relative-home", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfilePathFrom(c.xdg, c.home).string(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("<unset>") << " HOME=" << c.home.value_or("<unset>");
    }
}
