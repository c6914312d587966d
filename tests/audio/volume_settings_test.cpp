/*
 * Drives the music and effects players through a small scene and reads the result back as the gain
 * of the voices playing on the mixer. StartRun loads that scene and runs one frame, so a volume
 * set before it checks the saved setting, and one set after it checks the live path. GainOf then
 * finds a voice by its clip name, which ties each expectation to the clips built in the
 * constructor.
 */
#include <gtest/gtest.h>

#include "audio/music_player.hpp"
#include "audio/sfx_player.hpp"
#include "audio_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "menu/settings_player.hpp"

namespace audio_test {
namespace {

using Zendrik::MusicPlayer;
using Zendrik::PlayerSettings;
using Zendrik::SfxPlayer;

/// The music player and the effects player of a run, both on the null backend.
class VolumeSettingsTest : public AudioFixture {
protected:
    VolumeSettingsTest() {
        rt_.RegisterScene("Init", [](engine::Runtime& rt) {
            engine::GameObject& o = rt.CreateObject("Music");
            o.AddComponent<engine::AudioSource>();
            MusicPlayer& music = o.AddComponent<MusicPlayer>();
            music.main = TinyClip("main", 5);
            music.loop = TinyClip("loop", 5);
            SfxPlayer& sfx = o.AddComponent<SfxPlayer>();
            // The order matters: the tests play effects by index, 0 for "pop" and 1 for "hum".
            sfx.availableSfx = {TinyClip("pop", 1), TinyClip("hum", 1)};
            sfx.oneshotAso = &rt.CreateObject("OneShots", o.handle()).AddComponent<engine::AudioSource>();
            sfx.loopedAso = &rt.CreateObject("Looped", o.handle()).AddComponent<engine::AudioSource>();
        });
    }
    ~VolumeSettingsTest() override { Zendrik::ProfileStore::UseInMemoryOnly(); }
    void StartRun() {
        rt_.LoadSceneNow("Init");
        Frames(1);
    }
    // Returns the gain of the first voice with this clip name. A missing voice fails the test and
    // yields -1, so silence from a stopped clip cannot pass for a gain of 0.
    float GainOf(const char* clip) const {
        for (const auto& v : Voices())
            if (v.clip.name() == clip) return v.gain;
        ADD_FAILURE() << clip << " is not playing";
        return -1;
    }
};

TEST_F(VolumeSettingsTest, VolumesReachTheMixerAtOnceAndFromTheProfile) {
    PlayerSettings::SetMusicVolume(60);
    StartRun();
    EXPECT_FLOAT_EQ(GainOf("main"), 0.6f) << "a saved volume holds from the first note";
    PlayerSettings::SetMusicVolume(20);
    EXPECT_FLOAT_EQ(GainOf("main"), 0.2f) << "a change is heard at once";

    PlayerSettings::SetSoundVolume(50);
    // The gain is the call's own volume times the setting: 0.8 * 50 / 100 = 0.4.
    SfxPlayer::instance->PlaySfx(0, 0.8f);
    EXPECT_FLOAT_EQ(GainOf("pop"), 0.4f);
    SfxPlayer::instance->PlaySfxLooped(1);
    EXPECT_FLOAT_EQ(GainOf("hum"), SfxPlayer::kLoopedVolume * 0.5f);
    PlayerSettings::SetSoundVolume(10);
    SfxPlayer::instance->PlaySfxLooped(1);
    EXPECT_FLOAT_EQ(GainOf("hum"), SfxPlayer::kLoopedVolume * 0.1f) << "the boost hum follows a change while it plays";
}

TEST_F(VolumeSettingsTest, TheSwitchesStillMuteAtAnyVolume) {
    StartRun();
    EXPECT_FLOAT_EQ(GainOf("main"), 1.0f) << "full volume by default, as before";
    MusicPlayer::instance->ToggleMusic();
    PlayerSettings::SetMusicVolume(90);
    // The muted track must still be listed as a voice with gain 0; GainOf would fail if it had
    // stopped.
    EXPECT_FLOAT_EQ(GainOf("main"), 0.0f);
    MusicPlayer::instance->ToggleSound();
    ASSERT_FALSE(MusicPlayer::globalSoundState);
    SfxPlayer::instance->PlaySfx(0, 1.0f);
    for (const auto& v : Voices()) EXPECT_NE(v.clip.name(), "pop");
}

}  // namespace
}  // namespace audio_test
