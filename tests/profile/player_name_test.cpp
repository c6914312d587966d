/*
 * Checks how the saved player name is read for display: cut to 16 letters, counted as characters
 * and not as bytes, with markup left as typed and broken bytes replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "profile/player_name.hpp"
#include "profile/profile_store.hpp"

using Zendrik::ProfileStore;
using Zendrik::ReadPlayerName;

namespace {

TEST(PlayerName, IsCutToTheLettersTheFieldTakes) {
    ProfileStore::UseInMemoryOnly();
    // With nothing saved the name is "You"; a saved empty name, the first case below, stays empty.
    EXPECT_EQ(ReadPlayerName(), "You");
    struct Case { std::string stored, shown; };
    std::string accented;
    for (int i = 0; i < 20; ++i) accented += "é";
    const Case cases[] = {
        {"", ""},
        {"Zoë <b>x</b>", "Zoë <b>x</b>"},
        {std::string(10000, 'W'), std::string(16, 'W')},
        {accented, accented.substr(0, 32)},        // 16 letters of two bytes each
        {"蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇", "蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇"},
        {"ab\xff" "cd", "ab\xEF\xBF\xBD" "cd"},  // a broken byte shows as the replacement mark
    };
    for (const Case& c : cases) {
        ProfileStore::WriteText("PlayerName", c.stored);
        EXPECT_EQ(ReadPlayerName(), c.shown) << c.stored.substr(0, 40);
    }
    // Leaves an empty store for later tests.
    ProfileStore::UseInMemoryOnly();
}

}  // namespace
