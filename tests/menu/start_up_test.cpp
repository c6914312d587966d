// The start-up scene, the guard in every other scene and the match's loading overlay.
#include <gtest/gtest.h>

#include "audio/music_player.hpp"
#include "audio/platform_detector.hpp"
#include "engine/core/application.hpp"
#include "match/game_controller.hpp"
#include "menu/intro_loading_controller.hpp"
#include "progression/xp_manager.hpp"
#include "support/screen_fixture.hpp"

using Zendrik::ProfileStore;

namespace {

class StartUp : public testing_support::ScreenFixture {
protected:
    std::int32_t Boosters(int id) const { return ProfileStore::ReadInt("AvailableBoosterByID" + std::to_string(id), -1); }
};

TEST_F(StartUp, AFreshInstallationGetsThreeOfEachBoosterAndTheMenu) {
    Open("Init", false);
    Frames(1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(ProfileStore::ReadInt("ReceivedFreeBoosters", 0), 1);
    for (int id = 0; id < 4; ++id) EXPECT_EQ(Boosters(id), 3) << id;
    EXPECT_NE(Zendrik::MusicPlayer::instance, nullptr);
    EXPECT_NE(Zendrik::XpManager::instance, nullptr);
    EXPECT_NE(Zendrik::PlatformDetector::instance, nullptr);
    ASSERT_NE(runtime->FindWithTag("MusicPlayer"), nullptr);
}

TEST_F(StartUp, LaterRunsKeepTheCountsTheyHaveEvenZero) {
    ProfileStore::WriteInt("ReceivedFreeBoosters", 1);
    ProfileStore::WriteInt("AvailableBoosterByID0", 0);
    ProfileStore::WriteInt("AvailableBoosterByID2", 17);
    Open("Init", false);
    Frames(1);
    EXPECT_EQ(Boosters(0), 0);
    EXPECT_EQ(Boosters(1), -1) << "never written";
    EXPECT_EQ(Boosters(2), 17);
}

TEST_F(StartUp, EveryOtherSceneStartedFirstGoesThroughStartUp) {
    for (const char* scene : {"Menu", "Game", "Skins", "BoosterShop"}) {
        SCOPED_TRACE(scene);
        ProfileStore::UseInMemoryOnly();
        Open(scene, false);
        EXPECT_EQ(Scene(), "Init");
        Frames(1);
        EXPECT_EQ(Scene(), "Menu");
        EXPECT_EQ(Boosters(3), 3) << "the gift came with the detour";
        // From now on the run's objects exist and the guard lets scenes be.
        runtime->LoadScene(scene);
        Frames(2);
        EXPECT_EQ(Scene(), scene);
    }
}

TEST_F(StartUp, TheJoystickShowsOnceTheLoadingOverlayIsGone) {
    engine::Application::SetMobilePlatform(true);  // the joystick is a touch control
    Open("Game");
    engine::Application::SetMobilePlatform(false);
    auto* overlay = runtime->Find("LoadingPanel");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    const engine::ObjectHandle joystick = Zendrik::GameController::instance->joystickController;
    EXPECT_FALSE(joystick->activeSelf());
    Seconds(Zendrik::GameController::loadingDelay + 0.45f);
    EXPECT_TRUE(overlay->activeSelf()) << "its fade plays for half a second";
    EXPECT_FALSE(joystick->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(joystick->activeSelf());
}

}  // namespace
