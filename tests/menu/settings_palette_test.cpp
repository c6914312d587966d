// The colour-safe switch: the player's leaderboard row and minimap colours change, and the
// player's snake gets its rim; off, the match is built as it always was.
#include <gtest/gtest.h>

#include "engine/ui/text_label.hpp"
#include "menu/settings_palette.hpp"
#include "menu/settings_player.hpp"
#include "menu/settings_player_outline.hpp"
#include "standings/list_item.hpp"
#include "support/match_fixture.hpp"

namespace {

using Zendrik::PlayerSettings;

class ColourSafe : public testing_support::MatchFixture, public ::testing::WithParamInterface<bool> {
protected:
    /// The colour of the player's name on the match's leaderboard.
    engine::Color PlayerRowColour() const {
        for (Zendrik::ListItem* item : runtime->FindObjectsOfType<Zendrik::ListItem>())
            if (item->playerName == Player()->GetNickname())
                if (engine::GameObject* name = item->playerNameUI.Get())
                    if (auto* label = name->GetComponent<engine::ui::TextLabel>()) return label->color;
        ADD_FAILURE() << "the player has no row";
        return {};
    }
};

TEST_P(ColourSafe, TheSwitchRecoloursThePlayersRowAndRimsTheSnake) {
    const bool safe = GetParam();
    PlayerSettings::SetColourSafe(safe);
    StartMatch(0);
    Frames(90);
    ASSERT_NE(Player(), nullptr);
    const engine::Color row = PlayerRowColour();
    const engine::Color green{0, 1, 0, 1};
    if (safe) {
        EXPECT_NE(row, green);
        EXPECT_GT(row.b, row.g) << "blue, not green";
    } else {
        EXPECT_EQ(row, green);
    }
    auto* outline = runtime->FindObjectOfType<Zendrik::PlayerOutlineController>();
    if (!safe) {
        EXPECT_EQ(outline, nullptr) << "nothing is added to the match by default";
        return;
    }
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->OutlinedSegments(), Player()->GetBodypartsCount() + 1) << "every segment and the head";
}

INSTANTIATE_TEST_SUITE_P(Setting, ColourSafe, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
