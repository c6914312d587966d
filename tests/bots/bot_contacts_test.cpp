// What a bot's head does on touching pellets, snakes and the border.
#include <vector>

#include "bots/bot_world.hpp"
#include "effects/particle_burst_manager.hpp"

namespace bot_tests {
namespace {

using engine::GameObject;
using engine::Vec3;

// Hands a bot's trigger handler one collider at a time and checks who dies, who grows, which kills
// are recorded and how many bursts appear. The fixture stops the game so that snakes keep their
// places, and adds a burst manager so that bursts become objects that can be counted. Deaths and
// bursts are read straight after the call, growth only after some frames, since segments arrive
// one a frame. The test of two meeting heads is the exception: there the engine itself delivers
// the contact.
class BotContacts : public BotWorld {
protected:
    void SetUp() override {
        BotWorld::SetUp();
        GameController::isGameStarted = false;  // everyone stays where the test puts them
        GameObject& bursts = runtime->CreateObject("ParticleBurstManager");
        bursts.AddComponent<Zendrik::ParticleBurstManager>().availableParticles = content::BurstPrefabs();
    }
    int Bursts() const { return static_cast<int>(CountNamed("Particle")); }
    std::size_t CountNamed(const char* name) const {
        std::size_t n = 0;
        // Adds 1 for a match and 0 otherwise. An object already marked for destruction may still
        // be visited, so it is left out.
        runtime->ForEachObject([&](GameObject& o) { n += o.name == name && !o.IsBeingDestroyed(); });
        return n;
    }
    // Dereferences the lookup unchecked, so the object must carry a sphere. The border has a box
    // instead and is fetched separately.
    static engine::Collider& VolumeOf(GameObject& o) { return *o.GetComponent<engine::SphereCollider>(); }
    // at() throws on an index past the body, so SetLength has to run first.
    static GameObject& Segment(Snake& s, std::size_t i) { return *s.bodyParts.at(i); }
};

enum class Touch { PlayerBody, PlayerHead, OtherBotBody, OtherBotHead, OwnBody, OwnHead, Border };

// Growth and kills are gains over the starting values: 6 and 10 segments and 4 kills. The first
// row therefore expects a player of 8 segments and a total of 5.
struct ContactCase {
    const char* name;
    Touch touch;
    bool dies;
    int playerGrowth, otherBotGrowth, kills, bursts;
};

TEST_F(BotContacts, KillsAndDeathsByWhatTheHeadTouches) {
    // The bot has 25 segments, so a snake credited with its death grows by 2.
    const ContactCase cases[] = {
        {"the player's body: the player's kill", Touch::PlayerBody, true, 2, 0, 1, 2},
        {"the player's head", Touch::PlayerHead, true, 0, 0, 0, 0},
        {"another bot's body: that bot's prize", Touch::OtherBotBody, true, 0, 2, 0, 0},
        {"another bot's head", Touch::OtherBotHead, true, 0, 0, 0, 0},
        {"its own body", Touch::OwnBody, false, 0, 0, 0, 0},
        {"its own head volume", Touch::OwnHead, false, 0, 0, 0, 0},
        {"the border", Touch::Border, true, 0, 0, 0, 0},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once and will run TearDown at the end, so
        // tearing down first keeps the pairs balanced. Each row gets a new burst manager, and
        // bursts from the first row can't be counted in the next.
        TearDown();
        SetUp();
        PlayerController& player = AddPlayer({-40, 0, 0});
        BotController& bot = AddBot({0, 30, 0});
        BotController& other = AddBot({40, 0, 0});
        SetLength(player, 6);
        SetLength(bot, 25);
        SetLength(other, 10);
        GameObject& border = runtime->CreateObject("Border");
        border.tag = "Border";
        border.AddComponent<engine::BoxCollider>(engine::Vec2{2, 2});
        const GameObject* marker = bot.myTargetInScene.Get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->name, bot.gameObject().name + "-Target");
        // Starting at 4 rather than 0 tells adding to the total from overwriting it.
        Zendrik::ProfileStore::WriteInt("TotalKills", 4);

        engine::Collider* touched = nullptr;
        // Only a collider is chosen here and nothing is moved, so the handler must judge by whose
        // volume it is given, not by where that volume lies.
        switch (c.touch) {
        case Touch::PlayerBody: touched = &VolumeOf(Segment(player, 3)); break;
        case Touch::PlayerHead: touched = &VolumeOf(player.gameObject()); break;
        case Touch::OtherBotBody: touched = &VolumeOf(Segment(other, 2)); break;
        case Touch::OtherBotHead: touched = &VolumeOf(other.gameObject()); break;
        case Touch::OwnBody: touched = &VolumeOf(Segment(bot, 1)); break;
        case Touch::OwnHead: touched = &VolumeOf(bot.gameObject()); break;
        case Touch::Border: touched = border.GetComponent<engine::BoxCollider>(); break;
        }
        bot.StartCoroutine(bot.BotSpeedBoostCo());  // dying works the same while boosting
        bot.OnTriggerEnter(*touched);
        EXPECT_EQ(Gone(bot.gameObject()), c.dies);
        EXPECT_EQ(Gone(*marker), c.dies) << "the target marker goes with its bot";
        EXPECT_FALSE(Gone(other.gameObject()));
        // No frame has run since the contact, so the bursts must be created inside the handler
        // call.
        EXPECT_EQ(Bursts(), c.bursts);
        // The largest prize is 2 segments, so the third frame would show one too many.
        Frames(3);  // a prize grows one segment a frame
        EXPECT_EQ(player.GetBodypartsCount(), 6 + c.playerGrowth);
        EXPECT_EQ(other.GetBodypartsCount(), 10 + c.otherBotGrowth);
        EXPECT_EQ(Zendrik::ProfileStore::ReadInt("TotalKills"), 4 + c.kills);
    }
}

TEST_F(BotContacts, APlayerKillOfASmallBotStillPaysOneSegmentAndCountsFromNothing) {
    PlayerController& player = AddPlayer({-40, 0, 0});
    BotController& bot = AddBot({0, 30, 0});
    SetLength(player, 6);
    SetLength(bot, 5);
    // If the key existed, a final 1 would not prove that a missing total is read as 0.
    ASSERT_FALSE(Zendrik::ProfileStore::Contains("TotalKills"));
    bot.OnTriggerEnter(VolumeOf(Segment(player, 2)));
    // One frame is enough for the single segment; the second would reveal another.
    Frames(2);
    EXPECT_EQ(player.GetBodypartsCount(), 7);
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("TotalKills"), 1);
}

TEST_F(BotContacts, TwoHeadsMeetingKillBothBots) {
    BotController& a = AddBot({0, 30, 0});
    BotController& b = AddBot({30, 0, 0}, 180);
    SetLength(a, 4);
    SetLength(b, 4);
    // Both heads leave their bodies far behind and overlap only each other; the engine tells both.
    a.transform().SetPosition({0, 60, 0});
    b.transform().SetPosition({0.6f, 60, 0});
    // Both heads must be alive beforehand, or finding none afterwards would prove nothing.
    ASSERT_EQ(runtime->FindGameObjectsWithTag("BotHead").size(), 2u);
    Frames(2);
    EXPECT_TRUE(runtime->FindGameObjectsWithTag("BotHead").empty());
}

TEST_F(BotContacts, PelletsShareOneCounterSoAGhostPelletAlsoAdvancesTheNormalCount) {
    BotController& bot = AddBot({0, 30, 0});
    SetLength(bot, 4);
    // The growing meals in the table hold only for a count that starts from zero.
    bot.currentFoodToBodypartCounter = 0;
    struct Meal { const char* tag; bool grows; };
    // With 3 normal pellets or 1 ghost pellet per segment: counts 1, 2, 3 (ghost), 4, 5, 6.
    const Meal meals[] = {{"Food", false}, {"Food", false}, {"GhostFood", true}, {"Food", false}, {"Food", false}, {"Food", true}};
    int expected = 4;
    // The length goes 4, 4, 5, 5, 5, 6. If the ghost pellet did not advance the count, the fourth
    // meal would be the third normal one and the bot would grow too early.
    for (const Meal& m : meals) {
        GameObject& pellet = AddPellet({-30, -30, 0}, m.tag);
        bot.OnTriggerEnter(VolumeOf(pellet));
        Frames(1);
        expected += m.grows;
        EXPECT_EQ(bot.GetBodypartsCount(), expected) << "counter " << bot.currentFoodToBodypartCounter;
        EXPECT_FALSE(pellet.GetComponent<engine::SphereCollider>()->enabled()) << "an eaten pellet can't be eaten again";
    }
    EXPECT_EQ(Bursts(), 0) << "a bot eats without bursts";
}

TEST_F(BotContacts, AZeroDivisorGrowsAtEveryPelletInsteadOfFaulting) {
    // The divisor is static and outlives this test, so it is put back before the check.
    const std::int32_t saved = GameController::foodIntoBodypart;
    GameController::foodIntoBodypart = 0;
    BotController& bot = AddBot({0, 30, 0});
    SetLength(bot, 4);
    bot.OnTriggerEnter(VolumeOf(AddPellet({-30, -30, 0})));
    Frames(1);
    GameController::foodIntoBodypart = saved;
    EXPECT_EQ(bot.GetBodypartsCount(), 5);
}

}  // namespace
}  // namespace bot_tests
