// Long mixes are worked in ranges on several threads: every sample must come out bit for bit as
// the plain serial loops made it, wherever a range boundary falls (inside a sound, at a loop's
// wrap) and however many threads there are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/sound/synth.hpp"
#include "engine/core/job_pool.hpp"

namespace Zendrik::sound {
namespace {

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A test signal with what trips filters up: a slow drift, noise, silence of both signs, a spike.
std::vector<float> Signal(std::size_t n) {
    std::vector<float> s(n);
    std::uint32_t state = 12345u;
    for (std::size_t i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float noise = static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
        s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.0003f) + 0.5f * noise;
    }
    for (std::size_t i = n / 3; i < n / 3 + 5000 && i < n; ++i) s[i] = (i % 2) ? 0.0f : -0.0f;
    s[n / 2] = 40.0f;
    return s;
}

Mix MixOf(const std::vector<float>& samples, bool looping) {
    Mix m(22050, static_cast<int>(samples.size()), looping);
    std::copy(samples.begin(), samples.end(), m.Data());
    return m;
}

// The filters and the echo as they were written before they were split, sample after sample.
float Coefficient(float cutoff, int rate) {
    return 1.0f - std::exp(-6.2831853f * std::max(cutoff, 1.0f) / static_cast<float>(rate));
}

std::vector<float> SerialHighpass(std::vector<float> data, float cutoff, bool looping) {
    const float a = Coefficient(cutoff, 22050);
    float y = 0.0f;
    if (looping)
        for (float x : data) y += a * (x - y);
    for (float& x : data) {
        y += a * (x - y);
        x -= y;
    }
    return data;
}

std::vector<float> SerialLowpass(std::vector<float> data, float cutoff, bool looping) {
    const float a = Coefficient(cutoff, 22050);
    float y = 0.0f;
    if (looping)
        for (float x : data) y += a * (x - y);
    for (float& x : data) x = (y += a * (x - y));
    return data;
}

std::vector<float> SerialEcho(std::vector<float> data, long d, float feedback, float wet, bool looping) {
    const long n = static_cast<long>(data.size());
    std::vector<float> e(data.size(), 0.0f);
    const long head = std::min(d, n);
    for (int pass = 0; pass < (looping ? 3 : 1); ++pass) {
        if (looping)
            for (long i = 0; i < head; ++i) {
                const long j = (((i - d) % n) + n) % n;
                e[i] = data[j] + feedback * e[j];
            }
        for (long i = head; i < n; ++i) e[i] = data[i - d] + feedback * e[i - d];
    }
    for (long i = 0; i < n; ++i) data[i] += wet * e[i];
    return data;
}

class SplitMixTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { engine::SetJobWorkers(GetParam()); }
    void TearDown() override { engine::SetJobWorkers(0); }
};

TEST_P(SplitMixTest, SoundsAddedRangeByRangeAreTheSameSumsAsWhole) {
    struct Case {
        const char* what;
        bool looping;
        int start;
        int length;
    };
    const Case cases[] = {
        {"inside the mix", true, 100, 300},
        {"across a loop's end", true, 900, 250},
        {"longer than the loop", true, 700, 2600},
        {"before a one-shot's start", false, -120, 400},
        {"past a one-shot's end", false, 850, 400},
    };
    const std::vector<float> noise = Signal(3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> sound(noise.begin(), noise.begin() + c.length);
        Mix whole = MixOf(std::vector<float>(noise.begin() + 1000, noise.begin() + 2000), c.looping);
        Mix ranged = whole;
        for (int round = 0; round < 2; ++round) whole.AddSamples(sound, c.start + round * 37, 0.7f);
        // Boundaries inside the sound and at both ends, the ranges taken out of order.
        const long cuts[] = {0, 1, 137, 499, 500, 998, 1000};
        for (int k : {3, 0, 5, 1, 4, 2})
            for (int round = 0; round < 2; ++round)
                ranged.AddSamplesWithin(sound, c.start + round * 37, 0.7f, cuts[k], cuts[k + 1]);
        EXPECT_TRUE(SameBits(ranged.Samples(), whole.Samples()));
    }
}

TEST_P(SplitMixTest, FiltersOverLongMixesMatchTheSerialLoop) {
    // 25 Hz forgets a range's wrong start within a few thousand samples; 1 Hz rarely within a
    // whole range, so those ranges are redone from the true state.
    const std::vector<float> signal = Signal(300000);
    for (bool looping : {true, false})
        for (float cutoff : {25.0f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << (looping ? "loop " : "one-shot ") << cutoff << " Hz");
            Mix high = MixOf(signal, looping);
            high.Highpass(cutoff);
            EXPECT_TRUE(SameBits(high.Samples(), SerialHighpass(signal, cutoff, looping)));
            Mix low = MixOf(signal, looping);
            low.Lowpass(cutoff);
            EXPECT_TRUE(SameBits(low.Samples(), SerialLowpass(signal, cutoff, looping)));
        }
}

TEST_P(SplitMixTest, EchoOverLongMixesMatchesTheSerialLoop) {
    const std::vector<float> signal = Signal(250000);
    // Delays that leave a partial last block, that reach past half the mix, and past its end.
    for (float seconds : {0.4286f, 7.0f, 12.0f})
        for (bool looping : {true, false}) {
            SCOPED_TRACE(::testing::Message() << seconds << " s " << (looping ? "loop" : "one-shot"));
            Mix echoed = MixOf(signal, looping);
            echoed.Echo(seconds, 0.35f, 0.3f);
            const long d = static_cast<long>(seconds * 22050);
            EXPECT_TRUE(SameBits(echoed.Samples(), SerialEcho(signal, d, 0.35f, 0.3f, looping)));
        }
}

INSTANTIATE_TEST_SUITE_P(Workers, SplitMixTest, ::testing::Values(1, 3, 8));

}  // namespace
}  // namespace Zendrik::sound
