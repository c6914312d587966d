// The HUD's kill lines: which deaths get one and how they read, and in a real match that the
// player's kill shows, stays a few seconds and is gone, with never more lines than there is room.
#include <string>
#include <vector>

#include "bots/bot_controller.hpp"
#include "engine/physics/colliders.hpp"
#include "match/kill_feed.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using Kind = DeathCause::Kind;

namespace {

// Builds a death record by hand, so the wording can be tested without a match. byPlayer says that
// the rival is the player; an empty rival name suits deaths with no rival, such as the border or
// the clock.
MatchRecord::Death Death(std::string victim, Kind kind, std::string rival = {}, bool byPlayer = false, bool victimIsPlayer = false) {
    MatchRecord::Death d;
    d.victimName = std::move(victim);
    d.victimIsPlayer = victimIsPlayer;
    d.cause.kind = kind;
    d.cause.rivalName = std::move(rival);
    d.cause.rivalIsPlayer = byPlayer;
    return d;
}

}  // namespace

TEST(KillFeedLines, SayWhoAteWhomForThePlayersKillsAndDeathsInView) {
    // The victim's head-on hit on the player gets a line but does not count as the player's kill,
    // so byPlayer is false there although the rival is the player. Falcon eating Pixie appears
    // twice to show that the view alone decides whether a rival's kill is told.
    const struct {
        MatchRecord::Death death;
        bool inView;
        std::string text;  // empty: no line
        bool byPlayer;
    } table[] = {
        {Death("Falcon", Kind::RivalBody, "You", true), false, "You ate Falcon", true},  // anywhere on the field
        {Death("Falcon", Kind::RivalHead, "You", true), true, "Falcon hit you head-on", false},
        {Death("Pixie", Kind::RivalBody, "Falcon"), true, "Falcon ate Pixie", false},
        {Death("Pixie", Kind::RivalBody, "Falcon"), false, "", false},  // off screen: not the player's business
        {Death("Pixie", Kind::RivalHead, "Falcon"), true, "Pixie hit Falcon head-on", false},
        {Death("Pixie", Kind::Border), true, "", false},
        {Death("Pixie", Kind::Clock), true, "", false},
        {Death("<b>Me</b>", Kind::RivalBody, "Falcon", false, true), true, "", false},  // the panel tells that one
    };
    for (const auto& row : table) {
        const auto line = KillFeed::LineFor(row.death, row.inView);
        SCOPED_TRACE(row.death.victimName + " / " + row.text);
        // An empty expected text stands for no line at all, so presence is compared first; the
        // loop then skips the rows without one.
        ASSERT_EQ(line.has_value(), !row.text.empty());
        if (!line) continue;
        EXPECT_EQ(line->text, row.text);
        EXPECT_EQ(line->byPlayer, row.byPlayer);
    }
}

class KillFeedMatch : public testing_support::MatchFixture {
protected:
    // Dereferences the search result, so StartMatch must have run before this is called.
    KillFeed& Feed() const { return *runtime->FindObjectOfType<KillFeed>(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // Keeps the order of the labels and skips blank ones, so the result reads from the top
        // line down.
        for (const auto& label : Feed().labels)
            if (!label->text.empty()) out.push_back(label->text);
        return out;
    }
    /// `victim` runs into the player's body, as the contact handlers see it.
    void RunIntoThePlayer(BotController& victim) {
        // Calls the handler directly, so neither position nor a physics step matters. at(1) needs
        // the player to have at least two body parts.
        victim.OnTriggerEnter(*Player()->bodyParts.at(1).Get()->GetComponent<engine::Collider>());
    }
};

TEST_F(KillFeedMatch, ThePlayersKillsShowNewestFirstAFewAtMostAndFadeOut) {
    StartMatch(1, 7);
    Frames(90);
    std::vector<BotController*> bots = Bots();
    ASSERT_GE(bots.size(), 5u);
    EXPECT_TRUE(Lines().empty());

    std::vector<std::string> names;
    for (std::size_t i = 0; i < 4; ++i) {
        // The name is read before the kill, while the bot is certainly still there.
        names.push_back(bots[i]->GetNickname());
        RunIntoThePlayer(*bots[i]);
        // One frame per kill gives the four deaths a clear order, which the newest-first check
        // relies on.
        Frames(1);
    }
    // Four kills but three lines: names[0], the oldest, has been pushed out.
    const std::vector<std::string> expected{"You ate " + names[3], "You ate " + names[2], "You ate " + names[1]};
    EXPECT_EQ(Lines(), expected) << "the newest on top, the oldest gone for want of room";
    EXPECT_FLOAT_EQ(Feed().labels[0]->color.a, 1.0f);

    // Stops about 0.3 seconds before the newest line ends. The two older lines are just a frame or
    // two ahead of it, so all three still have text while the top one is already fading.
    Frames(static_cast<int>((KillFeed::kShowSeconds - 0.3f) * 60));
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_LT(Feed().labels[0]->color.a, 1.0f) << "fading toward its end";
    // Half a second, more than the 0.3 or so that was left, so the newest line has run out too.
    Frames(30);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KillFeedMatch, ARivalsKillShowsOnlyWhenThePlayerCouldSeeIt) {
    StartMatch(1, 7);
    Frames(90);
    std::vector<BotController*> bots = Bots();
    ASSERT_GE(bots.size(), 3u);
    const engine::Vec3 player = Player()->transform().position();
    // Places the victim at the chosen spot and reports contact with the rival's body. The rival
    // may be anywhere, because the handler is called directly; the victim's place is what the test
    // varies.
    auto killAt = [&](BotController& victim, BotController& rival, engine::Vec3 at) {
        victim.transform().SetPosition(at);
        victim.OnTriggerEnter(*rival.bodyParts.at(1).Get()->GetComponent<engine::Collider>());
        Frames(1);
    };
    killAt(*bots[0], *bots[2], player + engine::Vec3{400, 0, 0});
    EXPECT_TRUE(Lines().empty()) << "a death far off screen";
    const std::string victim = bots[1]->GetNickname(), rival = bots[2]->GetNickname();
    // The same rival kills again, this time one unit from the player on each axis, so the distance
    // is what differs from the first death.
    killAt(*bots[1], *bots[2], player + engine::Vec3{1, 1, 0});
    // Comparing the whole list also shows that the first death did not turn up late.
    EXPECT_EQ(Lines(), std::vector<std::string>{rival + " ate " + victim});
}
