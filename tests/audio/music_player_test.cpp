/*
 * Follows the music player from start-up through scene loads and track ends, checking which clip
 * plays, whether it is muted and what the profile holds. The Init scene creates the player and the
 * other scenes are empty, so later changes in the music come from the one player that outlives
 * them. StartRun must come before Music or Track, because both go through MusicPlayer::instance,
 * which the fixture sets to null. Time moves only when a test runs frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/music_player.hpp"
#include "audio_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "profile/profile_store.hpp"

namespace audio_test {
namespace {

using Zendrik::MusicPlayer;
using Zendrik::ProfileStore;

// The two lengths are what Advance is given to reach a track's end: 1.0 s comes to 60 frames and
// 0.5 s to 30, each a hair past the clip because the float frame length is rounded up.
constexpr double kMainSeconds = 1.0;
constexpr double kLoopSeconds = 0.5;

class MusicPlayerTest : public AudioFixture {
protected:
    MusicPlayerTest() : main_(TinyClip("main", kMainSeconds)), loop_(TinyClip("loop", kLoopSeconds)) {
        // The clips are read when the scene loads, not when it is registered, so they have to stay
        // alive as members of the test.
        rt_.RegisterScene("Init", [this](engine::Runtime& rt) {
            engine::GameObject& o = rt.CreateObject("Music");
            o.AddComponent<engine::AudioSource>();
            MusicPlayer& player = o.AddComponent<MusicPlayer>();
            player.main = main_;
            player.loop = loop_;
        });
        for (const char* scene : {"Menu", "Game", "Skins", "BoosterShop"}) rt_.RegisterScene(scene, [](engine::Runtime&) {});
    }

    /// The start-up scene and its first frame, as a run begins.
    void StartRun() {
        rt_.LoadSceneNow("Init");
        Frames(1);
    }
    void Load(const char* scene) {
        rt_.LoadSceneNow(scene);
        Frames(1);
    }
    engine::AudioSource& Music() const { return *MusicPlayer::instance->musicSource(); }
    std::string Track() const { return Music().clip().name(); }

    engine::AudioClip main_, loop_;
};

TEST_F(MusicPlayerTest, FirstRunSwitchesEverythingOnAndPlaysTheMenuTrack) {
    StartRun();
    // The fallback of -7 cannot be mistaken for a saved switch, so a key that was never written
    // fails the check.
    for (const char* key : {"Inited", "SoundState", "MusicState"}) EXPECT_EQ(ProfileStore::ReadInt(key, -7), 1) << key;
    EXPECT_TRUE(MusicPlayer::globalSoundState);
    EXPECT_FALSE(Music().mute());
    EXPECT_TRUE(Music().isPlaying());
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_EQ(Voices()[0].clip, main_);
    EXPECT_FLOAT_EQ(Voices()[0].gain, 1.0f);
}

TEST_F(MusicPlayerTest, SavedSwitchesDecideSoundAndMuteAtStartUp) {
    struct Case {
        const char* label;
        std::optional<int> inited, sound, music;
        bool soundOn, muted;
        int savedSound, savedMusic;  // -1: still absent
    };
    // The rows pair what was saved with what must follow. In the last one, MusicState 2 is not 0,
    // so the music is heard, while SoundState 2 is not 1, so effects are off; Inited is present,
    // so both stay 2 in the profile.
    const std::vector<Case> cases = {
        {"both off", 1, 0, 0, false, true, 0, 0},
        {"both on", 1, 1, 1, true, false, 1, 1},
        {"inited with the switches missing: absent reads 0", 1, {}, {}, false, true, -1, -1},
        {"not inited: a first run overwrites old switches", {}, 0, 0, true, false, 1, 1},
        {"only 0 mutes and only 1 turns sound on", 1, 2, 2, false, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Absent values must really be absent: without this wipe the fourth row would still find
        // the Inited of the row before and not count as a first run.
        ProfileStore::UseInMemoryOnly();
        if (c.inited) ProfileStore::WriteInt("Inited", *c.inited);
        if (c.sound) ProfileStore::WriteInt("SoundState", *c.sound);
        if (c.music) ProfileStore::WriteInt("MusicState", *c.music);
        StartRun();
        EXPECT_EQ(MusicPlayer::globalSoundState, c.soundOn);
        EXPECT_EQ(Music().mute(), c.muted);
        EXPECT_TRUE(Music().isPlaying()) << "muting never stops the music";
        EXPECT_EQ(ProfileStore::ReadInt("SoundState", -1), c.savedSound);
        EXPECT_EQ(ProfileStore::ReadInt("MusicState", -1), c.savedMusic);
        // The next case starts with no player at all, as a fresh run would.
        rt_.Destroy(MusicPlayer::instance->objectHandle());
        // The player survives scene loads, so it has to be destroyed explicitly, and instance is
        // expected to be null once this frame has run. Otherwise the next StartRun would create a
        // second player beside it.
        Frames(1);
        ASSERT_EQ(MusicPlayer::instance, nullptr);
    }
}

TEST_F(MusicPlayerTest, MutedMusicPlaysSilentlyAndTogglesBack) {
    ProfileStore::WriteInt("Inited", 1);
    ProfileStore::WriteInt("SoundState", 1);
    ProfileStore::WriteInt("MusicState", 0);
    StartRun();
    // A muted track still holds its voice, at gain 0, so it keeps its place while silent.
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_FLOAT_EQ(Voices()[0].gain, 0.0f);
    // No frame runs between this call and the gain check. Voices updates the audio itself, which
    // is enough for the new gain to show.
    MusicPlayer::instance->ToggleMusic();
    EXPECT_FALSE(Music().mute());
    EXPECT_FLOAT_EQ(Voices()[0].gain, 1.0f) << "the music switch takes effect at once";
    MusicPlayer::instance->ToggleSound();
    EXPECT_FALSE(MusicPlayer::globalSoundState);
    MusicPlayer::instance->ToggleSound();
    EXPECT_TRUE(MusicPlayer::globalSoundState);
}

TEST_F(MusicPlayerTest, SurvivesSceneLoadsTaggedAndRegistered) {
    StartRun();
    MusicPlayer* player = MusicPlayer::instance;
    ASSERT_NE(player, nullptr);
    for (const char* scene : {"Menu", "Game", "Skins", "Menu"}) Load(scene);
    EXPECT_EQ(MusicPlayer::instance, player);
    // The scene only names the object "Music", so the tag found here was set by the player itself.
    EXPECT_EQ(rt_.FindWithTag("MusicPlayer"), &player->gameObject());
}

TEST_F(MusicPlayerTest, SceneChoosesTheTrack) {
    // Each step: what to do, then the track expected on the music source.
    struct Step {
        const char* scene;        // a scene to load, or null to let the current track end
        const char* track;
    };
    // The steps run in order on one player, so each depends on the track left by the one before.
    // Skins then Menu, for example, keeps main playing across both loads, and the null step after
    // them lets it run out into the loop.
    const std::vector<Step> steps = {
        {"Menu", "main"},
        {"Game", "loop"},
        {"Menu", "main"},
        {nullptr, "loop"},        // the menu's track ended: the loop follows
        {"Skins", "main"},
        {"Menu", "main"},
        {nullptr, "loop"},
        {"BoosterShop", "main"},
        {"Game", "loop"},
        {"Game", "loop"},         // a reloaded match keeps its track
    };
    StartRun();
    ASSERT_EQ(Track(), "main");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene ? s.scene : "(track ends)");
        // With no scene to load, the else branch runs for the full length of main, which ends it
        // wherever it stood; the loop that follows is still in its first pass if main had barely
        // begun.
        if (s.scene) Load(s.scene);
        else Advance(kMainSeconds);
        EXPECT_EQ(Track(), s.track);
        EXPECT_TRUE(Music().isPlaying());
    }
}

TEST_F(MusicPlayerTest, ALoadWantingTheCurrentTrackDoesNotRestartIt) {
    StartRun();
    Advance(0.4);
    const float before = Music().time();
    // The position must be well past zero first, or a track restarted by the load could pass the
    // comparison below.
    ASSERT_GT(before, 0.3f);
    Load("Skins");
    EXPECT_EQ(Track(), "main");
    EXPECT_GE(Music().time(), before);
    ASSERT_EQ(Voices().size(), 1u);
}

TEST_F(MusicPlayerTest, TrackEndsCycleMainIntoLoopForever) {
    StartRun();
    Load("Menu");
    Advance(kMainSeconds);
    EXPECT_EQ(Track(), "loop");
    // Each end of the loop starts it again from the beginning, muted or not.
    MusicPlayer::instance->ToggleMusic();
    // Each round moves on by one loop length, so it should cross one end and land just after the
    // start again. The single voice checked at the end shows that restarts do not pile up.
    for (int round = 0; round < 3; ++round) {
        Advance(kLoopSeconds);
        EXPECT_EQ(Track(), "loop");
        EXPECT_TRUE(Music().isPlaying());
        EXPECT_LT(Music().time(), 0.1f) << "round " << round;
    }
    EXPECT_EQ(Voices().size(), 1u);
}

}  // namespace
}  // namespace audio_test
