// How a bot chooses where to go, boosts, arrives, and hunts the player's head.
#include <algorithm>
#include <vector>

#include "bots/bot_world.hpp"
#include "engine/core/application.hpp"

namespace bot_tests {
namespace {

using engine::Vec3;

class BotBehaviour : public BotWorld {};

enum class Near { Food, GhostFood, FarFood, PlayerBody, OtherBotBody, OtherBotHead, PlayerHead };

struct TargetCase {
    const char* name;
    std::vector<Near> around;
    bool expectFood;  // else the random field point
};

TEST_F(BotBehaviour, TargetIsTheNearestPelletOnlyWhenNoOtherSnakeIsWithinFiveUnits) {
    const Vec3 head{20, 20, 0};
    const Vec3 nearest = head + Vec3{2.5f, 0, 0};
    const TargetCase cases[] = {
        {"pellets only", {Near::Food}, true},
        {"a ghost pellet is food too", {Near::GhostFood}, true},
        {"the player's body is not counted", {Near::Food, Near::PlayerBody}, true},
        {"another bot's body sends it away", {Near::Food, Near::OtherBotBody}, false},
        {"another bot's head sends it away", {Near::Food, Near::OtherBotHead}, false},
        {"the player's head sends it away", {Near::Food, Near::PlayerHead}, false},
        {"nothing near", {}, false},
        {"food just beyond five units", {Near::FarFood}, false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        GameController::isGameStarted = false;  // it stays put; the test asks it directly
        BotController& bot = AddBot(head);
        SetLength(bot, 6);  // its own segments lie around its head in every case
        engine::GameObject& other = AddPart("BotHead", {-60, -60, 0});
        for (Near n : c.around) {
            switch (n) {
            case Near::Food:
                AddPellet(head + Vec3{0, 3.5f, 0});
                AddPellet(nearest);
                break;
            case Near::GhostFood: AddPellet(nearest, "GhostFood"); break;
            case Near::FarFood: AddPellet(head + Vec3{0, -5.8f, 0}); break;
            case Near::PlayerBody: AddPart("PlayerBody", head + Vec3{-1.5f, 1.5f, 0}); break;
            case Near::OtherBotBody: AddPart("BotBody", head + Vec3{-3, -3, 0}, other.handle()); break;
            case Near::OtherBotHead: AddPart("BotHead", head + Vec3{0, -4, 0}); break;
            case Near::PlayerHead: AddPart("PlayerHead", head + Vec3{-4, 0, 0}); break;
            }
        }
        const Vec3 randomPoint = PeekRandomFieldPoint();
        const Vec3 target = bot.GetNewTargetForBot();
        EXPECT_EQ(target, c.expectFood ? nearest : randomPoint);
    }
}

TEST_F(BotBehaviour, SearchCooldownMostlyRunsTenToThirtySecondsAndBoostTimesStayInTheirRanges) {
    // Lower bound 2 or 10 and upper bound 20 or 30, each the rarer one a fifth of the time.
    const int n = 40000;
    int below10 = 0, above20 = 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const float c = BotController::BotGetNewCooldown();
        ASSERT_GE(c, 2.0f);
        ASSERT_LE(c, 30.0f);
        below10 += c < 10;
        above20 += c > 20;
        sum += c;
        const float interval = BotController::BotGetNewSpeedBoostInterval();
        const float duration = BotController::BotGetNewSpeedBoostDuration();
        ASSERT_TRUE(interval >= 2 && interval <= 8) << interval;
        ASSERT_TRUE(duration >= 1 && duration <= 4) << duration;
    }
    // P(< 10) = 0.04·8/18 + 0.16·8/28; P(> 20) = 0.16·10/28 + 0.64·10/20; mean 18.2.
    EXPECT_NEAR(below10 / double(n), 0.0635, 0.006);
    EXPECT_NEAR(above20 / double(n), 0.377, 0.012);
    EXPECT_NEAR(sum / n, 18.2, 0.15);
}

TEST_F(BotBehaviour, OverlappingBoostsAllEndWithTheFirstReset) {
    GameController::isGameStarted = false;  // no periodic boosts: the test starts them itself
    BotController& bot = AddBot({30, 30, 0});
    SetLength(bot, 8);
    const int counterBefore = bot.bodyReduceCounter;
    const float first = PeekRange(1, 4);
    bot.StartCoroutine(bot.BotSpeedBoostCo());
    Seconds(0.5f);
    const float second = 0.5f + PeekRange(1, 4);
    bot.StartCoroutine(bot.BotSpeedBoostCo());
    EXPECT_EQ(bot.bodyReduceCounter, counterBefore + 2);  // each boost start counts toward shedding
    const float firstEnd = std::min(first, second), lastEnd = std::max(first, second);
    auto boosting = [&] {
        return bot.moveSpeedBoost == GameController::moveSpeedBoostMax &&
               bot.rotationSpeedBoostPenalty == GameController::rotationSpeedBoostPenalty &&
               bot.bodypartsFollowDelay == GameController::bodypartsFollowDelayBoost && bot.headGlow->activeSelf();
    };
    auto idle = [&] {
        return bot.moveSpeedBoost == 1 && bot.rotationSpeedBoostPenalty == 1 &&
               bot.bodypartsFollowDelay == GameController::bodypartsFollowDelayNormal && !bot.headGlow->activeSelf();
    };
    EXPECT_TRUE(boosting());
    Seconds(firstEnd - 0.5f - 0.05f);
    EXPECT_TRUE(boosting());
    Seconds(0.1f);
    EXPECT_TRUE(idle()) << "the first reset ends both boosts";
    Seconds(lastEnd - firstEnd + 0.1f);
    EXPECT_TRUE(idle());
}

TEST_F(BotBehaviour, FirstPeriodicBoostComesTwoToEightSecondsAfterCreation) {
    for (std::uint64_t seed : {3u, 17u, 40u}) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        NewWorld();
        BotController& bot = AddBot({0, 40, 0});
        float firstBoost = -1;
        for (int f = 1; f <= 9 * 60 && firstBoost < 0; ++f) {
            Frames(1);
            if (bot.moveSpeedBoost > 1) firstBoost = runtime->timeSinceLevelLoad();
        }
        EXPECT_GE(firstBoost, 2.0f);
        EXPECT_LE(firstBoost, 8.0f + 2 * kFrame);
    }
}

// Each search cooldown frees the flag in the first frame whose time reaches its end, however many
// run side by side; a bot switched off with its object drops those running, as its timed sequences
// would stop.
TEST_F(BotBehaviour, EverySearchCooldownFreesTheSearchInTheFrameItRunsOut) {
    GameController::isGameStarted = false;  // no searches of its own: only the cooldowns touch the flag
    BotController& bot = AddBot({30, 30, 0});
    Frames(1);
    auto start = [&] {
        const engine::Random::State state = engine::Random::GetState();
        const float seconds = BotController::BotGetNewCooldown();
        engine::Random::SetState(state);
        const double end = runtime->time().time + seconds;
        bot.EnableBotCooldownCo();
        return end;
    };
    const double first = start();
    Seconds(0.5f);
    const double second = start();
    bot.botCanSearchForNewTarget = false;
    const double soonest = std::min(first, second), latest = std::max(first, second);
    bool clearedAfterSoonest = false;
    while (runtime->time().time < latest + 0.1) {
        Frames(1);
        const double now = runtime->time().time;
        if (now < soonest || (clearedAfterSoonest && now < latest)) {
            ASSERT_FALSE(bot.botCanSearchForNewTarget) << "at " << now;
        } else if (!clearedAfterSoonest) {
            ASSERT_TRUE(bot.botCanSearchForNewTarget) << "the soonest end, " << soonest << ", passed at " << now;
            bot.botCanSearchForNewTarget = false;
            clearedAfterSoonest = true;
        } else {
            ASSERT_TRUE(bot.botCanSearchForNewTarget) << "the later end, " << latest << ", passed at " << now;
        }
    }

    bot.botCanSearchForNewTarget = false;
    const double dropped = start();
    bot.gameObject().SetActive(false);
    bot.gameObject().SetActive(true);
    Seconds(static_cast<float>(dropped - runtime->time().time) + 0.5f);
    EXPECT_FALSE(bot.botCanSearchForNewTarget) << "a cooldown running when its bot was switched off ends with it";
}

struct ArrivalCase {
    const char* name;
    Vec3 targetOffset;  // from the head; (0, 0, 0) means the target is the field's centre itself
    bool searches;
};

TEST_F(BotBehaviour, ArrivingWithinTwoUnitsForcesASearchWhateverTheCooldown) {
    const Vec3 head{20, -30, 0};
    const ArrivalCase cases[] = {
        {"arrives: 1.5 ahead", {1.5f, 0, 0}, true},
        {"still on its way: 2.5 ahead", {2.5f, 0, 0}, false},
        {"no target at the field's centre", {}, false},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        GameController::isGameStarted = false;
        BotController& bot = AddBot(head);
        SetLength(bot, 4);
        const engine::GameObject& pellet = AddPellet(head + Vec3{0, 3, 0});
        GameController::isGameStarted = true;
        bot.botCanSearchForNewTarget = false;  // a search cooldown is running
        const Vec3 target = c.targetOffset.IsZero() ? Vec3{} : head + c.targetOffset;
        bot.botTargetPoint = target;
        Frames(1);
        if (c.searches) {
            EXPECT_EQ(bot.botTargetPoint, pellet.transform().position());
            EXPECT_FALSE(bot.botCanSearchForNewTarget) << "a forced search starts a cooldown of its own";
        } else {
            EXPECT_EQ(bot.botTargetPoint, target);
        }
        if (target.IsZero()) {
            EXPECT_EQ(bot.transform().position(), head) << "a bot without a target stands still";
        }
    }
}

TEST_F(BotBehaviour, TheHuntChasesThePlayersHeadForFifteenSecondsAndSkipsSearchesAndPeriodicBoosts) {
    // Far enough that fifteen seconds of boosting never reach it.
    PlayerController& player = AddPlayer({-400, 0, 0});
    BotController& bot = AddBot({20, 0, 0});
    SetLength(bot, 5);
    GameController::isGameFinished = true;  // the player stands still; bots still move
    engine::log::Capture log;
    bot.PerformCrazyMove();
    bot.PerformCrazyMove();  // a second press during the hunt does nothing
    EXPECT_EQ(log.Count("CrazyMode is on"), 1u);
    EXPECT_TRUE(bot.isCrazy);
    for (int f = 0; f < 14 * 60; ++f) {
        const int counter = bot.bodyReduceCounter;
        bot.botCanSearchForNewTarget = true;  // even a free search must not replace the quarry
        bot.botCanUseSpeedBoost = true;       // nor may a periodic boost start beside the hunt's own
        Frames(1);
        ASSERT_EQ(bot.botTargetPoint, player.transform().position()) << "frame " << f;
        // Exactly one boost start a frame, each counting toward the shed every 100th.
        ASSERT_EQ(bot.bodyReduceCounter, (counter + 1) % bot.framesNeededForBodyReduce) << "frame " << f;
    }
    EXPECT_TRUE(bot.isCrazy);
    Seconds(1.1f);
    EXPECT_FALSE(bot.isCrazy);
    // A boost started every frame sheds a segment every 100 frames, but never below the floor.
    EXPECT_EQ(bot.GetBodypartsCount(), bot.minimumBodyparts);
}

TEST_F(BotBehaviour, TheHuntEndsOnTheFrameAfterThePlayerDies) {
    PlayerController& player = AddPlayer({-20, 0, 0});
    BotController& bot = AddBot({20, 0, 0});
    SetLength(bot, 5);
    bot.PerformCrazyMove();
    Frames(10);
    ASSERT_TRUE(bot.isCrazy);
    player.Die();
    Frames(1);  // the player's objects go at the end of this frame
    Frames(1);
    EXPECT_FALSE(bot.isCrazy);
}

TEST_F(BotBehaviour, TheDeveloperKeyStartsTheHuntOnlyInTheEditor) {
    AddPlayer({-20, 0, 0});
    BotController& a = AddBot({20, 0, 0});
    BotController& b = AddBot({20, 20, 0});
    Frames(2);
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        engine::Application::SetEditor(editor);
        engine::Input::State().OnKey(engine::KeyCode::Alpha1, true);
        Frames(1);
        engine::Input::State().OnKey(engine::KeyCode::Alpha1, false);
        EXPECT_EQ(a.isCrazy, editor);
        EXPECT_EQ(b.isCrazy, editor);
    }
    engine::Application::SetEditor(false);
}

}  // namespace
}  // namespace bot_tests
