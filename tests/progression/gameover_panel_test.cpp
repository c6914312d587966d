// The game-over panel: prize coins, best score, experience and level, the elimination place, and
// its two buttons, in the real match scene.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bots/bot_spawner.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/prefs/prefs_file.hpp"
#include "engine/ui/button.hpp"
#include "match/snake.hpp"
#include "progression/gameover_panel.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "support/match_fixture.hpp"

using Zendrik::GameController;
using Zendrik::GameoverPanel;
using Zendrik::ProfileStore;

TEST(GameoverPrize, WorkedExamples) {
    // The figures fit 1.7 coins a point, times 3 for first place and 2 for second, with the
    // fraction dropped at the very end. For 57 points in first place, 57 x 1.7 x 3 = 290.7 gives
    // 290; dropping the fraction after 57 x 1.7 = 96.9 would give 288. Seven points in fourth
    // place make 11.9, paid as 11.
    const struct {
        std::int32_t score, rank, coins;
    } table[] = {
        {10, 1, 51}, {57, 1, 290}, {100, 2, 340}, {100, 3, 170}, {7, 4, 11}, {0, 1, 0},
        {10, 25, 17},
        {10, -1, 17},  // never ranked: paid as an ordinary place, not five times over
    };
    for (const auto& row : table)
        EXPECT_EQ(GameoverPanel::PrizeCoins(row.score, row.rank), row.coins) << row.score << " at " << row.rank;
}

TEST(GameoverPrize, XpBonusRewardsEveryRankedPlace) {
    const struct {
        std::int32_t rank, bonus;
    } table[] = {{1, 100}, {2, 90}, {5, 60}, {9, 20}, {10, 10}, {11, 10}, {40, 10}, {-1, 0}};
    // The bonus falls by 10 a place, from 100 for first to 10 for tenth, and stays at 10 for lower
    // places. A player who was never ranked gets none, so a match is worth 150 at best and 50 at
    // least.
    for (const auto& row : table) {
        EXPECT_EQ(GameoverPanel::XpPlaceBonus(row.rank), row.bonus) << row.rank;
        EXPECT_EQ(GameoverPanel::MatchXp(row.rank), 50 + row.bonus) << row.rank;
    }
}

class GameoverPanelScene : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // The count is a static that other tests share, so its value is kept here and put back in
        // TearDown.
        savedSnakeCount_ = GameController::defaultSnakeCount;
        GameController::defaultSnakeCount = 0;  // the place is set by the test
    }
    void TearDown() override {
        // The match is taken down first, so the old count returns when this scene no longer needs
        // its own.
        MatchFixture::TearDown();
        GameController::defaultSnakeCount = savedSnakeCount_;
    }
    /// Ends a fresh match with the player at `rank` (−1: never ranked) and `score`, and lets the
    /// panel fill itself.
    void EndAt(std::int32_t rank, std::int32_t score, int mode = 0) {
        StartMatch(mode);
        Frames(3);
        // The panel's instance is still null during play, which lets a later non-null one prove
        // that the match has ended.
        ASSERT_EQ(GameoverPanel::instance, nullptr) << "the panel wakes only at the end";
        auto* board = Zendrik::IngameLeaderboardManager::instance;
        // Stops the calls the board has scheduled for itself, so they do not replace the ranking
        // built by hand below.
        board->CancelInvoke();
        board->leaderboardItemData.clear();
        // The place is the position in this list. For rank 3, two entries of 1000 points without a
        // snake go in front of the player's; for -1 the list stays empty and the player is not
        // found in it.
        if (rank >= 1) {
            for (std::int32_t i = 1; i < rank; ++i) board->leaderboardItemData.emplace_back(1000, nullptr);
            board->leaderboardItemData.emplace_back(score, Player());
        }
        GameController::instance->Gameover(0);
        // Set after the end of the match but before the next frame, so this is the score the panel
        // finds when it fills itself.
        GameController::playerScore = score;
        Frames(3);
        ASSERT_NE(GameoverPanel::instance, nullptr);
    }
    // Usable only after the match has ended, because there is no instance to follow before that.
    GameoverPanel& Panel() const { return *GameoverPanel::instance; }
    static std::string Text(const engine::Ref<engine::ui::TextLabel>& label) { return label->text; }

private:
    std::int32_t savedSnakeCount_ = 0;
};

TEST_F(GameoverPanelScene, PaysThePrizeAndTheExperienceOfThePlace) {
    const struct {
        std::int32_t rank, score, coinsBefore, xpBefore;
        const char* place;
        std::int32_t prize, xpAfter;
    } cases[] = {
        {1, 57, 0, 0, "1", 290, 150},    {2, 100, 40, 10, "2", 340, 150}, {3, 100, 0, 0, "3", 170, 130},
        {4, 7, 5, 0, "4", 11, 120},      {10, 10, 0, 0, "10", 17, 60},    {12, 10, 0, 0, "12", 17, 60},
        {-1, 10, 0, 0, "-", 17, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "place " << c.rank << ", score " << c.score);
        // A new store for each case, so the coins and experience of one match do not add to the
        // next.
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("PlayerCoins", c.coinsBefore);
        ProfileStore::WriteInt("PlayerCurrentXP", c.xpBefore);
        // Capturing begins before the match ends, because the panel writes its line while it fills
        // itself.
        engine::log::Capture log;
        EndAt(c.rank, c.score);
        EXPECT_EQ(Text(Panel().rankUI), c.place);
        EXPECT_EQ(Text(Panel().scoreUI), std::to_string(c.score));
        EXPECT_EQ(Text(Panel().prizeCoinUI), std::to_string(c.prize));
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), c.coinsBefore + c.prize);
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCurrentXP", 0), c.xpAfter);
        EXPECT_TRUE(log.Contains("Prize coin saved! ===> " + std::to_string(c.coinsBefore) + " + " + std::to_string(c.prize)));
    }
}

TEST_F(GameoverPanelScene, KeepsTheBestScoreOnlyWhenStrictlyBeaten) {
    // An empty optional means that no best score is saved at all. A first score of 0 does not beat
    // the assumed 0, so the key must still be absent afterwards; an equal score of 20 against 20
    // is no new best either.
    const struct {
        std::optional<std::int32_t> saved;
        std::int32_t score;
        std::optional<std::int32_t> bestAfter;
        bool newBest;
    } cases[] = {
        {std::nullopt, 0, std::nullopt, false},  // a first match scoring 0 sets no best
        {std::nullopt, 3, 3, true},
        {19, 20, 20, true},
        {20, 20, 20, false},
        {21, 20, 21, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score);
        ProfileStore::UseInMemoryOnly();
        if (c.saved) ProfileStore::WriteInt("SavedBestScore", *c.saved);
        engine::log::Capture log;
        EndAt(1, c.score);
        EXPECT_TRUE(log.Contains("CurrentScore/SavedBestScore: " + std::to_string(c.score) + "/" +
                                 std::to_string(c.saved.value_or(0))));
        // Reading alone gives 0 both for a missing best and for a saved 0, so the presence of the
        // key is checked as well.
        EXPECT_EQ(ProfileStore::Contains("SavedBestScore"), c.bestAfter.has_value());
        EXPECT_EQ(ProfileStore::ReadInt("SavedBestScore", 0), c.bestAfter.value_or(0));
        Frames(80);  // 1.35 s after the panel filled itself
        EXPECT_FALSE(Panel().newBestUI->activeSelf()) << "the mark waits a moment";
        // Twelve more frames add 0.2 s and bring the time to about 1.55 s, so the mark has to
        // appear between the two checks.
        Frames(12);
        EXPECT_EQ(Panel().newBestUI->activeSelf(), c.newBest);
    }
}

TEST_F(GameoverPanelScene, ShowsTheLevelOfTheNewTotal) {
    // With 50 XP added, 149 becomes 199 and stays one short of level 2, while 150 becomes 200 and
    // reaches it. The numbers shown are the whole total against the next limit, so the bar stands
    // at 200 / 500 = 0.4 and not at the start. A negative total is shown as it is, but the bar
    // stops at 0.
    const struct {
        std::int32_t xpBefore;
        const char* level;
        const char* xp;
        float bar;
    } cases[] = {
        {149, "1", "199/200", 0.995f},
        {150, "2", "200/500", 0.4f},
        {76649, "9", "76699/76700", 76699.0f / 76700.0f},
        {76650, "10", "76700/1000000", 0.0767f},
        {-500, "1", "-450/200", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("PlayerCurrentXP", c.xpBefore);
        EndAt(-1, 4);  // unranked: 50 XP
        EXPECT_EQ(Text(Panel().currentLevelUI), c.level);
        EXPECT_EQ(Text(Panel().xpUI), c.xp);
        EXPECT_FLOAT_EQ(Panel().xpBarUI->fillAmount(), c.bar);
    }
}

TEST_F(GameoverPanelScene, SavesTheResultsOnceEvenWhenShownAgain) {
    EndAt(2, 30);
    const std::int32_t coins = ProfileStore::ReadInt("PlayerCoins", 0);
    const std::int32_t xp = ProfileStore::ReadInt("PlayerCurrentXP", 0);
    // 30 points in second place: 30 x 1.7 x 2 = 102. The exact sum shows that one payment has been
    // made before the panel is hidden.
    ASSERT_EQ(coins, 102);
    // Hiding and showing the panel activates it a second time, and that must not pay again.
    Panel().gameObject().SetActive(false);
    Frames(2);
    Panel().gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), coins);
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCurrentXP", 0), xp);
}

TEST_F(GameoverPanelScene, EliminationShowsThePlaceAmongTheSurvivors) {
    // Bots alive at the player's end, one of which dies before the panel fills in.
    for (const auto& [alive, place] : {std::pair{4, "4"}, std::pair{1, "1"}}) {
        SCOPED_TRACE(alive);
        StartMatch(4);
        Frames(1);
        // The test needs a spawner to hold its survivors, so one is made if the match has not
        // brought its own.
        if (!Zendrik::BotSpawner::instance) runtime->CreateObject("BotSpawner").AddComponent<Zendrik::BotSpawner>();
        Zendrik::BotSpawner& spawner = *Zendrik::BotSpawner::instance;
        // Survivors the test controls, in place of whatever the spawner has made so far.
        spawner.StopAllCoroutines();
        // Emptied after the coroutines are stopped, so that no new bot joins the survivors counted
        // below.
        spawner.availableBotsInGame.clear();
        std::vector<engine::GameObject*> survivors;
        for (int i = 0; i < alive; ++i) {
            survivors.push_back(&runtime->CreateObject("Survivor"));
            spawner.availableBotsInGame.push_back(survivors.back()->handle());
        }
        GameController::instance->Gameover(0);
        // Deleted after the end of the match but before a frame has run. The expected place
        // therefore follows the count at the panel's first frame, not the count when the player
        // died.
        spawner.DeleteBot(survivors.back());
        Frames(3);
        ASSERT_NE(GameoverPanel::instance, nullptr);
        EXPECT_EQ(Text(Panel().battleRoyaleRankUI), place);
        EXPECT_TRUE(Panel().battleRoyaleGroup->activeSelf());
        EXPECT_FALSE(Panel().normalScoreGroup->activeSelf());
        // The ordinary place is filled in as well, from the leaderboard's rank and independent of
        // the survivors.
        EXPECT_EQ(Text(Panel().rankUI), GameoverPanel::PlaceText(Zendrik::IngameLeaderboardManager::playerRank));
        spawner.DeleteBot(survivors.front());
        Frames(2);
        EXPECT_EQ(Text(Panel().battleRoyaleRankUI), place) << "filled once, on the panel's first frame";
    }
}

TEST_F(GameoverPanelScene, ButtonsPlayAgainOrGoToTheMenu) {
    EndAt(1, 5);
    // The handle turns empty once its object is destroyed, which is how the test knows that the
    // replay built a new match and did not reuse the old one.
    const engine::ObjectHandle match = GameController::instance->objectHandle();
    runtime->Find("PlayAgainButton")->GetComponent<engine::ui::Button>()->onClick.Raise();
    Frames(2);
    EXPECT_FALSE(match);
    EXPECT_EQ(runtime->activeSceneName(), "Game");
    // One game is counted for the match started by EndAt and one for the replay.
    EXPECT_EQ(ProfileStore::ReadInt("GamesPlayed", 0), 2);
    EXPECT_EQ(GameController::gameModeID, 0);
    EXPECT_EQ(GameoverPanel::instance, nullptr) << "the new match's panel waits for its end";

    // The second match is ended as well, because the menu button belongs to a panel that wakes
    // only then.
    GameController::instance->Gameover(0);
    Frames(3);
    ASSERT_NE(GameoverPanel::instance, nullptr);
    runtime->Find("MenuButton")->GetComponent<engine::ui::Button>()->onClick.Raise();
    Frames(2);
    EXPECT_EQ(runtime->activeSceneName(), "Menu");
    EXPECT_EQ(GameController::instance, nullptr);
}

// The rewards are one saved record: a profile cut anywhere inside it holds all of them or none.
TEST_F(GameoverPanelScene, RewardsAreSavedWholeOrNotAtAll) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dirTemplate[] = "/tmp/sa-rewards-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::filesystem::path file = std::filesystem::path(dirTemplate) / "profile.dat";
    ProfileStore::Open(file);
    ProfileStore::WriteInt("PlayerCoins", 40);
    ProfileStore::MakeDurable();
    StartMatch(0);
    Frames(3);
    ProfileStore::MakeDurable();  // as the scene load did
    GameController::instance->Gameover(0);
    // Measured after the match has ended but before the frames in which the panel pays. The bytes
    // added beyond this size are therefore the ones that carry the rewards.
    const std::uintmax_t before = std::filesystem::file_size(file);
    GameController::playerScore = 30;
    Frames(3);
    ASSERT_NE(GameoverPanel::instance, nullptr);
    std::ifstream in(file, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without growth there would be no record to cut, and the loop would prove nothing.
    ASSERT_GT(whole.size(), before);
    // The cuts run from none of the added bytes to all of them, one byte at a time, so a split at
    // any point inside the record is tried.
    for (std::size_t cut = before; cut <= whole.size(); ++cut) {
        const std::filesystem::path copy = std::filesystem::path(dirTemplate) / "cut.dat";
        // The temporary stream closes at the end of this statement, so the shortened copy is
        // complete on disk before it is loaded.
        std::ofstream(copy, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(cut));
        engine::prefs::PrefsFile loaded(copy);
        const auto* coins = loaded.Find("PlayerCoins");
        // The profile started with 40 coins, so a larger number means that the prize was read.
        const bool paid = coins && std::get<std::int32_t>(*coins) > 40;
        // Experience and best score had not been saved before the match ended, so their presence
        // alone tells whether the record was taken. All three have to agree, and they may appear
        // only at the full length.
        EXPECT_EQ(paid, loaded.Find("PlayerCurrentXP") != nullptr) << "cut at byte " << cut;
        EXPECT_EQ(paid, loaded.Find("SavedBestScore") != nullptr) << "cut at byte " << cut;
        EXPECT_EQ(paid, cut == whole.size()) << "cut at byte " << cut;
    }
    // The store leaves the file before the directory is removed.
    ProfileStore::UseInMemoryOnly();
    std::filesystem::remove_all(dirTemplate);
}

TEST(GameoverCause, SaysWhatEndedTheMatchInAFewWords) {
    using Kind = Zendrik::DeathCause::Kind;
    using End = Zendrik::MatchRecord::End;
    // Leaving out the rival gives an empty name, which is the case of a rival without one.
    auto cause = [](Kind kind, std::string rival = {}) {
        Zendrik::DeathCause c;
        c.kind = kind;
        c.rivalName = std::move(rival);
        return c;
    };
    // The line depends on the cause and on the way the match ended: with no cause it is the
    // winner's line when the last rival is gone, and empty while the match is still running. Names
    // are put in unchanged, markup included.
    const struct {
        Zendrik::DeathCause cause;
        End end;
        std::string text;
    } table[] = {
        {cause(Kind::RivalBody, "Falcon"), End::PlayerDied, "Eaten by Falcon"},
        {cause(Kind::RivalHead, "Pixie"), End::PlayerDied, "Head-on with Pixie"},
        {cause(Kind::RivalBody, "<color=red>Fox</color>"), End::PlayerDied, "Eaten by <color=red>Fox</color>"},
        {cause(Kind::RivalBody), End::PlayerDied, "Eaten by a rival"},  // a rival without a name
        {cause(Kind::Border), End::PlayerDied, "You hit the border"},
        {cause(Kind::Clock), End::Clock, "Time's up! You made it to the end"},
        {cause(Kind::None), End::LastRivalGone, "Last snake standing!"},
        {cause(Kind::Other), End::PlayerDied, "Your snake is out"},
        {cause(Kind::None), End::Running, ""},
    };
    for (const auto& row : table) EXPECT_EQ(GameoverPanel::CauseText(row.cause, row.end), row.text) << row.text;
}

TEST_F(GameoverPanelScene, ShowsTheRivalWhoseBodyThePlayerRanInto) {
    // This test needs real rivals, so it overrides the fixture's 0; TearDown restores the count
    // that was there before.
    GameController::defaultSnakeCount = 3;
    StartMatch(1, 7);
    // Gives the match time to bring in its bots, one of which is then found by its tag.
    Frames(90);
    engine::GameObject* botHead = runtime->FindWithTag("BotHead");
    ASSERT_NE(botHead, nullptr);
    auto* bot = botHead->GetComponent<Zendrik::Snake>();
    // A name as a player might type it, markup and all, and far too long for the line.
    const std::string name = "<b>Falcon</b>" + std::string(10000, 'x');
    bot->nickname = name;
    // The contact is passed straight to the player's handler with the collider of one of the bot's
    // body parts, so no steering is needed and the result does not hang on where the snakes are.
    Player()->OnTriggerEnter(*bot->bodyParts.at(1).Get()->GetComponent<engine::Collider>());
    // The panel does not have to be there at once after the death, so the loop waits up to 600
    // frames and stops as soon as it appears.
    for (int i = 0; i < 600 && !GameoverPanel::instance; ++i) Frames(1);
    ASSERT_NE(GameoverPanel::instance, nullptr);
    Frames(2);
    engine::ui::TextLabel& cause = *Panel().causeUI;
    // The label keeps the name at full length; fitting it on the line is left to the display and
    // not done by cutting the text.
    EXPECT_EQ(cause.text, "Eaten by " + name);
    EXPECT_FALSE(cause.richText) << "a typed name is shown as typed";
    EXPECT_TRUE(cause.fitOneLine) << "a long name must not push the panel's layout";
}
