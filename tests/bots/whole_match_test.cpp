// The real match scene, headless and seeded, with the autopilot steering the player: a timed
// match played to its end, and the elimination start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bots/bot_controller.hpp"
#include "bots/bot_spawner.hpp"
#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "match/game_controller.hpp"
#include "profile/profile_store.hpp"
#include "standings/crown_controller.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace bot_tests {
namespace {

using Zendrik::BotController;
using Zendrik::BotSpawner;
using Zendrik::GameController;
using Zendrik::IngameLeaderboardManager;

// Each test calls StartMatch once and then drives the frames by hand; refreshes counts the ranking
// updates raised along the way.
class WholeMatch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        refreshes_ = IngameLeaderboardManager::OnLeaderboardUpdated.Subscribe([this] { ++refreshes; });
    }
    void TearDown() override {
        // The event is class-wide and its callback holds this fixture, so it is removed before
        // anything else goes; left in place, it would call into a dead object during the next
        // test.
        IngameLeaderboardManager::OnLeaderboardUpdated.Unsubscribe(refreshes_);
        runtime.reset();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        engine::log::SetStderrEnabled(true);
    }
    // The seed and the mode are set before the scene loads, since the match is built from them:
    // mode 0 gives 25 snakes and mode 4 gives 80.
    void StartMatch(int mode, std::uint64_t seed) {
        engine::Random::Seed(seed);
        Zendrik::ProfileStore::WriteInt("GameModeID", mode);
        runtime = std::make_unique<engine::Runtime>();
        content::LaunchSettings launch;
        launch.autopilot = true;
        content::RegisterScenes(*runtime, launch);
        content::EnsureRunObjects(*runtime);  // what the start-up scene leaves for the match
        runtime->LoadSceneNow("Game");
    }
    void Frame() {
        runtime->Frame(1.0f / 60.0f);
        engine::Input::State().EndFrame();
    }
    std::unique_ptr<engine::Runtime> runtime;
    int refreshes = 0;

private:
    engine::Event<>::Token refreshes_ = 0;
};

TEST_F(WholeMatch, ATimedMatchWithTwentyFiveBotsPlaysToItsEnd) {
    StartMatch(0, 5);
    ASSERT_EQ(GameController::initialSnakeCount, 25);
    bool boosted = false, ate = false, backToFull = false, crowned = false, rankedBots = false;
    // The loop's cap of 60 * 140 = 8400 frames is 140 s at 1/60 s each, 20 s more than the clock
    // needs.
    int fewest = 25, frames = 0;
    const engine::GameObject* panel = nullptr;
    const auto* crown = runtime->FindObjectOfType<Zendrik::CrownController>();
    ASSERT_NE(crown, nullptr);
    // 120 s of clock, then the slowed finish or the player's game-over sequence.
    for (; frames < 60 * 140; ++frames) {
        Frame();
        // Tried again each frame until found, because the controller may not have set its instance
        // yet.
        if (!panel && GameController::instance) panel = GameController::instance->gameoverPanel.Get();
        if (panel && panel->activeSelf()) break;
        // The state is sampled every 15 frames, four times a second; the flags latch, so one
        // sighting in the whole match is enough.
        if (frames % 15 != 0) continue;
        const BotSpawner& spawner = *BotSpawner::instance;
        const int live = spawner.GetAvailableBotsCount();
        fewest = std::min(fewest, live);
        if (fewest < 25 && live == 25) backToFull = true;
        for (const engine::ObjectHandle& h : spawner.availableBotsInGame) {
            const auto* bot = h->GetComponent<BotController>();
            boosted |= bot->moveSpeedBoost > 1;
            ate |= bot->currentFoodToBodypartCounter > 0;
        }
        crowned |= static_cast<bool>(crown->target);
        // An entry can lack a snake, so that is checked before the tag, which tells a bot's head
        // from the player's.
        if (const IngameLeaderboardManager* board = IngameLeaderboardManager::instance)
            for (const auto& entry : board->leaderboardItemData)
                if (entry.snake && entry.snake->gameObject().CompareTag("BotHead")) rankedBots = true;
    }
    ASSERT_TRUE(panel && panel->activeSelf()) << "the game-over panel shows after " << frames << " frames";
    EXPECT_TRUE(GameController::isGameFinished);
    EXPECT_TRUE(boosted);
    EXPECT_TRUE(ate);
    // The counter goes up with each spawn and does not drop on a death, so a value above 25 means
    // replacements came.
    EXPECT_GT(BotSpawner::masterBotCounter, 25) << "bots died and were replaced";
    EXPECT_LT(fewest, 25);
    EXPECT_TRUE(backToFull) << "replacements filled the field again";
    EXPECT_TRUE(rankedBots);
    EXPECT_TRUE(crowned);
    // One a second over 120 s would give about 120; half of that leaves room for a match the
    // player ends early.
    EXPECT_GT(refreshes, 60) << "a complete ranking about every second";
    EXPECT_GT(Zendrik::ProfileStore::ReadInt("GamesPlayed"), 0);
}

TEST_F(WholeMatch, EliminationStartsEightyBotsOneEvery50MillisecondsAndNeverReplacesThem) {
    StartMatch(4, 9);
    ASSERT_EQ(GameController::initialSnakeCount, 80);
    Frame();  // the spawner's first frame starts the batch
    // Taken after that frame, so elapsed starts at zero when the batch does.
    const double start = runtime->time().time;
    double allIn = -1;
    // 600 frames are 10 s. The batch needs 80 * 0.05 = 4 s, and the rest gives bots time to fall
    // and any unwanted replacement time to show up.
    for (int f = 0; f < 60 * 10; ++f) {
        Frame();
        // The limit below is elapsed / 0.05 rounded down. The added 1e-3 absorbs rounding:
        // 0.0999999 s gives 1.999998, which would drop to 1 but so counts as 2 bots.
        const double elapsed = runtime->time().time - start;
        // Retries replace failed picks, they never add to the batch: at most one bot per 50 ms.
        ASSERT_LE(BotSpawner::masterBotCounter, static_cast<int>(std::floor(elapsed / 0.05 + 1e-3))) << elapsed;
        if (allIn < 0 && BotSpawner::masterBotCounter == 80) allIn = elapsed;
    }
    ASSERT_GT(allIn, 0) << "all eighty arrived";
    EXPECT_GE(allIn, 80 * 0.05 - 1e-3);
    EXPECT_EQ(BotSpawner::masterBotCounter, 80) << "no replacements in elimination";
    EXPECT_LT(BotSpawner::instance->GetAvailableBotsCount(), 80) << "some fell and stayed fallen";
    EXPECT_EQ(GameController::remainingEnemiesCount, BotSpawner::instance->GetAvailableBotsCount());
}

}  // namespace
}  // namespace bot_tests
