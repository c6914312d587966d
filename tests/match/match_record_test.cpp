// What ended each snake's life and how the match ended, as the match record keeps it.
#include <cmath>
#include <vector>

#include "bots/bot_controller.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/colliders.hpp"
#include "match/match_record.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using Kind = DeathCause::Kind;
using testing_support::MatchFixture;

namespace {

// Fixture for the record tests. They drive a match to its end or to a contact and then read the
// static MatchRecord, which still holds the finished match.
class MatchRecordTest : public MatchFixture {
protected:
    void TearDown() override {
        // The match length is static and one test cuts it to 3 seconds; without this, later
        // matches in the same process would be that short too.
        GameController::totalGameTime = 120;
        MatchFixture::TearDown();
    }
    /// Steps until the match has ended, at most `limit` frames; false when it has not.
    bool FramesUntilTheEnd(int limit) {
        // The end is checked before each step, so stepping stops on the very frame that ended the
        // match. Callers rely on this when they compare frame numbers.
        for (int i = 0; i < limit && MatchRecord::end() == MatchRecord::End::Running; ++i) Frames(1);
        return MatchRecord::end() != MatchRecord::End::Running;
    }
    // The object must carry a collider, since the result is dereferenced at once.
    static engine::Collider& VolumeOf(engine::GameObject& o) { return *o.GetComponent<engine::Collider>(); }
    // Needs a snake with at least two entries in bodyParts; index 1 stands for its body in the
    // contact tests.
    static engine::Collider& SegmentOf(Snake& s) { return VolumeOf(*s.bodyParts.at(1).Get()); }
    /// The player was sampled once for every whole second up to the end, and nothing after it.
    static void ExpectLengthsUpToTheEnd() {
        const auto& lengths = MatchRecord::lengthPerSecond();
        // Second 0 is sampled as well, hence the added one: a match that ends at 2.98 s has
        // samples for 0, 1 and 2, which is 3.
        EXPECT_EQ(lengths.size(), static_cast<std::size_t>(std::floor(MatchRecord::endSeconds())) + 1);
        EXPECT_GT(lengths.back(), 0);
    }
};

TEST_F(MatchRecordTest, ThePlayerSteeredIntoTheBorderDiesOfTheBorder) {
    StartMatch(1);  // endless: only the player's death ends it
    // 150 frames are 2.5 seconds, the lower bound that the time of death is held to further down.
    Frames(150);
    PlayerController* player = Player();
    ASSERT_NE(player, nullptr);
    // While it runs, the record gives the match so far.
    EXPECT_EQ(MatchRecord::end(), MatchRecord::End::Running);
    EXPECT_EQ(MatchRecord::playerCause().kind, Kind::None);
    EXPECT_EQ(MatchRecord::score(), player->GetBodypartsCount());
    EXPECT_EQ(MatchRecord::lengthPerSecond().size(), static_cast<std::size_t>(MatchRecord::endSeconds()) + 1);
    // Placed 1.5 units inside the right edge and turned to heading 0, which points along +x, the
    // snake runs into the border by itself.
    player->transform().SetPosition({GameController::maximumFieldX - 1.5f, 0, 0});
    player->transform().SetEulerZ(0);
    ASSERT_TRUE(FramesUntilTheEnd(120));

    EXPECT_EQ(MatchRecord::end(), MatchRecord::End::PlayerDied);
    const DeathCause& cause = MatchRecord::playerCause();
    EXPECT_EQ(cause.kind, Kind::Border);
    EXPECT_TRUE(cause.rivalName.empty());
    EXPECT_FALSE(cause.rival);
    EXPECT_GT(cause.seconds, 2.5f);
    // Holds only because no frame was stepped after the one in which the player died.
    EXPECT_EQ(cause.frame, engine::Time::frameCount());
    EXPECT_EQ(MatchRecord::endSeconds(), cause.seconds);
    EXPECT_EQ(MatchRecord::score(), GameController::playerScore);
    EXPECT_EQ(MatchRecord::place(), IngameLeaderboardManager::playerRank);
    EXPECT_GE(MatchRecord::place(), 1);
    ExpectLengthsUpToTheEnd();
    // The player's death ends the match, so it must be the last one filed, whatever bots died
    // earlier.
    ASSERT_FALSE(MatchRecord::deaths().empty());
    EXPECT_TRUE(MatchRecord::deaths().back().victimIsPlayer);
}

TEST_F(MatchRecordTest, AMatchThatRunsOutOfTimeEndsEverySnakeByTheClockAndThenStopsCounting) {
    // Set before StartMatch, so that the match begins with the short clock.
    GameController::totalGameTime = 3;
    StartMatch(0);
    ASSERT_TRUE(FramesUntilTheEnd(400));
    // Counted after the end: the bots still present are those the clock ended, and each must have
    // its own entry.
    const std::size_t alive = Bots().size();

    EXPECT_EQ(MatchRecord::end(), MatchRecord::End::Clock);
    EXPECT_EQ(MatchRecord::playerCause().kind, Kind::Clock);
    EXPECT_EQ(MatchRecord::BotDeaths(Kind::Clock), static_cast<std::int32_t>(alive));
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(alive, 10u);
    // The tolerance is three frames of a sixtieth of a second.
    EXPECT_NEAR(MatchRecord::endSeconds(), 3.0f, 0.05f);
    EXPECT_GE(MatchRecord::place(), 1);
    ExpectLengthsUpToTheEnd();

    // The slowed finish and the panel are after the end: deaths there are not part of the match.
    const auto deaths = MatchRecord::deaths().size();
    // During a running match these calls would be filed as Other, so that count must still be zero
    // afterwards.
    for (BotController* bot : Bots()) bot->Die();
    Frames(120);
    EXPECT_EQ(MatchRecord::deaths().size(), deaths);
    EXPECT_EQ(MatchRecord::BotDeaths(Kind::Other), 0);
}

enum class Victim { Player, Bot };
// The Rival values mean a bot other than the victim; the Player values are used when the victim is
// a bot.
enum class Touches { RivalBody, RivalHead, PlayerBody, PlayerHead, Border };

// One contact to stage and what the record must say about it. The field kills is the expected rise
// of the player's kill count, not its total.
struct ContactCase {
    const char* name;
    Victim victim;
    Touches touches;
    Kind kind;
    bool byPlayer;  // the rival is the player's snake
    int kills;
};

TEST_F(MatchRecordTest, EachContactThatKillsFilesItsCauseAndTheRivalsName) {
    const ContactCase cases[] = {
        {"the player into a bot's body", Victim::Player, Touches::RivalBody, Kind::RivalBody, false, 0},
        {"the player into a bot's head", Victim::Player, Touches::RivalHead, Kind::RivalHead, false, 0},
        {"the player into the border", Victim::Player, Touches::Border, Kind::Border, false, 0},
        {"a bot into the player's body: a kill", Victim::Bot, Touches::PlayerBody, Kind::RivalBody, true, 1},
        {"a bot into the player's head: no kill", Victim::Bot, Touches::PlayerHead, Kind::RivalHead, true, 0},
        {"a bot into another bot's body", Victim::Bot, Touches::RivalBody, Kind::RivalBody, false, 0},
        {"a bot into another bot's head", Victim::Bot, Touches::RivalHead, Kind::RivalHead, false, 0},
        {"a bot into the border", Victim::Bot, Touches::Border, Kind::Border, false, 0},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new match, since the one before may have ended with the player's death.
        // Mode 1 has no clock that could end it meanwhile.
        StartMatch(1, 7);
        Frames(90);
        PlayerController* player = Player();
        std::vector<BotController*> bots = Bots();
        ASSERT_NE(player, nullptr);
        // bots[0] may be the victim and bots[1] the rival, so two are needed.
        ASSERT_GE(bots.size(), 2u);
        Snake& victim = c.victim == Victim::Player ? static_cast<Snake&>(*player) : *bots[0];
        // Null for the border only. With a bot as victim the rival is the player or bots[1], never
        // the victim itself.
        Snake* rival = c.touches == Touches::Border ? nullptr
                       : c.touches == Touches::PlayerBody || c.touches == Touches::PlayerHead
                           ? static_cast<Snake*>(player)
                           : bots[1];
        // A head is the collider on the snake's own object and a body is one of its segments. The
        // border case is settled first, so the null rival is not dereferenced.
        engine::Collider& touched = c.touches == Touches::Border ? VolumeOf(*runtime->Find("Border-Left"))
                                    : c.touches == Touches::RivalHead || c.touches == Touches::PlayerHead
                                        ? VolumeOf(rival->gameObject())
                                        : SegmentOf(*rival);
        // Identity, name and counts are taken before the contact, because the victim dies in it.
        const engine::ObjectHandle victimObject = victim.objectHandle();
        const std::string victimName = victim.GetNickname();
        const std::int32_t killsBefore = MatchRecord::kills();
        const std::int32_t botDeathsBefore = MatchRecord::BotDeaths(c.kind);
        const std::size_t deathsBefore = MatchRecord::deaths().size();

        // The handler is called directly and no frame is stepped before the checks, so both snakes
        // can still be asked for their handles and names.
        victim.OnTriggerEnter(touched);
        // A second contact in the same step does not change what ended it.
        if (c.touches != Touches::Border) victim.OnTriggerEnter(VolumeOf(*runtime->Find("Border-Left")));

        // Exactly one more entry: the second contact must neither add a death nor replace the
        // first cause.
        ASSERT_EQ(MatchRecord::deaths().size(), deathsBefore + 1);
        const MatchRecord::Death& death = MatchRecord::deaths().back();
        EXPECT_EQ(death.victim, victimObject);
        EXPECT_EQ(death.victimName, victimName);
        EXPECT_EQ(death.cause.kind, c.kind);
        EXPECT_EQ(death.cause.rivalIsPlayer, c.byPlayer);
        if (rival) {
            EXPECT_EQ(death.cause.rival, rival->objectHandle());
            EXPECT_EQ(death.cause.rivalName, rival->GetNickname());
            EXPECT_FALSE(death.cause.rivalName.empty());
        } else {
            EXPECT_FALSE(death.cause.rival);
        }
        // Of the eight cases only a bot running into the player's body raises the count; a head-on
        // contact does not.
        EXPECT_EQ(MatchRecord::kills(), killsBefore + c.kills);
        if (c.victim == Victim::Player) {
            EXPECT_EQ(MatchRecord::playerCause().kind, c.kind);
            EXPECT_EQ(MatchRecord::end(), MatchRecord::End::PlayerDied);
        } else {
            // Compared with the count from before, since bots may have died on their own during
            // the 90 frames.
            EXPECT_EQ(MatchRecord::BotDeaths(c.kind), botDeathsBefore + 1);
            EXPECT_EQ(MatchRecord::end(), MatchRecord::End::Running);
        }
    }
}

TEST_F(MatchRecordTest, OutlivingEveryBotOfTheEliminationModeIsFirstPlaceAndNoDeath) {
    StartMatch(4);
    // 330 frames are 5.5 seconds, which is also past the 5 seconds during which this mode holds
    // back its ending.
    Frames(330);  // all 80 bots are in by now
    // Taken out by something that is no contact (as the developer key does): counted as other.
    for (BotController* bot : Bots()) bot->Die();
    ASSERT_TRUE(FramesUntilTheEnd(60));

    EXPECT_EQ(MatchRecord::end(), MatchRecord::End::LastRivalGone);
    // The player is still alive, so there is no cause to file even though the match is over.
    EXPECT_EQ(MatchRecord::playerCause().kind, Kind::None);
    EXPECT_EQ(MatchRecord::place(), 1);
    // A loose bound, because bots that ran into something earlier have other causes and this mode
    // does not bring them back.
    EXPECT_GT(MatchRecord::BotDeaths(Kind::Other), 40);
    EXPECT_EQ(MatchRecord::BotDeaths(Kind::Clock), 0);
    ExpectLengthsUpToTheEnd();
}

}  // namespace
