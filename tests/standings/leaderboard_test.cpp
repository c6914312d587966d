// Ranking, row colours, the player's own row and a field of fewer than ten snakes.
#include <string>
#include <vector>

#include "standings/standings_world.hpp"

namespace standings_tests {
namespace {

// Checks the board's rows, its full ranking and its update event against snakes of known lengths.
// A test adds snakes, refreshes the board, then reads the rows through RowAt, the ranking through
// leaderboardItemData and the event count through raised. Rows and ranking can disagree: with
// fewer than ten snakes the ranking is rebuilt while the rows stay and no event is raised.
class Leaderboard : public StandingsWorld {};

struct RankCase {
    const char* name;
    int playerLength;
    bool finished;
    // Expected rows 1 and 10: who and in which colour; the player's row, if any, in green.
    std::string first, tenth;
    // When the player takes the last row, tenthRank is the row number and not the place in the
    // field: at length 20 the ten bots from 30 to 21 are all ahead, yet the row says 10.
    int tenthRank, tenthScore;
    bool tenthGreen;
};

TEST_F(Leaderboard, RowsRankByLengthWithTierColoursAndThePlayerInGreen) {
    // Bots of lengths 30, 29, …, 19 (Bot-30 … Bot-19); the player slots in by its length.
    const RankCase cases[] = {
        {"player first", 40, false, "You", "Bot-22", 10, 22, false},
        {"player fifth", 27, false, "Bot-30", "Bot-22", 10, 22, false},
        {"player eleventh, strictly below the tenth: the last row is the player's", 20, false, "Bot-30", "You", 10, 20, true},
        {"player tied with the tenth: not listed", 21, false, "Bot-30", "Bot-21", 10, 21, false},
        {"after the match the plain top ten", 5, true, "Bot-30", "Bot-21", 10, 21, false},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so each case tears that world down and builds a new
        // one; snakes, rows and the event count start afresh.
        TearDown();
        SetUp();
        for (int len = 30; len >= 19; --len) AddSnake("Bot-" + std::to_string(len), len);
        // Made last, the player comes after a bot of its own length (the order of equals is open).
        AddSnake("You", c.playerLength, true);
        // This has to follow SetUp, which puts the flag back to false.
        GameController::isGameFinished = c.finished;
        board->UpdateLeaderboardData();
        const Row first = RowAt(0), tenth = RowAt(9);
        EXPECT_EQ(first.rank, 1);
        EXPECT_EQ(first.name, c.first);
        EXPECT_EQ(first.color, c.first == "You" ? kGreen : kGold) << "a leading player is green, not gold";
        EXPECT_EQ(RowAt(1).color, kSilver) << "tier colours go by row";
        EXPECT_EQ(tenth.rank, c.tenthRank);
        EXPECT_EQ(tenth.name, c.tenth);
        EXPECT_EQ(tenth.score, c.tenthScore);
        EXPECT_EQ(tenth.color, c.tenthGreen || c.tenth == "You" ? kGreen : kPlain);
        // The starting bound is above every length used here. Equal neighbours pass, since a tie
        // keeps the order descending.
        int previous = 1 << 30;
        for (std::size_t i = 0; i < board->leaderboardItemData.size(); ++i) {
            EXPECT_LE(board->leaderboardItemData[i].score, previous);
            previous = board->leaderboardItemData[i].score;
        }
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(Leaderboard, RowsShowRankNameAndLengthAndThePlayersTrueRankIsKept) {
    // Bots of 21 down to 10 and a player of 17 put the player inside the ten rows, which end at
    // length 13.
    for (int len = 10; len < 22; ++len) AddSnake("Bot-" + std::to_string(len), len);
    Snake& player = AddSnake("You", 17, true);
    board->UpdateLeaderboardData();
    for (std::size_t i = 0; i < 10; ++i) {
        const Row row = RowAt(i);
        EXPECT_EQ(row.rank, static_cast<int>(i) + 1);
        const engine::Color expected = row.name == "You" ? kGreen : i == 0 ? kGold : i == 1 ? kSilver : i == 2 ? kBronze : kPlain;
        EXPECT_EQ(row.color, expected) << row.name;
    }
    EXPECT_EQ(board->GetPlayerRank(), 6);  // 21, 20, 19, 18, then 17 twice
    EXPECT_EQ(board->GetRankByObject(&player), IngameLeaderboardManager::playerRank);
    EXPECT_EQ(board->GetRankByObject(nullptr), -1);
    EXPECT_EQ(board->GetTopPlayer()->name, "Bot-21");
}

TEST_F(Leaderboard, WithFewerThanTenSnakesTheRowsStayButTheRankingMovesOn) {
    std::vector<Snake*> snakes;
    for (int len = 1; len <= 10; ++len) snakes.push_back(&AddSnake("Bot-" + std::to_string(len), len));
    board->UpdateLeaderboardData();
    ASSERT_EQ(raised, 1);
    ASSERT_EQ(RowAt(0).name, "Bot-10");
    runtime->Destroy(snakes.back()->objectHandle());
    Frames(1);
    // The shortest snake becomes the longest, so a rebuilt ranking must differ from the rows,
    // which still show Bot-10 first.
    SetLength(*snakes[0], 50);
    board->UpdateLeaderboardData();
    EXPECT_EQ(raised, 1) << "no event from a short field";
    EXPECT_EQ(RowAt(0).name, "Bot-10") << "the rows keep what they showed";
    ASSERT_EQ(board->leaderboardItemData.size(), 9u);
    EXPECT_EQ(board->GetTopPlayer()->name, "Bot-1") << "the ranking itself is rebuilt";
}

TEST_F(Leaderboard, RefreshesOnItsOwnEverySecondFromHalfASecondAndOnKeyI) {
    for (int len = 1; len <= 10; ++len) AddSnake("Bot-" + std::to_string(len), len);
    Frames(12);  // past 0.5 s after the board's first frame
    EXPECT_EQ(raised, 1);
    // SetUp ran 20 frames, so this stops at frame 90, or 1.5 s, just before the second refresh;
    // the next two frames take it past that point.
    Frames(58);
    EXPECT_EQ(raised, 1);
    Frames(2);
    EXPECT_EQ(raised, 2);
    engine::Input::State().OnKey(engine::KeyCode::I, true);
    Frames(1);
    // The fixture does not release held keys, so the test does it here to keep the key from
    // staying down.
    engine::Input::State().OnKey(engine::KeyCode::I, false);
    engine::Input::State().EndFrame();
    EXPECT_EQ(raised, 3);
}

}  // namespace
}  // namespace standings_tests
