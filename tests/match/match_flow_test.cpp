/*
 * Runs matches in the fixture and checks the rules of each mode, its clocks, its ending and the
 * starting length of new snakes. A test starts a match, steps frames, and reads the static fields
 * of GameController, the tagged objects and the stored profile. The clock tests write the
 * remaining or elapsed time just short of a mark and step over it, so the order of write and step
 * decides what fires. Because the controller's state is static, one match could leak into the
 * next, which the first test looks for by starting several in a row.
 */
#include "engine/core/time.hpp"
#include "match/food_spawner.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using testing_support::MatchFixture;

namespace {
// The cast lets the count be compared with the int fields of Row without mixing signed and
// unsigned.
int CountTagged(engine::Runtime& rt, const char* tag) { return static_cast<int>(rt.FindGameObjectsWithTag(tag).size()); }
}  // namespace

class MatchFlow : public MatchFixture {};

TEST_F(MatchFlow, EachModeAppliesItsRowAndARestartResetsThePrevious) {
    struct Row { int mode; int bots; int segments; int pellets; bool ghosts; bool reappear; bool respawn; };
    // Mode 0 comes back right after mode 4, so 80 bots, 500 pellets or a switched-off respawn left
    // behind by mode 4 would fail the last row.
    const Row rows[] = {
        {0, 25, 5, 600, true, true, true},  {1, 25, 5, 600, true, true, true},  {2, 25, 100, 0, false, false, true},
        {3, 25, 5, 300, false, false, true}, {4, 80, 5, 500, true, false, false}, {0, 25, 5, 600, true, true, true},
    };
    for (const Row& r : rows) {
        StartMatch(r.mode);
        Frames(2);
        SCOPED_TRACE("mode " + std::to_string(r.mode));
        EXPECT_EQ(GameController::initialSnakeCount, r.bots);
        EXPECT_EQ(GameController::initialBodyParts, r.segments);
        EXPECT_EQ(FoodSpawner::maximumFoods, r.pellets);
        EXPECT_EQ(CountTagged(*runtime, "Food"), r.pellets);
        EXPECT_EQ(GameController::canTurnDeadSnakesIntoGhostfood, r.ghosts);
        EXPECT_EQ(GameController::canSpawnNewFoodFromPickedupFoods, r.reappear);
        EXPECT_EQ(GameController::canRespawnDeadBots, r.respawn);
    }
    // One game for each of the six rows; the repeated mode 0 counts again.
    EXPECT_EQ(ProfileStore::ReadInt("GamesPlayed"), 6);
}

TEST_F(MatchFlow, EliminationShowsTheRivalsGroupInsteadOfTheScore) {
    StartMatch(4);
    Frames(1);
    EXPECT_FALSE(runtime->Find("ScoreGroup"));
    EXPECT_TRUE(runtime->Find("EliminationGroup"));
    // Zero rivals is also what a won elimination looks like, so the hold on the ending keeps this
    // first frame from finishing the match.
    EXPECT_EQ(GameController::remainingEnemiesCount, 0) << "no bot has appeared yet";
    EXPECT_FALSE(GameController::isGameFinished) << "the elimination end waits for 5 seconds";
}

TEST_F(MatchFlow, CountdownWarnsOncePerMarkAndALongFrameDefersTheNextWarning) {
    StartMatch(0);
    Frames(1);
    // Returns a copy and looks the controller up on each call, so it also serves the second match
    // started below.
    auto flags = [] { return GameController::instance->timerWarningFlags; };
    // One long frame from above 10 to 2.5 seconds: the 10-second warning now, the 3-second one next frame.
    runtime->time().maximumDeltaTime = 10;
    // 10.1 - 7.6 = 2.5 passes two marks in one frame. The raised maximumDeltaTime above lets a
    // step of 7.6 s through uncut.
    GameController::remainingGameTime = 10.1f;
    Frames(1, 7.6f);
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, false, false, false}));
    Frames(1);
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, false, false}));
    runtime->time().maximumDeltaTime = 1.0f / 3.0f;
    StartMatch(0);
    Frames(1);
    GameController::remainingGameTime = 10.2f;
    Frames(1, 0.3333f);  // to 9.87: the 10-second warning
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, false, false, false}));
    // The added sixtieth is used up by the next frame, which leaves the clock at 2.6.
    GameController::remainingGameTime = 2.6f + 1.0f / 60.0f;
    Frames(1);  // to 2.6: the 3-second mark is passed, and it sounds now, the 2-second one waits
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, false, false}));
    Frames(1);
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, false, false})) << "2.58 s left: no new mark";
    // Two marks are still open at 0.9 s, so they take two frames.
    GameController::remainingGameTime = 0.9f;
    Frames(1);
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, true, false})) << "one warning per frame at most";
    Frames(1);
    EXPECT_EQ(flags(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FALSE(GameController::isGameFinished);
}

TEST_F(MatchFlow, CountdownEndsOnTheFirstFrameAtZeroAndSlowsTimeThenShowsThePanel) {
    StartMatch(0);
    Frames(1);
    // One and a half frames of time: the first step leaves half a frame, the second reaches zero.
    GameController::remainingGameTime = 1.5f / 60.0f;
    Frames(1);
    EXPECT_FALSE(GameController::isGameFinished);
    Frames(1);
    EXPECT_TRUE(GameController::isGameFinished);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_EQ(ProfileStore::ReadInt("TotalPlayTime"), 0);
    // 0.3 scaled seconds at a tenth of the speed: about three real seconds.
    Frames(170);
    EXPECT_FALSE(runtime->Find("GameoverPanel"));
    // 0.3 s at a tenth of the speed is 3 s, or 180 frames; 170 stops short of that and 190 is past
    // it.
    Frames(20);
    EXPECT_TRUE(runtime->Find("GameoverPanel"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MatchFlow, ASecondEndDuringTheSlowedFinishIsIgnored) {
    StartMatch(0);
    Frames(10);
    GameController::remainingGameTime = 0.001f;
    Frames(1);
    ASSERT_TRUE(GameController::isGameFinished);
    // Read before the second ending, so paying again would show as a difference.
    const int playTime = ProfileStore::ReadInt("TotalPlayTime");
    Player()->Die();  // the player's death during the finish calls Gameover(3) once more
    Frames(200);
    EXPECT_EQ(ProfileStore::ReadInt("TotalPlayTime"), playTime) << "the match was paid once";
    EXPECT_TRUE(runtime->Find("GameoverPanel"));
}

TEST_F(MatchFlow, CountUpNeverEndsTheMatchAndWarnsEveryMinute) {
    StartMatch(1);
    Frames(1);
    // One frame later the clock reads about 240.007, past four whole minutes. Four frames are
    // stepped because one frame gives one warning.
    GameController::timeSpentInGame = 239.99f;
    Frames(4);
    EXPECT_EQ(GameController::instance->timerWarningFlags, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FALSE(GameController::isGameFinished);
}

TEST_F(MatchFlow, ClockLabelIsMinutesColonSecondsWithoutPadding) {
    struct Case { float t; const char* text; };
    // Fractions are cut, not rounded: 59.99 stays 0:59, and 65.7 is one minute and 5 seconds,
    // written 1:5.
    const Case cases[] = {{65.7f, "1:5"}, {0.5f, "0:0"}, {59.99f, "0:59"}, {120, "2:0"}, {600.2f, "10:0"}};
    for (const Case& c : cases) EXPECT_EQ(GameController::FormatClock(c.t), c.text) << c.t;
}

TEST_F(MatchFlow, NewSnakesStartLongerByAFifteenthOfTheLeader) {
    StartMatch(0);
    Frames(1);
    IngameLeaderboardManager& board = *IngameLeaderboardManager::instance;
    GameController& gc = *GameController::instance;
    struct Case { int top; int extra; };
    // Whole-number division by 15: 14 gives 0, 149 gives 9 and 300 gives 20. The 5 added below is
    // the starting length of mode 0.
    for (Case c : {Case{14, 0}, Case{15, 1}, Case{149, 9}, Case{300, 20}}) {
        board.leaderboardItemData.clear();
        board.leaderboardItemData.emplace_back(c.top, nullptr);
        gc.UpdateMinimumBodyparts();
        EXPECT_EQ(GameController::minimumSnakeBodyparts, c.extra) << c.top;
        EXPECT_EQ(GameController::GetInitialBodyparts(), 5 + c.extra);
    }
    // The last case left 20, so a reset to 0 on an empty ranking would be noticed.
    board.leaderboardItemData.clear();
    gc.UpdateMinimumBodyparts();
    EXPECT_EQ(GameController::minimumSnakeBodyparts, 20) << "an empty ranking leaves it as it was";
}
