/*
 * Checks what the player's contact handler does for each kind of thing the head can meet: pellets,
 * its own segments, rivals and the border. The fixture starts a match without food, and the tests
 * hand colliders straight to the handler instead of steering into them, so the number and order of
 * contacts is exact. Frames run afterwards so that growth, flight or death can take effect before
 * the counts are read. A death is read through an object handle, since the plain player pointer
 * must not be used once the object is gone.
 */
#include "content/match_prefabs.hpp"
#include "engine/physics/colliders.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_controller.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using testing_support::MatchFixture;

namespace {
/// A rival snake built from the same parts the player uses, tagged as a bot.
class RivalSnake : public Snake {
public:
    void Start() override {
        CreateSnake(gameObject(), false);
    }
};
}  // namespace

class PlayerContacts : public MatchFixture {
protected:
    // The food is cleared so that a stray pellet cannot advance the growth counter behind a test's
    // back.
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch(0);
        ClearFood();
        Frames(6);
        player = Player();
        ASSERT_NE(player, nullptr);
        playerObject = player->objectHandle();
    }
    engine::GameObject& Tagged(const char* tag) {
        engine::GameObject& o = runtime->CreateObject(tag);
        o.tag = tag;
        o.AddComponent<engine::SphereCollider>(0.5f);
        return o;
    }
    /// Calls the player's handler as a first contact would.
    void Touch(engine::GameObject& other) { player->OnTriggerEnter(*other.GetComponent<engine::Collider>()); }
    // Placed far off at (50, 50), so that the contact is the one the test makes. The tag is set
    // before InitObjectBasedOnType, so that call sees the wanted kind.
    engine::GameObject& Pellet(const char* tag) {
        engine::ObjectHandle h = runtime->Instantiate(content::PelletPrefab(), {50, 50, 0}, engine::Quat::Identity());
        h->tag = tag;
        h->GetComponent<FoodController>()->InitObjectBasedOnType();
        return *h;
    }
    Snake& Rival() {
        // headPart and bodyPart are filled in while the object is being built, before a frame can
        // run on the half-made snake. The frames that follow let the body form before a test
        // counts or touches its segments.
        engine::ObjectHandle h = runtime->Instantiate(
            {"Rival", [](engine::GameObject& root) {
                 root.tag = "BotHead";
                 root.AddComponent<engine::SphereCollider>(0.5f);
                 engine::GameObject& head = root.runtime().CreateObject("Head", root.handle());
                 auto& rival = root.AddComponent<RivalSnake>();
                 rival.headPart = head.handle();
                 rival.bodyPart = content::BodyPartPrefab("BotBody");
             }},
            {40, -40, 0}, engine::Quat::Identity());
        Frames(6);
        return *h->GetComponent<Snake>();
    }
    bool PlayerAlive() { return static_cast<bool>(playerObject); }
    PlayerController* player = nullptr;
    engine::ObjectHandle playerObject;
};

TEST_F(PlayerContacts, EveryThirdPelletGrowsOneSegmentAndGhostsGrowAtOnceSharingTheCounter) {
    const int start = player->GetBodypartsCount();
    Touch(Pellet("Food"));
    Touch(Pellet("Food"));
    Frames(2);
    EXPECT_EQ(player->GetBodypartsCount(), start);
    Touch(Pellet("Food"));
    Frames(2);
    EXPECT_EQ(player->GetBodypartsCount(), start + 1);
    // The ghost takes the counter to 4, no multiple of three, and still grows. The next two make 5
    // and 6, and just the sixth grows, so the total of three comes from contacts 3, 4 and 6.
    Touch(Pellet("GhostFood"));  // counter 4: a ghost pellet grows every time
    Frames(2);
    EXPECT_EQ(player->GetBodypartsCount(), start + 2);
    Touch(Pellet("Food"));
    Touch(Pellet("Food"));  // counter 6
    Frames(2);
    EXPECT_EQ(player->GetBodypartsCount(), start + 3);
    EXPECT_EQ(player->currentFoodToBodypartCounter, 6);
}

TEST_F(PlayerContacts, AnEatenPelletIsOffAtOnceAndFliesToTheHead) {
    engine::GameObject& pellet = Pellet("Food");
    Touch(pellet);
    // No frame has run since the touch: a collider still on here could count the same pellet
    // twice.
    EXPECT_FALSE(pellet.GetComponent<engine::SphereCollider>()->enabled());
    EXPECT_TRUE(pellet.transform().Find("Trail")->activeSelf());
    Frames(24);  // the 0.4 s flight has landed; the head has moved on by at most two frames since
    EXPECT_LT(engine::Distance(pellet.transform().position(), player->transform().position()), 2.5f * 8.0f / 60.0f);
    Frames(6);   // gone from view after a quarter second
    EXPECT_FALSE(pellet.transform().GetChild(0)->transform().GetChild(0)->activeSelf());
}

TEST_F(PlayerContacts, OwnSegmentsAndOwnHeadDoNothing) {
    Touch(*player->bodyParts[2]);
    Touch(player->gameObject());
    Frames(1);
    EXPECT_TRUE(PlayerAlive());
}

TEST_F(PlayerContacts, DeathCasesAndTheKillPrizeTheRivalReceives) {
    struct Case { const char* what; int prize; };
    for (Case c : {Case{"BotBody", 1}, Case{"BotHead", 0}, Case{"Border", 0}, Case{"PlayerHead", 0}}) {
        SCOPED_TRACE(c.what);
        // Each case ends with a dead player, so the next needs a new match, a new pointer and a
        // new handle.
        StartMatch(0);
        ClearFood();
        Frames(6);
        player = Player();
        playerObject = player->objectHandle();
        Snake& rival = Rival();
        const int rivalBefore = rival.GetBodypartsCount();
        // Only the body case touches a real segment of the rival. The others are bare tagged
        // objects belonging to no snake, so the rival's count must stay as it was.
        engine::GameObject& other = std::string(c.what) == "BotBody" ? *rival.bodyParts[1] : Tagged(c.what);
        Touch(other);
        Frames(3);
        EXPECT_FALSE(PlayerAlive());
        EXPECT_EQ(rival.GetBodypartsCount(), rivalBefore + c.prize);
    }
}

TEST_F(PlayerContacts, AnotherPlayersBodyKillsAndPaysItsOwner) {
    Snake& other = Rival();
    // Just the tag changes; the segments still belong to the rival, which is why the prize is
    // looked for there.
    for (const engine::ObjectHandle& part : other.bodyParts) part->tag = "PlayerBody";
    const int before = other.GetBodypartsCount();
    Touch(*other.bodyParts[0]);
    Frames(3);
    EXPECT_FALSE(PlayerAlive());
    EXPECT_EQ(other.GetBodypartsCount(), before + 1);
}
