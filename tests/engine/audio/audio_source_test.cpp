/*
 * Drives an AudioSource frame by frame against a NullMixer, which simulates voices without a
 * device. The fixture hands the mixer to Audio as the backend and keeps a raw pointer to it, so a
 * test can compare what the source reports with the voices that really exist. Time moves only
 * through Runtime::Frame, which makes clip lengths and positions predictable to within a frame.
 * Audio's backend is shared state: it is installed before the source is created and removed when
 * the fixture goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_mixer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClip Clip(const char* name, double seconds) {
    ClipData data;
    data.name = name;
    data.sampleRate = 600;  // ten samples a frame: lengths land on whole frames
    // Adding 0.5 rounds to the nearest sample, where a plain cast would drop one if the product
    // fell just below a whole number.
    data.samples.assign(static_cast<std::size_t>(seconds * 600 + 0.5), 0);
    return AudioClip::From(std::move(data));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto mixer = std::make_unique<NullMixer>();
        // Taken before the move, since Audio owns the mixer afterwards. The pointer is good only
        // until the backend is replaced.
        mixer_ = mixer.get();
        Audio::SetBackend(std::move(mixer));
        source_ = &rt_.CreateObject("Speaker").AddComponent<AudioSource>();
    }
    // The destructor body runs before the members are destroyed, so the runtime and its source go
    // away after the backend has been taken out.
    ~AudioSourceTest() override { Audio::SetBackend(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_.Frame(kFrame);
    }
    // Gains in the mixer's own voice order; the one-shot test relies on the newest voice being
    // last.
    std::vector<float> Gains() const {
        std::vector<float> g;
        for (const auto& v : mixer_->Voices()) g.push_back(v.gain);
        return g;
    }

    Runtime rt_;
    NullMixer* mixer_ = nullptr;
    AudioSource* source_ = nullptr;
    AudioClip oneSecond_ = Clip("one", 1.0);
};

TEST_F(AudioSourceTest, PlaysUntilItsLengthOfRealTimeHasPassed) {
    source_->SetClip(oneSecond_);
    source_->Play();
    Time::SetTimeScale(0);  // a paused game still hears its music end
    Frames(59);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 59 * kFrame, 1e-4);
    // 59 frames are 0.983 s and 61 are 1.017 s. Stepping over frame 60 keeps rounding at the exact
    // end from deciding the result.
    Frames(2);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0);
}

TEST_F(AudioSourceTest, LoopingAndMutedSourcesKeepPlaying) {
    source_->SetClip(oneSecond_);
    source_->SetLoop(true);
    source_->SetVolume(0.8f);
    source_->Play();
    source_->SetMute(true);
    Frames(150);
    EXPECT_TRUE(source_->isPlaying());
    // 150 frames are 2.5 s, which puts a one-second loop halfway through its third lap.
    EXPECT_NEAR(source_->time(), 0.5f, 0.02f);
    // Muting sets the voice's gain to 0 but keeps the voice, so its position runs on and unmuting
    // can bring back 0.8.
    EXPECT_EQ(Gains(), std::vector<float>{0.0f});
    source_->SetMute(false);
    EXPECT_EQ(Gains(), std::vector<float>{0.8f});

    source_->SetLoop(false);  // the current lap is the last
    Frames(31);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, ClipChangesStopOnlyWhenTheClipDiffers) {
    source_->SetClip(oneSecond_);
    source_->Play();
    Frames(10);
    source_->SetClip(oneSecond_);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_GT(source_->time(), 0.1f);
    // Same length and samples as the first clip, but a separate object, which is enough to count
    // as different.
    source_->SetClip(Clip("other", 1.0));
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, SetTimeChoosesWhereTheNextPlayStarts) {
    source_->SetClip(oneSecond_);
    source_->SetTime(0.5f);
    source_->Play();
    EXPECT_FLOAT_EQ(source_->time(), 0.5f);
    // On a playing source this moves the running voice: 0.9 s plus 7 frames is 1.017 s, just past
    // the end.
    source_->SetTime(0.9f);
    Frames(7);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    EXPECT_FLOAT_EQ(source_->time(), 0.0f) << "an offset serves one Play";
}

TEST_F(AudioSourceTest, OneShotsOverlapUpToThePoolAndFollowVolumeAndMute) {
    source_->SetVolume(0.5f);
    source_->SetClip(oneSecond_);
    source_->Play();
    const AudioClip blip = Clip("blip", 0.5);
    // The tenth shot alone has a scale of 0.5, so its gain of 0.5 * 0.5 = 0.25 shows that it got a
    // voice although more were asked for than may overlap.
    for (int i = 0; i < 10; ++i) source_->PlayOneShot(blip, i == 9 ? 0.5f : 1.0f);
    EXPECT_EQ(source_->playingOneShots(), AudioSource::kMaxOneShots);
    EXPECT_EQ(mixer_->PlayingVoiceCount(), AudioSource::kMaxOneShots + 1) << "the main clip is never stolen";
    EXPECT_FLOAT_EQ(Gains().back(), 0.25f);

    source_->SetMute(true);
    for (float g : Gains()) EXPECT_FLOAT_EQ(g, 0.0f);
    source_->SetMute(false);
    source_->SetVolume(1.0f);
    // The shot's own scale outlives the mute and the volume change: 1.0 * 0.5.
    EXPECT_FLOAT_EQ(Gains().back(), 0.5f);

    EXPECT_TRUE(source_->isPlaying()) << "one-shots are not the main clip";
    // 31 frames are 0.517 s: past the end of the half-second blips, while the main clip still has
    // almost half its length to go.
    Frames(31);
    EXPECT_EQ(source_->playingOneShots(), 0u);
    source_->PlayOneShot(blip);
    source_->Stop();
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 0u) << "Stop ends one-shots too";
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesAreSilent) {
    source_->SetClip(oneSecond_);
    source_->Play();
    source_->PlayOneShot(oneSecond_);
    source_->gameObject().SetActive(false);
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 0u);
    source_->Play();
    source_->PlayOneShot(oneSecond_);
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 0u);

    source_->gameObject().SetActive(true);
    source_->Play();
    rt_.Destroy(source_->objectHandle());
    // Destruction takes effect at the end of a frame, so one has to pass before the voices are
    // counted.
    Frames(1);
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ANewBackendOrRuntimeStartsClean) {
    source_->SetClip(oneSecond_);
    source_->Play();
    Frames(30);
    auto fresh = std::make_unique<NullMixer>();
    NullMixer* freshMixer = fresh.get();
    Audio::SetBackend(std::move(fresh));
    // The mixer the old pointer referred to is gone once the backend is replaced.
    mixer_ = freshMixer;
    EXPECT_FALSE(source_->isPlaying()) << "the old backend's voices went with it";
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());

    // Another runtime's clock starts at zero: the simulated voices neither jump nor run
    // backwards; the clock is picked up again from the runtime that becomes current.
    Frames(15);
    const float before = source_->time();
    {
        Runtime other;
        other.Frame(kFrame);
        EXPECT_FLOAT_EQ(source_->time(), before);
    }
    EXPECT_FLOAT_EQ(source_->time(), before);
    Frames(30);
    EXPECT_TRUE(source_->isPlaying());
    // The tolerance is slightly more than one frame (0.0167 s), which leaves room for the frame in
    // which the clock is picked up again.
    EXPECT_NEAR(source_->time(), before + 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine
