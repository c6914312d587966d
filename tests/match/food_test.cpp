#include <algorithm>

#include "content/match_prefabs.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/colliders.hpp"
#include "match/food_controller.hpp"
#include "match/food_spawner.hpp"
#include "profile/profile_store.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using testing_support::MatchFixture;

class Food : public MatchFixture {
protected:
    static engine::SpriteRenderer* Picture(engine::GameObject& pellet) {
        return pellet.GetComponent<FoodController>()->shape.Get();
    }
};

TEST_F(Food, SpawnedPelletsAreNamedTaggedAndSizedByTheSkin) {
    StartMatch(0);
    Frames(1);
    std::vector<engine::GameObject*> pellets = runtime->FindGameObjectsWithTag("Food");
    ASSERT_EQ(pellets.size(), 600u);
    EXPECT_EQ(FoodSpawner::instance->GetFoodsInScene(), 600);
    EXPECT_NE(runtime->Find("Food-0"), nullptr);
    EXPECT_NE(runtime->Find("Food-599"), nullptr);
    for (engine::GameObject* p : pellets) {
        const float s = Picture(*p)->transform().localScale().x;
        ASSERT_GE(s, 0.3f - 1e-5f);
        ASSERT_LE(s, 0.8f + 1e-5f);
        // Initialised twice as a "Food" template: the radius factor applied both times.
        ASSERT_NEAR(p->GetComponent<engine::SphereCollider>()->radius(), 0.25f * 1.5f * 1.5f, 1e-5f);
        const engine::Vec3 at = p->transform().position();
        ASSERT_TRUE(at.x >= -93 && at.x <= 93 && at.y >= -93 && at.y <= 93);
    }
}

// The pellets of the first frame are built, switched off, while the scene loads: the first frame
// must still bring out exactly as many as the mode asks for, all switched on under "Foods", with
// none left over, and none of them may count or take part before it.
class FoodStock : public Food, public testing::WithParamInterface<std::pair<int, std::size_t>> {};

TEST_P(FoodStock, TheFirstFrameBringsOutTheModesPelletsAndNoSpares) {
    const auto [mode, count] = GetParam();
    StartMatch(mode);
    EXPECT_TRUE(runtime->FindGameObjectsWithTag("Food").empty());
    EXPECT_TRUE(runtime->FindObjectsOfType<FoodController>().empty()) << "nothing of a pellet runs before its frame";
    Frames(1);
    const std::vector<engine::GameObject*> pellets = runtime->FindGameObjectsWithTag("Food");
    EXPECT_EQ(pellets.size(), count);
    EXPECT_EQ(FoodSpawner::instance->GetFoodsInScene(), static_cast<std::int32_t>(count));
    const engine::GameObject* foods = runtime->Find("Foods");
    ASSERT_NE(foods, nullptr);
    for (const engine::GameObject* p : pellets) ASSERT_EQ(p->transform().parent(), foods->handle());
    std::size_t switchedOff = 0;
    runtime->ForEachObject([&](engine::GameObject& o) {
        if (o.GetComponent<FoodController>() && !o.activeSelf()) ++switchedOff;
    });
    EXPECT_EQ(switchedOff, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, FoodStock,
                         testing::Values(std::pair<int, std::size_t>{0, 600}, std::pair<int, std::size_t>{2, 0},
                                         std::pair<int, std::size_t>{3, 300}, std::pair<int, std::size_t>{4, 500}));

TEST_F(Food, AnEatenPelletReturnsElsewhereAfter2Point25SecondsWithTheSameLook) {
    StartMatch(0);
    Frames(1);
    engine::GameObject& pellet = *runtime->Find("Food-7");
    engine::GameObject& eater = runtime->CreateObject("eater");
    eater.transform().SetPosition(pellet.transform().position() + engine::Vec3{1, 0, 0});
    const engine::Sprite icon = Picture(pellet)->sprite;
    const engine::Vec3 size = Picture(pellet)->transform().localScale();
    FoodController& food = *pellet.GetComponent<FoodController>();
    food.Absorb(eater);
    food.Absorb(eater);  // a second eater in the same frame changes nothing: the flight runs once
    Frames(134);         // 2.233 s
    EXPECT_FALSE(food.myCollider->enabled());
    Frames(2);
    EXPECT_TRUE(food.myCollider->enabled());
    EXPECT_TRUE(Picture(pellet)->gameObject().activeSelf());
    EXPECT_EQ(Picture(pellet)->sprite, icon);
    EXPECT_EQ(Picture(pellet)->transform().localScale(), size);
}

TEST_F(Food, WithoutReappearingAnEatenPelletIsRemoved) {
    StartMatch(3);
    Frames(1);
    ASSERT_EQ(runtime->FindGameObjectsWithTag("Food").size(), 300u);
    engine::GameObject& eater = runtime->CreateObject("eater");
    engine::ObjectHandle pellet = runtime->Find("Food-3")->handle();
    pellet->GetComponent<FoodController>()->Absorb(eater);
    Frames(16);
    EXPECT_FALSE(pellet);
    EXPECT_EQ(FoodSpawner::instance->GetFoodsInScene(), 300) << "the normal count never shrinks";
}

TEST_F(Food, GhostPelletsExpireAfter12SecondsAndTheCountDrops) {
    StartMatch(2);  // no pellets and no ghost pellets from deaths: only the two placed here
    Frames(1);
    GameController::canTurnDeadSnakesIntoGhostfood = false;
    FoodSpawner::instance->SpawnGhostFood({10, 10, 0});
    FoodSpawner::instance->SpawnGhostFood({12, 10, 0});
    EXPECT_EQ(FoodSpawner::instance->GetGhostFoodsInScene(), 2);
    // Nobody may eat them meanwhile: this is about the expiry alone.
    for (engine::GameObject* g : runtime->FindGameObjectsWithTag("GhostFood")) g->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    engine::GameObject* ghost = runtime->FindGameObjectsWithTag("GhostFood").front();
    EXPECT_EQ(ghost->name, "GhostFood-0");
    const float s = Picture(*ghost)->transform().localScale().x;
    EXPECT_TRUE(s >= 0.9f - 1e-5f && s <= 2.4f + 1e-5f) << s;
    Frames(60 * 12 - 2);
    EXPECT_EQ(FoodSpawner::instance->GetGhostFoodsInScene(), 2);
    Frames(3);
    EXPECT_EQ(FoodSpawner::instance->GetGhostFoodsInScene(), 0);
    EXPECT_TRUE(runtime->FindGameObjectsWithTag("GhostFood").empty());
}

TEST_F(Food, PelletsPulseBetweenTheirSizeAnd130Percent) {
    StartMatch(0);
    Frames(1);
    FoodController& food = *runtime->Find("Food-1")->GetComponent<FoodController>();
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float x = food.bodyParent->transform().localScale().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_NEAR(lo, food.startSize.x, 0.02f);
    EXPECT_NEAR(hi, food.startSize.x * 1.3f, 0.02f);
}

// Pellets read the chosen food skin as they appear, through a value kept between reads: a skin
// chosen between two matches (in the shop) must show in the next, and an id beyond the catalogue
// falls back to the first skin.
TEST_F(Food, PelletsTakeTheSkinChosenSinceTheLastMatch) {
    struct Case {
        std::int32_t chosen;
        std::size_t shown;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{1, 1}, Case{9999, 0}}) {
        ProfileStore::WriteInt("SelectedFoodSkinID", c.chosen);
        StartMatch(0);
        Frames(1);
        engine::GameObject& pellet = *runtime->Find("Food-7");
        const FoodController& food = *pellet.GetComponent<FoodController>();
        ASSERT_GT(food.availableFoodSkins->size(), 2u);
        EXPECT_EQ(food.selectedFoodSkinID, c.chosen);
        const std::vector<engine::Sprite>& icons = (*food.availableFoodSkins)[c.shown].availableIcons;
        EXPECT_NE(std::find(icons.begin(), icons.end(), Picture(pellet)->sprite), icons.end()) << "skin " << c.chosen;
    }
}
