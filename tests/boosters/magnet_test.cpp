// The magnet circle: it eats pellets within its radius while the magnet runs, and passes on
// nothing but food, and only for the player's head.
#include "booster_match.hpp"
#include "boosters/magnet_collision_controller.hpp"
#include "content/booster_content.hpp"
#include "content/match_prefabs.hpp"
#include "match/food_controller.hpp"

using namespace booster_test;
using Zendrik::GameController;

// Places pellets and other tagged objects around a motionless head and reads the player's food
// counter to see what the circle passed on. The first tests rely on real physics contacts, while
// the last one calls the circle's trigger handler directly.
class Magnet : public BoosterMatch {
protected:
    void SetUp() override {
        BoosterMatch::SetUp();
        Begin();
        // Read after Begin, when the player no longer moves, so offsets from this point stay valid
        // throughout a test.
        head = Player()->transform().position();
    }
    // The tag is set before the pellet is initialised, so its setup runs with the kind of food the
    // test asked for.
    engine::GameObject& PelletAt(engine::Vec3 at, const char* tag = "Food") {
        engine::ObjectHandle h = runtime->Instantiate(content::PelletPrefab(), at, engine::Quat::Identity());
        h->tag = tag;
        h->GetComponent<Zendrik::FoodController>()->InitObjectBasedOnType();
        return *h;
    }
    // A bare object with only a tag and a collider, enough to stand in for a body, a head or a
    // border when the circle touches it.
    engine::GameObject& Tagged(const char* tag, engine::Vec3 at) {
        engine::GameObject& o = runtime->CreateObject(tag);
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>(0.5f);
        return o;
    }
    int Eaten() const { return Player()->currentFoodToBodypartCounter; }
    engine::Vec3 head{};
};

TEST_F(Magnet, CircleIsAboutThreeHeadsWide) {
    auto* circle = Player()->magnetCircle->GetComponent<engine::SphereCollider>();
    auto* headTrigger = Player()->gameObject().GetComponent<engine::SphereCollider>();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->WorldRadius(), 3.0f * headTrigger->WorldRadius(), 0.01f);
}

TEST_F(Magnet, EatsPelletsWithinItsRadiusOnlyWhileItRuns) {
    const engine::Vec3 near = head + engine::Vec3{1.2f, 0, 0};  // beyond the head's reach, inside the circle's
    engine::GameObject& before = PelletAt(near);
    Frames(3);
    EXPECT_EQ(Eaten(), 0) << "no magnet yet";
    // Without this the first pellet would still lie inside the circle when the magnet starts, and
    // the count below would be 2 instead of 1.
    runtime->Destroy(before.handle());
    Frames(1);

    Controller().ActivateBoosterIngame(static_cast<int>(Type::Magnet));
    PelletAt(head + engine::Vec3{0, -2.3f, 0}, "GhostFood");  // out of reach even for the circle
    PelletAt(near, "GhostFood");
    Frames(2);
    // Two pellets were placed, one 1.2 away and one 2.3 away, and only the nearer may count.
    EXPECT_EQ(Eaten(), 1);
    Seconds(1.0f);  // the pellet has flown into the head by now
    EXPECT_EQ(Eaten(), 1) << "a pellet caught by the circle is not eaten again at the head";
    EXPECT_GE(Player()->GetBodypartsCount(), 6);

    Remaining(Type::Magnet) = 0.001f;
    // The first frame uses up the remaining time and the second switches the magnet off, which
    // must also hide the circle.
    Frames(2);
    ASSERT_FALSE(MagnetShown());
    PelletAt(near);
    Frames(3);
    EXPECT_EQ(Eaten(), 1) << "the circle is off with the magnet";
}

TEST_F(Magnet, PassesOnlyFoodAndOnlyForThePlayersHead) {
    // Each row gives the tag of the touched object, the tag on the player's root and the expected
    // rise of the food counter. Only food met by a root tagged "PlayerHead" may raise it; the row
    // with "BotHead" as root shows that food alone is not enough.
    const struct {
        const char* touched;
        const char* rootTag;
        int eaten;
    } cases[] = {
        {"Food", "PlayerHead", 1},       {"GhostFood", "PlayerHead", 1}, {"Food", "BotHead", 0},
        {"BotBody", "PlayerHead", 0},    {"BotHead", "PlayerHead", 0},   {"Border", "PlayerHead", 0},
        {"IngameBooster", "PlayerHead", 0},
    };
    auto* magnet = Player()->magnetCircle->GetComponent<Zendrik::MagnetCollisionController>();
    ASSERT_NE(magnet, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.touched << " on a " << c.rootTag);
        // Matches both "Food" and "GhostFood". These rows need a real pellet with its food
        // component; the others get a plain tagged object.
        const bool food = std::string(c.touched).find("Food") != std::string::npos;
        engine::GameObject& other = food ? PelletAt({40, 40, 0}, c.touched) : Tagged(c.touched, {40, 40, 0});
        // The pickup gets its real component and a booster type, so the flag check below would
        // notice if the circle activated it.
        if (std::string(c.touched) == "IngameBooster")
            other.AddComponent<Zendrik::IngameBoosterController>().boosterID = Type::ExtraSpeed;
        const int start = Eaten();
        engine::GameObject& root = Player()->gameObject();
        // The root's tag is swapped just for the handler call and put back before the checks, so
        // the next row and later frames see a normal player.
        root.tag = c.rootTag;
        magnet->OnTriggerEnter(*other.GetComponent<engine::Collider>());
        root.tag = "PlayerHead";
        EXPECT_EQ(Eaten() - start, c.eaten);
        EXPECT_FALSE(GameController::isGameFinished) << "the circle never kills the player";
        EXPECT_FALSE(Flag(Type::ExtraSpeed)) << "nor takes pickups";
        // Removes the object and lets a frame pass, so nothing from this row is left to touch the
        // circle in the next.
        runtime->Destroy(other.handle());
        Frames(1);
    }
}
