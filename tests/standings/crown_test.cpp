// The crown on the leader's head: where it waits, whom it follows, how large it grows.
#include <string>

#include "standings/crown_controller.hpp"
#include "standings/standings_world.hpp"

namespace standings_tests {
namespace {

using Zendrik::CrownController;

class Crown : public StandingsWorld {
protected:
    CrownController& AddCrown() {
        // The crown starts as the child of an object at (5, 5, 0), so the parked position and the
        // missing parent checked later can only come from the controller.
        engine::GameObject& holder = runtime->CreateObject("SomewhereElse");
        holder.transform().SetPosition({5, 5, 0});
        engine::GameObject& o = runtime->CreateObject("Crown", holder.handle());
        return o.AddComponent<CrownController>();
    }
    static void ScaleHead(Snake& s, float x) { s.headPart->transform().SetLocalScale({x, x, 1}); }
    engine::Vec3 At(const CrownController& c) const { return c.transform().position(); }
};

TEST_F(Crown, WaitsOutsideTheFieldUntilTheFirstCompleteRefresh) {
    CrownController& crown = AddCrown();
    for (int i = 0; i < 10; ++i) AddSnake("Bot-" + std::to_string(i), 10 + i);
    Frames(1);
    EXPECT_EQ(At(crown), CrownController::kParkedPosition);
    EXPECT_FALSE(crown.transform().parent()) << "parked crowns hang from nothing";
    board->UpdateLeaderboardData();
    Frames(1);
    EXPECT_EQ(crown.target->name, "Bot-9");
}

TEST_F(Crown, SitsOnTheLeadersHeadScaledWithItAndLeavesTheMomentTheLeaderDies) {
    CrownController& crown = AddCrown();
    for (int i = 0; i < 10; ++i) AddSnake("Bot-" + std::to_string(i), 10 + i);
    Snake& player = AddSnake("You", 40, true);
    player.transform().SetPosition({12, -7, 0});
    player.transform().SetEulerZ(70);
    ScaleHead(player, 3);
    board->UpdateLeaderboardData();
    Frames(1);
    EXPECT_EQ(crown.target, player.objectHandle()) << "the player in first place wears it";
    EXPECT_EQ(At(crown), (engine::Vec3{12, -7, 0}));
    // The head's x and y scale of 3 is enlarged by a factor of 1.02, giving 3 * 1.02 = 3.06, while
    // z stays 1.
    EXPECT_NEAR(crown.transform().localScale().x, 3.06f, 1e-5f);
    EXPECT_NEAR(crown.transform().localScale().y, 3.06f, 1e-5f);
    EXPECT_EQ(crown.transform().localScale().z, 1.0f);
    EXPECT_NEAR(crown.transform().eulerZ(), 0.0f, 1e-4f) << "it does not turn with the head";

    // Between refreshes the crown stays on its snake, even when another overtakes it.
    Snake& rival = *runtime->Find("Bot-9")->GetComponent<Snake>();
    SetLength(rival, 80);
    Frames(1);
    EXPECT_EQ(crown.target, player.objectHandle());

    // Eleven snakes were added, so ten are left and the next refresh can still name a new leader.
    runtime->Destroy(player.objectHandle());
    Frames(2);
    EXPECT_EQ(At(crown), CrownController::kParkedPosition);
    board->UpdateLeaderboardData();
    Frames(1);
    EXPECT_EQ(crown.target, rival.objectHandle());
    EXPECT_EQ(At(crown), rival.transform().position());
}

TEST_F(Crown, StopsListeningWhenSwitchedOff) {
    CrownController& crown = AddCrown();
    for (int i = 0; i < 10; ++i) AddSnake("Bot-" + std::to_string(i), 10 + i);
    crown.SetEnabled(false);
    board->UpdateLeaderboardData();
    // No frame runs in this test: the update event alone sets the target or leaves it empty.
    EXPECT_FALSE(crown.target);
    crown.SetEnabled(true);
    board->UpdateLeaderboardData();
    EXPECT_TRUE(crown.target);
}

}  // namespace
}  // namespace standings_tests
