// Booster pickups in the field: hidden and off for five seconds after every move, taken once, free,
// and never held back by the unzoom wind-down.
#include <map>
#include <stdexcept>

#include "booster_match.hpp"
#include "content/booster_content.hpp"

using namespace booster_test;
using Zendrik::IngameBoosterController;

namespace {
int Id(Type t) { return static_cast<int>(t); }

bool Hidden(const IngameBoosterController& p) {
    return !p.bodyParent->activeSelf() && !p.minimapIcon->activeSelf() && !p.IsAvailable();
}
bool Shown(const IngameBoosterController& p) {
    return p.bodyParent->activeSelf() && p.minimapIcon->activeSelf() && p.IsAvailable();
}
}  // namespace

class BoosterPickups : public BoosterMatch {
protected:
    std::vector<IngameBoosterController*> Pickups() const {
        return runtime->FindObjectsOfType<IngameBoosterController>(true);
    }
    IngameBoosterController& PickupOf(Type t) const {
        for (IngameBoosterController* p : Pickups())
            if (p->boosterID == t) return *p;
        throw std::runtime_error("no pickup of that type");
    }
    /// Puts the pickup on the player's head for two frames (at least one physics step), then back.
    void Touch(IngameBoosterController& p) {
        const engine::Vec3 away = p.transform().position();
        p.transform().SetPosition(Player()->transform().position());
        Frames(2);
        // A pickup that was taken has moved on by itself; one that was not goes back where it lay.
        if (engine::Distance(p.transform().position(), Player()->transform().position()) < 0.001f)
            p.transform().SetPosition(away);
    }
};

TEST_F(BoosterPickups, EightPickupsTwoOfEachTypeStartHiddenAtRandomPlaces) {
    StartMatch(0);
    Frames(1);
    const std::vector<IngameBoosterController*> pickups = Pickups();
    ASSERT_EQ(pickups.size(), 8u);
    std::map<Type, int> perType;
    std::map<std::pair<float, float>, int> places;
    for (IngameBoosterController* p : pickups) {
        perType[p->boosterID] += 1;
        EXPECT_TRUE(p->gameObject().CompareTag("IngameBooster"));
        EXPECT_EQ(p->vfxID, content::kPickupVfx[Id(p->boosterID)]);
        EXPECT_TRUE(p->minimapIconSprite);
        EXPECT_TRUE(Hidden(*p));
        const engine::Vec3 at = p->transform().position();
        EXPECT_GE(at.x, Zendrik::GameController::minimumFieldX);
        EXPECT_LE(at.x, Zendrik::GameController::maximumFieldX);
        EXPECT_GE(at.y, Zendrik::GameController::minimumFieldY);
        EXPECT_LE(at.y, Zendrik::GameController::maximumFieldY);
        places[{at.x, at.y}] += 1;
    }
    for (Type t : {Type::Unzoom, Type::Magnet, Type::ScoreMultiplier, Type::ExtraSpeed}) EXPECT_EQ(perType[t], 2);
    EXPECT_EQ(places.size(), 8u) << "each at a place of its own";

    Seconds(4.9f);
    for (IngameBoosterController* p : pickups) EXPECT_TRUE(Hidden(*p));
    Seconds(0.15f);
    for (IngameBoosterController* p : pickups) EXPECT_TRUE(Shown(*p));
}

TEST_F(BoosterPickups, TakingOneStartsItsBoosterForFreeAndSendsItAwayForFiveSeconds) {
    Begin(true);
    Seconds(4.0f);  // every pickup is shown again
    for (Type t : {Type::Unzoom, Type::Magnet, Type::ScoreMultiplier, Type::ExtraSpeed}) {
        SCOPED_TRACE(Id(t));
        IngameBoosterController& pickup = PickupOf(t);
        ASSERT_TRUE(Shown(pickup));
        const std::string line = "Booster [#" + std::to_string(Id(t)) + "] is activated ==> " + std::string(EnumName(t));
        const std::size_t sounds = Playing(0);
        engine::log::Capture log;
        Touch(pickup);
        EXPECT_EQ(log.Count(line), 1u);
        EXPECT_TRUE(Flag(t));
        EXPECT_EQ(Playing(0), sounds + 1);
        EXPECT_FALSE(Zendrik::ProfileStore::Contains(BoostersController::InventoryKey(Id(t)))) << "a pickup costs nothing";
        EXPECT_TRUE(Hidden(pickup));
        EXPECT_GT(engine::Distance(pickup.transform().position(), Player()->transform().position()), 1.0f);

        // Back on the head while hidden: its trigger is off, so it cannot be taken again.
        Touch(pickup);
        Seconds(4.8f);
        Touch(pickup);
        EXPECT_EQ(log.Count(line), 1u);
        Seconds(0.2f);
        EXPECT_TRUE(Shown(pickup));
    }
}

TEST_F(BoosterPickups, TheUnzoomWindDownDoesNotHoldPickupsBack) {
    Begin(true);
    Seconds(4.0f);
    Controller().ActivateBoosterIngame(Id(Type::Unzoom));
    Seconds(2.1f);
    Remaining(Type::Unzoom) = 0.001f;
    Frames(2);
    ASSERT_FALSE(BoostersController::canUseBoosters);

    Touch(PickupOf(Type::Magnet));
    EXPECT_TRUE(Flag(Type::Magnet));
    EXPECT_TRUE(MagnetShown());

    // An unzoom pickup now only refills the time: the camera keeps returning, the flag clears on time.
    Touch(PickupOf(Type::Unzoom));
    EXPECT_FLOAT_EQ(Remaining(Type::Unzoom), 10.0f);
    float previous = Zendrik::CameraController::currentUnzoomValue;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_LE(Zendrik::CameraController::currentUnzoomValue, previous) << "no second transition widens the view";
        previous = Zendrik::CameraController::currentUnzoomValue;
    }
    EXPECT_FALSE(Flag(Type::Unzoom));
    EXPECT_TRUE(BoostersController::canUseBoosters);
    EXPECT_EQ(Zendrik::CameraController::currentUnzoomValue, 0.0f);
}
