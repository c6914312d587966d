/*
 * Exercises the effects player through the voices that the null mixer reports. Menu and Game each
 * build their own player with a one-shot source and a looped source, and the constructor loads
 * Game so that Sfx is valid from the start. One-shots may overlap, while the looped channel holds
 * a single voice that callers request again every frame. Whether anything is heard depends on
 * MusicPlayer::globalSoundState, which the tests switch directly because no music player exists
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/music_player.hpp"
#include "audio/sfx_player.hpp"
#include "audio_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"

namespace audio_test {
namespace {

using Zendrik::MusicPlayer;
using Zendrik::SfxPlayer;

// Valid ids run from 0 to 16. The log messages expected further down spell out 17 and 20, so they
// must change along with this count.
constexpr int kEffects = 17;
constexpr int kBoostHum = 7;

class SfxPlayerTest : public AudioFixture {
protected:
    SfxPlayerTest() {
        // Each clip has its own name, by which voices are told apart, and lasts from 0.20 s for id
        // 0 to 0.36 s for id 16.
        for (int i = 0; i < kEffects; ++i) effects_.push_back(TinyClip("sfx" + std::to_string(i), 0.2 + 0.01 * i));
        announcers_ = {TinyClip("go", 0.3), TinyClip("winner", 0.4)};
        for (const char* scene : {"Menu", "Game"}) {
            rt_.RegisterScene(scene, [this](engine::Runtime& rt) {
                engine::GameObject& o = rt.CreateObject("Sfx");
                SfxPlayer& sfx = o.AddComponent<SfxPlayer>();
                sfx.availableSfx = effects_;
                sfx.availableAnnounce = announcers_;
                // The two sources sit on separate child objects, so stopping one leaves the sounds
                // of the other playing.
                sfx.oneshotAso = &rt.CreateObject("OneShots", o.handle()).AddComponent<engine::AudioSource>();
                sfx.loopedAso = &rt.CreateObject("Looped", o.handle()).AddComponent<engine::AudioSource>();
            });
        }
        rt_.LoadSceneNow("Game");
        // The fixture turns sound off and there is no music player to turn it on from the profile.
        MusicPlayer::globalSoundState = true;
    }

    SfxPlayer& Sfx() const { return *SfxPlayer::instance; }
    engine::AudioSource& Looped() const { return *Sfx().loopedAso; }
    /// Names of the playing clips, oldest first.
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (const auto& v : Voices()) names.push_back(v.clip.name());
        return names;
    }

    std::vector<engine::AudioClip> effects_, announcers_;
};

TEST_F(SfxPlayerTest, OneShotsPlayTheirIdAtTheirVolumeAndOverlap) {
    Sfx().PlaySfx(4, 0.75f);
    Sfx().PlaySfx(4, 1.0f);
    Sfx().PlaySfx(16, 0.25f);
    Sfx().PlayAnnounce(1, 0.5f);
    const auto voices = Voices();
    ASSERT_EQ(voices.size(), 4u);
    const std::vector<std::pair<std::string, float>> expected = {
        {"sfx4", 0.75f}, {"sfx4", 1.0f}, {"sfx16", 0.25f}, {"winner", 0.5f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(voices[i].clip.name(), expected[i].first) << i;
        EXPECT_FLOAT_EQ(voices[i].gain, expected[i].second) << i;
        EXPECT_FALSE(voices[i].loop) << i;
    }
    EXPECT_EQ(Sfx().oneshotAso->playingOneShots(), 4u);
    // Half a second outlasts the longest clip started here, the 0.4 s "winner".
    Advance(0.5);
    EXPECT_TRUE(Voices().empty()) << "one-shots end with their clips";
}

TEST_F(SfxPlayerTest, RandomIdIsDrawnFromAllEffectsEvenWithSoundOff) {
    constexpr std::uint64_t kSeed = 20240611;
    // The draws are recorded first and the same seed is set again below, so the player must use up
    // the random sequence one number per request. If request 2, made with sound off, skipped its
    // draw, request 3 would play expected[2] and not expected[3].
    engine::Random::Seed(kSeed);
    std::vector<int> expected;
    for (int i = 0; i < 60; ++i) expected.push_back(engine::Random::Range(0, kEffects));

    engine::Random::Seed(kSeed);
    std::vector<bool> seen(kEffects, false);
    for (int i = 0; i < 60; ++i) {
        MusicPlayer::globalSoundState = i % 3 != 2;  // every third request is made with sound off
        Sfx().PlaySfx(SfxPlayer::kRandomId, 1.0f);
        if (!MusicPlayer::globalSoundState) continue;
        ASSERT_FALSE(Voices().empty());
        EXPECT_EQ(Voices().back().clip.name(), "sfx" + std::to_string(expected[static_cast<std::size_t>(i)])) << i;
        seen[static_cast<std::size_t>(expected[static_cast<std::size_t>(i)])] = true;
        // Without this stop, a sound left over from an earlier request could satisfy the check
        // that something is playing.
        Sfx().oneshotAso->Stop();
    }
    // Sound is on for 40 of the 60 requests, and only those mark an effect as seen.
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 10) << "draws spread over the whole array";
}

TEST_F(SfxPlayerTest, SoundOffPlaysNothingButStillPreparesTheLoopedChannel) {
    MusicPlayer::globalSoundState = false;
    // Starting from full volume shows that the 0.5 read below was set by PlaySfxLooped even with
    // sound off.
    Looped().SetVolume(1.0f);
    Sfx().PlaySfx(0, 1.0f);
    Sfx().PlaySfx(SfxPlayer::kRandomId, 1.0f);
    Sfx().PlayAnnounce(0, 1.0f);
    Sfx().PlaySfxLooped(kBoostHum);
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(Looped().clip(), effects_[kBoostHum]);
    EXPECT_TRUE(Looped().loop());
    EXPECT_FLOAT_EQ(Looped().volume(), 0.5f);
    EXPECT_FALSE(Looped().isPlaying());
}

TEST_F(SfxPlayerTest, LoopedChannelStartsOnceAndKeepsPlayingWhileRequested) {
    Sfx().PlaySfxLooped(kBoostHum);
    ASSERT_EQ(Voices().size(), 1u);
    const engine::VoiceId first = Voices()[0].id;
    // 90 frames are 1.5 s and clip 7 lasts 0.27 s, so its end is passed five times. An unchanged
    // voice id then tells looping apart from starting again.
    for (int frame = 0; frame < 90; ++frame) {  // longer than the clip: it must loop, not restart
        Sfx().PlaySfxLooped(kBoostHum);
        Frames(1);
    }
    ASSERT_EQ(Playing(), std::vector<std::string>{"sfx7"});
    EXPECT_TRUE(Voices()[0].loop);
    EXPECT_FLOAT_EQ(Voices()[0].gain, 0.5f);
    EXPECT_EQ(Voices()[0].id, first) << "one voice for the whole boost";

    // Sound switched off mid-boost: the hum goes on until its owner stops it.
    MusicPlayer::globalSoundState = false;
    // With sound off, a request does not start the channel, but it does not stop one already
    // playing either.
    Sfx().PlaySfxLooped(kBoostHum);
    Frames(30);
    EXPECT_TRUE(Looped().isPlaying());
}

TEST_F(SfxPlayerTest, StopLoopedSfxStopsTheChannelWhateverTheId) {
    // The ids are the one playing, two other valid ones, the random marker and one outside the
    // array; all must stop the channel alike.
    for (int id : {kBoostHum, 0, 16, SfxPlayer::kRandomId, 99}) {
        SCOPED_TRACE(id);
        Sfx().PlaySfxLooped(kBoostHum);
        Sfx().PlaySfx(0, 1.0f);
        ASSERT_TRUE(Looped().isPlaying());
        Sfx().StopLoopedSfx(id);
        EXPECT_FALSE(Looped().isPlaying());
        EXPECT_EQ(Playing(), std::vector<std::string>{"sfx0"}) << "one-shots are not the looped channel";
        // Clears this round's one-shot, so that the next round again finds exactly one sfx0.
        Sfx().oneshotAso->Stop();
    }
}

TEST_F(SfxPlayerTest, IdsOutsideTheArraysPlayNothingAndSaySo) {
    Sfx().PlaySfx(kEffects, 1.0f);
    // A negative id other than kRandomId must be refused, not taken as a request for a random
    // pick.
    Sfx().PlaySfx(-2, 1.0f);
    Sfx().PlayAnnounce(2, 1.0f);
    // The looped channel is requested every frame during a boost, so a repeated bad id must be
    // logged once and not on each call.
    for (int i = 0; i < 3; ++i) Sfx().PlaySfxLooped(kEffects + 3);
    EXPECT_TRUE(Voices().empty());
    EXPECT_FALSE(Looped().clip());
    EXPECT_TRUE(log_.Contains("SfxPlayer: no effect clip with id 17 (there are 17)"));
    EXPECT_TRUE(log_.Contains("SfxPlayer: no announcer clip with id 2 (there are 2)"));
    EXPECT_EQ(log_.Count("SfxPlayer: no effect clip with id 20 for the looped channel (there are 17)"), 1u);

    // An empty array leaves no id to draw, so the random request has to end without playing.
    Sfx().availableSfx.clear();
    Sfx().PlaySfx(SfxPlayer::kRandomId, 1.0f);  // a random pick from nothing
    EXPECT_TRUE(Voices().empty());
}

TEST_F(SfxPlayerTest, InstanceFollowsTheLatestSceneAndItsSoundsEndWithIt) {
    Sfx().PlaySfxLooped(kBoostHum);
    Sfx().PlaySfx(3, 1.0f);
    // The Menu scene builds its own player during this load, and instance must point to that one
    // once the Game scene's player is gone.
    rt_.LoadSceneNow("Menu");
    ASSERT_NE(SfxPlayer::instance, nullptr);
    EXPECT_EQ(SfxPlayer::instance, rt_.FindObjectOfType<SfxPlayer>()) << "the menu's player, not a dangling one";
    EXPECT_TRUE(Voices().empty()) << "a scene's sounds stop when it is unloaded";
}

}  // namespace
}  // namespace audio_test
