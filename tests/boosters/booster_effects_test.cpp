// The four timed boosters in the real match scene: activation, refresh, the unzoom wind-down, and
// the flags read by movement and eating at the moment they act.
#include "booster_match.hpp"
#include "content/match_prefabs.hpp"
#include "match/food_controller.hpp"

using namespace booster_test;
using Zendrik::CameraController;
using Zendrik::GameController;

namespace {

// Pairs a booster with the exact log line its activation must write. Tests that loop over the
// table also use the line to name the failing case.
struct BoosterCase {
    Type type;
    const char* logLine;
};
const BoosterCase kBoosters[] = {
    {Type::Unzoom, "Booster [#0] is activated ==> Unzoom"},
    {Type::Magnet, "Booster [#1] is activated ==> Magnet"},
    {Type::ScoreMultiplier, "Booster [#2] is activated ==> ScoreMultiplier"},
    {Type::ExtraSpeed, "Booster [#3] is activated ==> ExtraSpeed"},
};

int Id(Type t) { return static_cast<int>(t); }

}  // namespace

class BoosterEffects : public BoosterMatch {
protected:
    // Begin leaves the player standing still with the pickups removed, so a booster can start only
    // when a test asks for it.
    void SetUp() override {
        BoosterMatch::SetUp();
        Begin();
    }
    /// Whether the booster's effect shows where the rest of the game looks for it.
    bool EffectOn(Type t) const {
        // ExtraSpeed breaks out to the return after the switch, which gives the function a result
        // on every path.
        switch (t) {
        // The fully widened view has a value of about 6; the threshold sits just below it, so a
        // camera still on its way does not count as on.
        case Type::Unzoom: return CameraController::currentUnzoomValue > 5.999f;
        case Type::Magnet: return MagnetShown();
        case Type::ScoreMultiplier: return BoostersController::GetScoreMultiplier() == 2;
        case Type::ExtraSpeed: break;
        }
        return BoostersController::GetExtraSpeed() == 1.5f;
    }
    // This is not the plain opposite of EffectOn: halfway through a camera transition, with a
    // value of 3 for example, the unzoom is neither on nor off.
    bool EffectOff(Type t) const {
        switch (t) {
        case Type::Unzoom: return CameraController::currentUnzoomValue == 0.0f;
        case Type::Magnet: return !MagnetShown();
        case Type::ScoreMultiplier: return BoostersController::GetScoreMultiplier() == 1;
        case Type::ExtraSpeed: break;
        }
        return BoostersController::GetExtraSpeed() == 1.0f;
    }
};

TEST_F(BoosterEffects, EachBoosterRunsTenSecondsAndThenSwitchesOff) {
    // The boosters run one after another in the same match, so each must have switched off fully
    // before the next one starts.
    for (const BoosterCase& c : kBoosters) {
        SCOPED_TRACE(c.logLine);
        ASSERT_TRUE(EffectOff(c.type));
        engine::log::Capture log;
        Controller().ActivateBoosterIngame(Id(c.type));
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_TRUE(Flag(c.type));
        // The first countdown step runs inside the activation and already shows on the button.
        EXPECT_LT(Remaining(c.type), 10.0f);
        EXPECT_GT(Remaining(c.type), 9.9f);
        EXPECT_NEAR(Button(Id(c.type)).boosterFillUI->fillAmount(), Remaining(c.type) / 10.0f, 1e-6f);

        Seconds(2.1f);  // the camera needs two seconds to widen
        EXPECT_TRUE(EffectOn(c.type));
        // The unzoom's flag outlives its countdown, so its end is read from canUseBoosters, which
        // drops when the wind-down begins. For the others the cleared flag marks the end.
        const int framesLeft = FramesUntil([&] { return c.type == Type::Unzoom ? !BoostersController::canUseBoosters
                                                                               : !Flag(c.type); },
                                           700);
        // A countdown is 600 frames at 60 a second, and the 2.1 seconds above used 126 of them, so
        // about 474 are left. If the end never came, FramesUntil would return -1 and fail here
        // too.
        EXPECT_NEAR(framesLeft, 600 - 126, 2) << "ten seconds in all";
        EXPECT_LE(Button(Id(c.type)).boosterFillUI->fillAmount(), 0.0f);
        if (c.type == Type::Unzoom) {
            // Two seconds of wind-down: the flag stays up while the camera returns.
            EXPECT_TRUE(Flag(c.type));
            Seconds(1.0f);
            EXPECT_TRUE(Flag(c.type));
            EXPECT_GT(CameraController::currentUnzoomValue, 0.0f);
            // Together with the second before it this makes 60 + 63 = 123 frames, just past the
            // 120 of the wind-down.
            Seconds(1.05f);
            EXPECT_FALSE(Flag(c.type));
            EXPECT_TRUE(BoostersController::canUseBoosters);
        }
        EXPECT_TRUE(EffectOff(c.type));
    }
}

TEST_F(BoosterEffects, ASecondActivationRestoresTheFullTimeWithoutStacking) {
    for (const BoosterCase& c : kBoosters) {
        SCOPED_TRACE(c.logLine);
        Controller().ActivateBoosterIngame(Id(c.type));
        Seconds(5.0f);
        // After five seconds the camera has finished widening, so any change of this value after
        // the refresh would mean a new transition.
        const float unzoomBefore = CameraController::currentUnzoomValue;
        Controller().ActivateBoosterIngame(Id(c.type));
        EXPECT_GT(Remaining(c.type), 9.9f);
        Frames(1);
        EXPECT_TRUE(EffectOn(c.type));
        EXPECT_EQ(CameraController::currentUnzoomValue, unzoomBefore) << "no second camera transition";
        // One countdown only: two would spend the time twice as fast.
        const int frames = FramesUntil([&] { return c.type == Type::Unzoom ? !BoostersController::canUseBoosters
                                                                           : !Flag(c.type); },
                                       700);
        // The limits catch both mistakes: two countdowns side by side would end after about 300
        // frames, while stacked time would need about 900, pass the limit of 700 and return -1.
        EXPECT_NEAR(frames, 600, 2) << "ten seconds from the second activation";
        // The unzoom still has its two-second wind-down ahead, and EffectOff needs the camera
        // fully back at 0.
        if (c.type == Type::Unzoom) Seconds(2.1f);
        EXPECT_TRUE(EffectOff(c.type));
    }
}

TEST_F(BoosterEffects, UnknownIdsStartNothing) {
    // Covers both sides of the valid range 0 to 3: one below it, the first above it, and one far
    // beyond.
    for (int id : {-1, 4, 99}) {
        engine::log::Capture log;
        Controller().ActivateBoosterIngame(id);
        Frames(1);
        EXPECT_EQ(log.Lines().size(), 1u) << "one clear line, nothing started";
        for (const BoosterCase& c : kBoosters) EXPECT_FALSE(Flag(c.type)) << id;
    }
}

TEST_F(BoosterEffects, SpeedAndGrowthFallBackInTheFirstFrameAfterTheCountdown) {
    // Begin clears this flag to hold the player still, but the distance measured below needs a
    // moving head.
    GameController::isGameStarted = true;  // the player moves again
    Zendrik::PlayerController& player = *Player();
    // How far one frame carries the head, against its unboosted distance.
    auto step = [&] {
        const engine::Vec3 before = player.transform().position();
        const float unboosted = player.moveSpeed * player.moveSpeedBoost * testing_support::kFrame;
        Frames(1);
        return engine::Distance(before, player.transform().position()) / unboosted;
    };
    // Hands the pellet's collider straight to the player's trigger handler, so the result does not
    // depend on steering the head to it. The three frames give the body time to grow before the
    // parts are counted again; the result is the growth from this one pellet.
    auto eatGhost = [&] {
        engine::ObjectHandle pellet = runtime->Instantiate(content::PelletPrefab(), {60, 60, 0}, engine::Quat::Identity());
        pellet->tag = "GhostFood";
        pellet->GetComponent<Zendrik::FoodController>()->InitObjectBasedOnType();
        const int start = player.GetBodypartsCount();
        player.OnTriggerEnter(*pellet->GetComponent<engine::Collider>());
        Frames(3);
        return player.GetBodypartsCount() - start;
    };
    // The baseline without boosters: a ratio of 1 and one new body part per ghost pellet. The
    // boosted values below are 1.5 and 2.
    EXPECT_NEAR(step(), 1.0f, 1e-4f);
    EXPECT_EQ(eatGhost(), 1);

    Controller().ActivateBoosterIngame(Id(Type::ExtraSpeed));
    Controller().ActivateBoosterIngame(Id(Type::ScoreMultiplier));
    EXPECT_NEAR(step(), 1.5f, 1e-4f);
    EXPECT_EQ(eatGhost(), 2);

    // One frame lasts about 0.0167 seconds, far more than the 0.001 left, so a single step uses up
    // the time. The flag is still set after that step and clears in the next frame, before the
    // player moves.
    Remaining(Type::ExtraSpeed) = 0.001f;  // the next step spends the rest
    Remaining(Type::ScoreMultiplier) = 0.001f;
    EXPECT_NEAR(step(), 1.5f, 1e-4f) << "the step that uses the time up still runs boosted";
    ASSERT_TRUE(Flag(Type::ExtraSpeed));
    EXPECT_NEAR(step(), 1.0f, 1e-4f) << "the frame the countdown ends moves at the normal speed";
    EXPECT_FALSE(Flag(Type::ExtraSpeed));
    EXPECT_EQ(eatGhost(), 1);
}

TEST_F(BoosterEffects, DeveloperKeysAddThreeOfTheirBoosterOnlyInTheEditor) {
    const struct {
        engine::KeyCode key;
        int id;
    } keys[] = {{engine::KeyCode::U, 0}, {engine::KeyCode::I, 1}, {engine::KeyCode::O, 2}, {engine::KeyCode::P, 3}};
    // The device pass comes first and must leave the count at 2; the editor pass then has to raise
    // it to 2 + 3 = 5.
    for (bool editor : {false, true}) {
        engine::Application::SetEditor(editor);
        for (const auto& k : keys) {
            SCOPED_TRACE(::testing::Message() << "id " << k.id << (editor ? " in the editor" : " on a device"));
            // Both passes start from the same count. Writing to the store does not go through the
            // controller's own increase, so the button is told to reread it.
            Zendrik::ProfileStore::WriteInt(BoostersController::InventoryKey(k.id), 2);
            Button(k.id).UpdateBoosterStatus();
            engine::log::Capture log;
            engine::Input::State().OnKey(k.key, true);
            Frames(1);
            // The key is released and a frame run before the next case, so no key is still held
            // when another is tested.
            engine::Input::State().OnKey(k.key, false);
            Frames(1);
            EXPECT_EQ(Saved(k.id), editor ? 5 : 2);
            EXPECT_EQ(log.Contains("BoosterID #" + std::to_string(k.id) + " amount increased by 3"), editor);
            // Every shown button rereads its count when boosters are added.
            EXPECT_EQ(Button(k.id).amountUI->text, editor ? "5" : "2");
        }
    }
}

TEST_F(BoosterEffects, ANewMatchStartsWithEveryBoosterOff) {
    // All four run at once, and the unzoom is then pushed into its wind-down, so the restart
    // happens in the state with the most to clean up.
    for (const BoosterCase& c : kBoosters) Controller().ActivateBoosterIngame(Id(c.type));
    Remaining(Type::Unzoom) = 0.001f;
    Frames(2);
    ASSERT_FALSE(BoostersController::canUseBoosters) << "the unzoom is winding down";
    GameController::instance->Restart();
    Frames(1);
    // The flags are static and outlive the scene's objects, so a new match has to reset them
    // explicitly.
    for (const BoosterCase& c : kBoosters) EXPECT_FALSE(Flag(c.type)) << c.logLine;
    EXPECT_TRUE(BoostersController::canUseBoosters);
    EXPECT_EQ(BoostersController::GetScoreMultiplier(), 1);
    EXPECT_EQ(BoostersController::GetExtraSpeed(), 1.0f);
    // Longer than the two-second wind-down, so a leftover one would have had time to act on the
    // new match.
    Seconds(2.5f);  // the old match's wind-down died with it
    EXPECT_TRUE(BoostersController::canUseBoosters);
    EXPECT_FALSE(Flag(Type::Unzoom));
}
