// The spawn grid, the one-pick rule with its retries, the bots' pacing and who gets replaced.
#include <set>
#include <string>
#include <vector>

#include "bots/bot_world.hpp"
#include "bots/collision_checker.hpp"

namespace bot_tests {
namespace {

using engine::GameObject;
using engine::Vec3;
using Zendrik::BotSpawner;
using Zendrik::CollisionChecker;

// Builds a spawner with its grid of 64 locations and checks where bots may appear, how fast they
// come and which deaths bring a replacement. Each location has a checker whose flag says whether
// it is free; a pick reads that flag, and a failed pick is tried again later. Most tests first let
// a frame run, then fix the flags by hand, so that the outcome depends on the spawner and not on
// what happens to lie nearby. Created bots are followed through a running counter, living ones
// through the spawner's list.
class BotSpawning : public BotWorld {
protected:
    BotSpawner& AddSpawner(std::int32_t initialBots) {
        // Set before the spawner exists, because its first frame already starts the batch of bots.
        GameController::initialSnakeCount = initialBots;
        BotSpawner* spawner = nullptr;
        // The grid is ready as soon as this helper returns, with no frame run in between. The
        // prefab, templates and parent therefore have to be assigned inside the build callback.
        runtime->Build([&] {
            GameObject& parent = runtime->CreateObject("SpawnLocations");
            GameObject& o = runtime->CreateObject("BotSpawner");
            spawner = &o.AddComponent<BotSpawner>();
            spawner->collisionChecker = content::SpawnLocationPrefab();
            spawner->availableBotsTemplates = content::BotPrefabs();
            spawner->spawnLocationsParent = parent.handle();
        });
        return *spawner;
    }
    /// Fixes every location's verdict: its own checks stop, so only the test decides.
    static void Occupy(BotSpawner& spawner, bool free, int except = -1) {
        for (std::size_t i = 0; i < spawner.availableSpawnLocations.size(); ++i) {
            auto* checker = spawner.availableSpawnLocations[i]->GetComponent<CollisionChecker>();
            checker->CancelInvoke();
            // The default of -1 matches no index, so every location gets the same verdict. With
            // free false and except 37, location 37 alone is free.
            checker->isFree = static_cast<int>(i) == except ? !free : free;
        }
    }
};

TEST_F(BotSpawning, TheGridStartsFifteenUnitsInFromTheMinimumCornerEveryTwentyTwoUnits) {
    // The first point is the minimum corner plus 15: -93 gives -78 and -50 gives -35.
    struct GridCase { float minX, minY, maxX; float firstX, firstY; };
    const GridCase cases[] = {
        {-93, -93, 93, -78, -78},
        {-50, -93, 93, -35, -78},  // only the minimum corner counts
        {-93, -93, 40, -78, -78},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.minX);
        NewWorld();
        GameController::minimumFieldX = c.minX;
        GameController::minimumFieldY = c.minY;
        GameController::maximumFieldX = c.maxX;
        BotSpawner& spawner = AddSpawner(0);
        // The loops below index both lists up to 63, so a wrong size has to end the test here.
        ASSERT_EQ(spawner.availableSpawnPoints.size(), 64u);
        ASSERT_EQ(spawner.availableSpawnLocations.size(), 64u);
        for (int r = 0; r < 8; ++r) {
            for (int col = 0; col < 8; ++col) {
                // Points run along x first. Row 1, column 2 is index 10, at (-34, -56) for the
                // default corner.
                const std::size_t i = static_cast<std::size_t>(r * 8 + col);
                const Vec3 expected{c.firstX + 22.0f * static_cast<float>(col), c.firstY + 22.0f * static_cast<float>(r), 0};
                EXPECT_EQ(spawner.availableSpawnPoints[i], expected);
                const GameObject& location = *spawner.availableSpawnLocations[i];
                EXPECT_EQ(location.transform().position(), expected);
                // The number is a product and so not unique: row 1, column 2 and row 2, column 1
                // are both 6. A location must be told apart by its index, not its name.
                EXPECT_EQ(location.name, "SpawnLocation-" + std::to_string((r + 1) * (col + 1)));
                EXPECT_EQ(location.transform().parent(), spawner.spawnLocationsParent);
            }
        }
    }
    // The last case had a maximum x of 40, yet the last point is at -78 + 7 * 22 = 76, so the grid
    // is not cut off at the maximum.
    EXPECT_EQ(BotSpawner::instance->availableSpawnPoints.back(), (Vec3{76, 76, 0}));
}

TEST_F(BotSpawning, APickLooksAtOneRandomLocationAndTakesItOnlyIfItWasFree) {
    BotSpawner& spawner = AddSpawner(0);
    Frames(1);
    const int onlyFree = 37;
    Occupy(spawner, false, onlyFree);
    int hits = 0;
    // With one free location, 6400 picks should give 100 hits with a standard deviation of about
    // 10, so the tolerance of 30 is about three deviations.
    const int picks = 6400;
    for (int i = 0; i < picks; ++i) {
        const Vec3 p = spawner.GetFreeSpawnPoint();
        // A zero vector means the pick failed. It can't be confused with a location here, since
        // the coordinates step from -12 to 10 and miss 0.
        if (p.IsZero()) continue;
        ASSERT_EQ(p, spawner.availableSpawnPoints[onlyFree]);
        ++hits;
    }
    // One pick in 64 lands on the free location: no search over the others.
    EXPECT_NEAR(hits, picks / 64, 30);
    Occupy(spawner, true);
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < picks; ++i) {
        const Vec3 p = spawner.GetFreeSpawnPoint();
        ASSERT_FALSE(p.IsZero());
        seen.insert({p.x, p.y});
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST_F(BotSpawning, BotsComeOneEvery50MillisecondsNamedInOrder) {
    const float frame = 1.0f / 256;  // a fine step, so each wait overshoots by little
    GameController::isGameStarted = false;
    BotSpawner& spawner = AddSpawner(25);
    Frames(1, frame);  // the spawner's first frame starts the batch
    const float start = static_cast<float>(runtime->time().time);
    Occupy(spawner, true);
    std::vector<float> createdAt;
    // 25 waits of 50 ms take 1.25 seconds plus some overshoot, so the limit of 3 seconds only ends
    // the loop when bots fail to come.
    while (createdAt.size() < 25 && runtime->time().time < 3) {
        Frames(1, frame);
        // Records one time for each bot counted since the last look, so several created in one
        // frame would share a time.
        while (static_cast<int>(createdAt.size()) < BotSpawner::masterBotCounter)
            createdAt.push_back(static_cast<float>(runtime->time().time));
    }
    ASSERT_EQ(createdAt.size(), 25u);
    for (std::size_t k = 0; k < createdAt.size(); ++k) {
        const float due = start + 0.05f * static_cast<float>(k + 1);
        EXPECT_GE(createdAt[k], due - 1e-4f) << "bot " << k + 1;
        // Each wait begins in the frame where the last one ended, so lateness adds up by at most a
        // frame per bot. Bot 25 is due 1.25 seconds after the start and may come up to 25/256,
        // about 0.1 seconds, later.
        EXPECT_LT(createdAt[k], due + static_cast<float>(k + 1) * frame + 1e-4f) << "bot " << k + 1;
    }
    // Two picks of one location can meet head-on and both die, so only the order is certain.
    int last = 0;
    for (const engine::ObjectHandle& h : spawner.availableBotsInGame) {
        // The digits after the prefix are the creation number, so Bot-12 gives 12.
        const int number = std::stoi(h->name.substr(std::string("Bot-").size()));
        EXPECT_GT(number, last);
        last = number;
    }
    // Bots that died are missing from the list, possibly the last one too, so the highest number
    // may be below 25.
    EXPECT_LE(last, 25);
}

TEST_F(BotSpawning, AnOccupiedPickRetriesEvery50MillisecondsUntilALocationIsFree) {
    BotSpawner& spawner = AddSpawner(0);
    Frames(1);
    Occupy(spawner, false);
    spawner.SpawnBotFromDeadSnake(1);
    // Room for about 40 retries, all of which must fail.
    Seconds(2);
    EXPECT_EQ(BotSpawner::masterBotCounter, 0);
    Occupy(spawner, false, 5);
    // 1800 frames are 30 seconds. At one pick in 64, that leaves several hundred retries to find
    // location 5.
    for (int f = 0; f < 1800 && BotSpawner::masterBotCounter == 0; ++f) Frames(1);
    ASSERT_EQ(spawner.GetAvailableBotsCount(), 1);
    const GameObject& bot = *spawner.availableBotsInGame.front();
    EXPECT_EQ(bot.name, "Bot-1");
    EXPECT_EQ(bot.transform().position(), spawner.availableSpawnPoints[5]);
    // A retry loop still running would have about 20 more picks here, enough for a fair chance of
    // a second bot.
    Seconds(1);
    EXPECT_EQ(BotSpawner::masterBotCounter, 1) << "the retries stop once one succeeded";
}

TEST_F(BotSpawning, ALocationIsTakenWhileAnySnakePartLiesWithinItsRadius) {
    BotSpawner& spawner = AddSpawner(0);
    const Vec3 location = spawner.availableSpawnPoints[9];
    // With its radius of 0.05 the part reaches in to 8.35 units from the location. The test needs
    // that to count as taken, and 9 units as free.
    AddPart("PlayerBody", location + Vec3{8.4f, 0, 0}, {}, 0.05f);
    Frames(1);
    auto& checker = *spawner.availableSpawnLocations[9]->GetComponent<CollisionChecker>();
    EXPECT_FALSE(checker.isFree);
    // The next location is 22 units further along x, which leaves it 13.6 from the part.
    EXPECT_TRUE(spawner.availableSpawnLocations[10]->GetComponent<CollisionChecker>()->isFree);
    runtime->Find("PlayerBody-Stand-in")->transform().SetPosition(location + Vec3{9, 0, 0});
    Seconds(0.4f);
    EXPECT_FALSE(checker.isFree) << "judged by its last check, up to half a second old";
    // Together with the 0.4 seconds before, 0.6 have passed, so a check every half second must
    // have run again.
    Seconds(0.2f);
    EXPECT_TRUE(checker.isFree);
}

struct RespawnCase {
    const char* name;
    bool respawning;
    bool playerDies;
    int replacements;
};

TEST_F(BotSpawning, DeadSnakesAreReplacedOnlyWhereTheModeRespawns) {
    const RespawnCase cases[] = {
        {"a bot dies, respawning", true, false, 1},
        {"the player dies, respawning", true, true, 1},
        {"a bot dies, elimination", false, false, 0},
    };
    for (const RespawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        GameController::canRespawnDeadBots = c.respawning;
        BotSpawner& spawner = AddSpawner(1);
        PlayerController& player = AddPlayer({-40, 40, 0});
        GameController::isGameStarted = false;
        Frames(1);
        Occupy(spawner, true);
        // The first bot is due after 50 ms, so 0.2 seconds leaves time to spare.
        Seconds(0.2f);
        ASSERT_EQ(spawner.GetAvailableBotsCount(), 1);
        GameObject* bot = spawner.availableBotsInGame.front().Get();
        // The replacement may only go where it cannot meet the first bot head-on.
        for (std::size_t i = 0; i < spawner.availableSpawnPoints.size(); ++i)
            if (engine::Distance(spawner.availableSpawnPoints[i], bot->transform().position()) < 20)
                spawner.availableSpawnLocations[i]->GetComponent<CollisionChecker>()->isFree = false;
        if (c.playerDies) player.Die();
        else bot->GetComponent<BotController>()->Die();
        // Time for about 20 picks, nearly all of which find a free location, so a replacement that
        // is coming will have arrived.
        Seconds(1.0f);
        // The counter counts creations and does not fall with a death: it reads 2 after a
        // replacement and stays at 1 in elimination.
        EXPECT_EQ(BotSpawner::masterBotCounter, 1 + c.replacements);
        // When the player dies the first bot lives on, so the list holds 2. When the bot dies it
        // holds only the replacement, or nothing in elimination.
        EXPECT_EQ(spawner.GetAvailableBotsCount(), (c.playerDies ? 1 : 0) + c.replacements);
    }
}

TEST_F(BotSpawning, DeletingSomethingThatIsNoBotChangesNothing) {
    BotSpawner& spawner = AddSpawner(0);
    PlayerController& player = AddPlayer({0, 0, 0});
    BotController& bot = AddBot({20, 20, 0});
    // Listed by hand, so the two deletions that must do nothing have an entry they could wrongly
    // remove.
    spawner.AddBot(&bot.gameObject());
    spawner.DeleteBot(&player.gameObject());
    spawner.DeleteBot(nullptr);
    EXPECT_EQ(spawner.GetAvailableBotsCount(), 1);
    // Deleting the real bot shows that the list does respond, so the unchanged count above means
    // something.
    spawner.DeleteBot(&bot.gameObject());
    EXPECT_EQ(spawner.GetAvailableBotsCount(), 0);
}

}  // namespace
}  // namespace bot_tests
