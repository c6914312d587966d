// The device backend against openal-soft's own silent driver, so it runs on machines without a
// sound card. Only what does not depend on the wall clock is checked.
#if SA_HAS_DESKTOP
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "engine/audio/openal/openal_mixer.hpp"

namespace engine {
namespace {

AudioClip Clip(double seconds, int channels = 1) {
    ClipData data;
    data.name = "tone";
    data.sampleRate = 22050;
    data.channels = channels;
    // Whole frames are worked out first and then multiplied by the channels, so a stereo clip
    // never ends in half a frame.
    data.samples.assign(static_cast<std::size_t>(seconds * data.sampleRate) * static_cast<std::size_t>(channels), 0);
    for (std::size_t i = 0; i < data.samples.size(); ++i) data.samples[i] = static_cast<std::int16_t>((i % 50) * 200);
    return AudioClip::From(std::move(data));
}

class OpenAlMixerTest : public ::testing::Test {
protected:
    // Has to be in the environment before the first Open, so it is done once for the suite; the
    // final 1 replaces a value that is already set.
    static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        mixer_ = OpenAlMixer::Open();
        if (!mixer_) GTEST_SKIP() << "openal-soft's null driver is not available";
    }
    std::unique_ptr<OpenAlMixer> mixer_;
};

TEST_F(OpenAlMixerTest, StartsSteersAndStopsVoices) {
    AudioClip clip = Clip(5.0);
    VoiceId a = mixer_->Start({clip, 0.5f, true, 0});
    VoiceId b = mixer_->Start({Clip(5.0, 2), 1.0f, false, 2.0});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(mixer_->IsPlaying(a));
    // Only a lower bound, because the device's clock may already have moved on. The 5 s clips
    // leave ample time for the checks before either voice could end.
    EXPECT_GE(mixer_->Position(b), 1.9);
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 2u);
    mixer_->SetGain(a, 0);
    mixer_->SetLoop(a, false);
    mixer_->Seek(a, 4.0);
    EXPECT_GE(mixer_->Position(a), 3.9);
    mixer_->Stop(a);
    EXPECT_FALSE(mixer_->IsPlaying(a));
    mixer_->Stop(a);
    EXPECT_TRUE(mixer_->IsPlaying(b)) << "a stale id touches nothing";
    mixer_->Advance(0);
    EXPECT_EQ(mixer_->PlayingVoiceCount(), 1u);
}

TEST_F(OpenAlMixerTest, RefusesWhatCannotPlayAndCapsItsVoices) {
    EXPECT_EQ(mixer_->Start({AudioClip(), 1, false, 0}), 0u);
    EXPECT_EQ(mixer_->Start({AudioClip::From(ClipData{}), 1, false, 0}), 0u);
    ClipData odd;
    odd.channels = 3;
    // 300 samples are 100 whole frames of three channels, so the clip is neither empty nor uneven
    // and the channel count is what gets it refused.
    odd.samples.assign(300, 0);
    EXPECT_EQ(mixer_->Start({AudioClip::From(odd), 1, false, 0}), 0u);

    AudioClip clip = Clip(5.0);  // one buffer shared by every voice
    // Looping keeps each voice alive while the rest are started, so none frees its slot before the
    // cap is tested; gain 0 keeps them silent.
    for (std::size_t i = 0; i < OpenAlMixer::kMaxVoices; ++i) ASSERT_NE(mixer_->Start({clip, 0, true, 0}), 0u) << i;
    EXPECT_EQ(mixer_->Start({clip, 0, true, 0}), 0u);
}

}  // namespace
}  // namespace engine
#endif
