/*
 * Checks clip identity and length, then the mixer's voice bookkeeping, with no runtime or source
 * involved. A voice is started from a clip, a gain, a loop flag and an offset in seconds, and
 * moves only when the test calls Advance. Start answers 0 when it refuses, and any other id stays
 * tied to that one voice even after it has ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/null_mixer.hpp"

namespace engine {
namespace {

// Rounds to whole samples: 0.5 s at 1000 Hz gives 500. Each call builds new sample data, so two
// calls never yield equal clips.
AudioClip Clip(double seconds, int sampleRate = 1000) {
    ClipData data;
    data.name = "tone";
    data.sampleRate = sampleRate;
    data.samples.assign(static_cast<std::size_t>(seconds * sampleRate + 0.5), 0);
    return AudioClip::From(std::move(data));
}

TEST(AudioClip, EqualityMeansTheSameSamplesObject) {
    AudioClip a = Clip(0.5);
    AudioClip copy = a;
    AudioClip twin = Clip(0.5);
    EXPECT_EQ(a, copy);
    EXPECT_FALSE(a == twin) << "equal samples are still another clip";
    EXPECT_FALSE(a == AudioClip());
    EXPECT_DOUBLE_EQ(a.length(), 0.5);
    EXPECT_EQ(a.name(), "tone");
    EXPECT_EQ(AudioClip().name(), "");
    EXPECT_FALSE(AudioClip().playable());

    ClipData stereo;
    stereo.sampleRate = 100;
    stereo.channels = 2;
    stereo.samples.assign(100, 0);  // 50 frames
    // Length counts frames, not samples: 100 samples over 2 channels are 50 frames, and at 100 Hz
    // that is 0.5 s.
    EXPECT_DOUBLE_EQ(AudioClip::From(stereo).length(), 0.5);
}

TEST(NullMixer, VoicesKeepTimeAsTheHostAdvancesIt) {
    // One voice's life: the steps are passed to Advance in turn, then the state is compared. A
    // voice that has ended is expected to report position 0.
    struct Case {
        const char* label;
        double length, offset;
        bool loop;
        std::vector<double> steps;
        bool playing;
        double position;
    };
    const std::vector<Case> cases = {
        {"short of its end", 1.0, 0, false, {0.25, 0.25, 0.25}, true, 0.75},
        {"exactly at its end", 1.0, 0, false, {0.5, 0.5}, false, 0},
        {"past its end in one big step", 1.0, 0, false, {3.0}, false, 0},
        {"started late", 1.0, 0.75, false, {0.2}, true, 0.95},
        {"started late, then ended", 1.0, 0.75, false, {0.25}, false, 0},
        {"looping wraps around", 1.0, 0, true, {0.75, 0.5}, true, 0.25},
        {"looping over many laps", 0.5, 0, true, {2.25}, true, 0.25},
        {"time never runs backwards", 1.0, 0, false, {0.5, -10.0}, true, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NullMixer mixer;
        VoiceId v = mixer.Start({Clip(c.length), 1, c.loop, c.offset});
        ASSERT_NE(v, 0u);
        // Looping keeps the remainder: 0.75 + 0.5 = 1.25 leaves 0.25 in a one-second clip, and a
        // single step of 2.25 over a 0.5 s clip runs four laps and leaves 0.25.
        for (double s : c.steps) mixer.Advance(s);
        EXPECT_EQ(mixer.IsPlaying(v), c.playing);
        EXPECT_NEAR(mixer.Position(v), c.position, 1e-9);
        EXPECT_EQ(mixer.PlayingVoiceCount(), c.playing ? 1u : 0u);
    }
}

TEST(NullMixer, RefusesWhatCannotPlay) {
    NullMixer mixer;
    EXPECT_EQ(mixer.Start({AudioClip(), 1, false, 0}), 0u);
    EXPECT_EQ(mixer.Start({AudioClip::From(ClipData{}), 1, true, 0}), 0u) << "an empty clip would loop forever in no time";
    EXPECT_EQ(mixer.Start({Clip(1.0), 1, false, 1.0}), 0u) << "an offset at the end has nothing left";
    // Fills every slot with voices that cannot end, as nothing advances the mixer, so the next
    // Start is refused for lack of room alone.
    for (std::size_t i = 0; i < NullMixer::kMaxVoices; ++i) ASSERT_NE(mixer.Start({Clip(1.0), 1, false, 0}), 0u);
    EXPECT_EQ(mixer.Start({Clip(1.0), 1, false, 0}), 0u);
    EXPECT_EQ(mixer.PlayingVoiceCount(), NullMixer::kMaxVoices);
}

TEST(NullMixer, EndedIdsStayEndedAndAreNeverReused) {
    NullMixer mixer;
    AudioClip clip = Clip(1.0);
    VoiceId first = mixer.Start({clip, 0.5f, false, 0});
    mixer.Stop(first);
    VoiceId second = mixer.Start({clip, 0.5f, false, 0});
    EXPECT_NE(first, second);
    EXPECT_FALSE(mixer.IsPlaying(first));
    // Must be ignored as well: the gain of 0.5 checked below would be 1 if the stale id reached
    // the second voice.
    mixer.SetGain(first, 1);
    mixer.Stop(first);  // ignored: it must not end the voice that came after
    EXPECT_TRUE(mixer.IsPlaying(second));
    ASSERT_EQ(mixer.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(mixer.Voices()[0].gain, 0.5f);

    mixer.SetGain(second, 3);
    // A gain above the range is clamped, so 3 becomes 1.
    EXPECT_FLOAT_EQ(mixer.Voices()[0].gain, 1.0f);
    mixer.Seek(second, 0.9);
    mixer.SetLoop(second, true);
    mixer.Advance(0.2);
    // 0.9 + 0.2 = 1.1 wraps to 0.1, which needs both the seek and the loop flag to have reached
    // the running voice.
    EXPECT_NEAR(mixer.Position(second), 0.1, 1e-9);
}

}  // namespace
}  // namespace engine
