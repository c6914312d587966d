// The start-up scene, the guard in every other scene and the match's loading overlay.
#include <gtest/gtest.h>

#include "audio/music_player.hpp"
#include "audio/platform_detector.hpp"
#include "engine/core/application.hpp"
#include "engine/ui/text_label.hpp"
#include "match/game_controller.hpp"
#include "menu/intro_loading_controller.hpp"
#include "progression/xp_manager.hpp"
#include "support/screen_fixture.hpp"

using Zendrik::ProfileStore;

namespace {

class StartUp : public testing_support::ScreenFixture {
protected:
    // -1 stands for a count that was never written, which keeps it apart from a saved 0.
    std::int32_t Boosters(int id) const { return ProfileStore::ReadInt("AvailableBoosterByID" + std::to_string(id), -1); }
};

TEST_F(StartUp, AFreshInstallationGetsThreeOfEachBoosterAndTheMenu) {
    Open("Init", false);
    // One frame is enough for start-up to hand over to the menu.
    Frames(1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(ProfileStore::ReadInt("ReceivedFreeBoosters", 0), 1);
    for (int id = 0; id < 4; ++id) EXPECT_EQ(Boosters(id), 3) << id;
    // These objects are looked up after the scene has changed to the menu, so they have outlived
    // the start-up scene.
    EXPECT_NE(Zendrik::MusicPlayer::instance, nullptr);
    EXPECT_NE(Zendrik::XpManager::instance, nullptr);
    EXPECT_NE(Zendrik::PlatformDetector::instance, nullptr);
    ASSERT_NE(runtime->FindWithTag("MusicPlayer"), nullptr);
}

// The detector's report is a developer's diagnostic: on screen with --dev, hidden otherwise.
TEST_F(StartUp, ThePlatformReportShowsOnScreenForDevelopersOnly) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        engine::Application::SetEditor(dev);
        Open("Init", false);
        // The flag is process-wide, so it is cleared as soon as the scene is open; the label has
        // to keep the visibility it was given then.
        engine::Application::SetEditor(false);
        ASSERT_NE(Zendrik::PlatformDetector::instance, nullptr);
        engine::ui::TextLabel* label = Zendrik::PlatformDetector::instance->debugText.Get();
        ASSERT_NE(label, nullptr);
        // Visibility is asked of the whole hierarchy, so a label under a hidden parent counts as
        // hidden. The text is the same in both runs.
        EXPECT_EQ(label->gameObject().activeInHierarchy(), dev);
        EXPECT_EQ(label->text, "#1 ==> [BuiltIn] isRunningOnMobilePlatform: False\r\n#2 ==> [JsLib] isRunningOnMobileExternal: False\r\n");
        Frames(2);
        EXPECT_EQ(Scene(), "Menu");
        EXPECT_TRUE(Zendrik::PlatformDetector::instance->debugText) << "it lives on with its detector";
    }
}

// The track of each scene plays from the run's first frame on: the menu's for start-up and the
// menu, the match's as soon as a match asked for on the command line begins.
TEST_F(StartUp, MusicFollowsTheSceneFromTheFirstFrame) {
    content::LaunchSettings straightToMatch;
    // With a mode set in the launch settings, start-up goes on to the match instead of stopping at
    // the menu.
    straightToMatch.matchMode = 3;
    for (const auto& [launch, scene] : {std::pair{content::LaunchSettings{}, "Menu"}, std::pair{straightToMatch, "Game"}}) {
        SCOPED_TRACE(scene);
        // The store is emptied for each round, so the second one is a fresh installation too, and
        // the checks after the loop speak for the command-line match alone.
        ProfileStore::UseInMemoryOnly();
        Open("Init", false, launch);
        Zendrik::MusicPlayer& music = *Zendrik::MusicPlayer::instance;
        EXPECT_EQ(Scene(), scene);
        // No frame has been run since Open, so the right track must already be chosen and playing.
        EXPECT_EQ(music.musicSource()->clip(), std::string(scene) == "Game" ? music.loop : music.main);
        EXPECT_TRUE(music.musicSource()->isPlaying());
    }
    EXPECT_EQ(ProfileStore::ReadInt("GameModeID", -1), 3);
    EXPECT_EQ(ProfileStore::ReadInt("AvailableBoosterByID0", -1), 3) << "a match from the command line still gets the gift";
}

TEST_F(StartUp, LaterRunsKeepTheCountsTheyHaveEvenZero) {
    // The gift is marked as received, so start-up must leave the counts alone: 0 stays 0, 17 stays
    // 17, and the missing one is not filled in.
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
        // With an empty store, the 3 boosters found below can only come from passing through
        // start-up in this round.
        ProfileStore::UseInMemoryOnly();
        Open(scene, false);
        // Opening lands in Init whatever scene was asked for, and the next frame leads to the
        // menu, not back to that scene.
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
    // The flag is needed while the scene opens and is cleared at once, as it is shared by the
    // whole process.
    engine::Application::SetMobilePlatform(false);
    auto* overlay = runtime->Find("LoadingPanel");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    // The handle is taken while the joystick is still hidden, so the later checks look at this
    // same object.
    const engine::ObjectHandle joystick = Zendrik::GameController::instance->joystickController;
    EXPECT_FALSE(joystick->activeSelf());
    // This stops 0.05 s before the half-second fade ends. The 0.1 s step further down reaches 0.55
    // s after the delay, so the two checks sit on either side of the end.
    Seconds(Zendrik::GameController::loadingDelay + 0.45f);
    EXPECT_TRUE(overlay->activeSelf()) << "its fade plays for half a second";
    EXPECT_FALSE(joystick->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(joystick->activeSelf());
}

}  // namespace
