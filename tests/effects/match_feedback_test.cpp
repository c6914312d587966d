// What the player sees of their own play: the boost's light along the body, the boost button's
// press, the mark of a death, and names that keep one size on screen.
#include <string>

#include "bots/bot_spawner.hpp"
#include "bots/nickname_controller.hpp"
#include "effects/boost_glow.hpp"
#include "effects/camera_controller.hpp"
#include "effects/death_mark.hpp"
#include "engine/core/application.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "match/boost_button_look.hpp"
#include "support/match_fixture.hpp"

namespace {

using engine::GameObject;
using Zendrik::GameController;

// Plays short stretches of a real match and checks the visual feedback that follows from boosting,
// dying and zooming. Tests drive it through the input state, through calls on the player, or by
// writing game values directly, then run frames so that the components can react before anything
// is read. The platform flag is static, so TearDown clears it before the base fixture cleans up.
class MatchFeedback : public testing_support::MatchFixture {
protected:
    void TearDown() override {
        engine::Application::SetMobilePlatform(false);
        MatchFixture::TearDown();
    }
    /// Segments of the player's body whose boost glow is drawn.
    int GlowingSegments() const {
        int lit = 0;
        // Handles whose segment no longer exists give null and are passed over.
        for (engine::ObjectHandle h : Player()->bodyParts)
            if (GameObject* segment = h.Get())
                if (auto* glow = segment->GetComponent<Zendrik::BoostGlowSprite>(); glow && glow->enabled() && glow->color.a > 0) ++lit;
        return lit;
    }
    void HoldSpace(bool down) { engine::Input::State().OnKey(engine::KeyCode::Space, down); }
};

TEST_F(MatchFeedback, BoostingLightsTheWholeBodyAndTheLightDiesAwayAfter) {
    StartMatch(0);
    ClearFood();
    Frames(6);
    Player()->AddBodypart(40);  // one segment a frame
    // Two frames more than the 40 segments need.
    Frames(42);
    ASSERT_NE(Player(), nullptr);
    ASSERT_GT(Player()->GetBodypartsCount(), 40);
    // Establishes that the body is dark before the boost, so the light seen later comes from it.
    EXPECT_EQ(GlowingSegments(), 0);
    HoldSpace(true);
    Frames(12);
    EXPECT_EQ(GlowingSegments(), Player()->GetBodypartsCount());
    HoldSpace(false);
    Frames(20);
    EXPECT_EQ(GlowingSegments(), 0);
}

TEST_F(MatchFeedback, BotsInSightShowTheirBoostAndBotsFarAwayCostNothing) {
    StartMatch(0);
    Frames(120);
    auto& bots = Zendrik::BotSpawner::instance->availableBotsInGame;
    ASSERT_GE(bots.size(), 2u);
    const engine::Vec3 centre = Zendrik::CameraController::instance->transform().position();
    GameObject* nearBot = bots[0].Get();
    GameObject* farBot = bots[1].Get();
    nearBot->transform().SetPosition({centre.x + 3, centre.y, 0});
    // The far bot goes to the side opposite the camera's sign on each axis, so it is at least 80
    // units away on both: a centre at x = 10 puts it at -80, 90 away.
    farBot->transform().SetPosition({centre.x > 0 ? -80.0f : 80.0f, centre.y > 0 ? -80.0f : 80.0f, 0});
    // Both bots get the same boost, written directly, so distance from the view is what tells them
    // apart.
    nearBot->GetComponent<Zendrik::Snake>()->moveSpeedBoost = 2;
    farBot->GetComponent<Zendrik::Snake>()->moveSpeedBoost = 2;
    Frames(1);
    auto& glow = *runtime->Find("HUD")->GetComponent<Zendrik::BoostGlowController>();
    EXPECT_GT(glow.StrengthOf(nearBot->handle()), 0.0f);
    EXPECT_EQ(glow.StrengthOf(farBot->handle()), 0.0f);
}

TEST_F(MatchFeedback, TheBoostButtonLooksPressedWhileHeld) {
    // Set before the match starts, because the boost button exists only on touch platforms.
    engine::Application::SetMobilePlatform(true);
    StartMatch(0);
    Frames(90);  // past the loading overlay
    GameObject* button = runtime->Find("BoostButton");
    ASSERT_NE(button, nullptr);
    auto* look = button->GetComponent<Zendrik::BoostButtonLook>();
    ASSERT_NE(look, nullptr);
    auto* face = look->face->gameObject().GetComponent<engine::ui::UiRect>();
    // Aiming at the rectangle as drawn keeps the test independent of where the layout puts the
    // button.
    const engine::Vec2 centre = button->GetComponent<engine::ui::UiRect>()->ScreenRect().center();
    engine::Input::State().OnPointerMove(centre);
    // A frame between moving and pressing lets the pointer arrive over the button first.
    Frames(1);
    engine::Input::State().OnPointerButton(0, true);
    Frames(2);
    EXPECT_TRUE(GameController::speedBoostButtonIsPressed);
    EXPECT_LT(face->scale.x, 1.0f);
    EXPECT_TRUE(look->halo.Get()->activeSelf());
    engine::Input::State().OnPointerButton(0, false);
    Frames(2);
    EXPECT_FALSE(GameController::speedBoostButtonIsPressed);
    EXPECT_FLOAT_EQ(face->scale.x, 1.0f);
    EXPECT_FALSE(look->halo.Get()->activeSelf());
}

TEST_F(MatchFeedback, ADeathLeavesAMarkOnTheSpotThatClearsItself) {
    StartMatch(0);
    Frames(120);
    // Copied before the death, as the player may not be there to ask afterwards.
    const engine::Vec3 spot = Player()->transform().position();
    Player()->Die();
    Frames(2);
    GameObject* mark = runtime->Find("DeathMark");
    ASSERT_NE(mark, nullptr);
    // Only x and y are compared, so the mark may be drawn at another depth.
    EXPECT_LT(engine::Distance(mark->transform().position().xy(), spot.xy()), 0.01f);
    Frames(60);
    EXPECT_EQ(runtime->Find("DeathMark"), nullptr);
}

TEST_F(MatchFeedback, TheEndByTheClockLeavesNoDeathMark) {
    StartMatch(0);
    Frames(120);
    GameController::remainingGameTime = 0.01f;
    Frames(30);
    // Without this, a match that had not ended would also show no mark and the test would pass for
    // nothing.
    ASSERT_TRUE(GameController::isGameFinished);
    EXPECT_EQ(runtime->Find("DeathMark"), nullptr);
}

TEST_F(MatchFeedback, NamesKeepTheirSizeOnScreenAsTheViewWidens) {
    StartMatch(0);
    ClearFood();
    Frames(6);
    GameObject* label = runtime->Find("Player_Nickname");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Zendrik::NicknameController>()->nameUI.Get();
    // Read before the zoom starts, since the view size changes with it.
    const float size = Zendrik::CameraController::instance->viewSize;
    EXPECT_NEAR(text->fontSize, Zendrik::NicknameController::EmSizeFor(size), 1e-4f);
    Zendrik::CameraController::instance->StartUnzoom();
    Frames(130);
    // The unzoom widens the view by 6, and the text must grow with it to look the same size on
    // screen.
    EXPECT_NEAR(text->fontSize, Zendrik::NicknameController::EmSizeFor(size + 6), 1e-3f);
    // Smaller than the head of a fresh snake, let alone a long one's.
    EXPECT_LT(Zendrik::NicknameController::EmSizeFor(size), 1.1f);
}

}  // namespace
